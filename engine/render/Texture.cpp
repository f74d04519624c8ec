/*
 * Wraps an SDL surface as a shared texture whose pixels are R, G, B, A bytes. Files and memory
 * images are decoded through the texture cache, while FromPixels and Solid make a fresh surface on
 * each call. Both routes end in Adopt, which converts the format, takes ownership and gives out an
 * id. FillRect and Blit change the pixels in place and raise the version, which tells renderers to
 * upload again.
 */
#include "engine/render/Texture.h"

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>
#include <string_view>

namespace eng {
namespace {
// Starts at 1, leaving 0 for a texture not yet adopted; atomic, so textures made on several
// threads get different ids.
std::atomic<std::uint64_t> g_nextTextureId{1};

// Consumes its argument: the surface is returned as it is, or freed after the conversion, even
// when that fails and null comes back. Callers must use only the result.
SDL_Surface* ToRgba(SDL_Surface* surface) {
    if (!surface) return nullptr;
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    return converted;
}
} // namespace

Texture::~Texture() {
    if (m_surface) SDL_FreeSurface(static_cast<SDL_Surface*>(m_surface));
}

std::shared_ptr<Texture> Texture::Adopt(void* nativeSurface, const std::string& label) {
    SDL_Surface* surface = ToRgba(static_cast<SDL_Surface*>(nativeSurface));
    if (!surface) return nullptr;
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<Texture> texture(new Texture());
    texture->m_surface = surface;
    texture->m_width = surface->w;
    texture->m_height = surface->h;
    texture->m_label = label;
    texture->m_id = g_nextTextureId++;
    return texture;
}

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& path) {
    const auto bytes = FileIO::ReadText(path);
    if (!bytes) {
        Log::Error("Cannot load image '{}': the file cannot be read", path.string());
        return nullptr;
    }
    return FromMemory(bytes->data(), bytes->size(), path.filename().string());
}

std::shared_ptr<Texture> Texture::FromMemory(const void* data, std::size_t size, const std::string& label) {
    const std::string_view bytes(static_cast<const char*>(data), size);
    return TextureCache::Instance().Get(bytes, [&]() -> std::shared_ptr<Texture> {
        // SDL does not copy the bytes, so `data` must stay valid until decoding ends. The 1 passed
        // to IMG_Load_RW closes the stream, even on failure.
        SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
        SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
        if (!surface) {
            Log::Error("Cannot read image '{}': {}", label, IMG_GetError());
            return nullptr;
        }
        auto texture = Adopt(surface, label);
        if (!texture) Log::Error("Cannot convert image '{}': {}", label, SDL_GetError());
        return texture;
    });
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const std::uint8_t* rgba, const std::string& label) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("Cannot create image '{}' ({}x{}): {}", label, width, height, SDL_GetError());
        return nullptr;
    }
    if (rgba) {
        // Goes row by row because the surface's pitch may exceed width * 4, while `rgba` has no
        // gaps between rows.
        for (int y = 0; y < height; ++y)
            std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch, rgba + std::size_t(y) * width * 4,
                        std::size_t(width) * 4);
    }
    return Adopt(surface, label);
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, Color color, const std::string& label) {
    auto texture = FromPixels(width, height, nullptr, label);
    if (!texture) return nullptr;
    auto* surface = static_cast<SDL_Surface*>(texture->m_surface);
    // The version stays at 1: the texture is new, so no renderer holds an older upload of it.
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGBA(surface->format, Color::ToByte(color.r), Color::ToByte(color.g), Color::ToByte(color.b),
                             Color::ToByte(color.a)));
    return texture;
}

Color Texture::PixelAt(int x, int y) const {
    auto* surface = static_cast<SDL_Surface*>(m_surface);
    if (!surface || x < 0 || y < 0 || x >= m_width || y >= m_height) return Color::Clear();
    // Rows are pitch bytes apart and pixels four: with a pitch of 40, pixel (2, 1) starts at byte
    // 48.
    const auto* p = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture::FillRect(int x, int y, int w, int h, Color color) {
    auto* surface = static_cast<SDL_Surface*>(m_surface);
    if (!surface) return;
    SDL_Rect rect{x, y, w, h};
    // SDL clips the fill to the surface, so a rect may reach past the edges.
    SDL_FillRect(surface, &rect,
                 SDL_MapRGBA(surface->format, Color::ToByte(color.r), Color::ToByte(color.g), Color::ToByte(color.b),
                             Color::ToByte(color.a)));
    ++m_version;
}

void Texture::Blit(const Texture& source, int x, int y, Color tint) {
    auto* dst = static_cast<SDL_Surface*>(m_surface);
    auto* src = static_cast<SDL_Surface*>(source.m_surface);
    if (!dst || !src) return;
    // Blend mode and tint are state of the source surface, so even a const source changes during
    // the call; two threads must not blit from one texture at once.
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceColorMod(src, Color::ToByte(tint.r), Color::ToByte(tint.g), Color::ToByte(tint.b));
    SDL_SetSurfaceAlphaMod(src, Color::ToByte(tint.a));
    SDL_Rect at{x, y, src->w, src->h};
    SDL_BlitSurface(src, nullptr, dst, &at);
    // Back to neutral, or the next blit from this surface outside this method would carry the
    // tint.
    SDL_SetSurfaceColorMod(src, 255, 255, 255);
    SDL_SetSurfaceAlphaMod(src, 255);
    ++m_version;
}

bool Texture::SavePng(const std::filesystem::path& path) const {
    std::error_code ec;
    // With an error code this does not throw; if the folder cannot be made, the save below fails
    // and logs it.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (!m_surface || IMG_SavePNG(static_cast<SDL_Surface*>(m_surface), path.c_str()) != 0) {
        Log::Error("Cannot save PNG '{}': {}", path.string(), IMG_GetError());
        return false;
    }
    return true;
}

} // namespace eng
