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
    std::string out;  // standard output
    std::string err;  // standard error
};
// Runs a program with arguments (no shell involved) and collects its output.
RunResult Run(const std::string& program, const std::vector<std::string>& args);
// The tamsket-sim binary of this build.
std::string SimBinary();

}  // namespace testing_support
