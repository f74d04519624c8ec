#pragma once
// The generated art of the themes (card atlases "card/<n>", interface atlases "ui/<n>", the
// backgrounds "bg/bg<n>_portrait|landscape") and the sounds, found on the resource search path.
// The card sets of the served themes and every background reach the table through the theme
// loader (assets/LoadAssetBundles); the interface art and sounds are read from here.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace eng {
class Sprite;
}

namespace GameArt {

// The generated folder: $SOLITAIRE_GENERATED_DIR, else the build's folder, else "generated"
// beside the program. Empty when none exists.
std::filesystem::path GeneratedDir();

// The themes whose card sets ship inside the game (their bundles are built in too); every other
// theme's cards come only from a downloaded bundle, registered by the theme loader.
bool IsBuiltInTheme(int theme);

// Puts the generated folder on the resource search path (once) and loads and registers the
// interface atlas of `theme` and, for a built-in theme, its card atlas. False (logged) when the
// art is missing; sprites then draw as coloured boxes.
bool Setup(int theme = 0);

// Card set sprite "0"-"51" faces by card ID, 52 back, 53 empty foundation, 54 empty tableau.
std::shared_ptr<eng::Sprite> CardSprite(int theme, int name);
// Interface sprite by name ("icon_undo", "stock_1", "hint_frame", ...).
std::shared_ptr<eng::Sprite> UiSprite(int theme, std::string_view name);
// Resource path of the theme's background for the orientation.
std::string BackgroundPath(int theme, bool portrait);

} // namespace GameArt
