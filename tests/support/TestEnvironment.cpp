// Linked into every test executable: tests never need a display or a sound card, and can find the
// source tree. Set before main so that SDL sees them however a test starts it; a value already in
// the environment (a developer's own choice) wins.
#include <cstdlib>

namespace {

struct TestEnvironment {
    TestEnvironment() {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        ::setenv("SOLITAIRE_SOURCE_DIR", SOLITAIRE_SOURCE_DIR, 0);
    }
};

const TestEnvironment g_testEnvironment;

} // namespace
