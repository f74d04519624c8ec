// The game's pictures are decoded once: a second start in the same process, with room kept for
// all of them, decodes none again and finds every one it asks for.
#include "tests/session/SessionHost.h"

#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureCache, ASecondStartDecodesNoPictureAgain) {
    eng::TextureCache& cache = eng::TextureCache::Instance();
    cache.Clear();
    cache.SetBudget(512u << 20); // the card atlases alone are 25 MiB each
    std::uint64_t firstDecodes = 0;
    for (int start = 0; start < 2; ++start) {
        session_test::TempDataFolder data;
        const auto decodes = cache.Decodes(), hits = cache.Hits();
        {
            session_test::SessionRun run(data.Path());
            ASSERT_TRUE(run.Boot());
        }
        const auto decoded = cache.Decodes() - decodes, asked = decoded + cache.Hits() - hits;
        if (start == 0) {
            firstDecodes = decoded;
            EXPECT_GT(decoded, 5u) << "the table, the cards, the interface and the background";
        } else {
            EXPECT_EQ(decoded, 0u) << "of the " << firstDecodes << " pictures of the first start";
            EXPECT_GT(asked, 5u) << "it asks for them all the same";
        }
    }
    cache.SetBudget(eng::TextureCache::kDefaultBudgetBytes);
    cache.Clear();
}

} // namespace
