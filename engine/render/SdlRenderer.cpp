#include "engine/render/SdlRenderer.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <cmath>
#include <unordered_map>

namespace eng {

struct SdlRenderer::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* target = nullptr; // off-screen only
    bool accelerated = false;
    int drawCount = 0;
    std::uint64_t frame = 0;
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        std::uint64_t lastFrame = 0;
    };
    std::unordered_map<std::uint64_t, Uploaded> uploads;

    ~Impl() {
        for (auto& [id, u] : uploads)
            if (u.texture) SDL_DestroyTexture(u.texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
    }

    SDL_Texture* Upload(const Texture& texture) {
        Uploaded& u = uploads[texture.Id()];
        u.lastFrame = frame;
        if (u.texture && u.version == texture.Version()) return u.texture;
        if (u.texture) SDL_DestroyTexture(u.texture);
        u.texture = SDL_CreateTextureFromSurface(renderer, static_cast<SDL_Surface*>(texture.NativeSurface()));
        u.version = texture.Version();
        if (!u.texture) {
            Log::Error("Cannot upload texture '{}': {}", texture.Label(), SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(u.texture, SDL_ScaleModeLinear);
        return u.texture;
    }

    // Textures not drawn for a few seconds are let go; their images may be gone.
    void Evict() {
        for (auto it = uploads.begin(); it != uploads.end();) {
            if (frame - it->second.lastFrame > 600) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = uploads.erase(it);
            } else {
                ++it;
            }
        }
    }
};

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
SdlRenderer::~SdlRenderer() = default;

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(void* window, bool preferHardware) {
    auto impl = std::make_unique<Impl>();
    auto* win = static_cast<SDL_Window*>(window);
    if (preferHardware) impl->renderer = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!impl->renderer) {
        if (preferHardware) Log::Info("No hardware renderer ({}); drawing in software", SDL_GetError());
        impl->renderer = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!impl->renderer) {
        Log::Error("Cannot create a renderer: {}", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(impl->renderer, &info) == 0) {
        impl->accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
        Log::Info("Renderer: {}{}", info.name, impl->accelerated ? " (hardware)" : " (software)");
    }
    SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateOffscreen(int width, int height) {
    auto impl = std::make_unique<Impl>();
    impl->target = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!impl->target) {
        Log::Error("Cannot create an off-screen surface {}x{}: {}", width, height, SDL_GetError());
        return nullptr;
    }
    impl->renderer = SDL_CreateSoftwareRenderer(impl->target);
    if (!impl->renderer) {
        Log::Error("Cannot create a software renderer: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

bool SdlRenderer::ResizeOffscreen(int width, int height) {
    if (!m_impl->target) return false;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!renderer) {
        if (target) SDL_FreeSurface(target);
        Log::Error("Cannot resize the off-screen surface: {}", SDL_GetError());
        return false;
    }
    for (auto& [id, u] : m_impl->uploads)
        if (u.texture) SDL_DestroyTexture(u.texture);
    m_impl->uploads.clear();
    SDL_DestroyRenderer(m_impl->renderer);
    SDL_FreeSurface(m_impl->target);
    m_impl->renderer = renderer;
    m_impl->target = target;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return true;
}

int SdlRenderer::OutputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_impl->renderer, &w, &h);
    return w;
}

int SdlRenderer::OutputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_impl->renderer, &w, &h);
    return h;
}

void SdlRenderer::Clear(Color c) {
    ++m_impl->frame;
    if (m_impl->frame % 120 == 0) m_impl->Evict();
    m_impl->drawCount = 0;
    SDL_RenderSetClipRect(m_impl->renderer, nullptr);
    SDL_SetRenderDrawColor(m_impl->renderer, Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a));
    SDL_RenderClear(m_impl->renderer);
}

void SdlRenderer::DrawQuad(const Texture* texture, const PixelRect& source, const Vector2 corners[4], Color tint) {
    SDL_Renderer* r = m_impl->renderer;
    const Uint8 cr = Color::ToByte(tint.r), cg = Color::ToByte(tint.g), cb = Color::ToByte(tint.b), ca = Color::ToByte(tint.a);
    if (ca == 0) return;
    SDL_Texture* tex = texture ? m_impl->Upload(*texture) : nullptr;
    if (texture && !tex) return;
    ++m_impl->drawCount;
    constexpr float eps = 0.01f;
    const bool axisAligned = std::fabs(corners[0].y - corners[1].y) < eps && std::fabs(corners[2].y - corners[3].y) < eps &&
                             std::fabs(corners[0].x - corners[3].x) < eps && std::fabs(corners[1].x - corners[2].x) < eps;
    if (axisAligned) {
        // Each edge is snapped to the pixel grid on its own, so quads that share an edge (the nine
        // parts of a sliced sprite at a fractional canvas scale) meet without a seam; SDL would
        // round the position and the size separately.
        const float x0 = std::round(std::min(corners[0].x, corners[1].x)), x1 = std::round(std::max(corners[0].x, corners[1].x));
        const float y0 = std::round(std::min(corners[0].y, corners[3].y)), y1 = std::round(std::max(corners[0].y, corners[3].y));
        if (x1 <= x0 || y1 <= y0) return;
        const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        if (!tex) {
            SDL_SetRenderDrawColor(r, cr, cg, cb, ca);
            SDL_RenderFillRectF(r, &dst);
            return;
        }
        int flip = SDL_FLIP_NONE;
        if (corners[0].x > corners[1].x) flip |= SDL_FLIP_HORIZONTAL;
        if (corners[0].y > corners[3].y) flip |= SDL_FLIP_VERTICAL;
        const SDL_Rect src{source.x, source.y, source.w, source.h};
        SDL_SetTextureColorMod(tex, cr, cg, cb);
        SDL_SetTextureAlphaMod(tex, ca);
        SDL_RenderCopyExF(r, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // In software, a turned rectangle (a card spinning in the win show) is one rotated copy with
    // nearest sampling: more than twice as fast as the same quad as two textured triangles, and
    // the edges of a moving card do not show the difference.
    if (tex && !m_impl->accelerated) {
        const Vector2 u = corners[1] - corners[0];
        const Vector2 v = corners[3] - corners[0];
        const Vector2 far = corners[0] + u + v - corners[2];
        const float w = u.Magnitude(), h = v.Magnitude();
        const float cross = u.x * v.y - u.y * v.x;
        if (w > 0.5f && h > 0.5f && std::fabs(u.x * v.x + u.y * v.y) < 1e-3f * w * h && far.Magnitude() < 0.05f) {
            const Vector2 centre = (corners[0] + corners[2]) * 0.5f;
            const SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
            const SDL_Rect src{source.x, source.y, source.w, source.h};
            const double angle = std::atan2(u.y, u.x) * 180.0 / 3.14159265358979323846;
            SDL_SetTextureColorMod(tex, cr, cg, cb);
            SDL_SetTextureAlphaMod(tex, ca);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
            SDL_RenderCopyExF(r, tex, &src, &dst, angle, nullptr, cross < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
            return;
        }
    }
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (texture && texture->Width() > 0 && texture->Height() > 0) {
        u0 = float(source.x) / texture->Width();
        v0 = float(source.y) / texture->Height();
        u1 = float(source.x + source.w) / texture->Width();
        v1 = float(source.y + source.h) / texture->Height();
    }
    const SDL_Color col{cr, cg, cb, ca};
    const SDL_Vertex vertices[4] = {
        {{corners[0].x, corners[0].y}, col, {u0, v0}},
        {{corners[1].x, corners[1].y}, col, {u1, v0}},
        {{corners[2].x, corners[2].y}, col, {u1, v1}},
        {{corners[3].x, corners[3].y}, col, {u0, v1}},
    };
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    SDL_RenderGeometry(r, tex, vertices, 4, indices, 6);
}

void SdlRenderer::SetClip(std::optional<ClipRect> clip) {
    if (!clip) {
        SDL_RenderSetClipRect(m_impl->renderer, nullptr);
        return;
    }
    // SDL treats an empty clip as "no clip"; a 1-pixel clip off the output hides everything.
    SDL_Rect rect{clip->x, clip->y, clip->w, clip->h};
    if (rect.w <= 0 || rect.h <= 0) rect = {-10, -10, 1, 1};
    SDL_RenderSetClipRect(m_impl->renderer, &rect);
}

void SdlRenderer::Present() {
    if (!m_impl->target) SDL_RenderPresent(m_impl->renderer);
}

std::shared_ptr<Texture> SdlRenderer::ReadPixels() {
    const int w = OutputWidth(), h = OutputHeight();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    SDL_RenderSetClipRect(m_impl->renderer, nullptr);
    if (SDL_RenderReadPixels(m_impl->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) != 0) {
        Log::Error("Cannot read the frame: {}", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return Texture::Adopt(surface, "frame");
}

bool SdlRenderer::IsAccelerated() const { return m_impl->accelerated; }
int SdlRenderer::DrawCount() const { return m_impl->drawCount; }

} // namespace eng
