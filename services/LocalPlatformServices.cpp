/*
 * Passes the screens' platform requests on to the managers present in the scene. Each call looks
 * its manager up anew, so one may appear or go between calls. The page buttons first work out an
 * address and then share one opening step, which also marks the pause for the adverts. A request
 * that cannot be served ends in a log line, and a sign-in also calls its failure callback.
 */
#include "services/LocalPlatformServices.h"

#include "services/AdsManager.h"
#include "services/LeaderboardManager.h"
#include "services/RatingManager.h"
#include "services/ServicesSettings.h"
#include "services/StoreConfig.h"
#include "util/Existing.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

std::function<bool(const std::string&)> LocalPlatformServices::OpenUrl = [](const std::string& url) {
    return eng::Platform::OpenUrl(url);
};

// The set is keyed by the text of `what`, so callers passing the same words share one line per
// instance.
void LocalPlatformServices::Missing(const char* what) {
    // Pressed again and again by a player, one line says it all.
    if (m_reported.insert(what).second) eng::Log::Info("Platform services: {} is not available here", what);
}

std::string LocalPlatformServices::StorePageUrl() {
    const ServicesSettings& settings = ServicesSettings::Current();
    if (!settings.storePage.empty()) return settings.storePage;
    // The check below covers only this id; a page from the settings is returned before it, as it
    // stands. An id like my.game_2 passes, while "my game" fails on the space and gives an empty
    // address, which Open reports as missing.
    const std::string& id = StoreConfig::Current().adsConfig().Rating_Android_Id;
    // An application id is letters, digits, dots and underscores: nothing else goes into the address.
    if (id.empty() || id.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._") !=
                          std::string::npos)
        return {};
    return "https://play.google.com/store/apps/details?id=" + id;
}

std::string LocalPlatformServices::MoreGamesUrl() {
    const ServicesSettings& settings = ServicesSettings::Current();
    if (!settings.moreGamesPage.empty()) return settings.moreGamesPage;
    return StoreConfig::Current().adsConfig().MoreGameUrl();
}

void LocalPlatformServices::Open(const std::string& url, const char* what) {
    if (url.empty()) {
        Missing(what);
        return;
    }
    // Coming back from the browser is no reason for an advert.
    if (auto* ads = Existing<AdsManager>()) ads->isPauseByAd = true;
    eng::Log::Info("Platform services: opening {}", url);
    // OpenUrl can be replaced by an empty function, and calling an empty std::function throws. Its
    // result is not used.
    if (OpenUrl) OpenUrl(url);
}

void LocalPlatformServices::ShowReview() {
    if (auto* rating = Existing<RatingManager>())
        rating->ShowReview();
    else
        Missing("the store review");
}

void LocalPlatformServices::OpenStorePage() { Open(StorePageUrl(), "the store page"); }

void LocalPlatformServices::OpenMoreGames() { Open(MoreGamesUrl(), "the more-games page"); }

void LocalPlatformServices::SignIn(std::function<void()> onFail, std::function<void()> onSuccess) {
    if (auto* leaderboard = Existing<LeaderboardManager>()) {
        // Both callbacks are moved away here, so the return must follow: the code below would
        // otherwise use a moved-from onFail.
        leaderboard->Activate(std::move(onFail), std::move(onSuccess));
        return;
    }
    Missing("signing in");
    if (onFail) onFail();
}

bool LocalPlatformServices::IsSignedIn() const {
    auto* leaderboard = Existing<LeaderboardManager>();
    return leaderboard && leaderboard->Authenticated();
}

std::string LocalPlatformServices::UserName() const {
    auto* leaderboard = Existing<LeaderboardManager>();
    return leaderboard && leaderboard->Authenticated() ? leaderboard->userName : std::string();
}

void LocalPlatformServices::LoadUserProfile() {
    if (auto* leaderboard = Existing<LeaderboardManager>())
        leaderboard->LoadUserProfile();
    else
        Missing("the cloud profile");
}

void LocalPlatformServices::ShowLeaderboard() {
    if (auto* leaderboard = Existing<LeaderboardManager>())
        leaderboard->ShowLeaderboard();
    else
        Missing("the leaderboard");
}

void LocalPlatformServices::RequestNotificationPermission(std::function<void(bool)> done) {
    // A desktop posts reminders without asking.
    if (done) done(true);
}
