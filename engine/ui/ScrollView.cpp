/*
 * Moves a content rectangle under a viewport by dragging, gliding and springing back. The drag
 * handlers place the content from the total pointer travel since the press, and LateUpdate
 * measures its speed while the drag lasts, then uses that speed for the glide afterwards. Both ask
 * OutOfBounds for the correction needed at an end and pass the result to MoveTo, which raises the
 * change event. Without content these paths do nothing.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
float UnscaledDelta() {
    Application* app = Application::Current();
    return app ? app->GetTime().UnscaledDeltaTime() : Application::kFixedStep;
}
// Rubber band: past an end the content follows at a third of the finger's speed.
float Rubber(float overshoot) { return overshoot / 3.0f; }
} // namespace

// Taking over the current position as the last one keeps a later speed measurement from seeing a
// jump between the old and the new content.
void ScrollView::SetContent(RectTransform* content) {
    m_content = content;
    if (content) m_lastAnchored = content->AnchoredPosition();
}

// Tests a proposed anchored position without moving anything: the difference from the current one
// is added to the content's local rectangle. With a view from 0 to 300 and content 500 wide whose
// left edge would be at -250, the right edge is at 250, so the correction is +50.
Vector2 ScrollView::OutOfBounds(Vector2 anchored) const {
    RectTransform* c = m_content.Get();
    if (!c) return {};
    const Rect view = GetTransform()->GetRect();
    const Vector2 shift = anchored - c->AnchoredPosition();
    const Vector3 local = c->LocalPosition();
    const Rect own = c->GetRect();
    const Vector2 min{local.x + shift.x + own.x, local.y + shift.y + own.y};
    const Vector2 max{min.x + own.width, min.y + own.height};
    Vector2 fix{};
    if (own.width <= view.width) fix.x = view.x - min.x; // rests at the left
    else if (min.x > view.x) fix.x = view.x - min.x;
    else if (max.x < view.x + view.width) fix.x = view.x + view.width - max.x;
    if (own.height <= view.height) fix.y = view.y + view.height - max.y; // rests at the top
    else if (max.y < view.y + view.height) fix.y = view.y + view.height - max.y;
    else if (min.y > view.y) fix.y = view.y - min.y;
    // A locked axis gets no correction, so neither the drag nor the spring moves it.
    if (!m_horizontal) fix.x = 0;
    if (!m_vertical) fix.y = 0;
    return fix;
}

// Divides by the viewport's world scale so the content keeps pace with the finger: 30 pixels at
// scale 1.5 are 20 units. A scale near zero skips the division.
float ScrollView::PixelsToContent(float pixels, bool horizontalAxis) const {
    const Vector3 scale = GetTransform()->LossyScale();
    const float s = horizontalAxis ? scale.x : scale.y;
    return std::abs(s) > 1e-6f ? pixels / s : pixels;
}

// An unchanged position returns early, so resting content raises no event in each LateUpdate.
// Listeners are called after the content has moved and can read its new place.
void ScrollView::MoveTo(Vector2 anchored) {
    RectTransform* c = m_content.Get();
    if (!c || anchored == c->AnchoredPosition()) return;
    c->SetAnchoredPosition(anchored);
    m_onValueChanged.Raise(NormalizedPosition());
}

void ScrollView::OnBeginDrag(PointerEventData&) {
    RectTransform* c = m_content.Get();
    if (!c) return;
    m_dragging = true;
    m_velocity = {};
    // OnDrag adds the whole travel to this start, not a step to the last position, so the rubber
    // band's reduction does not build up from call to call.
    m_dragStartAnchored = c->AnchoredPosition();
    m_lastAnchored = m_dragStartAnchored;
}

void ScrollView::OnDrag(PointerEventData& data) {
    RectTransform* c = m_content.Get();
    if (!m_dragging || !c) return;
    const Vector2 moved = data.position - data.pressPosition;
    Vector2 target = m_dragStartAnchored;
    if (m_horizontal) target.x += PixelsToContent(moved.x, true);
    if (m_vertical) target.y += PixelsToContent(moved.y, false);
    // Past an end the content keeps only a third of the overshoot.
    const Vector2 fix = OutOfBounds(target);
    // A correction of -30 moves the target back by 20 and leaves 10 of overshoot showing.
    target.x += fix.x - Rubber(fix.x);
    target.y += fix.y - Rubber(fix.y);
    MoveTo(target);
}

void ScrollView::OnEndDrag(PointerEventData& data) {
    if (!m_dragging) return;
    // The last pointer position must be applied while m_dragging is still set, because OnDrag
    // ignores calls without it.
    OnDrag(data);
    m_dragging = false;
}

void ScrollView::LateUpdate() {
    RectTransform* c = m_content.Get();
    if (!c) return;
    const float dt = UnscaledDelta();
    Vector2 pos = c->AnchoredPosition();
    if (m_dragging) {
        // Velocity from the finger, smoothed over a few frames, for the glide after release.
        if (dt > 0) m_velocity = Vector2::Lerp(m_velocity, (pos - m_lastAnchored) / dt, std::min(1.0f, dt * 10.0f));
        m_lastAnchored = pos;
        return;
    }
    // From here on the finger is off: each axis either springs back or glides, never both in one
    // frame.
    const Vector2 fix = OutOfBounds(pos);
    for (int axis = 0; axis < 2; ++axis) {
        float& p = axis == 0 ? pos.x : pos.y;
        float& v = axis == 0 ? m_velocity.x : m_velocity.y;
        const float f = axis == 0 ? fix.x : fix.y;
        if (f != 0.0f) {
            // Spring back: most of the way in about a fifth of a second.
            v = 0;
            // The exponential makes the pull depend on elapsed time, not on frame count. With 100
            // units to go and a frame of 1/60 second the step is about 18; once less than half a
            // unit would remain, the whole rest is taken so the spring ends.
            const float step = f * (1.0f - std::exp(-12.0f * dt));
            p += std::abs(f - step) < 0.5f ? f : step;
        } else if (v != 0.0f) {
            // At the default rate of 0.135 a speed of 1000 falls to about 367 after half a second,
            // however many frames that took. Below 1 unit per second it stops.
            v *= std::pow(m_deceleration, dt);
            if (std::abs(v) < 1.0f) v = 0;
            p += v * dt;
        }
    }
    MoveTo(pos);
    m_lastAnchored = pos;
}

Vector2 ScrollView::NormalizedPosition() const {
    RectTransform* c = m_content.Get();
    if (!c) return {0, 1};
    const Rect view = GetTransform()->GetRect();
    const Rect own = c->GetRect();
    const Vector3 local = c->LocalPosition();
    Vector2 n{0, 1};
    // The spare length is how far the content can travel. An axis without any keeps the defaults,
    // 0 for x and 1 for y, which also avoids dividing by zero.
    const float spareX = own.width - view.width, spareY = own.height - view.height;
    if (spareX > 0) n.x = std::clamp((view.x - (local.x + own.x)) / spareX, 0.0f, 1.0f);
    const float topGap = (local.y + own.y + own.height) - (view.y + view.height); // scrolled down by
    // With 600 units to spare and the content's top 150 above the view's top, this gives 1 - 0.25
    // = 0.75.
    if (spareY > 0) n.y = std::clamp(1.0f - topGap / spareY, 0.0f, 1.0f);
    return n;
}

// The inverse of NormalizedPosition: it finds where the content's edge should be and shifts the
// anchored position by the difference. Axes that are locked or have nothing to scroll keep their
// place.
void ScrollView::SetNormalizedPosition(Vector2 position) {
    RectTransform* c = m_content.Get();
    if (!c) return;
    const Rect view = GetTransform()->GetRect();
    const Rect own = c->GetRect();
    const Vector3 local = c->LocalPosition();
    Vector2 anchored = c->AnchoredPosition();
    const float spareX = own.width - view.width, spareY = own.height - view.height;
    if (m_horizontal && spareX > 0) {
        const float wantMinX = view.x - std::clamp(position.x, 0.0f, 1.0f) * spareX;
        anchored.x += wantMinX - (local.x + own.x);
    }
    if (m_vertical && spareY > 0) {
        // y 1: content top at the viewport top; y 0: content bottom at the viewport bottom.
        const float wantMaxY = view.y + view.height + (1.0f - std::clamp(position.y, 0.0f, 1.0f)) * spareY;
        anchored.y += wantMaxY - (local.y + own.y + own.height);
    }
    // Any glide left over would carry the content away from the requested position.
    m_velocity = {};
    MoveTo(anchored);
}

} // namespace eng
