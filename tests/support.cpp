#include "tests/support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace testing_support {

std::string Source(const std::string& relative) { return std::string(TAMSKET_SOURCE_DIR) + "/" + relative; }

std::string Corpora() {
    for (const char* rel : {"/../shared/corpora", "/../../shared/corpora"}) {
        std::string p = std::string(TAMSKET_SOURCE_DIR) + rel;
        struct stat st;
        if (stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return p;
    }
    return "";
}

namespace {
std::string drain(int fd) {
    std::string s;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
    close(fd);
    return s;
}
}  // namespace

RunResult Run(const std::string& program, const std::vector<std::string>& args, double limitSeconds) {
    int outPipe[2], errPipe[2];
    RunResult r;
    if (pipe(outPipe) || pipe(errPipe)) return r;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        int devnull = open("/dev/null", O_RDONLY);
        dup2(devnull, 0);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    // The time limit: a watcher kills the program unless it has ended by then.
    std::mutex m;
    std::condition_variable ended;
    bool done = false;
    std::thread watcher([&] {
        if (limitSeconds <= 0) return;
        std::unique_lock<std::mutex> lock(m);
        if (!ended.wait_for(lock, std::chrono::duration<double>(limitSeconds), [&] { return done; })) {
            r.killed = true;
            kill(pid, SIGKILL);
        }
    });
    std::string err;
    std::thread t([&] { err = drain(errPipe[0]); });
    r.out = drain(outPipe[0]);
    t.join();
    r.err = err;
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.maxResidentKb = usage.ru_maxrss;
    {
        std::lock_guard<std::mutex> lock(m);
        done = true;
    }
    ended.notify_all();
    watcher.join();
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

std::string SimBinary() {
    const char* env = std::getenv("TAMSKET_SIM");
    return env ? env : std::string(TAMSKET_BINARY_DIR) + "/tamsket-sim";
}

std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "tamsket_" + std::to_string(getpid()) + "_" + name;
}

}  // namespace testing_support
