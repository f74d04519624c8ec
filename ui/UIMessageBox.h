#pragma once
// The one- or two-button message box, shown as the dialog PopUp with a MessageBoxData. All its
// texts are localization keys; the labels follow a change of language while the box is up.
#include "ui/GUIBaseDialogHandler.h"

#include "engine/scene/Ref.h"

#include <functional>
#include <string>

namespace eng {
class Button;
class GameObject;
class Text;
} // namespace eng

class UIMessageBox : public GUIBaseDialogHandler {
public:
    eng::Ref<eng::Text> txtTitle;
    eng::Ref<eng::Text> txtContent;
    eng::Ref<eng::GameObject> btnClose;
    eng::Ref<eng::Text> btnCloseText;
    eng::Ref<eng::Button> btnOK;
    eng::Ref<eng::Text> btnOkText;
    std::function<void()> OnOkClick;
    std::function<void()> OnCloseClick;
    bool isLockBackKey = false;

    void OnInit() override;
    void OnBeginShow(const std::any& parameter) override;

    // What the two buttons do (bound to their clicks; public for code that presses them).
    void OkButtonClicked();
    void CloseButtonClicked();

    // Shows the texts of the current keys again (after a change of language).
    void RefreshTexts();

protected:
    void OnDestroy() override;

private:
    // Buttons side by side when both show, the OK button alone in the middle otherwise.
    void LayoutButtons(bool withClose);
    bool AcceptsClicks() const;

    std::string m_titleKey;
    std::string m_contentKey;
    std::string m_okKey;
    std::string m_closeKey;
    bool m_bound = false;
};
