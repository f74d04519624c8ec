/*
 * Loads a card atlas from the local asset server, then loads it again through a new Application
 * with the server stopped. The second load has to live on the bundle and manifest that the first
 * one left in the cache folder.
 */
#include "AssetsTestSupport.h"

#include "engine/render/SpriteAtlas.h"

namespace assets_test {
namespace {

using Atlas = R2_AssetT<eng::SpriteAtlas>;

std::shared_ptr<Atlas> LoadCard(int theme) {
    return Resources2::Api()->Load_AssetBundle<eng::SpriteAtlas>("card/" + std::to_string(theme), R2_AssetType::SpriteAtlas);
}

TEST_F(LoaderWorld, AServedThemeDownloadsOnceThenLoadsFromTheCacheWithTheServerStopped) {
    auto first = LoadCard(2);
    ASSERT_TRUE(RunUntil([&] { return first->IsDone(); }));
    ASSERT_TRUE(first->IsComplete()) << first->error;
    EXPECT_EQ(first->dataT->Name(), "card/2");
    EXPECT_EQ(first->dataT->Count(), 55u);
    EXPECT_EQ(server->RequestCount("card/2.z"), 1);
    EXPECT_EQ(CacheFiles().size(), 2u) << "the bundle and the manifest";

    // A new run, with no server at all.
    server->Stop();
    app = std::make_unique<eng::Application>();
    // Nothing answers on port 1, so no download can help the second load.
    Configure("http://127.0.0.1:1/");
    auto again = LoadCard(2);
    ASSERT_TRUE(RunUntil([&] { return again->IsDone(); }));
    ASSERT_TRUE(again->IsComplete()) << again->error;
    EXPECT_EQ(again->dataT->Count(), 55u);
}

} // namespace
} // namespace assets_test
