// `flickgoal reminders`: the local reminders scheduled and not yet delivered, from the
// preferences database, one a line: the due time in UTC, the id, the title and the message.
#pragma once

#include <iosfwd>
#include <string>

namespace fg {

// Exit codes: 0 listed (or none pending), 2 the database cannot be opened (one message).
int RunReminders(const std::string& prefsPath, std::ostream& out, std::ostream& err);

}  // namespace fg
