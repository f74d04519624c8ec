#pragma once
// How to play (screen Tutorial): pages of pictures swiped sideways (or stepped with the arrows),
// a dot per page, and the page's description, which fades out and back in with the page's text.
#include "ui/GUIBaseDialogHandler.h"

#include "engine/scene/Ref.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {
class Image;
class PagedScrollView;
class Sprite;
} // namespace eng
class Xlabel;

class HowToPlayUI : public GUIBaseDialogHandler {
public:
    static constexpr float DescriptionFade = 0.2f;

    std::vector<eng::Ref<eng::Image>> Dots;
    std::array<std::shared_ptr<eng::Sprite>, 2> DotsSprite{}; // 0 other page, 1 current page
    eng::Ref<Xlabel> descriptionText;
    eng::Ref<eng::PagedScrollView> horizontalScrollSnap;

    void OnInit() override;
    void OnStart() override;
    void OnBeginShow(const std::any& parameter) override;

    // A page change has ended on page `index`.
    void ChangeEnd(int index);
    void BntCloseClick();
    void NextPage();
    void PreviousPage();

    // The number of pages: one per "Tutorial_<n>" key, counted from 0.
    static int PageCount();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void ShowDots(int index);
    int m_pendingPage = -1; // a page change under way, reported when the glide ends
    std::uint64_t m_busy = 0;
};
