#include "app/level_workers.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>

namespace fg {

namespace {

// The pipe's records, one a line:
//   p PLAYED CLOSEST      after every attempt; CLOSEST as printf's %a, exact, or inf
//   r WON LENGTH          at the end, followed by LENGTH bytes of the level's line
void WriteAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + sent, bytes.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the parent is gone: nobody reads on
        sent += std::size_t(n);
    }
}

[[noreturn]] void RunChild(int level, const LevelWork& work, int fd) {
    LevelLine line = work.play(level, [fd](int played, double closest) {
        char record[64];
        std::snprintf(record, sizeof record, "p %d %a\n", played, closest);
        WriteAll(fd, record);
    });
    WriteAll(fd, "r " + std::to_string(line.won ? 1 : 0) + " " + std::to_string(line.text.size()) +
                     "\n" + line.text);
    close(fd);
    _exit(0);  // no destructors, no atexit handlers and no flushing of the parent's buffers
}

struct Child {
    int level;
    pid_t pid;
    FILE* pipe;
};

// A child playing `level`, or nothing when no pipe or process can be had.
std::optional<Child> Start(int level, const LevelWork& work) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(fds[0]);
        RunChild(level, work, fds[1]);
    }
    close(fds[1]);
    FILE* records = fdopen(fds[0], "r");
    if (!records) {
        close(fds[0]);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return std::nullopt;
    }
    return Child{level, pid, records};
}

std::string HowItEnded(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "exit code " + std::to_string(WEXITSTATUS(status));
}

// Relays a child's records to `work` until its line, then reaps it.
void Relay(const Child& child, const LevelWork& work,
           const std::function<std::string(int)>& label) {
    std::optional<LevelLine> line;
    char kind = 0;
    while (!line && std::fscanf(child.pipe, " %c", &kind) == 1) {
        if (kind == 'p') {
            int played = 0;
            char closest[64];
            if (std::fscanf(child.pipe, "%d %63s", &played, closest) != 2) break;
            work.progress(child.level, played, std::strtod(closest, nullptr));
        } else if (kind == 'r') {
            int won = 0;
            std::size_t length = 0;
            if (std::fscanf(child.pipe, "%d %zu", &won, &length) != 2 ||
                std::fgetc(child.pipe) != '\n')
                break;
            std::string text(length, '\0');
            if (std::fread(text.data(), 1, length, child.pipe) != length) break;
            line = LevelLine{won == 1, std::move(text)};
        } else {
            break;
        }
    }
    std::fclose(child.pipe);
    std::string ended = HowItEnded(child.pid);
    if (!line)
        line = LevelLine{false, label(child.level) +
                                    ": cannot be played: its worker process ended (" + ended + ")"};
    work.done(child.level, *line);
}

// WebAssembly has no processes to fork: the browser build plays every level here.
#ifdef __EMSCRIPTEN__
constexpr bool kCanFork = false;
#else
constexpr bool kCanFork = true;
#endif

bool OnlyThread() {
    std::error_code ec;
    std::filesystem::directory_iterator tasks("/proc/self/task", ec);
    return !ec && std::distance(tasks, std::filesystem::directory_iterator()) == 1;
}

void PlayHere(int level, const LevelWork& work) {
    work.done(level, work.play(level, [&](int played, double closest) {
        work.progress(level, played, closest);
    }));
}

}  // namespace

void PlayLevels(int first, int last, int jobs, const LevelWork& work,
                const std::function<std::string(int)>& label) {
    int next = first;
    std::deque<Child> running;  // in level order
    bool forking = kCanFork && jobs > 1 && first < last && OnlyThread();
    while (forking && (next <= last || !running.empty())) {
        while (forking && next <= last && int(running.size()) < jobs) {
            std::optional<Child> child = Start(next, work);
            if (child) {
                running.push_back(*child);
                ++next;
            } else {
                forking = false;  // the rest here, after the children started
            }
        }
        if (running.empty()) break;
        Relay(running.front(), work, label);
        running.pop_front();
    }
    for (const Child& child : running) Relay(child, work, label);
    for (; next <= last; ++next) PlayHere(next, work);
}

}  // namespace fg
