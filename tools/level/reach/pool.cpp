/*
 * Spreads jobs over forked processes and gathers their answers in job order. The calling process
 * forks the workers, which draw job numbers from a shared counter and fork one child per job. A
 * child's answer goes through a pipe to its worker, which frames it and passes it on through a
 * second pipe to the caller. The caller drains those pipes together and takes the frames apart
 * once they have all closed. A job without a whole, successful answer stays empty and marked as
 * failed.
 */
#include "tools/level/reach/pool.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <new>
#include <cstdio>
#include <cstring>

namespace reach {

bool SingleThreaded() {
    DIR* d = opendir("/proc/self/task");
    if (!d) return false;
    // The folder has one entry per thread besides "." and ".."; if it cannot be read, the answer
    // is false.
    int n = 0;
    while (dirent* e = readdir(d))
        if (e->d_name[0] != '.') ++n;
    closedir(d);
    return n == 1;
}

namespace {

void WriteAll(int fd, const std::string& s) {
    std::size_t off = 0;
    while (off < s.size()) {
        ssize_t n = write(fd, s.data() + off, s.size() - off);
        // A write may take only part of the data or be interrupted by a signal, so it goes on from
        // off.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        off += static_cast<std::size_t>(n);
    }
}

// Reads fd to its end.
std::string ReadAll(int fd) {
    std::string s;
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // The end comes when no process holds the write end any more, so the reader must have
        // closed its own copy.
        if (n <= 0) break;
        s.append(buf, static_cast<std::size_t>(n));
    }
    return s;
}

bool Waited(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    // A child killed by a signal counts as failed, like one with a nonzero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A worker: a copy of the world that never changes it. For each job it claims it makes another
// copy, which does the job; the answers go to the parent framed as "job ok length\n" + bytes.
[[noreturn]] void Worker(std::atomic<std::size_t>& claim, std::size_t count,
                         const std::function<std::string(std::size_t)>& work, int out) {
    // fetch_add returns the value before the addition, so no two workers get the same job. With
    // count = 3 and two workers, jobs 0, 1 and 2 are handed out, and the draws 3 and 4 end the
    // loops.
    for (std::size_t job; (job = claim.fetch_add(1)) < count;) {
        std::string data;
        bool fine = false;
        int p[2];
        if (pipe2(p, O_CLOEXEC) == 0) {
            pid_t pid = fork();
            if (pid == 0) {
                close(p[0]);
                WriteAll(p[1], work(job));
                // _exit skips the exit handlers and the stdio buffers copied from the parent.
                _exit(0);
            }
            close(p[1]);
            if (pid > 0) {
                // Read before waiting: a child whose answer overfills the pipe would block in its
                // write and never exit.
                data = ReadAll(p[0]);
                fine = Waited(pid);
            }
            close(p[0]);
        }
        // What a child sent before it failed is dropped.
        if (!fine) data.clear();
        // For job 7 with the answer "1 2 3\n" this sends "7 1 6\n" and then those 6 bytes.
        WriteAll(out, std::to_string(job) + " " + (fine ? "1 " : "0 ") + std::to_string(data.size()) + "\n" + data);
    }
    _exit(0);
}

void Unframe(const std::string& s, std::vector<std::string>& out, std::vector<bool>& ok) {
    std::size_t at = 0;
    while (at < s.size()) {
        const std::size_t eol = s.find('\n', at);
        if (eol == std::string::npos) return;
        std::size_t job = 0, len = 0;
        int fine = 0;
        // The length marks where the answer ends, as it may hold newlines itself. A frame cut
        // short ends the parsing, and its job stays marked as failed.
        if (std::sscanf(s.c_str() + at, "%zu %d %zu", &job, &fine, &len) != 3 || eol + 1 + len > s.size()) return;
        if (job < out.size()) {
            out[job] = s.substr(eol + 1, len);
            ok[job] = fine != 0;
        }
        at = eol + 1 + len;
    }
}

}  // namespace

std::vector<std::string> RunForked(std::size_t count, int jobs, const std::function<std::string(std::size_t)>& work,
                                   std::vector<bool>* okOut) {
    std::vector<std::string> out(count);
    std::vector<bool> ok(count, false);
    if (count == 0) return out;
    // The workers claim jobs from one counter in memory they share.
    void* shared = mmap(nullptr, sizeof(std::atomic<std::size_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        std::perror("tamsket-reach: mmap");
        if (okOut) *okOut = ok;
        return out;
    }
    // The counter must lie in the shared mapping: in ordinary memory each worker would have its
    // own copy and do all the jobs.
    auto* claim = new (shared) std::atomic<std::size_t>(0);
    std::fflush(nullptr);  // nothing buffered may be written twice
    struct Running {
        pid_t pid;
        int fd;
        std::string data;
    };
    std::vector<Running> workers;
    // At least one worker, and no more than there are jobs: count = 3 with jobs = 8 gives 3, and
    // jobs = 0 gives 1.
    const int n = static_cast<int>(std::min<std::size_t>(count, static_cast<std::size_t>(std::max(1, jobs))));
    for (int w = 0; w < n; ++w) {
        int p[2];
        if (pipe2(p, O_CLOEXEC) != 0) break;
        pid_t pid = fork();
        if (pid == 0) {
            close(p[0]);
            // The fork also copied the read ends of the earlier workers' pipes, which belong to
            // the parent.
            for (const Running& r : workers) close(r.fd);
            Worker(*claim, count, work, p[1]);
        }
        // Closed before the next fork, or later workers would inherit it and hold this pipe open
        // after its own worker has ended.
        close(p[1]);
        if (pid < 0) {
            close(p[0]);
            // The workers already started share out all the jobs.
            break;
        }
        workers.push_back({pid, p[0], {}});
    }
    if (workers.empty()) std::perror("tamsket-reach: fork");
    std::vector<pollfd> fds;
    // Entry i of fds belongs to workers[i], which the loop below relies on.
    for (const Running& r : workers) fds.push_back({r.fd, POLLIN, 0});
    std::size_t open = fds.size();
    while (open > 0) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // A hangup is read as well: data may still be waiting, and the read that returns 0 is
            // what closes the entry.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[65536];
            ssize_t got = read(fds[i].fd, buf, sizeof buf);
            if (got < 0 && errno == EINTR) continue;
            if (got > 0) {
                workers[i].data.append(buf, static_cast<std::size_t>(got));
                continue;
            }
            close(fds[i].fd);
            // poll skips negative descriptors, so the entry can stay and the indexes still match.
            fds[i].fd = -1;
            --open;
        }
    }
    for (Running& r : workers) {
        Waited(r.pid);
        // Frames can be split across reads, so they are parsed only now. The answers a worker sent
        // before it died still count.
        Unframe(r.data, out, ok);
    }
    munmap(shared, sizeof(std::atomic<std::size_t>));
    if (okOut) *okOut = ok;
    return out;
}

}  // namespace reach
