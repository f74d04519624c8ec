#pragma once
// An image in memory (RGBA pixels). Loading needs no renderer, so assets can be read before a
// window exists and headless; each renderer uploads a texture on first draw and keeps it cached.
#include "engine/core/Color.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace eng {

class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A PNG (or any format SDL_image reads); nullptr and a log line when missing or unreadable.
    // Decoded pictures are shared through the TextureCache (same bytes, same texture): never
    // draw into a loaded one.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& path);
    // Reads an image from memory (a file's bytes); cached like Load.
    static std::shared_ptr<Texture> FromMemory(const void* data, std::size_t size, const std::string& label);
    // A copy of `rgba` (width * height pixels, bytes R, G, B, A each).
    static std::shared_ptr<Texture> FromPixels(int width, int height, const std::uint8_t* rgba, const std::string& label);
    // A plain colour image (fallbacks, solid boxes).
    static std::shared_ptr<Texture> Solid(int width, int height, Color color, const std::string& label);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::string& Label() const { return m_label; }
    // Changes each time the pixels change, so renderers re-upload.
    std::uint64_t Version() const { return m_version; }
    std::uint64_t Id() const { return m_id; }
    // The pixel at (x, y) from the top left; clear outside the image.
    Color PixelAt(int x, int y) const;
    bool SavePng(const std::filesystem::path& path) const;

    // Composing images on the CPU (atlases built at run time, generated art).
    // Fills a rectangle (x, y from the top left) with a colour, replacing what was there.
    void FillRect(int x, int y, int w, int h, Color color);
    // Draws all of `source`, tinted, with its alpha blended over this image, at (x, y).
    void Blit(const Texture& source, int x, int y, Color tint = Color::White());

    // The SDL surface behind the texture (engine/render internals only; void to keep SDL out of
    // the headers).
    void* NativeSurface() const { return m_surface; }
    // Takes ownership of an SDL surface.
    static std::shared_ptr<Texture> Adopt(void* surface, const std::string& label);

private:
    Texture() = default;
    void* m_surface = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::string m_label;
    std::uint64_t m_version = 1;
    std::uint64_t m_id = 0;
};

} // namespace eng
