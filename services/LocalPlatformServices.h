#pragma once
// The stand-in behind PlatformServices until the real local services exist: every call logs once
// that the service is missing and does nothing; a sign-in fails, a permission is refused.
#include "services/PlatformServices.h"

#include <set>
#include <string>

class LocalPlatformServices : public PlatformServices {
public:
    void ShowReview() override;
    void OpenStorePage() override;
    void OpenMoreGames() override;
    void SignIn(std::function<void()> onFail, std::function<void()> onSuccess) override;
    bool IsSignedIn() const override { return false; }
    std::string UserName() const override { return {}; }
    void LoadUserProfile() override;
    void ShowLeaderboard() override;
    void RequestNotificationPermission(std::function<void(bool granted)> done) override;

private:
    void Missing(const char* what);
    std::set<std::string> m_reported;
};
