#pragma once
// An interface image: a sprite (or, without one, a plain box of its colour) drawn over its
// object's rect, tinted. Types:
//   Simple  the sprite stretched over the rect (or fitted inside it with preserveAspect)
//   Sliced  nine-slice: the sprite's borders keep their size, the middle stretches
//   Filled  only a part shows, `fillAmount` of it, growing from `fillOrigin` horizontally,
//           vertically or round the centre (radial, clockwise unless told otherwise)
#include "engine/core/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <vector>

namespace eng {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Origins: Horizontal 0 = left, 1 = right; Vertical 0 = bottom, 1 = top;
    // Radial360 0 = bottom, 1 = right, 2 = top, 3 = left.

    const std::shared_ptr<Sprite>& GetSprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    Type GetType() const { return m_type; }
    void SetType(Type type) { m_type = type; }
    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { m_fillMethod = method; }
    int FillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int origin) { m_fillOrigin = origin; }
    float FillAmount() const { return m_fillAmount; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);
    bool FillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool clockwise) { m_fillClockwise = clockwise; }
    bool PreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool preserve) { m_preserveAspect = preserve; }
    // Sizes the rect to the sprite's own size.
    void SetNativeSize();

    void Draw(RenderContext& context) override;

    // The parts of a filled image to draw, as pairs of (fraction of the sprite, fraction of the
    // rect), both in [0, 1] with y up. Exposed for tests.
    struct FillPart {
        float x0, y0, x1, y1;
    };
    std::vector<FillPart> FillParts() const;

private:
    void DrawPart(RenderContext& context, const Rect& rect, const FillPart& part, Color tint) const;

    std::shared_ptr<Sprite> m_sprite;
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    int m_fillOrigin = 0;
    float m_fillAmount = 1.0f;
    bool m_fillClockwise = true;
    bool m_preserveAspect = false;
    int m_radialCells = 48; // grid of a radial fill; set from the drawn size
};

} // namespace eng
