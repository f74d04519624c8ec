#pragma once
// The event hub: subsystems announce state changes here without knowing who listens.
// Listeners subscribe when their object is created and unsubscribe when it is destroyed
// (Subscribe(handler, this) ... UnsubscribeOwner(this)). A handler may unsubscribe itself or
// others, or subscribe new handlers, while the event is being raised; handlers run in
// subscription order inside the raiser's call, and raising an event nobody hears does nothing.
#include "engine/ui/Event.h"
#include "rules/DeskChange.h"
#include "rules/TableCue.h"
#include "util/MonoSingleton.h"

#include <string>

class HEventSystem : public MonoSingleton<HEventSystem> {
public:
    eng::Event<> InitDaily;
    eng::Event<float> BannerAdsButtonUp; // banner height in pixels
    eng::Event<> BannerAdsButtonDown;
    eng::Event<> LoadUserProfileSuccess;
    eng::Event<> LoginSuccess;
    eng::Event<> OnThemesSeenChanges;
    eng::Event<> OnOrientationChanges;
    eng::Event<> OnOrientationHaveChanged;
    eng::Event<> DoneLoading;
    eng::Event<> GamePlayed;
    eng::Event<> OnResolutionChange;
    eng::Event<> OnCheatExp;
    eng::Event<> OnTitlePick;
    eng::Event<> OnAvatarPick;
    eng::Event<bool> OnUpdateCardLayout; // animate
    eng::Event<int, bool> OnDailyCellDone; // day 1-31, on the current month's page (else last month's)
    // The table took a step of play (see DeskChange): the HUD, the sound and the saves follow it.
    eng::Event<const DeskChange&> DeskChanged;
    // The table shows a moment of play (see TableCue): the sound and the animations follow it.
    eng::Event<const TableCue&> TableCued;
    // A dialog begins to show (true) or to hide (false): the sound follows it.
    eng::Event<bool> DialogShown;
    // The HUD's announcement line: a text to show, or hidden (at once when true).
    eng::Event<const std::string&> AnnouncementShow;
    eng::Event<bool> AnnouncementHide;

    // Drops every subscription `owner` made on any event (a listener's OnDestroy).
    void UnsubscribeAll(const void* owner);
};
