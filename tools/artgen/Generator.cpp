/*
 * Builds the complete asset set in memory as pairs of path and bytes, and separately writes such a
 * set to disk. For each theme the painted sprites are packed into atlases, and each atlas becomes
 * a PNG with a JSON index beside it. GenerateAll joins the themes with the sounds, tutorial pages
 * and shared atlases, then closes with assets.json, which lists themes, page count and clip names.
 * Disk is touched only in WriteAssets, which puts each file in place by a rename.
 */
#include "tools/artgen/Generator.h"

#include "tools/artgen/AvatarArt.h"
#include "tools/artgen/BackgroundArt.h"
#include "tools/artgen/CardArt.h"
#include "tools/artgen/SoundSynth.h"
#include "tools/artgen/TutorialArt.h"
#include "tools/artgen/UiArt.h"

#include <fstream>
#include <system_error>

namespace artgen {

namespace {
// Eight cards a row keeps the atlas under 4096 pixels both ways (2272 x 2772).
constexpr int kCardAtlasWidth = 8 * (kCardWidth + 4);
// Shared by the theme UI, avatar and progression atlases.
constexpr int kUiAtlasWidth = 1024;

// ordered_json keeps keys in the order they were inserted, so the same data gives the same text on
// each run.
std::string JsonText(const nlohmann::ordered_json& j) { return j.dump(1) + "\n"; }
}  // namespace

AssetSet GenerateThemeArt(int themeIndex) {
    AssetSet files;
    // at() throws for an index outside the theme list; a negative one turns into a huge size_t and
    // throws too.
    const Theme& theme = Themes().at(static_cast<std::size_t>(themeIndex));
    const std::string n = std::to_string(themeIndex);

    // Kept in a local because the theme icon further down is drawn from these packed cards as
    // well.
    const PackedAtlas cards = PackAtlas("card/" + n, n + ".png", PaintCardSet(theme), kCardAtlasWidth);
    files.push_back({"card/" + n + ".png", cards.image.EncodePng()});
    files.push_back({"card/" + n + ".json", JsonText(cards.index)});

    const PackedAtlas ui = PackAtlas("ui/" + n, n + ".png", PaintUiSet(theme), kUiAtlasWidth);
    files.push_back({"ui/" + n + ".png", ui.image.EncodePng()});
    files.push_back({"ui/" + n + ".json", JsonText(ui.index)});

    files.push_back({"bg/bg" + n + "_portrait.png", RenderBackground(theme, true).EncodePng()});
    files.push_back({"bg/bg" + n + "_landscape.png", RenderBackground(theme, false).EncodePng()});
    files.push_back({"icons/theme" + n + ".png", RenderThemeIcon(theme, cards).EncodePng()});
    return files;
}

AssetSet GenerateSounds() {
    AssetSet files;
    for (const auto& clip : SynthesiseClips()) {
        // The clip name is used unchanged, spaces included: "UI Open" becomes "sounds/UI
        // Open.wav".
        files.push_back({"sounds/" + clip.name + ".wav", EncodeWav(clip.samples)});
    }
    return files;
}

AssetSet GenerateAll() {
    AssetSet files;
    nlohmann::ordered_json index;
    nlohmann::ordered_json themes = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < Themes().size(); ++i) {
        // The temporary set lives until the loop ends, so its entries can be moved out without
        // copying the picture bytes.
        for (auto& f : GenerateThemeArt(static_cast<int>(i))) files.push_back(std::move(f));
        const std::string n = std::to_string(i);
        // Entries stand in theme order, and their paths carry no extension: "card/0" covers both
        // card/0.png and card/0.json.
        themes.push_back({{"Name", Themes()[i].name},
                          {"card", "card/" + n},
                          {"ui", "ui/" + n},
                          {"bgPortrait", "bg/bg" + n + "_portrait"},
                          {"bgLandscape", "bg/bg" + n + "_landscape"},
                          {"SmallIcon", "icons/theme" + n}});
    }
    for (auto& f : GenerateSounds()) files.push_back(std::move(f));
    std::vector<Canvas> tutorial = RenderTutorialPages();
    for (std::size_t page = 0; page < tutorial.size(); ++page)
        files.push_back({"tutorial/page" + std::to_string(page) + ".png", tutorial[page].EncodePng()});
    // The player's avatars, the same in every theme.
    const PackedAtlas avatars = PackAtlas("avatars", "avatars.png", PaintAvatars(), kUiAtlasWidth);
    files.push_back({"avatars.png", avatars.image.EncodePng()});
    files.push_back({"avatars.json", JsonText(avatars.index)});
    const PackedAtlas icons = PackAtlas("progression", "progression.png", PaintProgressionIcons(), kUiAtlasWidth);
    files.push_back({"progression.png", icons.image.EncodePng()});
    files.push_back({"progression.json", JsonText(icons.index)});
    index["themes"] = themes;
    // Only the count is stored, as the page names follow from it: 3 means page0.png to page2.png.
    index["tutorialPages"] = tutorial.size();
    // SynthesiseClips names its clips from these same lists, so the index and the .wav files
    // agree. A renamed clip changes in both places at once.
    index["sounds"] = EffectNames();
    index["FoundationSound"] = FoundationNames();
    index["win"] = kWinClipName;
    files.push_back({"assets.json", JsonText(index)});
    return files;
}

bool WriteAssets(const AssetSet& assets, const std::filesystem::path& dir, std::string& error) {
    namespace fs = std::filesystem;
    for (const auto& file : assets) {
        // Empty output is treated as a failed drawing and stops the run before this file is
        // touched. Files written earlier in the loop stay in place.
        if (file.bytes.empty()) {
            error = "nothing was drawn for " + file.path;
            return false;
        }
        const fs::path target = dir / fs::path(file.path);
        std::error_code ec;
        // Folders that already exist are no error here, and the error_code overload reports
        // failures without throwing.
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            error = "cannot create " + target.parent_path().string() + ": " + ec.message();
            return false;
        }
        // Write beside the target and rename, so a reader never sees half a picture.
        const fs::path temp = target.string() + ".tmp";
        {
            // The enclosing block closes the stream before the rename; Windows refuses to rename a
            // file that is still open in this way.
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
            // Flushing before the check brings out errors such as a full disk. Left to the
            // destructor, they would go unnoticed.
            out.flush();
            if (!out) {
                error = "cannot write " + temp.string();
                return false;
            }
        }
        // The temporary file lies in the target's own folder, so this does not cross file systems,
        // and it replaces an older target.
        fs::rename(temp, target, ec);
        if (ec) {
            error = "cannot replace " + target.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace artgen
