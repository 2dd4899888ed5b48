#include "engine/net/http_rules.h"

#include <cctype>

namespace fg {

std::string OneLine(std::string text) {
    for (char& ch : text)
        if (ch == '\n' || ch == '\r') ch = ' ';
    return text;
}

bool IsPlainFileName(const std::string& name) {
    return !name.empty() && !name.starts_with('.') &&
           name.find_first_of("/\\:%") == std::string::npos;
}

bool IsHeaderLine(const std::string& line) {
    auto colon = line.find(": ");
    if (colon == 0 || colon == std::string::npos) return false;
    for (std::size_t i = 0; i < colon; ++i)
        if (!std::isalnum(static_cast<unsigned char>(line[i])) && line[i] != '-') return false;
    return line.find_first_of("\r\n", colon) == std::string::npos &&
           line.find('\0') == std::string::npos;
}

std::string PostRefusal(const std::string& url, const char* why) {
    return "POST " + OneLine(url) + " refused: " + why;
}

}  // namespace fg
