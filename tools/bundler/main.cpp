// solitaire-bundler: packs the generated theme art into the asset bundles the game downloads
// (and the two it carries built in). Runs at build time; the output is the same on every run.
#include "tools/bundler/BundleBuilder.h"

#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <fstream>

// An exit code of 2 means a bad --builtin list, 1 a failed build and 0 a complete run.
int main(int argc, char** argv) {
    CLI::App app{"Packs the themes' art into asset bundles"};
    bundler::BuildOptions options;
    std::string builtin = "0,1";
    std::string stamp;
    app.add_option("--art", options.artDir, "the generated art folder")->required();
    app.add_option("--server", options.serverDir, "folder that receives the served bundle tree")->required();
    app.add_option("--builtin-out", options.builtinDir, "folder that receives the built-in bundles (ab/...)")->required();
    app.add_option("--builtin", builtin, "themes carried inside the game, comma separated");
    app.add_option("--threads", options.threads, "packing threads");
    app.add_option("--platform", options.platform, "platform folder name of the bundles (the browser build's is WebGL)");
    app.add_option("--stamp", stamp, "file touched after a complete run (for the build)");
    CLI11_PARSE(app, argc, argv);
    // The defaults go first, so the parsed list replaces {0, 1} instead of adding to it.
    options.builtinThemes.clear();
    std::size_t start = 0;
    while (start < builtin.size()) {
        // After the last comma find returns npos, and the clamp turns that into the end of the
        // string. With "0,1" the pieces start at 0 and 2, then start becomes 4 and the loop ends;
        // without the clamp, npos + 1 would wrap to 0 and the loop would never finish.
        const std::size_t end = std::min(builtin.find(',', start), builtin.size());
        try {
            // An empty piece ("0,,1") or a number too large for int makes stoi throw; a repeated
            // theme merges in the set.
            options.builtinThemes.insert(std::stoi(builtin.substr(start, end - start)));
        } catch (...) {
            fmt::print(stderr, "bundler: --builtin takes theme numbers, not '{}'\n", builtin);
            return 2;
        }
        start = end + 1;
    }
    const bundler::BuildResult result = bundler::BuildThemeBundles(options);
    if (!result.error.empty()) {
        fmt::print(stderr, "bundler: {}\n", result.error);
        return 1;
    }
    fmt::print("bundler: {} bundles of {} themes\n", result.bundles, result.themes);
    // The stamp comes last, so a failed run leaves it untouched.
    if (!stamp.empty()) std::ofstream(stamp, std::ios::trunc) << "done\n";
    return 0;
}
