#pragma once
// The language chooser (screen Languages): one toggle per language. The texts change at once, on
// the tap; OK only closes.
#include "ui/GUIBaseDialogHandler.h"

#include "engine/scene/Ref.h"

class HToggleGroup;

class LanguagesUI : public GUIBaseDialogHandler {
public:
    eng::Ref<HToggleGroup> hToggleGroup; // one toggle per Language
    int CurrentPick = 0;

    void OnInit() override;
    void OnBeginShow(const std::any& parameter) override;

    void ToggleClickAction(int index, bool isActionClick);
    void bntOkClick();

protected:
    void OnDestroy() override;
};
