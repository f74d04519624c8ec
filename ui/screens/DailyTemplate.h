#pragma once
// "Dialogs/DailyChallenge": the daily screen's template, driven by DailyUI and its two DatePicker
// pages.
namespace eng {
class GameObject;
}

void BuildDailyTemplate(eng::GameObject& root);
