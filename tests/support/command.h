// Runs the flickgoal binary as a user would and captures what it prints.
#pragma once

#include <string>

namespace fg::test {

struct CommandResult {
    int exitCode = -1;
    std::string out, err;
};

// `args` are passed through the shell after the binary's path; keep them to test-made values.
CommandResult RunFlickgoal(const std::string& args);
// Any shell command, its standard output and error captured.
CommandResult RunShell(const std::string& command);

std::string ReadFile(const std::string& path);

}  // namespace fg::test
