// The whole game with the asset server on 127.0.0.1: a theme picked in the themes dialog downloads
// and goes on the table, and after a restart with the server stopped it comes from the cache.
#include "AssetsTestSupport.h"

#include "presentation/ThemesManager.h"
#include "ui/UIManager.h"
#include "ui/screens/ThemesUI.h"
#include "util/Existing.h"

#include "engine/render/SpriteAtlas.h"

namespace assets_test {
namespace {

TEST(ThemeGame, APickedThemeDownloadsThenSurvivesARestartWithoutTheServer) {
    session_test::TempDataFolder data;
    const fs::path served = data.Path() / "served";
    fs::copy(SOLITAIRE_BUNDLE_DIR, served, fs::copy_options::recursive);
    assetserver::AssetServer server(served);
    ASSERT_TRUE(server.Start(0));
    session_test::WriteFile(data.Path() / "services.json", "{\"asset_server\": \"" + server.BaseUrl() + "\"}");
    {
        session_test::SessionRun run(data.Path());
        ASSERT_TRUE(run.Boot());
        UIManager::Instance()->ShowDialog(GameScreen::Themes, GameScreen::GamePlay);
        run.host->WaitUntilSettled(300);
        ThemesUI* dialog = Existing<ThemesUI>();
        ASSERT_NE(dialog, nullptr);
        dialog->listToggleClickAction(3, true);
        ASSERT_TRUE(run.host->WaitUntil([] {
            auto atlas = ThemesManager::Instance()->currentCardAtlas;
            return atlas && atlas->Name() == "card/3" && ThemesManager::Instance()->currentBgIndex == 3;
        }, 1200));
        EXPECT_EQ(run.States()->playerStat.setting.ThemesPick, 3);
        EXPECT_GE(server.RequestCount("card/3.z"), 1);
        run.States()->OnQuitGame();
    }
    server.Stop();
    session_test::SessionRun again(data.Path());
    ASSERT_TRUE(again.Boot());
    auto atlas = ThemesManager::Instance()->currentCardAtlas;
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->Name(), "card/3") << "from the cache, no server";
    EXPECT_EQ(ThemesManager::Instance()->currentBgIndex, 3);
}

} // namespace
} // namespace assets_test
