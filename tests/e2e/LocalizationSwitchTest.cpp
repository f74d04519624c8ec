// Changing the language in the booted game re-texts the interface at once, and a language saved
// in the profile is the one the game starts in.
#include "tests/e2e/E2EHost.h"

#include "engine/ui/Text.h"
#include "session/SavedFiles.h"
#include "ui/LocalizationManager.h"

#include <functional>

namespace {

using LocalizationSwitch = e2e::GameTest;

// Every text shown under the object at `path` (inactive parts included), joined.
std::string TextsUnder(eng::TestHost& host, const std::string& path) {
    // A missing root comes back as a marker naming the path, so a check that looks for a wording
    // under it fails and prints which object was absent.
    eng::GameObject* root = host.Find(path);
    if (!root) return "<no " + path + ">";
    std::string all;
    // The walk is a std::function because it has to call itself by name. Each text is closed with
    // "|", so the end of one and the start of the next cannot join into a false match.
    std::function<void(eng::GameObject*)> walk = [&](eng::GameObject* go) {
        if (auto* text = go->GetComponent<eng::Text>()) all += text->GetText() + "|";
        for (const auto& child : go->Children()) walk(child.get());
    };
    walk(root);
    return all;
}

TEST_F(LocalizationSwitch, TheInterfaceChangesLanguageAtOnceAndBack) {
    LocalizationManager* loc = LocalizationManager::Instance();
    ASSERT_EQ(loc->currentLanguage, Language::English);
    EXPECT_NE(TextsUnder(Host(), "NewGameButton").find("New game"), std::string::npos) << TextsUnder(Host(), "NewGameButton");

    // The change is made straight on the manager, and a single step follows. A text that needed
    // its screen reopened would still show English here and fail.
    loc->LoadLocalizedText(static_cast<int>(Language::Vietnamese));
    Host().Step();
    EXPECT_NE(TextsUnder(Host(), "NewGameButton").find("Ván mới"), std::string::npos) << TextsUnder(Host(), "NewGameButton");
    EXPECT_NE(TextsUnder(Host(), "UndoButton").find("Hoàn tác"), std::string::npos) << TextsUnder(Host(), "UndoButton");
    EXPECT_NE(TextsUnder(Host(), "HintButton").find("Gợi ý"), std::string::npos) << TextsUnder(Host(), "HintButton");
    EXPECT_NE(TextsUnder(Host(), "HudPortrait/TopBar").find("Ngẫu nhiên"), std::string::npos)
        << TextsUnder(Host(), "HudPortrait/TopBar");

    loc->LoadLocalizedText(static_cast<int>(Language::English));
    Host().Step();
    EXPECT_NE(TextsUnder(Host(), "UndoButton").find("Undo"), std::string::npos) << TextsUnder(Host(), "UndoButton");
    // The switch back must also leave no label under the portrait HUD showing the fallback wording
    // for a key without a translation.
    EXPECT_EQ(TextsUnder(Host(), "HudPortrait").find("Localized text not found"), std::string::npos)
        << TextsUnder(Host(), "HudPortrait");
}

TEST(LocalizationAtStart, AProfileInVietnameseStartsTheGameInVietnamese) {
    session_test::TempDataFolder data;
    PlayerStat stat;
    stat.setting.LanguagePick = Language::Vietnamese;
    // The profile has to be on disk before the run is built and booted on the same folder, because
    // the language is expected to come from that file and nothing here sets it afterwards.
    ASSERT_TRUE(SavedFiles(data.Path()).SaveAll(&stat, nullptr));
    session_test::SessionRun run(data.Path());
    ASSERT_TRUE(run.Boot());
    run.host->WaitUntilSettled(1200);
    EXPECT_EQ(LocalizationManager::Instance()->currentLanguage, Language::Vietnamese);
    EXPECT_NE(TextsUnder(*run.host, "NewGameButton").find("Ván mới"), std::string::npos)
        << TextsUnder(*run.host, "NewGameButton");
    EXPECT_EQ(TextsUnder(*run.host, "HudPortrait").find("Localized text not found"), std::string::npos)
        << TextsUnder(*run.host, "HudPortrait");
}

} // namespace
