/*
 * Switches a day cell between its looks by turning layers on and off. Each Changeto method records
 * its look in m_look and gives Show a full set of flags and a label colour, so nothing of the
 * previous look remains. Apply picks the method for a DayCellLook value.
 */
#include "ui/screens/DailyStatus.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

// Parts that are not set are skipped. Because enable also rules the toggle, a solved day can still
// be chosen.
void DailyStatus::Show(bool done, bool enable, bool disable, float r, float g, float b, float a) {
    if (Done) Done->GetGameObject()->SetActive(done);
    if (CheckMark) CheckMark->SetActive(done);
    if (Enable) Enable->GetGameObject()->SetActive(enable);
    if (Disable) Disable->GetGameObject()->SetActive(disable);
    if (Label) Label->SetColor({r, g, b, a});
    // Only open days take taps.
    if (toggle) toggle->SetInteractable(enable);
}

void DailyStatus::ChangetoDoneCheckMark() {
    m_look = DayCellLook::DoneCheckMark;
    // Alpha 0 hides the number so that the check mark stands alone on the disc.
    Show(true, true, false, 0, 0, 0, 0);
}

void DailyStatus::ChangetoUndoneCheckMark() {
    m_look = DayCellLook::UndoneCheckMark;
    Show(false, true, false, 1, 1, 1, 1);
}

void DailyStatus::ChangetoDisable() {
    m_look = DayCellLook::Disable;
    // A closed day reads as a number on a pale cell, not as a mark.
    Show(false, false, true, 0, 0, 0, 1);
}

void DailyStatus::ChangetoHidden() {
    m_look = DayCellLook::Hidden;
    // The cell object itself stays active; its layers and number disappear and the toggle stops
    // reacting.
    Show(false, false, false, 0, 0, 0, 0);
}

void DailyStatus::Apply(DayCellLook look) {
    switch (look) {
    case DayCellLook::DoneCheckMark: ChangetoDoneCheckMark(); break;
    case DayCellLook::UndoneCheckMark: ChangetoUndoneCheckMark(); break;
    case DayCellLook::Disable: ChangetoDisable(); break;
    case DayCellLook::Hidden: ChangetoHidden(); break;
    }
}
