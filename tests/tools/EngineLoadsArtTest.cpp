// The engine's atlas loader reads what the generator writes: every sprite is found, whole.
#include "engine/render/SpriteAtlas.h"
#include "tools/artgen/CardArt.h"
#include "tools/artgen/Theme.h"
#include "tools/artgen/UiArt.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Runs the engine's own loader over the index files of every theme in the build folder. A failed
// load gives a null pointer, so it is asserted before anything is read from the atlas.
TEST(EngineLoadsArt, CardSetsAndUiAtlasesOfEveryTheme) {
    const std::filesystem::path dir = SOLITAIRE_GENERATED_DIR;
    for (std::size_t t = 0; t < artgen::Themes().size(); ++t) {
        const std::string n = std::to_string(t);
        const auto cards = eng::SpriteAtlas::Load(dir / "card" / (n + ".json"));
        ASSERT_NE(cards, nullptr) << "theme " << n;
        EXPECT_EQ(cards->Name(), "card/" + n);
        // The count and the lookups belong together: the right number of sprites with every
        // expected name present leaves no room for an extra or misnamed one.
        EXPECT_EQ(cards->Count(), static_cast<std::size_t>(artgen::kCardSpriteCount));
        for (int i = 0; i < artgen::kCardSpriteCount; ++i) {
            EXPECT_TRUE(cards->Contains(std::to_string(i))) << "theme " << n << " sprite " << i;
        }
        const auto ui = eng::SpriteAtlas::Load(dir / "ui" / (n + ".json"));
        ASSERT_NE(ui, nullptr) << "theme " << n;
        EXPECT_EQ(ui->Count(), artgen::UiSpriteNames().size());
        for (const auto& name : artgen::UiSpriteNames()) EXPECT_TRUE(ui->Contains(name)) << name;
    }
}

}  // namespace
