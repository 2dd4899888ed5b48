#include "engine/net/smtp_password.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace fg {

namespace {
PasswordLookup Refused(std::string why) {
    return {std::nullopt, "mail password: " + std::move(why)};
}

std::string Octal(unsigned mode) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04o", mode & 07777u);
    return buf;
}
}  // namespace

PasswordLookup ReadSmtpPassword(const std::string& file) {
    if (const char* env = std::getenv(kSmtpPasswordVariable); env && *env)
        return {std::string(env), {}};
    if (file.empty())
        return Refused(std::string("none given: set ") + kSmtpPasswordVariable +
                       " or the setting mail.passwordFile");
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return Refused("cannot read " + file + ": " + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return Refused(file + " is not a regular file");
    if (st.st_mode & (S_IRWXG | S_IRWXO))
        return Refused(file + " is open to its group or others (mode " + Octal(st.st_mode) +
                       "): refused; make it readable by its owner only (chmod 600)");
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) return Refused("cannot read " + file);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) return Refused(file + " holds no password on its first line");
    return {std::move(line), {}};
}

}  // namespace fg
