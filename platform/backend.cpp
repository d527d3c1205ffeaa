/*
 * Keeps the chosen back end in one function-local static, Headless until set.
 */
#include "platform/backend.h"

namespace plat {

namespace {
Backend& current() {
    static Backend b = Backend::Headless;
    return b;
}
}  // namespace

void SetBackend(Backend b) { current() = b; }
Backend CurrentBackend() { return current(); }

}  // namespace plat
