/*
 * Removes an owner's handlers from the whole hub by asking each event in turn, so a destroyed
 * listener needs one call and no memory of what it subscribed to.
 */
#include "ui/HEventSystem.h"

// A new event in the class needs its line here too, or handlers capturing a destroyed owner would
// stay subscribed to it.
void HEventSystem::UnsubscribeAll(const void* owner) {
    InitDaily.UnsubscribeOwner(owner);
    BannerAdsButtonUp.UnsubscribeOwner(owner);
    BannerAdsButtonDown.UnsubscribeOwner(owner);
    LoadUserProfileSuccess.UnsubscribeOwner(owner);
    LoginSuccess.UnsubscribeOwner(owner);
    OnThemesSeenChanges.UnsubscribeOwner(owner);
    OnOrientationChanges.UnsubscribeOwner(owner);
    OnOrientationHaveChanged.UnsubscribeOwner(owner);
    DoneLoading.UnsubscribeOwner(owner);
    GamePlayed.UnsubscribeOwner(owner);
    OnResolutionChange.UnsubscribeOwner(owner);
    OnCheatExp.UnsubscribeOwner(owner);
    OnTitlePick.UnsubscribeOwner(owner);
    OnAvatarPick.UnsubscribeOwner(owner);
    OnUpdateCardLayout.UnsubscribeOwner(owner);
    OnDailyCellDone.UnsubscribeOwner(owner);
    DeskChanged.UnsubscribeOwner(owner);
    TableCued.UnsubscribeOwner(owner);
    DialogShown.UnsubscribeOwner(owner);
    AnnouncementShow.UnsubscribeOwner(owner);
    AnnouncementHide.UnsubscribeOwner(owner);
}
