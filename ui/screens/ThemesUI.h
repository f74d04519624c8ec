#pragma once
// The themes dialog (screen Themes): pages of four theme tiles; a tap picks the theme (stored in
// the profile, put on the table at once, downloaded first when needed) and marks it seen, which
// clears its new-theme badge. A tile whose theme is downloading shows a bar.
#include "ui/GUIBaseDialogHandler.h"

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class Image;
class PagedScrollView;
class RectTransform;
class Sprite;
} // namespace eng
class HToggleGroup;
class ThemeConfig;

class ThemesUI : public GUIBaseDialogHandler {
public:
    static constexpr int ThemesPerPage = 4;

    eng::Ref<HToggleGroup> ListThemesTogglesGroup;
    std::string ThemePrefab = "Prefabs/ThemeTile";
    std::string ThemePagePrefab = "Prefabs/ThemePage";
    eng::Ref<eng::GameObject> ThemePageContent;
    eng::Ref<eng::PagedScrollView> horizontalScrollSnap;
    ThemeConfig* themeConfig = nullptr;
    eng::Ref<eng::GameObject> go1;
    std::vector<eng::Ref<eng::GameObject>> scaleObj;
    // The page dots: their row, spacing and size, and the off/on pictures.
    eng::Ref<eng::GameObject> PageDots;
    float DotStep = 56.0f;
    float DotSize = 34.0f;
    std::array<std::shared_ptr<eng::Sprite>, 2> DotsSprite{};

    void OnInit() override;
    void OnBeginShow(const std::any& parameter) override;
    void listToggleClickAction(int index, bool isActionClick);
    void OnBntCloseClick();
    void OnOrientationHaveChanged();

    // The tiles, theme by theme (tests and the progress bars find them here).
    const std::vector<eng::Ref<eng::GameObject>>& Tiles() const { return m_tiles; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void ScrollToPageOf(int index);
    eng::Routine DeferredScroll(int index);
    void ShowDots(int page);
    std::vector<eng::Ref<eng::GameObject>> m_tiles;
    std::vector<eng::Ref<eng::Image>> m_dots;
    int m_shownPage = -1;
};
