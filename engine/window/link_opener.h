// Opening the game's links on a desktop: store links become the store's web page, and the
// system's opener (xdg-open) shows them.
#pragma once

#include <string>
#include <string_view>

namespace fg {

// "market://details?id=ID" -> "https://play.google.com/store/apps/details?id=ID", with every
// character of ID outside A-Z a-z 0-9 . _ - percent-encoded (an ID is remote data: it must not
// add parameters or end the address). Any other link comes back as it is.
std::string DesktopLink(std::string_view link);

// Starts `xdg-open LINK` with an argument vector, no shell, and does not wait for it. A link
// that is empty or starts with '-' (it would read as an option) is refused. False when refused
// or when the opener cannot be started.
bool OpenOnDesktop(const std::string& link);

}  // namespace fg
