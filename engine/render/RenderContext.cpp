/*
 * Converts what components draw in local space into quads in output pixels. A rectangle passes
 * through the current world matrix, then through ToOutput, which scales it and turns y downwards;
 * the tint is multiplied by the group alpha, and quads outside the output or the clip are dropped
 * before the renderer sees them. SetWorld has to be called before an object draws, and each push
 * needs its pop, since both stacks carry over to the next object.
 */
#include "engine/render/RenderContext.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Both sizes are raised to at least 1 to avoid a division by zero. A 960-wide screen on a
// 1920-pixel output gives a scale of 2.
RenderContext::RenderContext(Renderer& renderer, int screenWidth, int screenHeight)
    : m_renderer(renderer), m_screenHeight(std::max(1, screenHeight)) {
    m_scaleX = float(renderer.OutputWidth()) / float(std::max(1, screenWidth));
    m_scaleY = float(renderer.OutputHeight()) / float(m_screenHeight);
}

Vector2 RenderContext::ToOutput(Vector3 world) const {
    // With a screen height of 600 and a scale of 2, world (10, 590) lands on pixel (20, 20), near
    // the top.
    return {world.x * m_scaleX, (float(m_screenHeight) - world.y) * m_scaleY};
}

Rect RenderContext::WorldToOutputRect(const Rect& r) const {
    const Vector2 a = ToOutput({r.x, r.y + r.height, 0});
    const Vector2 b = ToOutput({r.x + r.width, r.y, 0});
    return Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

// Each entry holds the running product, so Alpha reads only the top and a pop restores the outer
// value: 0.5 pushed inside 0.5 stores 0.25.
void RenderContext::PushAlpha(float alpha) { m_alpha.push_back(Alpha() * std::clamp(alpha, 0.0f, 1.0f)); }

void RenderContext::PopAlpha() {
    if (!m_alpha.empty()) m_alpha.pop_back();
}

namespace {
ClipRect ToClip(const Rect& r) {
    // Rounds outwards so that partly covered pixels stay visible: x from 1.2 to 3.5 becomes 1 to
    // 4, a width of 3.
    const int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
    const int x1 = int(std::ceil(r.x + r.width)), y1 = int(std::ceil(r.y + r.height));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
} // namespace

void RenderContext::PushClip(const Rect& worldRect) {
    Rect out = WorldToOutputRect(worldRect);
    // The stack stores the intersection in unrounded floats, so PopClip can go back to the outer
    // clip without recomputing it, and nested clips do not gather rounding errors.
    if (!m_clips.empty()) out = Rect::Intersect(out, m_clips.back());
    m_clips.push_back(out);
    m_renderer.SetClip(ToClip(out));
}

void RenderContext::PopClip() {
    if (m_clips.empty()) return;
    m_clips.pop_back();
    if (m_clips.empty())
        m_renderer.SetClip(std::nullopt);
    else
        m_renderer.SetClip(ToClip(m_clips.back()));
}

bool RenderContext::IsClippedOut(const Rect& worldRect) const {
    const Rect out = WorldToOutputRect(worldRect);
    const Rect screen{0, 0, float(m_renderer.OutputWidth()), float(m_renderer.OutputHeight())};
    if (!out.Overlaps(screen)) return true;
    return !m_clips.empty() && !out.Overlaps(m_clips.back());
}

void RenderContext::DrawTexture(const Texture* texture, const PixelRect& source, const Rect& r, Color tint) {
    tint.a *= Alpha();
    if (tint.a <= 0.0f || r.width == 0.0f || r.height == 0.0f) return;
    Vector2 corners[4] = {
        ToOutput(m_world.MultiplyPoint({r.x, r.y + r.height, 0})),
        ToOutput(m_world.MultiplyPoint({r.x + r.width, r.y + r.height, 0})),
        ToOutput(m_world.MultiplyPoint({r.x + r.width, r.y, 0})),
        ToOutput(m_world.MultiplyPoint({r.x, r.y, 0})),
    };
    // Cull what lies wholly outside the output or the clip.
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    // A turned quad has no fixed leftmost corner, so the bounds are taken over all four.
    for (const Vector2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    const Rect bounds = Rect::MinMax({minX, minY}, {maxX, maxY});
    const Rect screen{0, 0, float(m_renderer.OutputWidth()), float(m_renderer.OutputHeight())};
    if (!bounds.Overlaps(screen) || (!m_clips.empty() && !bounds.Overlaps(m_clips.back()))) return;
    m_renderer.DrawQuad(texture, source, corners, tint);
}

void RenderContext::DrawSprite(const Sprite& sprite, const Rect& localRect, Color tint) {
    if (!sprite.GetTexture()) {
        FillRect(localRect, Color::Magenta()); // a sprite whose image failed to load stays visible
        return;
    }
    DrawTexture(sprite.GetTexture().get(), sprite.Rect(), localRect, tint);
}

void RenderContext::DrawSpriteSliced(const Sprite& sprite, const Rect& r, Color tint, float borderScale) {
    const SpriteBorder& b = sprite.Border();
    if (b.IsZero() || !sprite.GetTexture()) {
        DrawSprite(sprite, r, tint);
        return;
    }
    const PixelRect& src = sprite.Rect();
    // Turns border pixels into local units: a 10-pixel border at 100 pixels per unit and a
    // borderScale of 2 is 0.2 wide.
    const float unit = borderScale / sprite.PixelsPerUnit();
    float left = b.left * unit, right = b.right * unit, top = b.top * unit, bottom = b.bottom * unit;
    // A rect smaller than its borders shrinks them proportionally.
    if (left + right > r.width && left + right > 0) {
        // For a width of 30 with borders of 20 and 40, k is 0.5 and they become 10 and 20, which
        // leaves no middle column.
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > r.height && top + bottom > 0) {
        const float k = r.height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y + r.height, r.y + r.height - top, r.y + bottom, r.y}; // top to bottom
    const int bl = int(b.left), br = int(b.right), bt = int(b.top), bb = int(b.bottom);
    const int sx[4] = {src.x, src.x + bl, src.x + src.w - br, src.x + src.w};
    const int sy[4] = {src.y, src.y + bt, src.y + src.h - bb, src.y + src.h};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const PixelRect part{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            // A side without a border gives a source part of no size; there is nothing to draw for
            // it.
            if (part.w <= 0 || part.h <= 0) continue;
            // Source rows run downwards while local y runs upwards, so the lower edge of a row is
            // ys[row + 1].
            const Rect dst = Rect::MinMax({xs[col], ys[row + 1]}, {xs[col + 1], ys[row]});
            if (dst.width <= 0 || dst.height <= 0) continue;
            DrawTexture(sprite.GetTexture().get(), part, dst, tint);
        }
    }
}

void RenderContext::FillRect(const Rect& localRect, Color color) { DrawTexture(nullptr, {}, localRect, color); }

} // namespace eng
