/*
 * Draws quads through an SDL renderer, either on a window or on a surface in memory. DrawQuad
 * uploads the texture if its pixels are new, then takes one of three routes: a snapped copy or
 * fill for upright quads, direct pixel writing for turned ones in software, and two triangles for
 * the rest. Uploaded textures and resized copies are cached and stamped with the frame number that
 * Clear advances. Each frame therefore has to begin with Clear, which also starts the eviction of
 * old entries.
 */
#include "engine/render/SdlRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/TurnedBlit.h"

#include <SDL.h>

#include <cmath>
#include <string>
#include <unordered_map>

namespace eng {

struct SdlRenderer::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* target = nullptr; // off-screen only
    SDL_Window* window = nullptr;  // on-screen only
    // Kept beside SDL's own clip because turned quads are written straight into the pixels, where
    // SDL's clip has no effect.
    std::optional<SDL_Rect> clip;
    bool accelerated = false;
    int drawCount = 0;
    // Ages in the caches are counted in these frames, not in time.
    std::uint64_t frame = 0;
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        // The Texture::Version() these pixels were made from; a different one calls for a new
        // upload.
        std::uint64_t version = 0;
        std::uint64_t lastFrame = 0;
        bool opaque = false; // every pixel's alpha is 255: drawn as a plain copy
    };
    // Keyed by Texture::Id(). An unordered_map keeps its elements in place when it grows, so the
    // pointer Upload returns stays valid until that entry is erased.
    std::unordered_map<std::uint64_t, Uploaded> uploads;

    // In software, a texture drawn at another size than its source is kept ready at that size:
    // SDL would otherwise stretch it into a temporary surface on every draw (a card face, 52 times
    // a frame in the win show). The copy is made by the same linear stretch, so the pixels match.
    struct ScaledKey {
        std::uint64_t id;
        // The source rectangle belongs to the key because one texture can supply several parts,
        // such as the nine of a sliced sprite, each with its own copy.
        int x, y, w, h, toW, toH;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& k) const noexcept {
            std::uint64_t h = k.id * 0x9E3779B97F4A7C15ull;
            for (int v : {k.x, k.y, k.w, k.h, k.toW, k.toH}) h = (h ^ std::uint32_t(v)) * 0x100000001B3ull;
            return std::size_t(h ^ (h >> 29));
        }
    };
    struct Scaled {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr; // the same copy, for drawing it turned

        std::uint64_t version = 0;
        std::uint64_t lastFrame = 0;
        std::size_t bytes = 0;
    };
    std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> scaled;
    std::size_t scaledBytes = 0;
    // 64 MiB. A copy of 100 x 140 counts as 112000 bytes, so about 599 of them fit.
    static constexpr std::size_t kScaledBudget = 64u << 20;

    // The order matters: SDL_DestroyRenderer frees the textures that are left, so ours go first,
    // and the software renderer draws into the target, so the surface goes last. The window is not
    // destroyed here; it stays with whoever passed it in.
    ~Impl() {
        DropAll();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
    }

    void DropAll() {
        for (auto& [id, u] : uploads)
            if (u.texture) SDL_DestroyTexture(u.texture);
        uploads.clear();
        for (auto& [key, c] : scaled) Free(c);
        scaled.clear();
        scaledBytes = 0;
    }

    static void Free(Scaled& c) {
        if (c.texture) SDL_DestroyTexture(c.texture);
        if (c.pixels) SDL_FreeSurface(c.pixels);
        // Clears the pointers so that a second Free on the same entry does nothing.
        c = {};
    }

    // The software blitters have their fast paths for one 32-bit layout; a texture in any other
    // (a decoded PNG is RGBA byte order) would be converted on every draw.
    static constexpr Uint32 kSoftwareFormat = SDL_PIXELFORMAT_ARGB8888;

    // A format without an alpha mask is opaque by nature. When the pixels cannot be checked (alpha
    // in a layout that is not 4 bytes, or a failed lock) the answer is false, which costs only
    // speed: the texture is then blended.
    static bool AllOpaque(SDL_Surface* s) {
        if (!s->format->Amask) return true;
        if (s->format->BytesPerPixel != 4) return false;
        if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
        bool opaque = true;
        const Uint32 mask = s->format->Amask;
        for (int y = 0; y < s->h && opaque; ++y) {
            // Rows are stepped by pitch, since a surface may have padding after the last pixel of
            // a row.
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + std::ptrdiff_t(y) * s->pitch);
            for (int x = 0; x < s->w; ++x)
                if ((row[x] & mask) != mask) {
                    opaque = false;
                    break;
                }
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        return opaque;
    }

    // A texture from a surface, in the software layout when drawing in software.
    SDL_Texture* MakeTexture(SDL_Surface* surface, const std::string& label, bool* opaque) {
        SDL_Surface* converted = nullptr;
        if (!accelerated && surface->format->format != kSoftwareFormat) {
            converted = SDL_ConvertSurfaceFormat(surface, kSoftwareFormat, 0);
            if (converted) surface = converted;
        }
        // Stays false on hardware, where the scan is not made and textures are always blended.
        if (opaque) *opaque = !accelerated && AllOpaque(surface);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
        // SDL_CreateTextureFromSurface copies the pixels, so the converted surface can go at once.
        // The caller's own surface is left alone.
        if (converted) SDL_FreeSurface(converted);
        if (!texture) {
            Log::Error("Cannot upload texture '{}': {}", label, SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        return texture;
    }

    // Returns the cached texture, made again when the version has changed. After a failure the
    // entry stays with a null texture, so the next draw tries again; the caller gets nullptr.
    Uploaded* Upload(const Texture& texture) {
        Uploaded& u = uploads[texture.Id()];
        u.lastFrame = frame;
        if (u.texture && u.version == texture.Version()) return &u;
        if (u.texture) SDL_DestroyTexture(u.texture);
        u.texture = MakeTexture(static_cast<SDL_Surface*>(texture.NativeSurface()), texture.Label(), &u.opaque);
        u.version = texture.Version();
        return u.texture ? &u : nullptr;
    }

    // `source` of `texture` stretched to toW x toH, made once and kept while it is drawn.
    Scaled* ScaledCopy(const Texture& texture, const PixelRect& source, int toW, int toH) {
        const ScaledKey key{texture.Id(), source.x, source.y, source.w, source.h, toW, toH};
        auto it = scaled.find(key);
        if (it != scaled.end() && it->second.version == texture.Version()) {
            it->second.lastFrame = frame;
            return &it->second;
        }
        // The copy was made from older pixels of the texture. Its bytes are taken off before Free,
        // which resets the count in the entry.
        if (it != scaled.end()) {
            scaledBytes -= it->second.bytes;
            Free(it->second);
            scaled.erase(it);
        }
        auto* src = static_cast<SDL_Surface*>(texture.NativeSurface());
        SDL_Surface* four = nullptr; // the stretch works on 32-bit pixels only
        if (src->format->BytesPerPixel != 4) {
            four = SDL_ConvertSurfaceFormat(src, kSoftwareFormat, 0);
            if (!four) return nullptr;
            src = four;
        }
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, toW, toH, 32, src->format->format);
        Scaled made;
        if (out) {
            const SDL_Rect from{source.x, source.y, source.w, source.h};
            if (SDL_SoftStretchLinear(src, &from, out, nullptr) == 0) {
                made.texture = MakeTexture(out, texture.Label(), nullptr);
                // When `out` already has the software layout it is kept itself; otherwise a
                // converted surface is kept and `out` is freed below. A failed stretch leaves
                // pixels null, so `out` is freed then too.
                made.pixels = out->format->format == kSoftwareFormat ? out : SDL_ConvertSurfaceFormat(out, kSoftwareFormat, 0);
            }
            if (made.pixels != out) SDL_FreeSurface(out);
        }
        if (four) SDL_FreeSurface(four);
        // Both forms are needed, the texture for upright quads and the surface for turned ones, so
        // half a result is thrown away and the caller falls back to SDL's own drawing.
        if (!made.texture || !made.pixels) {
            Free(made);
            return nullptr;
        }
        made.version = texture.Version();
        made.lastFrame = frame;
        // Eight bytes a pixel: four in the texture and four in the surface.
        made.bytes = std::size_t(toW) * std::size_t(toH) * 8;
        // Drops only copies not drawn in the current frame. A frame that needs more than the
        // budget by itself goes over it, rather than making the same copies again and again.
        if (scaledBytes + made.bytes > kScaledBudget) EvictScaled(frame);
        scaledBytes += made.bytes;
        return &(scaled[key] = made);
    }

    // Scaled copies not drawn since `before` are let go.
    void EvictScaled(std::uint64_t before) {
        for (auto it = scaled.begin(); it != scaled.end();) {
            if (it->second.lastFrame < before) {
                scaledBytes -= it->second.bytes;
                Free(it->second);
                it = scaled.erase(it);
            } else {
                ++it;
            }
        }
    }

    // The pixels the software renderer draws into, once what it has queued is drawn; empty when
    // they are not 32-bit with the colour in the low three bytes.
    PixelView TargetPixels() {
        SDL_Surface* surface = target ? target : (window ? SDL_GetWindowSurface(window) : nullptr);
        if (!surface || surface->format->BytesPerPixel != 4 || surface->format->Rmask != 0x00FF0000u ||
            surface->format->Gmask != 0x0000FF00u || surface->format->Bmask != 0x000000FFu || SDL_MUSTLOCK(surface))
            return {};
        // SDL queues its draw commands. Without the flush, quads asked for earlier could be drawn
        // later, over the pixels written directly.
        SDL_RenderFlush(renderer);
        // The pitch is in bytes and the view counts in 32-bit pixels, hence the division by 4.
        return {static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4};
    }

    // Textures not drawn for a few seconds are let go; their images may be gone.
    void Evict() {
        for (auto it = uploads.begin(); it != uploads.end();) {
            // Evict runs on every 120th frame. At frame 720 a texture last drawn in frame 119
            // goes, and one from frame 120 stays until the next round.
            if (frame - it->second.lastFrame > 600) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = uploads.erase(it);
            } else {
                ++it;
            }
        }
        // Resized copies go sooner, as they are quick to make again. The guard keeps the unsigned
        // subtraction from wrapping.
        if (frame > 120) EvictScaled(frame - 120);
    }
};

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
SdlRenderer::~SdlRenderer() = default;

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(void* window, bool preferHardware) {
    auto impl = std::make_unique<Impl>();
    auto* win = static_cast<SDL_Window*>(window);
    impl->window = win;
    if (preferHardware) impl->renderer = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Reached when software was asked for and also when the hardware renderer failed, so a machine
    // without one still gets a picture.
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
        // Read back from the renderer instead of assumed from the request; the software shortcuts
        // in DrawQuad and MakeTexture depend on it.
        impl->accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
        Log::Info("Renderer: {}{}", info.name, impl->accelerated ? " (hardware)" : " (software)");
    }
    SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateOffscreen(int width, int height) {
    auto impl = std::make_unique<Impl>();
    // A side of zero or less is raised to 1, so that there is always a surface to draw into.
    impl->target = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, Impl::kSoftwareFormat);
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

// Works only off-screen; a window's renderer returns false. The new surface and renderer are made
// before the old ones are touched, so a failure leaves the current pair in use.
bool SdlRenderer::ResizeOffscreen(int width, int height) {
    if (!m_impl->target) return false;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, Impl::kSoftwareFormat);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!renderer) {
        if (target) SDL_FreeSurface(target);
        Log::Error("Cannot resize the off-screen surface: {}", SDL_GetError());
        return false;
    }
    // Textures belong to the renderer that made them, so the caches are emptied before it is
    // destroyed. They fill again as quads are drawn.
    m_impl->DropAll();
    SDL_DestroyRenderer(m_impl->renderer);
    SDL_FreeSurface(m_impl->target);
    m_impl->renderer = renderer;
    m_impl->target = target;
    // The blend mode is a setting of the renderer, and a new one starts without blending.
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
    // Comes before any draw, so everything used from here on carries the new frame's stamp and
    // counts as in use.
    ++m_impl->frame;
    if (m_impl->frame % 120 == 0) m_impl->Evict();
    m_impl->drawCount = 0;
    // A clip left set at the end of the last frame must not cut the quads of this one.
    m_impl->clip.reset();
    SDL_RenderSetClipRect(m_impl->renderer, nullptr);
    SDL_SetRenderDrawColor(m_impl->renderer, Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a));
    SDL_RenderClear(m_impl->renderer);
}

void SdlRenderer::DrawQuad(const Texture* texture, const PixelRect& source, const Vector2 corners[4], Color tint) {
    SDL_Renderer* r = m_impl->renderer;
    const Uint8 cr = Color::ToByte(tint.r), cg = Color::ToByte(tint.g), cb = Color::ToByte(tint.b), ca = Color::ToByte(tint.a);
    if (ca == 0) return;
    Impl::Uploaded* up = texture ? m_impl->Upload(*texture) : nullptr;
    // A failed upload draws nothing. Going on with a null texture would paint a solid rectangle in
    // the tint.
    if (texture && !up) return;
    SDL_Texture* tex = up ? up->texture : nullptr;
    ++m_impl->drawCount;
    const bool software = !m_impl->accelerated;
    constexpr float eps = 0.01f;
    // Corners 0 and 1 must share a row, and corners 0 and 3 a column. A mirrored quad or one
    // turned by 180 degrees passes and is handled by flips; a quarter turn does not.
    const bool axisAligned = std::fabs(corners[0].y - corners[1].y) < eps && std::fabs(corners[2].y - corners[3].y) < eps &&
                             std::fabs(corners[0].x - corners[3].x) < eps && std::fabs(corners[1].x - corners[2].x) < eps;
    if (axisAligned) {
        // Each edge is snapped to the pixel grid on its own, so quads that share an edge (the nine
        // parts of a sliced sprite at a fractional canvas scale) meet without a seam; SDL would
        // round the position and the size separately.
        const float x0 = std::round(std::min(corners[0].x, corners[1].x)), x1 = std::round(std::max(corners[0].x, corners[1].x));
        const float y0 = std::round(std::min(corners[0].y, corners[3].y)), y1 = std::round(std::max(corners[0].y, corners[3].y));
        // An edge at 10.4 becomes 10 for both quads that share it. A quad from 10.1 to 10.4 has
        // both edges at 10 and covers no pixel.
        if (x1 <= x0 || y1 <= y0) return;
        const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        if (!tex) {
            // An opaque fill is a plain fill: SDL's software blend has no shortcut for alpha 255.
            if (ca == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r, cr, cg, cb, ca);
            SDL_RenderFillRectF(r, &dst);
            if (ca == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            return;
        }
        int flip = SDL_FLIP_NONE;
        // The rectangle above was sorted by min and max, which loses the direction; the corner
        // order still tells it. A half turn sets both flags.
        if (corners[0].x > corners[1].x) flip |= SDL_FLIP_HORIZONTAL;
        if (corners[0].y > corners[3].y) flip |= SDL_FLIP_VERTICAL;
        SDL_Rect src{source.x, source.y, source.w, source.h};
        const int toW = int(x1 - x0), toH = int(y1 - y0);
        // The copy replaces both the texture and the source rectangle, so SDL then copies pixel
        // for pixel. If it cannot be made, the original is stretched by SDL.
        if (software && (toW != source.w || toH != source.h)) {
            if (Impl::Scaled* ready = m_impl->ScaledCopy(*texture, source, toW, toH)) {
                tex = ready->texture;
                src = {0, 0, toW, toH};
            }
        }
        // The texture is shared between quads, so blend mode, colour and alpha are set on every
        // draw. The flag of the full texture also holds for a resized copy, as stretching opaque
        // pixels leaves them opaque.
        SDL_SetTextureBlendMode(tex, up->opaque && ca == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(tex, cr, cg, cb);
        SDL_SetTextureAlphaMod(tex, ca);
        SDL_RenderCopyExF(r, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // In software, a turned rectangle (a card spinning in the win show) is drawn straight into
    // the target's pixels from a copy at its drawn size, with nearest sampling: the edges of a
    // moving card do not show it, and it is several times faster than SDL's rotation or two
    // textured triangles.
    if (tex && software) {
        const Vector2 u = corners[1] - corners[0];
        const Vector2 v = corners[3] - corners[0];
        // Zero when the corners form a parallelogram. For (0,0), (4,3), (1,7), (-3,4) the sides
        // are (4,3) and (-3,4), the sum meets the third corner, and the copy is 5 x 5. Other
        // shapes go to the triangles below.
        const Vector2 far = corners[0] + u + v - corners[2];
        const float w = u.Magnitude(), h = v.Magnitude();
        if (w > 0.5f && h > 0.5f && far.Magnitude() < 0.05f) {
            const int toW = std::max(1, int(std::lround(w))), toH = std::max(1, int(std::lround(h)));
            Impl::Scaled* ready = m_impl->ScaledCopy(*texture, source, toW, toH);
            // Without a copy or a usable target the view is empty, and the quad is drawn as
            // triangles instead.
            const PixelView target = ready ? m_impl->TargetPixels() : PixelView{};
            if (target.pixels) {
                PixelBox box{0, 0, target.width, target.height};
                // The box is given as two corners, not as a position and size, so the clip's width
                // and height are added to its origin.
                if (m_impl->clip) box = {m_impl->clip->x, m_impl->clip->y, m_impl->clip->x + m_impl->clip->w, m_impl->clip->y + m_impl->clip->h};
                const PixelView from{static_cast<std::uint32_t*>(ready->pixels->pixels), ready->pixels->w, ready->pixels->h, ready->pixels->pitch / 4};
                DrawTurned(target, box, from, corners, Tint{cr, cg, cb, ca});
                return;
            }
        }
    }
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (texture && texture->Width() > 0 && texture->Height() > 0) {
        // SDL_RenderGeometry takes texture coordinates from 0 to 1: a source 64 wide at x 32 in a
        // 256-wide texture runs from 0.125 to 0.375.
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
        // An earlier upright draw may have left this texture unblended and tinted. Here the tint
        // travels in the vertex colours, so the texture goes back to neutral.
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    SDL_RenderGeometry(r, tex, vertices, 4, indices, 6);
}

void SdlRenderer::SetClip(std::optional<ClipRect> clip) {
    if (!clip) {
        m_impl->clip.reset();
        SDL_RenderSetClipRect(m_impl->renderer, nullptr);
        return;
    }
    // SDL treats an empty clip as "no clip"; a 1-pixel clip off the output hides everything.
    SDL_Rect rect{clip->x, clip->y, clip->w, clip->h};
    if (rect.w <= 0 || rect.h <= 0) rect = {-10, -10, 1, 1};
    m_impl->clip = rect;
    SDL_RenderSetClipRect(m_impl->renderer, &rect);
}

void SdlRenderer::Present() {
    // Off-screen there is no window to show; the picture is fetched with ReadPixels.
    if (!m_impl->target) SDL_RenderPresent(m_impl->renderer);
}

std::shared_ptr<Texture> SdlRenderer::ReadPixels() {
    const int w = OutputWidth(), h = OutputHeight();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    // This also lifts the clip for what is drawn afterwards, so a caller that goes on drawing has
    // to set it again.
    m_impl->clip.reset();
    SDL_RenderSetClipRect(m_impl->renderer, nullptr);
    if (SDL_RenderReadPixels(m_impl->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) != 0) {
        Log::Error("Cannot read the frame: {}", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // The surface is handed on to Texture::Adopt and is not freed here; only the failure path
    // above frees it.
    return Texture::Adopt(surface, "frame");
}

bool SdlRenderer::IsAccelerated() const { return m_impl->accelerated; }
int SdlRenderer::DrawCount() const { return m_impl->drawCount; }

} // namespace eng
