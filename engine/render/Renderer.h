#pragma once
// The drawing backend. Coordinates here are output pixels with the origin at the top left;
// RenderContext converts from world space (y up). One backend exists: SdlRenderer.
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace eng {

struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0; // output pixels, top left origin
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual int OutputWidth() const = 0;
    virtual int OutputHeight() const = 0;
    virtual void Clear(Color color) = 0;
    // A textured quad: corners (in order top-left, top-right, bottom-right, bottom-left of the
    // source) in output pixels, tinted by `tint` (alpha included). A null texture fills with tint.
    virtual void DrawQuad(const Texture* texture, const PixelRect& source, const Vector2 corners[4], Color tint) = 0;
    virtual void SetClip(std::optional<ClipRect> clip) = 0;
    virtual void Present() = 0;
    // The current frame as a texture (what a screenshot saves).
    virtual std::shared_ptr<Texture> ReadPixels() = 0;
    virtual bool SaveScreenshot(const std::filesystem::path& path);
    // Whether this is a hardware-accelerated renderer.
    virtual bool IsAccelerated() const = 0;
    // Quads drawn since the last Clear (for tests and the bench).
    virtual int DrawCount() const = 0;
};

} // namespace eng
