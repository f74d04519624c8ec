// The bundle files themselves: the container, the scrambling, the LZMA file header and its bounds.
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Hash128.h"
#include "engine/assets/Lzma.h"
#include "engine/core/FileIO.h"
#include "engine/render/Sprite.h"
#include "presentation/ThemeConfig.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The payload of 5000 equal bytes makes the bundle large compared with its header, so the damage
// cases below land where their names say: 20 bytes end inside the header, and both the middle byte
// and the last 100 bytes belong to the big entry.
TEST(BundleFormat, ABundleRoundTripsAndRefusesAnyDamage) {
    eng::AssetBundle bundle("card/3");
    ASSERT_TRUE(bundle.Add("3.atlas", "{\"image\":\"3.png\"}"));
    ASSERT_TRUE(bundle.Add("3.png", std::string(5000, '\x7f')));
    const std::string bytes = bundle.ToBytes();
    std::string error;
    auto back = eng::AssetBundle::FromBytes(bytes, "card/3", &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->Entries().size(), 2u);
    EXPECT_EQ(*back->Find("3.png"), std::string(5000, '\x7f'));

    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut in the header", bytes.substr(0, 20)},
        {"cut in an entry", bytes.substr(0, bytes.size() - 100)},
        {"one byte changed", [&] { std::string b = bytes; b[b.size() / 2] ^= 1; return b; }()},
        {"trailing bytes", bytes + "x"},
        {"not a bundle", std::string(64, 'a')},
    };
    // The changed byte leaves every length intact, so refusing that case takes a check of the
    // content and not just of the sizes. The extra "x" shows that the end must match exactly too.
    for (const auto& c : cases) {
        EXPECT_FALSE(eng::AssetBundle::FromBytes(c.bytes, "x", &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(BundleFormat, EntryAndBundleNamesNeverLeaveTheirFolder) {
    // The list covers a parent step at the front and in the middle, an absolute path, a backslash,
    // a drive colon, an empty name, an empty part, a dot part and a trailing slash. Both checks
    // must refuse each one, since entry names and bundle names are tested separately.
    for (const char* bad : {"../x", "a/../b", "/etc/passwd", "a\\b", "c:x", "", "a//b", "./a", "a/"}) {
        EXPECT_FALSE(eng::AssetBundle::IsSafeName(bad)) << bad;
        EXPECT_FALSE(eng::AssetBundleManifest::IsValidBundleName(bad)) << bad;
    }
    EXPECT_TRUE(eng::AssetBundle::IsSafeName("bg3_portrait.png"));
    EXPECT_TRUE(eng::AssetBundleManifest::IsValidBundleName("bg/bg3"));
    EXPECT_FALSE(eng::AssetBundleManifest::IsValidBundleName("Bg/BG3")) << "names are lower case";

    // A manifest naming a hostile path, or a hash that is no hash, is refused whole.
    const std::string good = R"({"bundles":{"card/1":{"hash":"00112233445566778899aabbccddeeff"}}})";
    EXPECT_TRUE(eng::AssetBundleManifest::FromJson(good));
    // Each text breaks one thing: the bundle's name, its hash, a dependency, the type of the list,
    // and the JSON itself. In the third the name and hash are good, so it passes only if
    // dependencies are checked as well.
    for (const char* bad : {R"({"bundles":{"../../x":{"hash":"00112233445566778899aabbccddeeff"}}})",
                            R"({"bundles":{"card/1":{"hash":"../../../../etc/passwd"}}})",
                            R"({"bundles":{"card/1":{"hash":"00112233445566778899aabbccddeeff","dependencies":["/abs"]}}})",
                            R"({"bundles":[]})", "not json"}) {
        std::string error;
        EXPECT_FALSE(eng::AssetBundleManifest::FromJson(bad, &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(BundleFormat, ScramblingChangesOnlyTheKeysLengthAndUndoesItself) {
    std::string data(100, '\0');
    for (int i = 0; i < 100; ++i) data[static_cast<std::size_t>(i)] = static_cast<char>(i);
    std::string scrambled = data;
    eng::AssetBundle::Scramble(scrambled, "card/3");  // six characters, the '/' counts as '-'
    // Each of the first six bytes is XORed with the key character at its place. Byte 0 holds 0 and
    // becomes 'c'; byte 1 holds 1 and becomes 0x60, from 1 and 'a' (0x61). From byte 6 on nothing
    // changes.
    for (std::size_t i = 0; i < 100; ++i) {
        if (i < 6) EXPECT_EQ(scrambled[i], static_cast<char>(data[i] ^ "card-3"[i])) << i;
        else EXPECT_EQ(scrambled[i], data[i]) << i;
    }
    // XOR with the same key twice gives the start value, so one function serves both directions.
    eng::AssetBundle::Scramble(scrambled, "card/3");
    EXPECT_EQ(scrambled, data);
    std::string same = data;
    eng::AssetBundle::Scramble(same, "");
    EXPECT_EQ(same, data);
    // With data shorter than the key the work stops at the end of the data: the last byte is 'c'
    // (0x63) with 'r' (0x72), which gives 0x11.
    std::string three = "abc";
    eng::AssetBundle::Scramble(three, "card/3");
    EXPECT_EQ(three[2], static_cast<char>('c' ^ 'r'));
}

TEST(BundleFormat, TheLzmaHeaderIsNineBytesWithAFourByteSize) {
    auto packed = eng::Lzma::CompressMemory("0123456789");
    ASSERT_TRUE(packed);
    // The last four bytes are the unpacked size, low byte first: 10 for the ten digits. The common
    // LZMA file header spends eight bytes on the size, so files with that header do not fit this
    // format.
    const unsigned char expected[] = {93, 0, 0, 64, 0, 10, 0, 0, 0};
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(static_cast<unsigned char>((*packed)[i]), expected[i]) << i;
    auto back = eng::Lzma::DecompressMemory(*packed);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, "0123456789");
}

TEST(BundleFormat, UnpackingIsBoundedAndRefusesLiesAndDamage) {
    // The fixed seed gives the same input in every run, so a failure can be repeated.
    std::mt19937 rng(5);
    std::string input(300000, '\0');
    for (auto& c : input) c = static_cast<char>(rng() % 16);  // compressible but not trivially
    const std::string packed = *eng::Lzma::CompressMemory(input);
    ASSERT_EQ(*eng::Lzma::DecompressMemory(packed), input);

    auto withSize = [&](std::int32_t size) {
        std::string b = packed;
        // The size sits in bytes 5 to 8, low byte first. The true 300000 is 0x000493E0 and is
        // stored as E0 93 04 00; -5 becomes FB FF FF FF. The cast to unsigned keeps the shifts
        // well defined for negative sizes.
        for (int i = 0; i < 4; ++i) b[5 + i] = static_cast<char>((static_cast<std::uint32_t>(size) >> (8 * i)) & 0xFF);
        return b;
    };
    // A bomb: a few kilobytes of zeros' stream claiming 2 GiB, or just claiming more than allowed.
    const std::string zeros = *eng::Lzma::CompressMemory(std::string(1 << 20, '\0'));
    std::string error;
    // The stream is sound and unpacks to 1 MiB, twice the 512 KiB allowed here. The message must
    // name the limit, which shows that the refusal came from the bound and not from damage.
    EXPECT_FALSE(eng::Lzma::DecompressMemory(zeros, 1 << 19, &error));
    EXPECT_NE(error.find("limit"), std::string::npos) << error;
    // Most cases alter only the header or the length of a good stream. Five bytes are fewer than
    // the nine of a header, and 250 is out of range because an LZMA property byte must be below
    // 225.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"header claims 2 GiB", withSize(0x7FFFFFFF)},
        {"negative size", withSize(-5)},
        {"claims more than it holds", withSize(static_cast<std::int32_t>(input.size() + 1000))},
        {"cut short", packed.substr(0, packed.size() / 2)},
        {"no header", packed.substr(0, 5)},
        {"bad properties", [&] { std::string b = packed; b[0] = static_cast<char>(250); return b; }()},
    };
    for (const auto& c : cases) EXPECT_FALSE(eng::Lzma::DecompressMemory(c.bytes, eng::Lzma::DefaultMaxUnpacked, &error)) << c.what;
}

TEST(BundleFormat, HashesPrintAndParseAs32HexDigits) {
    const auto hash = eng::Hash128::Of("abc");
    const std::string text = hash.ToString();
    ASSERT_EQ(text.size(), 32u);
    EXPECT_EQ(eng::Hash128::Parse(text), hash);
    EXPECT_NE(eng::Hash128::Of("abd"), hash);
    // One text is empty, one too short, one has the right length but the letters "zz", and one has
    // 33 digits.
    for (const char* bad : {"", "0011", "zz112233445566778899aabbccddeeff", "00112233445566778899aabbccddeeff0"})
        EXPECT_FALSE(eng::Hash128::Parse(bad)) << bad;
}

} // namespace


namespace {

TEST(ThemeList, TheCommittedListNamesEveryThemeAndABrokenOneLeavesTheBuiltIn) {
    const auto text = eng::FileIO::ReadText(std::string(SOLITAIRE_SOURCE_DIR) + "/resources/ThemeConfig.json");
    ASSERT_TRUE(text);
    const ThemeConfig config = ThemeConfig::Parse(*text);
    ASSERT_EQ(config.Count(), 8);
    EXPECT_EQ(config.ThemeItems[0].Name, "Classic");
    EXPECT_EQ(config.ThemeItems[7].SmallIcon->Name(), "icons/theme7");
    // The broken texts range from no JSON at all to a proper list whose icon has the wrong type.
    // Each gives a list of exactly one theme, so index 0 can be read whatever the file held.
    for (const char* broken : {"", "{}", "{\"ThemeItems\": 3}", "[1,2]", "{\"ThemeItems\": [{\"SmallIcon\": 1}]}"}) {
        const ThemeConfig fallback = ThemeConfig::Parse(broken);
        ASSERT_EQ(fallback.Count(), 1) << broken;
        EXPECT_EQ(fallback.ThemeItems[0].Name, "Classic");
    }
}

} // namespace
