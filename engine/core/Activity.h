#pragma once
// Whether the next frame is due, for the desktop loop that sleeps while nothing moves. It is due
// now while anything may change the picture by itself: input queued or just handled, a pointer
// held, a tween playing (endless ones too), a routine that waits frame by frame, a live particle,
// a component still to start or a destroy still to run, a web request in flight, a wake asked by
// a worker, or any check the game registered (BusyRegistry). Otherwise it is due when the
// earliest timed routine wakes (a clock's once-a-second tick), or never.
#include <limits>

namespace eng {

class Application;

struct FrameDue {
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    double seconds = 0.0;          // 0: now; kNever: nothing scheduled
    const char* reason = "";       // what makes it due now (for a log line)
};

class Activity {
public:
    static FrameDue NextFrameDue(Application& app);
    // No input waiting, no tween playing and nothing registered as busy: what a script's settle
    // and a page's "table ready" wait for.
    static bool Settled(Application& app);
};

} // namespace eng
