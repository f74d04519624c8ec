#pragma once
// The one- or two-button message box, shown as the dialog PopUp with a MessageBoxData. All its
// texts are localization keys shown by Xlabel labels, which follow a change of language.
#include "ui/GUIBaseDialogHandler.h"

#include "engine/scene/Ref.h"

#include <functional>
#include <string>

namespace eng {
class Button;
class GameObject;
class Image;
} // namespace eng
class Xlabel;

class UIMessageBox : public GUIBaseDialogHandler {
public:
    eng::Ref<Xlabel> txtTitle;
    eng::Ref<Xlabel> txtContent;
    eng::Ref<eng::GameObject> btnClose;
    eng::Ref<Xlabel> btnCloseText;
    eng::Ref<eng::Button> btnOK;
    eng::Ref<Xlabel> btnOkText;
    std::function<void()> OnOkClick;
    std::function<void()> OnCloseClick;
    bool isLockBackKey = false;
    // The dim behind the box: it fades in and out with the box instead of popping.
    eng::Ref<eng::Image> backdrop;
    float backdropAlpha = 0.6f;

    void OnInit() override;
    void OnBeginShow(const std::any& parameter) override;
    void OnBeginHide(const std::any& parameter) override;

    // What the two buttons do (bound to their clicks; public for code that presses them).
    void OkButtonClicked();
    void CloseButtonClicked();

private:
    // Buttons side by side when both show, the OK button alone in the middle otherwise.
    void LayoutButtons(bool withClose);
    bool AcceptsClicks() const;

    bool m_bound = false;
};
