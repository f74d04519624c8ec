#pragma once
// The daily challenges screen (screen DailyChallenge): this month and last month as two calendar
// pages to swipe between, the star bar of the month's solved days, the chosen day with its status
// and crown, and the play (or replay) button that deals the day's fixed deal. Shown with the draw
// mode as its parameter (none: the player's setting).
#include "progression/DateTimeHelpers.h"
#include "ui/GUIBaseDialogHandler.h"

#include "engine/routine/Routine.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class Image;
class PagedScrollView;
class RectTransform;
class Sequence;
class Text;
} // namespace eng
class DailyStatus;
class DatePicker;
class HToggleGroup;
class Xlabel;

class DailyUI : public GUIBaseDialogHandler {
public:
    using Date = DateTimeHelpers::Date;

    DatePicker* lastMonthCalender = nullptr;
    DatePicker* currentMonthCalender = nullptr;
    eng::Image* StarFiller = nullptr;
    eng::PagedScrollView* horizontalScrollSnap = nullptr;
    Xlabel* monthText = nullptr;
    Xlabel* PlayButtonText = nullptr;
    HToggleGroup* MonthToggleGroup = nullptr;
    eng::Text* DayText = nullptr;
    Xlabel* StatusText = nullptr;
    eng::Text* TrophyText = nullptr;
    eng::GameObject* CrowOn = nullptr;
    eng::GameObject* CrowOff = nullptr;
    bool isDraw1 = true;
    eng::RectTransform* BG = nullptr;
    eng::RectTransform* Footer = nullptr;
    eng::RectTransform* BntPlay = nullptr;
    eng::RectTransform* Crow = nullptr;
    eng::RectTransform* CrowDark = nullptr;
    eng::RectTransform* DayText_Orientation = nullptr;
    eng::RectTransform* StatusText_Orientation = nullptr;
    eng::RectTransform* Trophy = nullptr;
    // Beyond the scene's fields: the calendar block and the star count "12/30".
    eng::RectTransform* Calendar = nullptr;
    eng::Text* StarText = nullptr;

    // The calendar cells of the two pages (the days of their month, in day order).
    const std::vector<DailyStatus*>& CurrentMonthDailyGO() const;
    const std::vector<DailyStatus*>& LastMonthDailyGO() const;
    // A won daily challenge turns its cell into a check mark at once (on the page of its month).
    static void MarkDailyCellDone(int day, bool currentMonthPage);
    // The next daily deal to offer after `date` was won in `draw1`.
    static std::optional<Date> GetContinueDay(Date date, bool draw1);

    void OnInit() override;
    void OnBeginShow(const std::any& parameter) override;

    // Both pages made again for today (on InitDaily: the start, and every change of day).
    void DelayStart();
    void updateCurrentMonthInfo();
    void updateLastMonthInfo();
    void updateStarSlider(bool isLastMonth);
    void updateStatus(bool isDone, Date date);
    // The swipe settled on a page.
    void OnChange(int page);
    void OnMonthToggle(int index, bool isActionClick);
    void PlayClick();
    void BackClick();
    void OnOrientationHaveChanged();
    // The day the play button deals.
    Date PickedDay() const { return m_picked; }

protected:
    void OnDestroy() override;

private:
    eng::Routine autoPickDateOnEnable();
    void updateInfo(DatePicker* page, bool isLastMonth);
    void changeMonthText(const std::string& key);
    DatePicker* Page(int page) const;

    Date m_picked{};
    bool m_prepared = false;
    std::shared_ptr<eng::Sequence> m_starTween;
    std::shared_ptr<eng::Sequence> m_titleFade;
};
