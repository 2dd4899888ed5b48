#include "engine/net/smtp_password.h"

#include "engine/host/secret.h"

namespace fg {

PasswordLookup ReadSmtpPassword(const std::string& file) {
    SecretLookup lookup =
        ReadSecret({"mail password", kSmtpPasswordVariable, "mail.passwordFile", "password"}, file);
    return {std::move(lookup.secret), std::move(lookup.error)};
}

}  // namespace fg
