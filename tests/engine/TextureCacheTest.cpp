// Decoded pictures are shared by their bytes: a picture read again is not decoded again, a file
// that changed is, and what is kept beyond the pictures in use stays within its budget.
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using eng::Color;
using eng::Texture;
using eng::TextureCache;

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("texcache-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        TextureCache::Instance().Clear();
    }
    void TearDown() override {
        TextureCache::Instance().SetBudget(TextureCache::kDefaultBudgetBytes);
        TextureCache::Instance().Clear();
        fs::remove_all(dir);
    }
    // A PNG of one colour, `size` pixels square.
    fs::path Write(const std::string& name, Color color, int size = 8) {
        const fs::path file = dir / name;
        EXPECT_TRUE(Texture::Solid(size, size, color, name)->SavePng(file));
        return file;
    }
    static std::uint64_t Decodes() { return TextureCache::Instance().Decodes(); }
    fs::path dir;
};

TEST_F(TextureCacheTest, APictureReadAgainIsSharedAndAChangedFileIsDecodedAgain) {
    const fs::path file = Write("bg.png", Color::FromHex(0x1F7A45));
    const auto start = Decodes();
    auto first = Texture::Load(file);
    auto second = Texture::Load(file);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(Decodes() - start, 1u);

    // The same picture under another name (a bundle entry of the same bytes) is the same too.
    const fs::path copy = dir / "copy.png";
    fs::copy_file(file, copy);
    EXPECT_EQ(Texture::Load(copy).get(), first.get());

    // A theme file replaced in place: the new picture, not the old one.
    Write("bg.png", Color::FromHex(0xC83232));
    auto changed = Texture::Load(file);
    ASSERT_TRUE(changed);
    EXPECT_NE(changed.get(), first.get());
    EXPECT_EQ(Color::ToByte(changed->PixelAt(1, 1).r), 0xC8);
    EXPECT_EQ(Color::ToByte(first->PixelAt(1, 1).r), 0x1F) << "the old texture in use is untouched";
    EXPECT_EQ(Decodes() - start, 2u);

    // A picture that cannot be decoded is not remembered: the next read tries again.
    const std::string garbage = "not a picture";
    EXPECT_EQ(Texture::FromMemory(garbage.data(), garbage.size(), "broken"), nullptr);
    EXPECT_EQ(Texture::FromMemory(garbage.data(), garbage.size(), "broken"), nullptr);
}

TEST_F(TextureCacheTest, WhatIsKeptBeyondThePicturesInUseStaysWithinTheBudget) {
    const std::size_t picture = 32 * 32 * 4;
    TextureCache::Instance().SetBudget(2 * picture);
    const fs::path a = Write("a.png", Color::FromHex(0x101010), 32), b = Write("b.png", Color::FromHex(0x202020), 32),
                   c = Write("c.png", Color::FromHex(0x303030), 32);
    const auto start = Decodes();
    for (const fs::path& f : {a, b, c}) EXPECT_TRUE(Texture::Load(f)); // each dropped at once
    EXPECT_EQ(Decodes() - start, 3u);
    EXPECT_LE(TextureCache::Instance().KeptBytes(), 2 * picture);
    EXPECT_TRUE(Texture::Load(c));
    EXPECT_TRUE(Texture::Load(b));
    EXPECT_EQ(Decodes() - start, 3u) << "the two most recent are kept";
    EXPECT_TRUE(Texture::Load(a));
    EXPECT_EQ(Decodes() - start, 4u) << "the oldest was let go";

    // A picture in use is found whatever the budget.
    TextureCache::Instance().SetBudget(0);
    auto held = Texture::Load(a);
    EXPECT_EQ(Texture::Load(a).get(), held.get());
    EXPECT_EQ(Decodes() - start, 4u);
}

} // namespace
