// The rules both HTTP clients (libcurl's and the browser's) apply to what the game asks of them,
// so that a build never fetches or sends what the other would refuse.
#pragma once

#include <string>

namespace fg {

// `text` with each line break turned into a space, for an error of one line.
std::string OneLine(std::string text);
// A document shipped with the game: no scheme, no '/', no '\\', no '%', not starting with '.'.
bool IsPlainFileName(const std::string& name);
// One "Name: value" line: a name of token characters, then ": ", and no line break or NUL.
bool IsHeaderLine(const std::string& line);
// "POST URL refused: WHY", in one line.
std::string PostRefusal(const std::string& url, const char* why);

}  // namespace fg
