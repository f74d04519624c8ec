#pragma once
// Packs the generated theme art into asset bundles: for theme n the card set "card/<n>" (the atlas
// index "<n>.atlas" and its picture) and the background "bg/bg<n>" (the template "bg<n>.prefab"
// with its portrait and landscape pictures). Writes the server tree
//   <server>/unc/<platform>/<bundle>.z        scrambled with the bundle name, then LZMA-packed
//   <server>/unc/<platform>/<platform>.z      the manifest bundle, the same way
// and the built-in copies of the chosen themes into <builtin>/ab/<hash> (scrambled, unpacked),
// with the manifest as <builtin>/ab/<platform>. A bundle's hash is the BLAKE2b-128 of its .z file.
#include <filesystem>
#include <set>
#include <string>

namespace bundler {

struct BuildOptions {
    std::filesystem::path artDir;      // the generated art (card/, bg/, assets.json)
    std::filesystem::path serverDir;   // receives unc/<platform>/...
    std::filesystem::path builtinDir;  // receives ab/...
    std::string platform = "Linux";
    std::set<int> builtinThemes{0, 1};
    int threads = 2;
};

struct BuildResult {
    int themes = 0;
    int bundles = 0;
    std::string error;  // empty on success
};

BuildResult BuildThemeBundles(const BuildOptions& options);

}  // namespace bundler
