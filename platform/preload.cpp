#include "platform/preload.h"

#include <SDL.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/files.h"
#include "platform/gfx_internal.h"

namespace plat {

namespace {

constexpr const char kIncbin[] = "incbin::";

struct Job {
    enum Kind { PictureJob, SoundJob } kind = PictureJob;
    std::string address;
    const std::uint8_t* data = nullptr;  // the built-in bytes the job decodes
    std::size_t size = 0;
    enum State { Queued, Running, Done, Taken } state = Queued;
    preload::Picture picture;
    Sound sound;
};

// The decoding that loading does, for one job; runs on a worker, or on the loading thread when
// it takes a job that no worker has started.
void Run(Job& job) {
    if (job.kind == Job::PictureJob) {
        preload::Picture& p = job.picture;
        p.ok = gfx::DecodePNG({job.data, job.size}, p.w, p.h, p.rgba, p.hadAlpha);
    } else {
        job.sound = DecodeSound({job.data, job.size});
    }
}

// A thread on a stack of its own, unmapped when the thread is joined: a stack kept in the C
// library's cache would keep every page the decoders touched.
class Worker {
public:
    explicit Worker(std::function<void()> body) : body_(std::move(body)) {
        stack_ = mmap(nullptr, kStack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        if (stack_ != MAP_FAILED) {
            mprotect(stack_, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), PROT_NONE);  // a guard at the far end
            pthread_attr_setstack(&attr, stack_, kStack);
        }
        started_ = pthread_create(
                       &thread_, &attr,
                       [](void* self) -> void* {
                           static_cast<Worker*>(self)->body_();
                           return nullptr;
                       },
                       this) == 0;
        pthread_attr_destroy(&attr);
        if (!started_) body_();  // no thread to be had: do the work here
    }
    ~Worker() {
        if (started_) pthread_join(thread_, nullptr);
        if (stack_ != MAP_FAILED) munmap(stack_, kStack);
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

private:
    static constexpr std::size_t kStack = 2 << 20;
    std::function<void()> body_;
    void* stack_ = MAP_FAILED;
    pthread_t thread_{};
    bool started_ = false;
};

struct Ahead {
    std::mutex lock;
    std::condition_variable done;
    std::deque<Job> jobs;  // in the order of the loads; a deque keeps references stable
    std::size_t next = 0;  // the first job no one has started
    std::vector<std::unique_ptr<Worker>> workers;
    // More workers than this finish the built-in files little sooner and leave the allocator
    // more scattered free space.
    unsigned workerCount = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);

    ~Ahead() { join(); }

    void join() { workers.clear(); }

    // The next queued job, marked running; null when none is left. Called with the lock held.
    Job* claim() {
        while (next < jobs.size() && jobs[next].state != Job::Queued) ++next;
        if (next == jobs.size()) return nullptr;
        Job& job = jobs[next++];
        job.state = Job::Running;
        return &job;
    }

    void work() {
        std::unique_lock<std::mutex> held(lock);
        while (Job* job = claim()) {
            held.unlock();
            Run(*job);
            held.lock();
            job->state = Job::Done;
            done.notify_all();
        }
    }

    // Waits for the job decoded ahead for `address` and returns it, marked taken; null when
    // there is none for the bytes registered under the address now.
    Job* take(const std::string& address, Job::Kind kind, std::unique_lock<std::mutex>& held) {
        if (jobs.empty()) return nullptr;
        const std::uint8_t* data = nullptr;
        std::size_t size = 0;
        if (!RegisteredBytes(address, data, size)) return nullptr;
        for (Job& job : jobs) {
            if (job.state == Job::Taken || job.kind != kind || job.address != address || job.data != data ||
                job.size != size)
                continue;
            if (job.state == Job::Queued) {  // no worker has got to it: decode it here
                job.state = Job::Running;
                held.unlock();
                Run(job);
                held.lock();
                job.state = Job::Done;
            }
            done.wait(held, [&] { return job.state != Job::Running; });
            job.state = Job::Taken;
            return &job;
        }
        return nullptr;
    }
};

Ahead& ahead() {
    static Ahead a;
    return a;
}

bool EndsWith(const std::string& s, const char* tail) {
    const std::size_t n = std::char_traits<char>::length(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

}  // namespace

void DecodeAhead(const std::vector<std::string>& addresses) {
    Ahead& a = ahead();
    if (a.workerCount == 0) return;
    // SDL picks its sample converters on the first conversion it builds; do that here, once, so
    // that the workers only read what it chose.
    SDL_AudioCVT cvt;
    SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, 22050, AUDIO_S16SYS, 2, kMixRate);
    std::size_t added = 0;
    {
        std::lock_guard<std::mutex> held(a.lock);
        for (const std::string& address : addresses) {
            if (address.rfind(kIncbin, 0) != 0) continue;
            const bool picture = EndsWith(address, ".png"), sound = EndsWith(address, ".ogg");
            const EmbeddedBlob* blob = FindEmbedded(address.substr(sizeof(kIncbin) - 1));
            if (!blob || (!picture && !sound)) continue;
            Job& job = a.jobs.emplace_back();
            job.kind = picture ? Job::PictureJob : Job::SoundJob;
            job.address = address;
            job.data = blob->data;
            job.size = blob->size;
            ++added;
        }
    }
    // The workers allocate from the one arena of the main thread: arenas of their own would keep
    // what the decoders freed, which the C library does not give back from the top of an arena.
    // The process keeps it so; its other threads (the audio callback, the renderer's) allocate
    // next to nothing.
    if (added) mallopt(M_ARENA_MAX, 1);
    const std::size_t threads = std::min<std::size_t>(a.workerCount, added);
    for (std::size_t i = 0; i < threads; ++i) a.workers.push_back(std::make_unique<Worker>([&a] { a.work(); }));
}

void EndDecodeAhead() {
    Ahead& a = ahead();
    a.join();
    // What the decoders freed between what they kept goes back to the system.
    malloc_trim(0);
    {
        std::lock_guard<std::mutex> held(a.lock);
        a.jobs.clear();
        a.next = 0;
    }
    // The workers read the built-in files straight from the executable; their pages need not stay.
    ReleaseEmbeddedPages();
}

void SetDecodeWorkers(unsigned n) { ahead().workerCount = n; }

namespace preload {

namespace {
template <class T>
bool Take(const std::string& address, Job::Kind kind, T Job::*result, T& out) {
    Ahead& a = ahead();
    std::unique_lock<std::mutex> held(a.lock);
    Job* job = a.take(address, kind, held);
    if (!job) return false;
    out = std::move(job->*result);
    return true;
}
}  // namespace

bool TakePicture(const std::string& address, Picture& out) {
    return Take(address, Job::PictureJob, &Job::picture, out);
}
bool TakeSound(const std::string& address, Sound& out) { return Take(address, Job::SoundJob, &Job::sound, out); }

}  // namespace preload

}  // namespace plat
