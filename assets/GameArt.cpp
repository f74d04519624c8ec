/*
 * Finds the generated art folder and serves sprites from the atlases in it. Setup joins the steps:
 * it locates the folder, adds it to the resource search path and registers a theme's atlases.
 * CardSprite and UiSprite call it on demand, so a caller need not run Setup first. Registered
 * atlases are shared through the engine's SpriteAtlas registry, where a served theme's cards are
 * also looked up.
 */
#include "assets/GameArt.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"

#include <fmt/format.h>

#include <cstdlib>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace GameArt {
namespace {

std::string CardAtlas(int theme) { return fmt::format("card/{}", theme); }
std::string UiAtlas(int theme) { return fmt::format("ui/{}", theme); }

// The presence of assets.json marks an art folder; the error_code overload makes an unreadable
// path count as "no" instead of throwing.
bool IsArtFolder(const fs::path& dir) {
    std::error_code ec;
    return !dir.empty() && fs::is_regular_file(dir / "assets.json", ec);
}

bool LoadAtlas(const fs::path& dir, const std::string& name) {
    // An atlas already registered under this name wins, and `dir` is then not read.
    if (eng::SpriteAtlas::Find(name)) return true;
    auto atlas = eng::SpriteAtlas::Load(dir / (name + ".json"));
    if (!atlas) {
        eng::Log::Error("Art: atlas '{}' could not be loaded from {}", name, dir.string());
        return false;
    }
    eng::SpriteAtlas::Register(atlas);
    return true;
}

} // namespace

fs::path GeneratedDir() {
    // The variable counts only if it points at real art; otherwise the search goes on below.
    if (const char* env = std::getenv("SOLITAIRE_GENERATED_DIR"); env && *env && IsArtFolder(env)) return env;
#ifdef SOLITAIRE_GENERATED_DIR
    if (IsArtFolder(SOLITAIRE_GENERATED_DIR)) return SOLITAIRE_GENERATED_DIR;
#endif
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Climbs from the program's folder: for /a/b/tool it tries /a/b/generated, /a/generated,
        // then /generated.
        for (fs::path dir = self.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            if (IsArtFolder(dir / "generated")) return dir / "generated";
            // The parent of the root is the root itself, so without this break the loop would
            // never end.
            if (dir == dir.root_path()) break;
        }
    }
    return {};
}

bool IsBuiltInTheme(int theme) { return theme == 0 || theme == 1; }

bool Setup(int theme) {
    static fs::path added;
    const fs::path dir = GeneratedDir();
    if (dir.empty()) {
        eng::Log::Error("Art: the generated art folder was not found (set SOLITAIRE_GENERATED_DIR)");
        return false;
    }
    if (added != dir) {
        eng::Resources::AddSearchRoot(dir);
        added = dir;
    }
    // A served theme's cards are there only once its bundle was loaded (and registered).
    const bool card = IsBuiltInTheme(theme) ? LoadAtlas(dir, CardAtlas(theme)) : eng::SpriteAtlas::Find(CardAtlas(theme)) != nullptr;
    // Loaded even when the card set is missing, so a served theme without its bundle still gets
    // its interface art although Setup returns false.
    const bool ui = LoadAtlas(dir, UiAtlas(theme));
    return card && ui;
}

std::shared_ptr<eng::Sprite> CardSprite(int theme, int name) {
    if (!eng::SpriteAtlas::Find(CardAtlas(theme))) {
        // A served theme's cards come only from its bundle; a built-in one's from the build's art.
        if (!IsBuiltInTheme(theme) || !Setup(theme)) return nullptr;
    }
    auto sprite = eng::SpriteAtlas::FindSprite(CardAtlas(theme), std::to_string(name));
    if (!sprite && Setup(theme)) sprite = eng::SpriteAtlas::FindSprite(CardAtlas(theme), std::to_string(name));
    return sprite;
}

std::shared_ptr<eng::Sprite> UiSprite(int theme, std::string_view name) {
    // Setup's result is ignored because it also reports missing cards; the lookup below decides.
    if (!eng::SpriteAtlas::Find(UiAtlas(theme))) Setup(theme);  // loaded on first use, without a warning
    auto sprite = eng::SpriteAtlas::FindSprite(UiAtlas(theme), name);
    if (!sprite && Setup(theme)) sprite = eng::SpriteAtlas::FindSprite(UiAtlas(theme), name);
    return sprite;
}

std::string BackgroundPath(int theme, bool portrait) {
    return fmt::format("bg/bg{}_{}", theme, portrait ? "portrait" : "landscape");
}

} // namespace GameArt
