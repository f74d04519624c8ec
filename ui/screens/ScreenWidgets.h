#pragma once
// The building blocks every screen template shares: the panel art, labels, buttons and the common
// frame of a screen (backdrop, panel, title, round close button). Sizes are reference units of the
// interface canvas (1080 wide in portrait, 1300 high in landscape).
#include "ui/GameScreen.h"

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/ui/TextAnchor.h"

#include <string>

namespace eng {
class Button;
class GameObject;
class Image;
class PagedScrollView;
class Text;
} // namespace eng
class HToggle;
class Xlabel;

namespace ScreenWidgets {

// The shortest side of anything the player taps (about 9 mm on a phone at the reference size).
constexpr float MinTouchSide = 120.0f;

inline const eng::Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
inline const eng::Color kInk{0.16f, 0.17f, 0.2f, 1.0f};
inline const eng::Color kSoftInk{0.3f, 0.32f, 0.36f, 1.0f};
inline const eng::Color kPanelPlain{0.97f, 0.96f, 0.93f, 1.0f};
inline const eng::Color kButtonPlain{0.18f, 0.5f, 0.32f, 1.0f};
inline const eng::Color kButtonLightPlain{0.88f, 0.88f, 0.86f, 1.0f};

// A sliced image of the theme's interface art, or a plain box of `plain` without the art.
eng::Image* AddPanelImage(eng::GameObject* go, const char* spriteName, eng::Color plain);
// A child with a size, centred on its parent's centre plus `at`.
eng::GameObject* Child(eng::GameObject* parent, const char* name, eng::Vector2 size, eng::Vector2 at);
// A text of fixed content (not localized) on `go`, on one line.
eng::Text* AddPlainText(eng::GameObject* go, float fontSize, bool bold, eng::Color colour, eng::TextAnchor align);
// A wrapped, centred text with a localized label on `go`.
Xlabel* AddLabel(eng::GameObject* go, float fontSize, bool bold, eng::Color colour);
// A button of the theme's `sprite` (or a plain box) with a centred label "Text"; `label` may be null.
eng::Button* AddButton(eng::GameObject* parent, const char* name, const char* sprite, eng::Color plain,
                       eng::Color ink, eng::Vector2 size, eng::Vector2 at, Xlabel** label);

// A button whose face is an interface icon above (or, with a label, beside) its label.
eng::Button* AddIconButton(eng::GameObject* parent, const char* name, const char* icon, const std::string& labelKey,
                           eng::Vector2 size, eng::Vector2 at, bool primary);

// An on/off switch ("toggle_on"/"toggle_off") with its caption on the left, one row of a list.
// The row as a whole takes taps; the caller binds the button's click (a switch has no group).
HToggle* AddSwitchRow(eng::GameObject* parent, const char* name, const std::string& captionKey, float width,
                      eng::Vector2 at);
// One choice of a toggle group: a light pill that turns green when chosen.
HToggle* AddChoice(eng::GameObject* parent, const char* name, const std::string& labelKey, eng::Vector2 size,
                   eng::Vector2 at);

// The round close button "btnCloseX" (an icon on a light disc); the caller binds its click.
eng::Button* AddCloseButton(eng::GameObject* parent, eng::Vector2 at);

// A localized caption (left aligned when `left`).
Xlabel* AddCaption(eng::GameObject* parent, const char* name, const std::string& key, eng::Vector2 size,
                   eng::Vector2 at, float fontSize, bool left = false);

// Pages that swipe sideways: a clipped viewport "Pages" of `size` (centred on the parent's centre
// plus `at`) that takes the drags, with its paged scroll, one page a viewport's width, and the
// scrolled child "Content" that the caller fills with pages side by side.
struct PagedViewport {
    eng::PagedScrollView* scroll = nullptr;
    eng::GameObject* content = nullptr;
};
PagedViewport AddPagedViewport(eng::GameObject* parent, eng::Vector2 size, eng::Vector2 at);

// The common frame of a screen template: a dim backdrop over the dialog area (taking every tap), a
// "panel" content "UIContent" of `panelSize` with the title `titleKey` ("txtTitle") along its top
// and a round close button "btnCloseX" at its top right that hides `id`. Returns the content, to be
// filled by the caller; give the template its screen class yourself.
eng::GameObject* BuildDialogFrame(eng::GameObject& root, GameScreen id, eng::Vector2 panelSize,
                                  const std::string& titleKey);

} // namespace ScreenWidgets

// The frame is used by name outside the screens too (tests make small screens of their own).
using ScreenWidgets::BuildDialogFrame;
