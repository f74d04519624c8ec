#include "session/SessionLinks.h"

#include "ui/LocalizationManager.h"
#include "ui/UIManager.h"

void SessionLinks::LoadLanguage(int language) {
    if (auto* localization = LocalizationManager::Instance()) localization->LoadLocalizedText(language);
}

void SessionLinks::ShowUpdatePopup(std::function<void()> onYes) {
    auto* localization = LocalizationManager::Instance();
    auto* ui = UIManager::Instance();
    if (!localization || !ui) return;
    ui->ShowPopUp(localization->GetLocalizedValue("Popup_Update_text"), localization->GetLocalizedValue("Popup_Update_title"),
                  std::move(onYes), localization->GetLocalizedValue("Popup_Update_yes_text"), true);
}
