#pragma once
// Runs work on copies of this process's world. A job runs in a child made by fork() and sends back
// what it returns over a pipe; `jobs` workers, each a copy that never changes, fork those children
// one after another, so at most `jobs` of them play at once and the forks themselves run side by
// side. fork() copies the calling thread only, so the caller must run one (see SingleThreaded), and
// must not change the world during a batch.
#include <functional>
#include <string>
#include <vector>

namespace reach {

// Whether this process runs one thread only, as fork() needs here.
bool SingleThreaded();

// Runs work(i) for every i < count in a child each and returns what each returned; a child that
// died gives "" and ok[i] = false.
std::vector<std::string> RunForked(std::size_t count, int jobs, const std::function<std::string(std::size_t)>& work,
                                   std::vector<bool>* ok = nullptr);

}  // namespace reach
