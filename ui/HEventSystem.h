#pragma once
// The event hub: subsystems announce state changes here without knowing who listens.
// Listeners subscribe when their object is created and unsubscribe when it is destroyed
// (Subscribe(handler, this) ... UnsubscribeOwner(this)). A handler may unsubscribe itself or
// others, or subscribe new handlers, while the event is being raised; handlers run in
// subscription order inside the raiser's call, and raising an event nobody hears does nothing.
#include "engine/ui/Event.h"
#include "rules/DeskChange.h"
#include "util/MonoSingleton.h"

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

    // Drops every subscription `owner` made on any event (a listener's OnDestroy).
    void UnsubscribeAll(const void* owner);
};
