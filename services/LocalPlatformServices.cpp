#include "services/LocalPlatformServices.h"

#include "engine/core/Log.h"

void LocalPlatformServices::Missing(const char* what) {
    // Pressed again and again by a player, one line says it all.
    if (m_reported.insert(what).second) eng::Log::Info("Platform services: {} is not available here", what);
}

void LocalPlatformServices::ShowReview() { Missing("the store review"); }

void LocalPlatformServices::OpenStorePage() { Missing("the store page"); }

void LocalPlatformServices::OpenMoreGames() { Missing("the more-games page"); }

void LocalPlatformServices::SignIn(std::function<void()> onFail, std::function<void()>) {
    Missing("signing in");
    if (onFail) onFail();
}

void LocalPlatformServices::LoadUserProfile() { Missing("the cloud profile"); }

void LocalPlatformServices::ShowLeaderboard() { Missing("the leaderboard"); }

void LocalPlatformServices::RequestNotificationPermission(std::function<void(bool)> done) {
    Missing("the notification permission");
    if (done) done(false);
}
