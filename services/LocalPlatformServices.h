#pragma once
// The desktop's platform services behind PlatformServices: our rating dialog for the store
// review, the store and more-games pages from services.json (or the store configuration), the
// local player's sign-in, cloud profile and leaderboard screen (LeaderboardManager), and a
// notification permission that a desktop grants without asking. A service missing from the scene
// (a test without it) logs once and does nothing; a sign-in then fails.
#include "services/PlatformServices.h"

#include <functional>
#include <set>
#include <string>

class LocalPlatformServices : public PlatformServices {
public:
    void ShowReview() override;
    void OpenStorePage() override;
    void OpenMoreGames() override;
    void SignIn(std::function<void()> onFail, std::function<void()> onSuccess) override;
    bool IsSignedIn() const override;
    std::string UserName() const override;
    void LoadUserProfile() override;
    void ShowLeaderboard() override;
    void RequestNotificationPermission(std::function<void(bool granted)> done) override;

    // The addresses the two buttons open ("" when none is configured).
    static std::string StorePageUrl();
    static std::string MoreGamesUrl();
    // Opens an address (tests replace it; the desktop hands it to the system's browser).
    static std::function<bool(const std::string& url)> OpenUrl;

private:
    void Missing(const char* what);
    void Open(const std::string& url, const char* what);
    std::set<std::string> m_reported;
};
