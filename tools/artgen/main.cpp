// solitaire-artgen: draws the card sets, backgrounds and interface sprites of every theme and
// synthesises the sound effects into the given folder. Runs at build time; the output is the
// same bytes on every run.

#include "tools/artgen/CinematicPoints.h"
#include "tools/artgen/Draw.h"
#include "tools/artgen/Generator.h"
#include "tools/artgen/MockTable.h"
#include "tools/artgen/Theme.h"

#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <filesystem>
#include <fstream>

// Draws and synthesises the game's generated files and writes them into the folders named on the
// command line. Options are parsed first, then the fonts are made ready, since drawing comes after
// them. Each requested output (point lists, assets, mock tables) is built in memory as an AssetSet
// and handed to WriteAssets, and the first failure ends the run with code 1. A command line that
// asks for no output ends with code 2. The stamp comes last, so a run that failed earlier leaves
// it untouched.
int main(int argc, char** argv) {
    CLI::App app{"Generates the game's art and sounds"};
    std::string outDir;
    std::string mockDir;
    std::string stamp;
    std::string cinematicDir;
    app.add_option("--out", outDir, "folder that receives the generated files");
    app.add_option("--mock", mockDir, "also write mock table pictures for looking (one per theme and orientation)");
    app.add_option("--stamp", stamp, "file touched after a complete run (for the build)");
    app.add_option("--cinematic-data", cinematicDir,
                   "write the win show's suit point lists (resources/CinematicData) into this folder");
    CLI11_PARSE(app, argc, argv);
    // A local object's destructor runs on every return below, so the font caches are released
    // after failures too.
    struct FontCaches {
        ~FontCaches() { artgen::ReleaseFontCaches(); }
    } releaseAtExit;
    std::string fontError;
    if (!artgen::EnsureDejaVuFonts(fontError)) {
        fmt::print(stderr, "artgen: {}\n", fontError);
        return 1;
    }
    if (!cinematicDir.empty()) {
        artgen::AssetSet files;
        for (auto& [name, json] : artgen::CinematicDataFiles()) files.push_back({name, json + "\n"});
        std::string error;
        if (!artgen::WriteAssets(files, cinematicDir, error)) {
            fmt::print(stderr, "artgen: {}\n", error);
            return 1;
        }
        fmt::print("artgen: wrote {} point lists to {}\n", files.size(), cinematicDir);
        // With point lists alone the run is complete here; without this return the check below
        // would report that there is nothing to do.
        if (outDir.empty() && mockDir.empty()) return 0;
    }
    if (outDir.empty() && mockDir.empty()) {
        fmt::print(stderr, "artgen: nothing to do: give --out, --mock and/or --cinematic-data\n");
        return 2;
    }

    if (!outDir.empty()) {
        std::string error;
        const artgen::AssetSet assets = artgen::GenerateAll();
        if (!artgen::WriteAssets(assets, outDir, error)) {
            fmt::print(stderr, "artgen: {}\n", error);
            return 1;
        }
        fmt::print("artgen: wrote {} files to {}\n", assets.size(), outDir);
    }
    if (!mockDir.empty()) {
        artgen::AssetSet mocks;
        for (std::size_t t = 0; t < artgen::Themes().size(); ++t) {
            // Theme 0 gives mock_table0_portrait.png and mock_table0_landscape.png.
            for (bool portrait : {true, false}) {
                mocks.push_back({fmt::format("mock_table{}_{}.png", t, portrait ? "portrait" : "landscape"),
                                 artgen::RenderMockTable(static_cast<int>(t), portrait).EncodePng()});
            }
        }
        std::string error;
        if (!artgen::WriteAssets(mocks, mockDir, error)) {
            fmt::print(stderr, "artgen: {}\n", error);
            return 1;
        }
    }
    if (!stamp.empty()) {
        // The unnamed stream closes at the end of this statement, so the file is written out
        // before the check looks for it.
        std::ofstream(stamp, std::ios::trunc) << "done\n";
        if (!std::filesystem::exists(stamp)) {
            fmt::print(stderr, "artgen: cannot write the stamp {}\n", stamp);
            return 1;
        }
    }
    return 0;
}
