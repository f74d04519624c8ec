#pragma once
// Sign-in, the leaderboard and the cloud copy of the player's progress, over the local layers: a
// local player (an id made once and kept in the preferences, the name "Guest" until the player
// gives one), the leaderboard and the node store in one SQLite file in the data folder
// (SqliteCloud), and our own leaderboard screen (LeaderBoardUI) for the platform's.
//
// Writes go only to the signed-in player's own node "up/" + id, never without an id; values merged
// down from the cloud are range-checked (saveUserProfile).
#include "services/DelayedCalls.h"
#include "services/saveUserProfile.h"
#include "util/MonoSingleton.h"

#include "engine/routine/Routine.h"

#include <functional>
#include <memory>
#include <string>

class CloudNodeStore;
class SqliteCloud;
class TrackingLog;

class LeaderboardManager : public MonoSingleton<LeaderboardManager> {
public:
    static constexpr const char* LeaderboardId = "level";
    static constexpr const char* BestScoreBoard = "best_score";
    static constexpr const char* FewestMoveBoard = "fewest_move";
    static constexpr const char* PlayerIdKey = "local_player_id";
    static constexpr const char* PlayerNameKey = "local_player_name";

    TrackingLog* trackingLog = nullptr;
    std::string userName;
    std::string userID;
    bool mAuthenticating = false;
    CloudNodeStore* reference = nullptr;
    bool doneLogin = false;
    bool isLogin = false;

    LeaderboardManager();
    ~LeaderboardManager() override;

    bool Authenticated() const { return isLogin; }
    void InitializeFirebase();
    void Activate(std::function<void()> failcallback, std::function<void()> successcallback);
    void PostLeaderboard(int score);
    void ShowLeaderboard();
    void LoadUserProfile();
    void PushUserProfile(const std::string& data);
    // The developer panel's reset: zeroes the local progress and the signed-in player's own node only.
    void DeleteUserProfileFirebase();

    // The local player's name, given once (trimmed, at most 24 characters); "Guest" until then.
    void SetPlayerName(const std::string& name);
    static std::string LocalPlayerId();
    static std::string LocalPlayerName();
    static bool HasPlayerName();
    // The local database (null before InitializeFirebase or when it could not be opened).
    SqliteCloud* Cloud() const { return m_cloud.get(); }

    // The platform's sign-in, replaceable by tests: it calls `done(success, error)` later, or throws.
    static std::function<void(std::function<void(bool, const std::string&)> done)> AuthenticateOverride;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    eng::Routine LoadUserProfileTask();
    void OnProfileRead(const saveUserProfile& cloud, bool hadNode);
    void Authenticate(std::function<void(bool, const std::string&)> done);

    std::unique_ptr<SqliteCloud> m_cloud;
    DelayedCalls m_platformCompletions;
};
