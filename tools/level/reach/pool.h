#pragma once
// Runs work on copies of this process's world: each job in a child made by fork(), at most
// `jobs` children at once; what a child writes comes back over a pipe. The world is copied as it
// stands, so the caller must be single-threaded (see SingleThreaded) and must not change the world
// between the jobs of one batch.
#include <functional>
#include <string>
#include <vector>

namespace reach {

// Whether this process runs one thread only, as fork() needs here.
bool SingleThreaded();

// Runs work(i) for every i < count in a child each and returns what each wrote to its
// output (the string it returns); a child that died gives "" and ok[i] = false.
std::vector<std::string> RunForked(std::size_t count, int jobs, const std::function<std::string(std::size_t)>& work,
                                   std::vector<bool>* ok = nullptr);

}  // namespace reach
