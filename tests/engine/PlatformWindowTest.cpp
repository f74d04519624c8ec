#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

namespace {

// The default window fits the screen it opens on: at most 90% of the usable height and width, in
// the shape of the orientation (a 768-pixel laptop keeps its task bar and title bar in view).
TEST(PlatformWindow, DefaultWindowFitsTheScreen) {
    struct Case {
        int w, h;
        bool landscape;
        eng::Vector2Int expected;
    } cases[] = {
        {1366, 728, false, {368, 655}},   // a 768-pixel laptop less its task bar, portrait
        {1366, 728, true, {1164, 655}},   // the same, landscape
        {1920, 1040, false, {526, 936}},
        {800, 1280, true, {720, 405}},    // a tall screen: the width decides
    };
    for (const Case& c : cases) {
        const eng::Vector2Int fit = eng::Platform::FitWindow(c.w, c.h, c.landscape);
        EXPECT_EQ(fit, c.expected) << c.w << "x" << c.h << (c.landscape ? " landscape" : " portrait");
        EXPECT_LE(fit.y, int(0.9 * c.h));
        EXPECT_LE(fit.x, int(0.9 * c.w));
    }
}

} // namespace
