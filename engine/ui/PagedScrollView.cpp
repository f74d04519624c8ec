/*
 * Turns drags into content movement and releases into a page choice, then glides there. Everything
 * works on one offset along the axis, zero at the rest position SetContent records, with page k at
 * k times PageStep. While m_dragging is set the drag handlers write the offset; afterwards SetPage
 * sets m_moving and Update closes the distance frame by frame.
 */
#include "engine/ui/PagedScrollView.h"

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
double UnscaledNow() {
    Application* app = Application::Current();
    return app ? app->GetTime().UnscaledTime() : 0.0;
}
} // namespace

// The content's current position becomes offset zero, so call this while the first page is
// showing.
void PagedScrollView::SetContent(RectTransform* content) {
    m_content = content;
    m_restKnown = false;
    if (content) {
        m_restX = content->AnchoredPosition().x;
        m_restY = content->AnchoredPosition().y;
        m_restKnown = true;
    }
}

void PagedScrollView::Start() {
    if (RectTransform* c = m_content.Get(); c && !m_restKnown) SetContent(c);
}

float PagedScrollView::PageStep() const {
    if (m_pageStep > 0.0f) return m_pageStep;
    const Vector2 size = GetTransform()->Size();
    // At least 1, because OnEndDrag divides by the step.
    return std::max(1.0f, m_horizontal ? size.x : size.y);
}

int PagedScrollView::PageCount() const {
    RectTransform* c = m_content.Get();
    if (!c) return 1;
    int n = 0;
    for (const auto& child : c->GetGameObject()->Children())
        if (child->ActiveSelf()) ++n;
    return std::max(1, n);
}

float PagedScrollView::Offset() const {
    RectTransform* c = m_content.Get();
    if (!c) return 0.0f;
    // Pages run rightwards or downwards, so the content moves left or up to show later pages.
    return m_horizontal ? m_restX - c->AnchoredPosition().x : c->AnchoredPosition().y - m_restY;
}

void PagedScrollView::SetOffset(float offset) {
    RectTransform* c = m_content.Get();
    if (!c) return;
    Vector2 p = c->AnchoredPosition();
    if (m_horizontal) p.x = m_restX - offset;
    else p.y = m_restY + offset;
    c->SetAnchoredPosition(p);
}

float PagedScrollView::TargetOffset(int page) const { return static_cast<float>(page) * PageStep(); }

float PagedScrollView::ScreenToContent(float pixels) const {
    RectTransform* c = m_content.Get();
    const RectTransform* parent = c ? c->Parent() : nullptr;
    const Vector3 scale = parent ? parent->LossyScale() : Vector3::One();
    // Under a parent scale of 2, 100 pixels become 50 content units; a scale near zero leaves
    // pixels unconverted rather than dividing by it.
    const float s = m_horizontal ? scale.x : scale.y;
    return std::abs(s) > 1e-6f ? pixels / s : pixels;
}

void PagedScrollView::ChangePage(int page) {
    if (page == m_page) return;
    // Stored before raising, so handlers already read the new page from CurrentPage; with
    // animation the glide is still to come.
    m_page = page;
    m_onPageChanged.Raise(page);
}

void PagedScrollView::SetPage(int page, bool animate) {
    page = std::clamp(page, 0, PageCount() - 1);
    ChangePage(page);
    if (animate) {
        m_moving = true;
    } else {
        m_moving = false;
        SetOffset(TargetOffset(page));
    }
}

void PagedScrollView::OnBeginDrag(PointerEventData& data) {
    if (!m_content) return;
    m_dragging = true;
    m_moving = false;
    // Taken from where the content is now, so catching it mid-glide causes no jump.
    m_dragStartOffset = Offset();
    m_dragStartTime = UnscaledNow();
    (void)data;
}

void PagedScrollView::OnDrag(PointerEventData& data) {
    if (!m_dragging) return;
    // Measured from the press, not summed from deltas, so repeating a call with the same position
    // gives the same offset.
    const Vector2 moved = data.position - data.pressPosition;
    // Dragging right (or down) shows earlier pages.
    const float pixels = m_horizontal ? -moved.x : moved.y;
    m_lastDragPixels = pixels;
    float offset = m_dragStartOffset + ScreenToContent(pixels);
    // Past either end the content follows at a third of the finger's speed (a soft edge).
    const float maxOffset = TargetOffset(PageCount() - 1);
    // With three pages 300 apart the end is 600, so 690 becomes 630.
    if (offset < 0.0f) offset /= 3.0f;
    else if (offset > maxOffset) offset = maxOffset + (offset - maxOffset) / 3.0f;
    SetOffset(offset);
}

void PagedScrollView::OnEndDrag(PointerEventData& data) {
    if (!m_dragging) return;
    // Applies the release point; must precede clearing m_dragging, or OnDrag would return at once.
    OnDrag(data);
    m_dragging = false;
    const float step = PageStep();
    const float moved = Offset() - m_dragStartOffset;
    const double seconds = std::max(1e-3, UnscaledNow() - m_dragStartTime);
    // For a step of 300, a flick covers over 15 units at an average above 450 units per second.
    const bool flick = std::abs(moved) > step * 0.05f && std::abs(moved) / seconds > step * 1.5;
    int page = static_cast<int>(std::lround(Offset() / step));
    if (std::abs(moved) >= step * m_snapFraction || flick) {
        // Step 300, dragged from 300 to 370: rounding gives page 1, but 70 passes the default
        // threshold of 60, so page 2 wins. SetPage clamps results beyond the ends.
        const int from = static_cast<int>(std::lround(m_dragStartOffset / step));
        page = moved > 0 ? std::max(page, from + 1) : std::min(page, from - 1);
    }
    SetPage(page, true);
}

void PagedScrollView::Update() {
    if (!m_moving || m_dragging) return;
    const float target = TargetOffset(m_page);
    const float current = Offset();
    const float remaining = target - current;
    // Exponential decay only approaches the target, so the last half unit is closed by a jump.
    if (std::abs(remaining) < 0.5f) {
        SetOffset(target);
        m_moving = false;
        return;
    }
    // Decay factors multiply across frames, so glide speed doesn't depend on frame rate: at rate
    // 14, 0.05 s keeps about half the distance.
    const float keep = std::exp(-m_snapRate * UnscaledDelta());
    SetOffset(target - remaining * keep);
}

} // namespace eng
