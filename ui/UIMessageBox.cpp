#include "ui/UIMessageBox.h"

#include "ui/GUIDialogBase.h"
#include "ui/MessageBoxData.h"
#include "ui/UIManager.h"
#include "util/Existing.h"
#include "ui/Xlabel.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <exception>

namespace {

constexpr float kBackdropInTime = 0.16f;
constexpr float kBackdropOutTime = 0.14f;

// Button row geometry of the template (reference units).
constexpr float kPairOffsetX = 205.0f;

void ShowKey(Xlabel* label, const std::string& key) {
    if (label) label->SetKey(key);
}

Xlabel* LabelOf(eng::GameObject* root, const char* path) {
    eng::GameObject* go = root ? root->FindChild(path) : nullptr;
    return go ? go->GetComponent<Xlabel>() : nullptr;
}

// False when the action threw (logged).
bool RunAction(const std::function<void()>& action, const char* which) {
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        eng::Log::Error("Message box: the {} action failed - {}", which, e.what());
    } catch (...) {
        eng::Log::Error("Message box: the {} action failed", which);
    }
    return false;
}

} // namespace

void UIMessageBox::OnInit() {
    GUIBaseDialogHandler::OnInit();
    if (m_bound) return;
    m_bound = true;
    // A template may leave the fields empty: the labels are then found by their names.
    eng::GameObject* root = GetGameObject();
    if (!txtTitle) txtTitle = LabelOf(root, "UIContent/txtTitle");
    if (!txtContent) txtContent = LabelOf(root, "UIContent/txtContent");
    if (!btnOK) {
        if (eng::GameObject* go = root->FindChild("UIContent/btnOK")) btnOK = go->GetComponent<eng::Button>();
    }
    if (!btnClose) btnClose = root->FindChild("UIContent/btnClose");
    if (!btnOkText) btnOkText = LabelOf(root, "UIContent/btnOK/Text");
    if (!btnCloseText) btnCloseText = LabelOf(root, "UIContent/btnClose/Text");

    if (eng::Button* ok = btnOK.Get()) ok->OnClick().Subscribe([this] { OkButtonClicked(); }, this);
    if (eng::GameObject* close = btnClose.Get()) {
        if (auto* button = close->GetComponent<eng::Button>())
            button->OnClick().Subscribe([this] { CloseButtonClicked(); }, this);
    }
}

void UIMessageBox::OnBeginShow(const std::any& parameter) {
    GUIBaseDialogHandler::OnBeginShow(parameter);
    const MessageBoxData* data = std::any_cast<MessageBoxData>(&parameter);
    if (!data) {
        // Shown without its record: a plain box the player can always close.
        eng::Log::Warning("Message box shown without a MessageBoxData; showing a box with a close button only");
    }
    static const MessageBoxData kFallback("", "", false, "Close", nullptr, "Close", nullptr, false);
    const MessageBoxData& box = data ? *data : kFallback;

    ShowKey(txtTitle.Get(), box.mTitle);
    ShowKey(txtContent.Get(), box.mContent);
    ShowKey(btnOkText.Get(), box.mBtnOkText);
    ShowKey(btnCloseText.Get(), box.mBtnCloseText);
    if (eng::GameObject* close = btnClose.Get()) close->SetActive(box.mIsShowBtnClose);
    OnOkClick = box.onOkClick;
    OnCloseClick = box.onCloseClick;
    isLockBackKey = box.isLockBackKey;
    LayoutButtons(box.mIsShowBtnClose && btnClose);
    if (eng::Image* dim = backdrop.Get()) {
        eng::Tweens::Kill(dim);
        dim->SetAlpha(0.0f);
        eng::Tweens::FadeAlpha(dim, backdropAlpha, kBackdropInTime)->SetEase(eng::Ease::OutQuad);
    }
}

void UIMessageBox::OnBeginHide(const std::any& parameter) {
    GUIBaseDialogHandler::OnBeginHide(parameter);
    if (eng::Image* dim = backdrop.Get()) {
        eng::Tweens::Kill(dim);
        eng::Tweens::FadeAlpha(dim, 0.0f, kBackdropOutTime)->SetEase(eng::Ease::InQuad);
    }
}

void UIMessageBox::LayoutButtons(bool withClose) {
    eng::Button* ok = btnOK.Get();
    if (!ok) return;
    eng::RectTransform* okRect = ok->GetTransform();
    const eng::Vector2 at = okRect->AnchoredPosition();
    okRect->SetAnchoredPosition({withClose ? kPairOffsetX : 0.0f, at.y});
    if (eng::GameObject* close = btnClose.Get()) {
        eng::RectTransform* closeRect = close->Transform();
        closeRect->SetAnchoredPosition({-kPairOffsetX, closeRect->AnchoredPosition().y});
    }
}

bool UIMessageBox::AcceptsClicks() const {
    // A second tap while the box is already closing must not run its action again.
    const GUIDialogBase* dialog = GetGameObject()->GetComponentInParent<GUIDialogBase>();
    return !dialog || dialog->status == GUIDialogBase::Showing || dialog->status == GUIDialogBase::Shown;
}

void UIMessageBox::OkButtonClicked() {
    if (!AcceptsClicks()) return;
    if (OnOkClick) {
        // The box stays up: the action decides (usually DoNoThing closes it). An action that
        // failed closes the box, so the player is not left in front of a button that does nothing.
        if (RunAction(OnOkClick, "OK")) return;
    }
    // With no action the OK button closes the box, so a box can never trap the player.
    if (UIManager* ui = Existing<UIManager>()) ui->HideDialog(GameScreen::PopUp);
}

void UIMessageBox::CloseButtonClicked() {
    if (!AcceptsClicks()) return;
    if (OnCloseClick) RunAction(OnCloseClick, "close");
    if (UIManager* ui = Existing<UIManager>()) ui->HideDialog(GameScreen::PopUp);
}
