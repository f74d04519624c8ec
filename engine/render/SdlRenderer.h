#pragma once
// The SDL2 backend: a window's renderer (hardware when available, software otherwise) or an
// off-screen software renderer drawing into a surface, which needs no video device at all.
#include "engine/render/Renderer.h"

#include <memory>

namespace eng {

class SdlRenderer final : public Renderer {
public:
    // `window` is an SDL_Window* (kept void so SDL stays out of the headers). nullptr on failure.
    static std::unique_ptr<SdlRenderer> CreateForWindow(void* window, bool preferHardware = true);
    static std::unique_ptr<SdlRenderer> CreateOffscreen(int width, int height);
    ~SdlRenderer() override;

    int OutputWidth() const override;
    int OutputHeight() const override;
    void Clear(Color color) override;
    void DrawQuad(const Texture* texture, const PixelRect& source, const Vector2 corners[4], Color tint) override;
    void SetClip(std::optional<ClipRect> clip) override;
    void Present() override;
    std::shared_ptr<Texture> ReadPixels() override;
    bool IsAccelerated() const override;
    int DrawCount() const override;
    // Off-screen only: a new surface of this size.
    bool ResizeOffscreen(int width, int height);

private:
    struct Impl;
    explicit SdlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace eng
