#pragma once
// Everything the build generates, as in-memory files with paths relative to the generated folder.

#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

struct AssetFile {
    std::string path;   // relative, '/' separated, e.g. "card/0.png"
    std::string bytes;
};
using AssetSet = std::vector<AssetFile>;

// card/<n>.png|json, ui/<n>.png|json, bg/bg<n>_portrait.png, bg/bg<n>_landscape.png, icons/theme<n>.png
AssetSet GenerateThemeArt(int themeIndex);
// sounds/<Name>.wav
AssetSet GenerateSounds();
// Every theme, the sounds and the index "assets.json" listing themes and clips.
AssetSet GenerateAll();

// Writes each file (replacing it) under dir; false with a message on the first failure.
bool WriteAssets(const AssetSet& assets, const std::filesystem::path& dir, std::string& error);

}  // namespace artgen
