/*
 * Looks up one secret, first in the environment and then in a file, and reports a miss as text in
 * the result instead of throwing. The file's kind and mode are judged before it is opened, so a
 * refused file is never read.
 */
#include "engine/host/secret.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace fg {

namespace {
std::string Octal(unsigned mode) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04o", mode & 07777u);
    return buf;
}
}  // namespace

SecretLookup ReadSecret(const SecretSource& source, const std::string& file) {
    auto refused = [&source](std::string why) {
        return SecretLookup{std::nullopt, std::string(source.what) + ": " + std::move(why)};
    };
    // A variable that is set but empty counts as unset; one that is used leaves the file
    // untouched, whatever its mode.
    if (const char* env = std::getenv(source.variable); env && *env) return {std::string(env), {}};
    if (file.empty())
        return refused(std::string("none given: set ") + source.variable + " or the setting " +
                       source.fileSetting);
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return refused("cannot read " + file + ": " + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return refused(file + " is not a regular file");
    // 0640 & 0077 leaves 0040, so that file is refused and shown as 0640; 0600 and 0400 pass.
    if (st.st_mode & (S_IRWXG | S_IRWXO))
        return refused(file + " is open to its group or others (mode " + Octal(st.st_mode) +
                       "): refused; make it readable by its owner only (chmod 600)");
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) return refused("cannot read " + file);
    // With CRLF line ends getline leaves the CR, which would otherwise become part of the secret.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) return refused(file + " holds no " + source.noun + " on its first line");
    return {std::move(line), {}};
}

}  // namespace fg
