// The tests' main: every suite runs against the headless back end.
#include <gtest/gtest.h>

#include "platform/backend.h"

int main(int argc, char** argv) {
    plat::SetBackend(plat::Backend::Headless);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
