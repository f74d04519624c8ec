#pragma once
// A scroll view that moves its content one page at a time and snaps: drag the content, let go,
// and it glides to the nearest page, or on to the next one in the drag's direction when the drag
// was long enough (snapFraction of a page) or a quick flick. The component sits on the viewport
// (give it a RectMask to clip and a HitArea or image so empty parts take drags); `content` is a
// child whose children are the pages, laid out by the caller (a layout group, say) at one page
// step apart: page k shows when content has moved k steps from where it started.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace eng {

class RectTransform;

class PagedScrollView : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    RectTransform* Content() const { return m_content.Get(); }
    void SetContent(RectTransform* content);
    bool Horizontal() const { return m_horizontal; }
    void SetHorizontal(bool horizontal) { m_horizontal = horizontal; }
    // Distance between pages in content units; 0 (the default) means the viewport's size.
    void SetPageStep(float step) { m_pageStep = step; }
    float PageStep() const;
    void SetSnapFraction(float fraction) { m_snapFraction = fraction; }
    // Speed of the glide: the remaining distance shrinks by e^(-rate * t).
    void SetSnapRate(float rate) { m_snapRate = rate; }

    // Pages = active children of the content (at least 1 counts when there are none).
    int PageCount() const;
    int CurrentPage() const { return m_page; }
    // Moves to a page (clamped); with animate it glides there, else it jumps.
    void SetPage(int page, bool animate = true);
    void NextPage() { SetPage(m_page + 1); }
    void PreviousPage() { SetPage(m_page - 1); }
    bool IsMoving() const { return m_moving || m_dragging; }
    // Raised with the new page index whenever the current page changes.
    Event<int>& OnPageChanged() { return m_onPageChanged; }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    void Start() override;
    void Update() override;

private:
    float Offset() const;          // content displacement from its rest position, along the axis
    void SetOffset(float offset);  // the same, applied
    float TargetOffset(int page) const;
    float ScreenToContent(float pixels) const;
    void ChangePage(int page);

    Ref<RectTransform> m_content;
    bool m_horizontal = true;
    float m_pageStep = 0.0f;
    float m_snapFraction = 0.2f;
    float m_snapRate = 14.0f;
    float m_restX = 0.0f;
    float m_restY = 0.0f;
    bool m_restKnown = false;
    int m_page = 0;
    bool m_dragging = false;
    bool m_moving = false;
    float m_dragStartOffset = 0.0f;
    float m_lastDragPixels = 0.0f;
    double m_dragStartTime = 0.0;
    Event<int> m_onPageChanged;
};

} // namespace eng
