/*
 * Checks the generated art and sounds as finished files: PNG atlases are decoded through Cairo and
 * measured pixel by pixel against their JSON index, and WAV files are read as raw header fields
 * and samples. The first case runs the generator again and compares its output with the build
 * folder in both directions. The content cases then read that folder through a cache shared within
 * the process. The last case writes to a temporary folder of its own and covers the writer's error
 * reporting.
 */
#include "table/CardLayoutGroup.h"
#include "tools/artgen/CardArt.h"
#include "tools/artgen/Draw.h"
#include "tools/artgen/Generator.h"
#include "tools/artgen/SoundSynth.h"
#include "tools/artgen/Theme.h"
#include "tools/artgen/UiArt.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Binary mode keeps the bytes as they are on disk, which the byte comparison depends on. A file
// that cannot be opened yields an empty string, so callers see it as a failed comparison, parse or
// size check.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A decoded PNG: premultiplied ARGB32 rows, as Cairo keeps them.
struct Picture {
    // Owns the pixels that data points into, so data is valid only as long as this Picture lives.
    // Moving a Picture keeps the pointer good, because the surface itself stays where it is.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface{nullptr, cairo_surface_destroy};
    int width = 0, height = 0, stride = 0;
    const unsigned char* data = nullptr;

    // Copies four bytes into an integer in the machine's own byte order, which is how Cairo
    // defines ARGB32: alpha in the top eight bits, then red, green and blue. Rows are stride bytes
    // apart, not width * 4. Coordinates are not checked, so callers test the rectangle against the
    // atlas first.
    std::uint32_t Pixel(int x, int y) const {
        std::uint32_t v;
        std::memcpy(&v, data + y * stride + x * 4, 4);
        return v;
    }
    int Alpha(int x, int y) const { return static_cast<int>(Pixel(x, y) >> 24); }
};

// The reading position within a PNG held in memory. It borrows the string, which has to outlive
// the decoding.
struct ReadState {
    const std::string* bytes;
    std::size_t offset;
};

// Cairo's read callback. It must deliver exactly length bytes or report an error, so a request
// that runs past the end fails as a whole and a truncated PNG is not decoded from partial data.
cairo_status_t ReadBytes(void* closure, unsigned char* out, unsigned int length) {
    auto* state = static_cast<ReadState*>(closure);
    if (state->offset + length > state->bytes->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, state->bytes->data() + state->offset, length);
    state->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

// Decodes a PNG from memory. On failure the sizes stay 0 and data stays null, so a caller has to
// look at the width before it reads a pixel. The state can live on the stack because Cairo
// finishes reading before the create call returns.
Picture Decode(const std::string& png) {
    ReadState state{&png, 0};
    Picture p;
    p.surface.reset(cairo_image_surface_create_from_png_stream(&ReadBytes, &state));
    if (cairo_surface_status(p.surface.get()) != CAIRO_STATUS_SUCCESS) return p;
    // Cairo asks for a flush before the pixel memory is accessed directly.
    cairo_surface_flush(p.surface.get());
    p.width = cairo_image_surface_get_width(p.surface.get());
    p.height = cairo_image_surface_get_height(p.surface.get());
    p.stride = cairo_image_surface_get_stride(p.surface.get());
    p.data = cairo_image_surface_get_data(p.surface.get());
    return p;
}

struct Rect {
    int x, y, w, h;
};

// A missing key or a value of the wrong type throws, which fails the running case instead of
// measuring a wrong area.
Rect RectOf(const json& sprite) {
    return {sprite.at("x").get<int>(), sprite.at("y").get<int>(), sprite.at("w").get<int>(), sprite.at("h").get<int>()};
}

// The share of pixels that are not fully transparent, from 0 to 1; a faint pixel counts as much as
// a solid one. A 10 by 10 sprite with 95 such pixels gives 0.95. The rectangle must lie within the
// picture and must not be empty.
double CoveredShare(const Picture& p, const Rect& r) {
    long covered = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) covered += p.Alpha(x, y) > 0;
    }
    return static_cast<double>(covered) / (static_cast<double>(r.w) * r.h);
}

// Puts a little-endian number together byte by byte. The detour through unsigned char is needed
// where char is signed: a byte such as 0xAC would otherwise become negative and fill the upper
// bits with ones. The bytes 44 AC 00 00 give 0x44 + 0xAC * 256 = 68 + 44032 = 44100.
std::uint32_t Le32(const std::string& s, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}
std::uint16_t Le16(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                      static_cast<unsigned char>(s[at + 1]) << 8);
}
// Takes everything after the 44-byte header as 16-bit samples. The file must be at least 44 bytes
// long, because the subtraction is unsigned and would wrap around. The copy assumes a
// little-endian machine, like the WAV data itself.
std::vector<std::int16_t> WavSamples(const std::string& wav) {
    std::vector<std::int16_t> samples((wav.size() - 44) / 2);
    std::memcpy(samples.data(), wav.data() + 44, samples.size() * 2);
    return samples;
}

// The content checks read the files the build generated (each case runs in its own process, and
// one generation takes seconds); the first case proves those files are what a fresh run makes.
class FontCacheRelease : public ::testing::Environment {
public:
    void TearDown() override { artgen::ReleaseFontCaches(); }
};
// GoogleTest takes ownership of the environment and runs its TearDown once, after the last case.
// The variable exists so that the registration happens during static initialisation, before the
// tests start.
const auto* const g_fontCacheRelease = ::testing::AddGlobalTestEnvironment(new FontCacheRelease);

class ArtGenTest : public ::testing::Test {
protected:
    // Reads a file of the build's output on first use and keeps it for the rest of the process.
    // The returned reference stays valid while other files are added, because std::map does not
    // move its elements. A missing file is cached as an empty string.
    static const std::string& File(const std::string& path) {
        static std::map<std::string, std::string> cache;
        auto it = cache.find(path);
        if (it == cache.end()) it = cache.emplace(path, ReadFile(fs::path(SOLITAIRE_GENERATED_DIR) / path)).first;
        return it->second;
    }
};

// The build ran the generator as its own process; a fresh run here must give the same bytes, and
// the build folder must hold nothing stale that a run no longer makes.
TEST_F(ArtGenTest, OutputIsTheSameBytesAsTheBuildsAndComplete) {
    const fs::path built = SOLITAIRE_GENERATED_DIR;
    ASSERT_TRUE(fs::is_directory(built)) << built;
    std::string fontError;
    // The fonts have to be available before GenerateAll draws any text.
    ASSERT_TRUE(artgen::EnsureDejaVuFonts(fontError)) << fontError;
    std::set<std::string> made;
    for (const auto& file : artgen::GenerateAll()) {
        // The path is remembered for the second half, which looks for files on disk that this run
        // did not make.
        made.insert(file.path);
        ASSERT_FALSE(file.bytes.empty()) << file.path;
        // The comparison is wrapped in EXPECT_TRUE so that a mismatch prints the path and not two
        // whole binary files.
        EXPECT_TRUE(File(file.path) == file.bytes) << file.path << " differs from the build's copy";
    }
    for (const auto& entry : fs::recursive_directory_iterator(built)) {
        if (!entry.is_regular_file() || entry.path().filename() == ".generated") continue;
        // The generic form uses forward slashes on every platform, matching the generator's own
        // paths.
        const std::string rel = fs::relative(entry.path(), built).generic_string();
        if (rel.rfind("ab/", 0) == 0) continue;  // the built-in theme bundles, packed from this art
        EXPECT_TRUE(made.count(rel)) << "unexpected file " << rel;
    }
}

TEST_F(ArtGenTest, CardAtlasHasAllSpritesInsideAndDrawn) {
    for (std::size_t t = 0; t < artgen::Themes().size(); ++t) {
        SCOPED_TRACE("theme " + std::to_string(t));
        const std::string n = std::to_string(t);
        const json index = json::parse(File("card/" + n + ".json"));
        const Picture atlas = Decode(File("card/" + n + ".png"));
        ASSERT_GT(atlas.width, 0);
        EXPECT_EQ(index.at("name"), "card/" + n);
        EXPECT_EQ(index.at("width").get<int>(), atlas.width);
        EXPECT_EQ(index.at("height").get<int>(), atlas.height);
        EXPECT_LE(std::max(atlas.width, atlas.height), 4096) << "too large for phone GPUs";

        const json& sprites = index.at("sprites");
        // Exactly 55 entries here, together with the check that every name from 0 to 54 exists,
        // rules out any extra or misnamed sprite.
        ASSERT_EQ(sprites.size(), 55u);
        std::vector<Rect> rects;
        for (int i = 0; i < 55; ++i) {
            const std::string name = std::to_string(i);
            ASSERT_TRUE(sprites.contains(name)) << name;
            const Rect r = RectOf(sprites.at(name));
            EXPECT_EQ(r.w, artgen::kCardWidth);
            EXPECT_EQ(r.h, artgen::kCardHeight);
            ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= atlas.width && r.y + r.h <= atlas.height) << name;
            for (const Rect& other : rects) {
                // Two rectangles are apart when one ends at or before the start of the other along
                // either axis. Touching edges are allowed: a sprite at x 0 with width 100 does not
                // overlap one at x 100.
                const bool apart = r.x + r.w <= other.x || other.x + other.w <= r.x || r.y + r.h <= other.y ||
                                   other.y + other.h <= r.y;
                EXPECT_TRUE(apart) << name << " overlaps another sprite";
            }
            rects.push_back(r);
            // Faces and back are opaque cards; the two markers are faint but present.
            const double share = CoveredShare(atlas, r);
            // Ids 0 to 51 are the faces and 52 is the back; 53 and 54 are the markers, for which
            // more than half of the area has to be drawn.
            if (i < 53) {
                EXPECT_GT(share, 0.95) << name;
            } else {
                EXPECT_GT(share, 0.5) << name;
            }
        }
    }
}

// Suits 0 and 1 share one colour, 2 and 3 the other; and the top strip, the part of a card still
// visible under the next card of a pile, differs for every face.
TEST_F(ArtGenTest, FacesFollowTheColourRuleAndTheirTopStripsIdentifyThem) {
    for (std::size_t t = 0; t < artgen::Themes().size(); ++t) {
        SCOPED_TRACE("theme " + std::to_string(t));
        const std::string n = std::to_string(t);
        const json sprites = json::parse(File("card/" + n + ".json")).at("sprites");
        const Picture atlas = Decode(File("card/" + n + ".png"));
        std::set<std::string> strips;
        for (int id = 0; id < 52; ++id) {
            const Rect r = RectOf(sprites.at(std::to_string(id)));
            // Ink of the corner index: the pixels clearly darker than the paper.
            double red = 0, green = 0, blue = 0;
            long inked = 0;
            std::string strip;
            // The strip is measured in art pixels: 44 table units times the scale at which the art
            // is drawn.
            const int stripHeight = 44 * artgen::kArtScale;
            for (int y = r.y; y < r.y + stripHeight; ++y) {
                // The strip keeps the full width of each row as raw bytes, so any difference
                // between two cards counts, while the ink measured below leaves out 8 pixels on
                // either side.
                strip.append(reinterpret_cast<const char*>(atlas.data + y * atlas.stride + r.x * 4),
                             static_cast<std::size_t>(r.w) * 4);
                for (int x = r.x + 8; x < r.x + r.w - 8; ++x) {
                    const std::uint32_t p = atlas.Pixel(x, y);
                    const int R = (p >> 16) & 0xff, G = (p >> 8) & 0xff, B = p & 0xff;
                    // The sum runs from 0 to 765. Black ink and strong red both fall below 400,
                    // while light paper lies above it. A transparent pixel would also count, since
                    // premultiplied colour is 0 there.
                    if (R + G + B < 400) {
                        red += R;
                        green += G;
                        blue += B;
                        ++inked;
                    }
                }
            }
            // This has to stop the case before the averages below, which would otherwise divide by
            // zero on a card without ink.
            ASSERT_GT(inked, 500) << "card " << id << " has no corner index";
            red /= inked;
            green /= inked;
            blue /= inked;
            // The suit is id % 4. Ids 4 and 5 give 0 and 1 and must be dark; ids 6 and 7 give 2
            // and 3 and must be red. The ratio to green tells a real red from a light grey:
            // averages of 200 and 60 pass, since 2.5 * 60 = 150, but 200 and 90 fail at 225.
            if (id % 4 < 2) {
                EXPECT_LT(red, 90) << "card " << id << " should be dark";
            } else {
                EXPECT_GT(red, 150) << "card " << id << " should be red";
                EXPECT_GT(red, 2.5 * green) << "card " << id;
            }
            // The set refuses a strip it already holds, so one insert compares this card with all
            // earlier ones of the theme.
            EXPECT_TRUE(strips.insert(strip).second) << "card " << id << " has the top strip of another card";
        }
    }
}

// The table lays a face-up card no closer than the corner index's height under the next one, so
// every face's rank and suit must end above that line: the band just under it is bare paper.
TEST_F(ArtGenTest, CornerIndexEndsAboveTheTightestPileSpacing) {
    // The band starts at the height the table's layout relies on and is six units deep. Taking the
    // constant from CardLayoutGroup ties the art to the layout: a lower value there makes this
    // case fail until the index is drawn smaller.
    const int from = static_cast<int>(CardLayoutGroup::kCornerIndexHeight) * artgen::kArtScale;
    const int to = from + 6 * artgen::kArtScale;
    for (std::size_t t = 0; t < artgen::Themes().size(); ++t) {
        const std::string n = std::to_string(t);
        const json sprites = json::parse(File("card/" + n + ".json")).at("sprites");
        const Picture atlas = Decode(File("card/" + n + ".png"));
        for (int id = 0; id < 52; ++id) {
            const Rect r = RectOf(sprites.at(std::to_string(id)));
            int inked = 0;
            for (int y = r.y + from; y < r.y + to; ++y)
                for (int x = r.x + 10; x < r.x + r.w - 10; ++x) {
                    const std::uint32_t p = atlas.Pixel(x, y);
                    // The limit is 450 here and not the 400 used for the colour check, so paler
                    // edge pixels of a glyph count as ink too.
                    if (((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff) < 450) ++inked;
                }
            EXPECT_EQ(inked, 0) << "theme " << t << ", card " << id << ": the corner index reaches below the spacing";
        }
    }
}

TEST_F(ArtGenTest, UiAtlasHoldsTheNamedSpritesWithSaneBorders) {
    for (std::size_t t = 0; t < artgen::Themes().size(); ++t) {
        SCOPED_TRACE("theme " + std::to_string(t));
        const std::string n = std::to_string(t);
        const json index = json::parse(File("ui/" + n + ".json"));
        const Picture atlas = Decode(File("ui/" + n + ".png"));
        const json& sprites = index.at("sprites");
        ASSERT_EQ(sprites.size(), artgen::UiSpriteNames().size());
        for (const auto& name : artgen::UiSpriteNames()) {
            ASSERT_TRUE(sprites.contains(name)) << name;
            const Rect r = RectOf(sprites.at(name));
            ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= atlas.width &&
                        r.y + r.h <= atlas.height)
                << name;
            // The threshold is low enough for a sprite of thin lines and still catches a rectangle
            // in which nothing was drawn.
            EXPECT_GT(CoveredShare(atlas, r), 0.03) << name << " is empty";
            if (sprites.at(name).contains("border")) {
                const auto b = sprites.at(name).at("border").get<std::vector<int>>();
                ASSERT_EQ(b.size(), 4u) << name;
                // Entries 0 and 2 are the horizontal borders, 1 and 3 the vertical ones. Their sum
                // must stay below the size so that a middle part remains to stretch: borders of 20
                // and 20 on a sprite 40 wide leave nothing and fail.
                EXPECT_LT(b[0] + b[2], r.w) << name;
                EXPECT_LT(b[1] + b[3], r.h) << name;
            }
        }
    }
}

TEST_F(ArtGenTest, BackgroundsAndIconsAreOpaquePicturesOfTheRightSize) {
    for (std::size_t t = 0; t < artgen::Themes().size(); ++t) {
        const std::string n = std::to_string(t);
        const struct {
            std::string path;
            int w, h;
            bool opaque;
        } cases[] = {{"bg/bg" + n + "_portrait.png", 1080, 1920, true},
                     {"bg/bg" + n + "_landscape.png", 1920, 1080, true},
                     {"icons/theme" + n + ".png", 240, 320, false}};
        for (const auto& c : cases) {
            const Picture p = Decode(File(c.path));
            EXPECT_EQ(p.width, c.w) << c.path;
            EXPECT_EQ(p.height, c.h) << c.path;
            // A picture that failed to decode has no pixel data, so the width is tested before any
            // pixel is read. Opacity is sampled at two opposite corners and the centre.
            if (c.opaque && p.width > 0) {
                EXPECT_EQ(p.Alpha(0, 0), 255) << c.path;
                EXPECT_EQ(p.Alpha(p.width / 2, p.height / 2), 255) << c.path;
                EXPECT_EQ(p.Alpha(p.width - 1, p.height - 1), 255) << c.path;
            }
        }
    }
}

TEST_F(ArtGenTest, EveryClipIsAValidShortPcmWav) {
    std::vector<std::string> names = artgen::EffectNames();
    for (const auto& f : artgen::FoundationNames()) names.push_back(f);
    names.push_back(artgen::kWinClipName);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const std::string& wav = File("sounds/" + name + ".wav");
        // Everything below reads at fixed offsets up to byte 44, so a shorter file must end the
        // case here.
        ASSERT_GT(wav.size(), 44u);
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        // The RIFF size leaves out the first eight bytes, and the data size further down leaves
        // out the whole 44-byte header.
        EXPECT_EQ(Le32(wav, 4), wav.size() - 8);
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(Le32(wav, 16), 16u);
        EXPECT_EQ(Le16(wav, 20), 1);  // PCM
        EXPECT_EQ(Le16(wav, 22), 1);  // mono
        EXPECT_EQ(Le32(wav, 24), 44100u);
        // Bytes per second: 44100 samples of one channel at 2 bytes each.
        EXPECT_EQ(Le32(wav, 28), 88200u);
        EXPECT_EQ(Le16(wav, 32), 2);
        EXPECT_EQ(Le16(wav, 34), 16);
        EXPECT_EQ(wav.substr(36, 4), "data");
        EXPECT_EQ(Le32(wav, 40), wav.size() - 44);

        const auto samples = WavSamples(wav);
        const double seconds = samples.size() / 44100.0;
        EXPECT_GT(seconds, 0.05);
        EXPECT_LT(seconds, name == artgen::kWinClipName ? 4.0 : 1.0);
        int peak = 0;
        // The sample is widened to int before abs, because the magnitude of -32768 does not fit
        // into 16 bits.
        for (auto s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000) << "too quiet";
        EXPECT_LT(peak, 32767) << "clipped";
        // Edges fade to silence: no click when a clip starts or is cut.
        EXPECT_LT(std::abs(samples.front()), 200);
        EXPECT_LT(std::abs(samples.back()), 200);
    }
}

// Each note of the foundation series sounds higher than the one before.
TEST_F(ArtGenTest, FoundationSeriesRises) {
    double previous = 0;
    for (const auto& name : artgen::FoundationNames()) {
        const auto samples = WavSamples(File("sounds/" + name + ".wav"));
        // Zero crossings after the bright attack has died away follow the fundamental.
        const std::size_t from = 4410, to = 13230;
        ASSERT_GT(samples.size(), to);
        int crossings = 0;
        for (std::size_t i = from + 1; i < to; ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
        // A wave crosses zero twice in each period, so half the crossings over the window's 0.2 s
        // is the frequency: 400 crossings give 400 / 2 / 0.2 = 1000 Hz.
        const double pitch = crossings / 2.0 / ((to - from) / 44100.0);
        // Each step must rise by more than 3 percent. A semitone is about 6 percent, so a rising
        // scale passes with room for counting errors. The first note only has to be above 0.
        EXPECT_GT(pitch, previous * 1.03) << name;
        previous = pitch;
    }
    // Also fails when the list of notes is empty, since previous is then still 0.
    EXPECT_GT(previous, 1000.0);
}

TEST(ArtGenWrite, ReportsAFolderThatCannotBeMade) {
    const fs::path root = fs::temp_directory_path() / ("artgen_write_" + std::to_string(::getpid()));
    fs::create_directories(root);
    // A plain file now occupies the name the writer needs for a folder. The temporary stream
    // closes at the end of this statement, so the file is on disk before the writer runs.
    std::ofstream(root / "card") << "a file where a folder should be";
    std::string error;
    EXPECT_FALSE(artgen::WriteAssets({{"card/0.json", "{}"}}, root, error));
    EXPECT_NE(error.find("card"), std::string::npos) << error;
    EXPECT_TRUE(artgen::WriteAssets({{"sounds/x.wav", "RIFF"}}, root, error)) << error;
    EXPECT_EQ(ReadFile(root / "sounds" / "x.wav"), "RIFF");
    // No temporary file may be left beside the finished one.
    EXPECT_FALSE(fs::exists(root / "sounds" / "x.wav.tmp"));
    fs::remove_all(root);
}

}  // namespace
