// The mailbox password: a secret, so it is read only from the environment or from a file that
// no one but its owner can read, and it never appears in a message.
#pragma once

#include <optional>
#include <string>

namespace fg {

constexpr const char* kSmtpPasswordVariable = "FLICKGOAL_SMTP_PASSWORD";

struct PasswordLookup {
    std::optional<std::string> password;
    std::string error;  // when there is none: why, naming the variable or the file
};

// FLICKGOAL_SMTP_PASSWORD when set and not empty, otherwise the first line of `file` (when
// given). A file that its group or others may read, or that is not a regular file, is refused.
PasswordLookup ReadSmtpPassword(const std::string& file);

}  // namespace fg
