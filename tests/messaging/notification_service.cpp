#include "tests/messaging/notification_service.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

extern char** environ;

namespace fg::test {

namespace {

const std::string kScript = std::string(FG_SOURCE_DIR) + "/tests/messaging/notification_service.py";

std::string ReadLine(int fd) {
    std::string line;
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

// Starts `argv` with its standard input and output on pipes; the first line it prints.
pid_t Spawn(std::vector<std::string> args, char** env, int& input, std::string& firstLine) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    input = in[1];
    if (spawned != 0) throw std::runtime_error("could not start " + args[0]);
    firstLine = ReadLine(out[0]);
    ::close(out[0]);
    return pid;
}

void Stop(pid_t pid, int input) {
    if (input >= 0) ::close(input);
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

}  // namespace

NotificationService::NotificationService() {
    int busInput = -1;
    mBus =
        Spawn({"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"},
              environ, busInput, mAddress);
    ::close(busInput);
    if (mAddress.empty()) throw std::runtime_error("dbus-daemon gave no address");
    std::vector<std::string> env{"DBUS_SESSION_BUS_ADDRESS=" + mAddress, "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string ready;
    mService = Spawn({"/usr/bin/python3", kScript, (mDir.path() / "received.jsonl").string()},
                     envp.data(), mServiceInput, ready);
    if (ready != "ready")
        throw std::runtime_error("the notification service stand-in did not start: '" + ready +
                                 "'");
}

NotificationService::~NotificationService() {
    Stop(mService, mServiceInput);
    Stop(mBus, -1);
}

std::vector<ReceivedNotification> NotificationService::Received() const {
    std::vector<ReceivedNotification> received;
    std::ifstream in(mDir.path() / "received.jsonl");
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        received.push_back({j["app_name"], j["summary"], j["body"]});
    }
    return received;
}

}  // namespace fg::test
