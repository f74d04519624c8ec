/*
 * Stores a cell's date and shows its day number, unpadded.
 */
#include "ui/screens/DayToggle.h"

#include "engine/ui/Text.h"

void DayToggle::SetDate(std::chrono::year_month_day day) {
    date = day;
    if (dayText) dayText->SetText(std::to_string(static_cast<unsigned>(day.day())));
}
