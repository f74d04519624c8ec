#pragma once
// What the home, menu and settings screens ask of the platform: the store review, the store and
// more-games pages, signing in to the game services and their leaderboard, and the permission to
// post notifications. The screens call only this interface; the implementation behind it can be
// swapped (at start, or by a test) with Set.
#include <functional>
#include <memory>
#include <string>

class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    // The in-app review flow (the rate-us button).
    virtual void ShowReview() = 0;
    // The game's own page of the store.
    virtual void OpenStorePage() = 0;
    // The developer's page of the store, listing the other games.
    virtual void OpenMoreGames() = 0;
    // Signs the player in to the game services; exactly one of the two is called, on the main thread.
    virtual void SignIn(std::function<void()> onFail, std::function<void()> onSuccess) = 0;
    virtual bool IsSignedIn() const = 0;
    // The signed-in player's name ("" when nobody is signed in).
    virtual std::string UserName() const = 0;
    // Reads the player's cloud profile after a sign-in.
    virtual void LoadUserProfile() = 0;
    // The leaderboard screen of the game services.
    virtual void ShowLeaderboard() = 0;
    // Asks the player whether the game may post notifications; `done` gets the answer.
    virtual void RequestNotificationPermission(std::function<void(bool granted)> done) = 0;

    // The implementation in use (a local one that does nothing until another is set).
    static PlatformServices& Get();
    // Replaces the implementation; null puts the local one back.
    static void Set(std::unique_ptr<PlatformServices> services);
};
