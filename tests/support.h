#pragma once
// Helpers shared by the test suites.
#include <string>
#include <vector>

namespace testing_support {

// Absolute path of a file in the source tree, e.g. Source("tests/levels/lift.level").
std::string Source(const std::string& relative);
// The shared corpora folder (PNG suite, Ogg streams), or "" when it is not beside the project.
std::string Corpora();

struct RunResult {
    int exitCode = -1;
    std::string out;         // standard output
    std::string err;         // standard error
    double seconds = 0;      // wall-clock time from start to exit
    long maxResidentKb = 0;  // the program's peak resident memory
    bool killed = false;     // it outlived the time limit and was killed
};
// Runs a program with arguments (no shell involved) and collects its output. With a time limit
// (seconds > 0) a program still running after it is killed.
RunResult Run(const std::string& program, const std::vector<std::string>& args, double limitSeconds = 0);
// The tamsket-sim binary of this build.
std::string SimBinary();
// The tamsket-reach binary of this build.
std::string ReachBinary();
// A path in the test temp folder that no other test process uses: NAME with this process's id.
std::string TempPath(const std::string& name);

}  // namespace testing_support
