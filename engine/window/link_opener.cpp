#include "engine/window/link_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace fg {

namespace {
constexpr std::string_view kStorePrefix = "market://details?id=";
constexpr std::string_view kStorePage = "https://play.google.com/store/apps/details?id=";

bool Plain(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}
}  // namespace

std::string DesktopLink(std::string_view link) {
    if (!link.starts_with(kStorePrefix)) return std::string(link);
    std::string out(kStorePage);
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char c : link.substr(kStorePrefix.size())) {
        if (Plain(c)) {
            out += c;
        } else {
            auto b = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

bool OpenOnDesktop(const std::string& link) {
    if (link.empty() || link.front() == '-') return false;
    std::string program = "xdg-open";
    std::string argument = link;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();  // reap it whenever it ends
    return true;
}

}  // namespace fg
