// A secret of the deployment (a password, a service key): read only from an environment
// variable or from a file that no one but its owner can read, and never part of a message.
#pragma once

#include <optional>
#include <string>

namespace fg {

struct SecretLookup {
    std::optional<std::string> secret;
    std::string error;  // when there is none: why, naming the variable or the file
};

// Names a secret for its messages: "mail password", with its variable and file setting.
struct SecretSource {
    const char* what;
    const char* variable;     // "FLICKGOAL_SMTP_PASSWORD"
    const char* fileSetting;  // "mail.passwordFile"
    const char* noun;         // "password": what an empty first line lacks
};

// The variable when set and not empty, otherwise the first line of `file` (when given). A file
// that its group or others may read, or that is not a regular file, is refused.
SecretLookup ReadSecret(const SecretSource& source, const std::string& file);

}  // namespace fg
