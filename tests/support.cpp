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
    // Tests run programs from several threads at once. Between fork and exec the child may only
    // make calls that take no lock (another thread may have held the allocator's at the fork), so
    // everything it needs is made before; and every descriptor is close-on-exec, so that no other
    // program started meanwhile holds this one's pipes open.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int outPipe[2], errPipe[2];
    RunResult r;
    if (pipe2(outPipe, O_CLOEXEC) || pipe2(errPipe, O_CLOEXEC)) return r;
    const int devnull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        // dup2's copies are not close-on-exec: the program keeps them as its 0, 1 and 2.
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        dup2(devnull, 0);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(devnull);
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

namespace {
// A program of this build: the path the test runner hands over in `variable`, else the build's.
std::string BuiltProgram(const char* variable, const char* name) {
    const char* env = std::getenv(variable);
    return env ? env : std::string(TAMSKET_BINARY_DIR) + "/" + name;
}
}  // namespace

std::string SimBinary() { return BuiltProgram("TAMSKET_SIM", "tamsket-sim"); }
std::string ReachBinary() { return BuiltProgram("TAMSKET_REACH", "tamsket-reach"); }

namespace {

// Removes every path TempPath handed out when the test program ends, whatever a test left there.
class RemoveTempPaths : public ::testing::Environment {
public:
    static std::vector<std::string>& paths() {
        static std::vector<std::string> p;
        return p;
    }
    void TearDown() override {
        for (const std::string& p : paths()) std::remove(p.c_str());
    }
};
[[maybe_unused]] ::testing::Environment* const kRemoveTempPaths =
    ::testing::AddGlobalTestEnvironment(new RemoveTempPaths);

}  // namespace

std::string TempPath(const std::string& name) {
    std::string path = ::testing::TempDir() + "tamsket_" + std::to_string(getpid()) + "_" + name;
    RemoveTempPaths::paths().push_back(path);
    return path;
}

}  // namespace testing_support
