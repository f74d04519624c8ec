#include "session/SessionLinks.h"

#include "ui/LocalizationManager.h"
#include "ui/UIManager.h"

void SessionLinks::LoadLanguage(int language) {
    if (auto* localization = LocalizationManager::Instance()) localization->LoadLocalizedText(language);
}

void SessionLinks::ShowUpdatePopup(std::function<void()> onYes) {
    // The message box takes text keys and localizes them itself.
    if (auto* ui = UIManager::Instance())
        ui->ShowPopUp("Popup_Update_text", "Popup_Update_title", std::move(onYes), "Popup_Update_yes_text", true);
}
