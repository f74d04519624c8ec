/*
 * Draws a sprite, or a plain box without one, whole, nine-sliced or partly filled. For a filled
 * image, Draw first sets the radial grid from the size on the output, FillParts turns the fill
 * amount into rectangles in unit space, and DrawPart maps each rectangle onto both the object's
 * rect and the sprite's pixels.
 */
#include "engine/ui/Image.h"

#include "engine/render/RenderContext.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace eng {

void Image::SetFillAmount(float amount) { m_fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    if (m_sprite) GetTransform()->SetSize(m_sprite->Size());
}

std::vector<Image::FillPart> Image::FillParts() const {
    std::vector<FillPart> parts;
    const float f = m_fillAmount;
    if (f <= 0.0f) return parts;
    switch (m_fillMethod) {
    case FillMethod::Horizontal:
        // A fill of 0.25 covers x from 0.75 to 1 when it grows from the right, and from 0 to 0.25
        // otherwise.
        parts.push_back(m_fillOrigin == 1 ? FillPart{1.0f - f, 0.0f, 1.0f, 1.0f} : FillPart{0.0f, 0.0f, f, 1.0f});
        break;
    case FillMethod::Vertical:
        parts.push_back(m_fillOrigin == 1 ? FillPart{0.0f, 1.0f - f, 1.0f, 1.0f} : FillPart{0.0f, 0.0f, 1.0f, f});
        break;
    case FillMethod::Radial360: {
        // A full circle is one quad, which needs no grid and has no seams.
        if (f >= 1.0f) {
            parts.push_back({0.0f, 0.0f, 1.0f, 1.0f});
            break;
        }
        // Angle of the start direction (bottom, right, top, left), measured counter-clockwise
        // from +x; the fill sweeps clockwise (decreasing angle) unless told otherwise.
        const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
        // An origin outside 0 to 3 is clamped to keep the table index in range.
        const float start = starts[std::clamp(m_fillOrigin, 0, 3)] * std::numbers::pi_v<float> / 180.0f;
        const float sweep = f * 2.0f * std::numbers::pi_v<float>;
        // Clamped here as well as in Draw, since FillParts is public and can run before any draw
        // has set the grid.
        const int cells = std::clamp(m_radialCells, 8, 256);
        const float cell = 1.0f / static_cast<float>(cells);
        // Per column, the filled runs of rows; neighbouring columns with the same runs are drawn
        // as one quad (fewer seams, fewer draws).
        std::vector<std::pair<int, int>> runs, previous;
        int previousStart = 0;
        auto flush = [&](int endColumn) {
            for (const auto& [r0, r1] : previous)
                parts.push_back({previousStart * cell, r0 * cell, endColumn * cell, r1 * cell});
        };
        for (int col = 0; col < cells; ++col) {
            runs.clear();
            int runStart = -1;
            // Runs one row past the end, where nothing is filled, so that a run reaching the top
            // edge is closed too.
            for (int row = 0; row <= cells; ++row) {
                bool in = false;
                if (row < cells) {
                    // The direction of the cell's centre from the middle of the image decides for
                    // the whole cell.
                    const float cx = (col + 0.5f) * cell - 0.5f, cy = (row + 0.5f) * cell - 0.5f;
                    float a = std::atan2(cy, cx) - start;
                    if (m_fillClockwise) a = -a;
                    a = std::fmod(a, 2.0f * std::numbers::pi_v<float>);
                    // fmod keeps the sign of its input, so negative angles are moved into one
                    // positive turn. Clockwise from the bottom (-90), a cell at 180 degrees gives
                    // 270, negated to -270, wrapped to 90: it shows once the fill reaches a
                    // quarter.
                    if (a < 0) a += 2.0f * std::numbers::pi_v<float>;
                    in = a <= sweep;
                }
                if (in && runStart < 0) runStart = row;
                if (!in && runStart >= 0) {
                    runs.emplace_back(runStart, row);
                    runStart = -1;
                }
            }
            // Column 0 only starts the first group; a later column with different runs first emits
            // the group that ends before it.
            if (col == 0 || runs != previous) {
                if (col > 0) flush(col);
                previous = runs;
                previousStart = col;
            }
        }
        // No later column differs from the last group, so it has to be emitted here.
        flush(cells);
        break;
    }
    }
    return parts;
}

void Image::DrawPart(RenderContext& context, const Rect& rect, const FillPart& part, Color tint) const {
    const Rect dst{rect.x + rect.width * part.x0, rect.y + rect.height * part.y0, rect.width * (part.x1 - part.x0),
                   rect.height * (part.y1 - part.y0)};
    if (!m_sprite || !m_sprite->GetTexture()) {
        // With no texture to cut a region from, the whole sprite or a plain colour is drawn into
        // the part's area.
        m_sprite ? context.DrawSprite(*m_sprite, dst, tint) : context.FillRect(dst, tint);
        return;
    }
    // Texture rows run downwards, the fill parts upwards.
    const PixelRect& src = m_sprite->Rect();
    const int sx0 = src.x + static_cast<int>(std::lround(src.w * part.x0));
    const int sx1 = src.x + static_cast<int>(std::lround(src.w * part.x1));
    // Flips the vertical range: for a sprite 64 high, the bottom quarter (0 to 0.25) reads rows 48
    // to 64. Parts that share an edge round it to the same pixel, so the source has no gap or
    // overlap there.
    const int sy0 = src.y + static_cast<int>(std::lround(src.h * (1.0f - part.y1)));
    const int sy1 = src.y + static_cast<int>(std::lround(src.h * (1.0f - part.y0)));
    // A part too thin to cover a whole source pixel after rounding is not drawn.
    if (sx1 <= sx0 || sy1 <= sy0) return;
    context.DrawTexture(m_sprite->GetTexture().get(), PixelRect{sx0, sy0, sx1 - sx0, sy1 - sy0}, dst, tint);
}

void Image::Draw(RenderContext& context) {
    Rect rect = GetTransform()->GetRect();
    const Color tint = GetColor();
    if (m_preserveAspect && m_sprite && m_type != Type::Sliced) {
        const Vector2 size = m_sprite->Size();
        if (size.x > 0 && size.y > 0 && rect.width > 0 && rect.height > 0) {
            // The smaller ratio keeps the whole sprite inside: 100 by 50 in a 200 by 200 rect
            // scales by min(2, 4) = 2 to 200 by 100, centred with 50 above and below.
            const float k = std::min(rect.width / size.x, rect.height / size.y);
            const Vector2 fitted = size * k;
            rect = {rect.x + (rect.width - fitted.x) * 0.5f, rect.y + (rect.height - fitted.y) * 0.5f, fitted.x, fitted.y};
        }
    }
    switch (m_type) {
    case Type::Simple:
        if (m_sprite) context.DrawSprite(*m_sprite, rect, tint);
        else context.FillRect(rect, tint);
        break;
    case Type::Sliced:
        if (m_sprite) context.DrawSpriteSliced(*m_sprite, rect, tint);
        else context.FillRect(rect, tint);
        break;
    case Type::Filled: {
        // A radial fill is cut into cells about two output pixels wide: smooth enough at any size.
        const Vector2 o0 = context.ToOutput(context.World().MultiplyPoint({rect.x, rect.y, 0}));
        const Vector2 o1 = context.ToOutput(context.World().MultiplyPoint({rect.x + rect.width, rect.y, 0}));
        // Must be set before FillParts reads it. A width of 200 output pixels gives 100 cells; the
        // bounds keep small images from turning coarse and limit the work on large ones, which
        // grows with the square of this number.
        m_radialCells = std::clamp(static_cast<int>(Vector2::Distance(o0, o1) / 2.0f), 16, 160);
        for (const FillPart& part : FillParts()) DrawPart(context, rect, part, tint);
        break;
    }
        break;
    }
}

} // namespace eng
