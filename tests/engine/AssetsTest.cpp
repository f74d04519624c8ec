/*
 * Checks resource lookup against real files. The fixture gives each test its own temporary res
 * folder, points the engine's folder setting at it and captures log lines, so a test writes files,
 * asks for them by relative path and checks both the answer and what was logged. The folder
 * setting, log sink and search roots outlive a single test, so whatever a test changes has to be
 * put back before the next one runs.
 */
#include "engine/assets/Resources.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep parallel runs, and tests within one run, out of each
        // other's folder. The remove_all clears leftovers of an earlier process that had the same
        // id.
        m_dir = fs::temp_directory_path() / ("assets-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "res");
        eng::Folders::SetResources(m_dir / "res");
        m_previousSink = eng::Log::SetSink([this](eng::LogLevel, std::string_view line) { m_log.emplace_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to be replaced before the fixture is
        // destroyed, or a later log call would write to a dead m_log.
        eng::Log::SetSink(m_previousSink);
        eng::Folders::Reset();
        fs::remove_all(m_dir);
    }
    void Write(const std::string& relative, const std::string& contents) {
        const fs::path p = m_dir / "res" / relative;
        fs::create_directories(p.parent_path());
        // Binary mode keeps the bytes exactly as given. The temporary stream closes at the end of
        // the statement, so the file is complete when Write returns.
        std::ofstream(p, std::ios::binary) << contents;
    }
    fs::path m_dir;
    std::vector<std::string> m_log;
    eng::Log::Sink m_previousSink;
};

TEST_F(AssetsTest, PathsWithoutExtensionFindTheFileOfTheRightKind) {
    Write("DeskData_DeskCode/1/0/deal7.json", R"({"list":[1,2,3]})");
    // bg1 exists as an image and as a text file, so only the requested kind can decide which one
    // is found.
    Write("Themes/bg1.png", "PNG");
    Write("Themes/bg1.txt", "not the image");
    Write("Sounds/Button.wav", "RIFF");

    const auto deal = eng::Resources::LoadJson("DeskData_DeskCode/1/0/deal7");
    ASSERT_TRUE(deal.has_value());
    EXPECT_EQ((*deal)["list"].size(), 3u);
    EXPECT_EQ(eng::Resources::Find("Themes/bg1", eng::ResourceKind::Image).filename(), "bg1.png");
    EXPECT_EQ(eng::Resources::Find("Themes/bg1", eng::ResourceKind::Text).filename(), "bg1.txt");
    EXPECT_EQ(eng::Resources::Find("Sounds/Button", eng::ResourceKind::Audio).filename(), "Button.wav");
    EXPECT_EQ(eng::Resources::LoadText("DeskData_DeskCode/1/0/deal7.json").value(), R"({"list":[1,2,3]})");
    EXPECT_TRUE(m_log.empty());
}

TEST_F(AssetsTest, MissingOrMalformedResourcesGiveEmptyAndALogLine) {
    // The array is cut off, so the file is found but cannot be parsed. Each failed load adds one
    // log line, which makes the count 1 and then 2.
    Write("bad.json", "{\"list\": [1, 2");
    EXPECT_FALSE(eng::Resources::LoadText("nothing/here").has_value());
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_NE(m_log[0].find("nothing/here"), std::string::npos);
    EXPECT_FALSE(eng::Resources::LoadJson("bad").has_value());
    EXPECT_EQ(m_log.size(), 2u);
    EXPECT_TRUE(eng::Resources::Find("Themes/none", eng::ResourceKind::Image).empty());
}

TEST_F(AssetsTest, NeverReadsOutsideTheResourcesFolder) {
    // The file really exists one level above res, so an empty result means the path was refused,
    // not that nothing was there. In "a/../../secret" the first ".." cancels "a" and the second
    // leaves the folder.
    std::ofstream(m_dir / "secret.txt") << "outside";
    for (const char* path : {"../secret", "../secret.txt", "a/../../secret", "/etc/passwd"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(eng::Resources::LoadText(path).has_value());
        EXPECT_TRUE(eng::Resources::Find(path).empty());
    }
    EXPECT_TRUE(eng::Resources::List("..").empty());
}

TEST_F(AssetsTest, ListGivesSortedNamesWithoutExtension) {
    Write("DeskData_DeskCode/3/5/b.json", "{}");
    Write("DeskData_DeskCode/3/5/a.json", "{}");
    // Shares the stem "a" with a.json and is also text, so the two give one entry. skip.png is
    // dropped by kind and sub/c.json because listing does not descend, which leaves "a" and "b".
    Write("DeskData_DeskCode/3/5/a.txt", "dup name");
    Write("DeskData_DeskCode/3/5/skip.png", "");
    Write("DeskData_DeskCode/3/5/sub/c.json", "{}");
    EXPECT_EQ(eng::Resources::List("DeskData_DeskCode/3/5", eng::ResourceKind::Text),
              (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(eng::Resources::List("DeskData_DeskCode/9").empty());
}

TEST_F(AssetsTest, ExtraRootsAreSearchedAfterTheResourcesFolder) {
    const fs::path generated = m_dir / "generated";
    fs::create_directories(generated / "sounds");
    std::ofstream(generated / "sounds" / "Button.wav") << "RIFF";
    std::ofstream(generated / "secret.txt") << "x";
    Write("sounds/Undo.wav", "RIFF");
    eng::Resources::AddSearchRoot(generated);
    EXPECT_EQ(eng::Resources::Find("sounds/Button", eng::ResourceKind::Audio), generated / "sounds" / "Button.wav");
    EXPECT_EQ(eng::Resources::List("sounds", eng::ResourceKind::Audio), (std::vector<std::string>{"Button", "Undo"}));
    EXPECT_TRUE(eng::Resources::Find("sounds/../../secret").empty());
    // TearDown does not touch search roots, so the test removes its own. The lookup that follows
    // shows Button was reachable only through the extra root.
    eng::Resources::ClearSearchRoots();
    EXPECT_TRUE(eng::Resources::Find("sounds/Button").empty());
}

TEST_F(AssetsTest, ImagesLoadAsTexturesAndSprites) {
    auto solid = eng::Texture::Solid(4, 2, eng::Color::Red(), "red");
    fs::create_directories(m_dir / "res" / "Themes");
    ASSERT_TRUE(solid->SavePng(m_dir / "res" / "Themes" / "bg0.png"));
    Write("Themes/broken.png", "not a png");
    auto texture = eng::Resources::LoadTexture("Themes/bg0");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 4);
    EXPECT_EQ(texture->PixelAt(1, 1), eng::Color::Red());
    auto sprite = eng::Resources::LoadSprite("Themes/bg0", 2.0f);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetTexture()->Height(), 2);
    // Drops earlier lines so that the count below covers just the two failing loads, each of which
    // must log at least once.
    m_log.clear();
    EXPECT_EQ(eng::Resources::LoadTexture("Themes/broken"), nullptr);
    // A missing image gives a null texture but a usable sprite, so callers of LoadSprite must
    // expect GetTexture to be null instead.
    auto placeholder = eng::Resources::LoadSprite("Themes/none");
    ASSERT_NE(placeholder, nullptr); // drawn as a coloured box
    EXPECT_EQ(placeholder->GetTexture(), nullptr);
    EXPECT_GE(m_log.size(), 2u);
}

TEST_F(AssetsTest, ByteOrderMarkIsStripped) {
    // A hex escape takes in every hex digit that follows, so the text after \xBF must not start
    // with one; "K" ends it.
    Write("Localization/table.csv", "\xEF\xBB\xBFKey,English");
    EXPECT_EQ(eng::Resources::LoadText("Localization/table").value(), "Key,English");
}

} // namespace
