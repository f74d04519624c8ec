/*
 * Signs the player in, posts levels reached to the leaderboard and keeps the cloud copy of the
 * progress in step with the local one. Activate starts a sign-in whose completion fills userID and
 * userName and sets isLogin, which the posting, upload and reset paths check first.
 * LoadUserProfile waits for that attempt to end, reads the player's node, merges it into
 * GameStates and uploads the result. InitializeFirebase has to open the database before that read,
 * or reference is null and the sync is skipped. Completions can arrive in later frames, so those
 * that need the manager check that it still exists.
 */
#include "services/LeaderboardManager.h"

#include "services/AdsManager.h"
#include "services/ServicesSettings.h"
#include "services/SqliteCloud.h"
#include "services/TrackingHelper.h"
#include "services/TrackingLog.h"
#include "session/GameStates.h"
#include "ui/HEventSystem.h"
#include "ui/UIManager.h"
#include "util/Existing.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/net/Network.h"

#include <random>

std::function<void(std::function<void(bool, const std::string&)>)> LeaderboardManager::AuthenticateOverride;

namespace {

eng::Preferences& Prefs() { return eng::Application::Get().Service<eng::Preferences>(); }

void SetPauseByAd() {
    if (auto* ads = Existing<AdsManager>()) ads->isPauseByAd = true;
}

void LoginFailBox() {
    if (auto* ui = Existing<UIManager>())
        ui->ShowPopUp("Popup_Login_fail_text", "Popup_Login_fail_title", [] {
            if (auto* u = Existing<UIManager>()) u->DoNoThing();
        }, "Popup_Login_fail_yes_text", false);
}

} // namespace

LeaderboardManager::LeaderboardManager() = default;
LeaderboardManager::~LeaderboardManager() = default;

void LeaderboardManager::Awake() {
    // A level reached is posted to the leaderboard.
    GameStates::PostLeaderboard = [](int level) {
        // The manager is looked up at each call instead of captured, so a post made while there is
        // none does nothing.
        if (auto* manager = Existing<LeaderboardManager>()) manager->PostLeaderboard(level);
    };
}

// The hook is static and outlives this object, so it is cleared here.
void LeaderboardManager::OnDestroy() { GameStates::PostLeaderboard = nullptr; }

// Returns the stored id only if it is exactly 16 lowercase hex digits; anything else, including a
// missing value, is replaced by a new random id that is saved at once. The fixed alphabet matters
// because the id becomes a segment of the path "up/" + id, where characters such as "." or "/"
// would break or change the path.
std::string LeaderboardManager::LocalPlayerId() {
    std::string id = Prefs().GetString(PlayerIdKey);
    if (id.size() == 16 && id.find_first_not_of("0123456789abcdef") == std::string::npos) return id;
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    id.clear();
    for (int i = 0; i < 16; ++i) id.push_back(kHex[rd() % 16]);
    Prefs().SetString(PlayerIdKey, id);
    Prefs().Save();
    return id;
}

std::string LeaderboardManager::LocalPlayerName() {
    const std::string name = Prefs().GetString(PlayerNameKey);
    return name.empty() ? "Guest" : name;
}

bool LeaderboardManager::HasPlayerName() { return !Prefs().GetString(PlayerNameKey).empty(); }

void LeaderboardManager::SetPlayerName(const std::string& raw) {
    std::string name;
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 letters, would
    // otherwise compare as negative and be dropped as control characters.
    for (char c : raw)
        if (static_cast<unsigned char>(c) >= 0x20) name.push_back(c);
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.size() > 24) name.resize(24);
    // This check comes after the clean-up, so a name made only of spaces or control characters
    // does not use up the single chance to set one.
    if (name.empty() || !Prefs().GetString(PlayerNameKey).empty()) return;  // given once
    Prefs().SetString(PlayerNameKey, name);
    Prefs().Save();
    // A session already signed in takes the new name at once, so the next score is posted under
    // it; otherwise sign-in reads it from the preferences.
    if (isLogin) userName = name;
}

// Opens the database once; later calls return at the first check. With no data file nothing is
// created, so a later call can try again. Reference is set only for a database that opened, which
// is why the profile code tests it and not m_cloud.
void LeaderboardManager::InitializeFirebase() {
    if (m_cloud) return;
    const auto file = ServicesSettings::DataFile(ServicesSettings::Current().cloudFile);
    if (file.empty()) return;
    m_cloud = std::make_unique<SqliteCloud>(file);
    reference = m_cloud->IsOpen() ? m_cloud.get() : nullptr;
}

void LeaderboardManager::Authenticate(std::function<void(bool, const std::string&)> done) {
    if (AuthenticateOverride) {
        AuthenticateOverride(std::move(done));
        return;
    }
    // The local platform always signs in, a frame later, as the platform's own would.
    m_platformCompletions.Add(0.0f, [done = std::move(done)] { done(true, ""); });
}

void LeaderboardManager::Update() {
    // Zero elapsed time is enough: the sign-in completions are queued with 0 seconds, and 0 - 0
    // already counts as due.
    m_platformCompletions.Update(0.0f);
    if (m_cloud) m_cloud->Update();
}

void LeaderboardManager::Activate(std::function<void()> failcallback, std::function<void()> successcallback) {
    eng::Log::Info("Authenticate - Activate");
    // A repeated call only shows a popup: neither of its callbacks is kept or run, and the pending
    // attempt goes on undisturbed.
    if (Authenticated() || mAuthenticating) {
        eng::Log::Info("{}", Authenticated() ? " Authenticate - Ignoring repeated call to Authenticate()."
                                             : " Authenticate - Ignoring repeated call to Authenticate() 1.");
        if (auto* ui = Existing<UIManager>())
            ui->ShowPopUp(Authenticated() ? "Popup_Login_repeated_text" : "Popup_Login_repeated_text1",
                          "Popup_Login_repeated_title", [] {
                              if (auto* u = Existing<UIManager>()) u->DoNoThing();
                          }, "Popup_Login_repeated_yes_text", false);
        return;
    }
    mAuthenticating = true;
    SetPauseByAd();
    // The completion may run after this manager is destroyed, so it goes through this reference
    // and stops when Get returns null.
    eng::Ref<LeaderboardManager> self = this;
    try {
        Authenticate([self, failcallback, successcallback](bool success, const std::string& error) {
            LeaderboardManager* m = self.Get();
            if (!m) return;
            // Cleared first on both outcomes, so that a callback may start a new attempt without
            // being told one is pending.
            m->mAuthenticating = false;
            if (!success) {
                eng::Log::Info("Authenticate - false : {}", error);
                m->userName = "Guest";
                m->isLogin = false;
                if (failcallback) failcallback();
                // doneLogin means that the attempt has ended, not that it succeeded;
                // LoadUserProfileTask waits for it and then checks isLogin.
                m->doneLogin = true;
                return;
            }
            m->userID = LocalPlayerId();
            m->userName = LocalPlayerName();
            eng::Log::Info("Authenticate - successful : {}", m->userName);
            if (auto* log = Existing<TrackingLog>(); log && log->trackingHelper) {
                log->trackingHelper->tracking_uid = m->userID;
                log->trackingHelper->tracking_username = m->userName;
            }
            // The id, name and flags are all set before LoginSuccess is raised, so its handlers
            // already find a signed-in player.
            m->isLogin = true;
            m->doneLogin = true;
            if (auto* hub = Existing<HEventSystem>()) hub->LoginSuccess.Raise();
            if (successcallback) successcallback();
        });
    } catch (const std::exception& e) {
        // A sign-in that could not even start is over: later attempts must not be told it is pending.
        eng::Log::Error("Authenticate - false catch : {}", e.what());
        mAuthenticating = false;
        userName = "Guest";
        doneLogin = true;
        isLogin = false;
    }
}

void LeaderboardManager::PostLeaderboard(int score) {
    if (!Authenticated()) return;
    // The first score can arrive before anyone has opened the database, so it is opened on demand;
    // if that fails, the post is only logged as False.
    if (!m_cloud) InitializeFirebase();
    const bool ok = m_cloud && m_cloud->PostScore(LeaderboardId, userID, userName, score);
    eng::Log::Info("Leaderboard post : {}", ok ? "True" : "False");
}

// Takes one of three ways: without a network it shows a notice, for a signed-in player it opens
// the screen, and otherwise it offers a sign-in that opens the screen on success.
void LeaderboardManager::ShowLeaderboard() {
    auto* ui = Existing<UIManager>();
    if (!eng::Network::IsReachable()) {
        if (ui)
            ui->ShowPopUp("Popup_LeaderBoard_NoInternet_Text", "Popup_LeaderBoard_NoInternet_Title", [] {
                if (auto* u = Existing<UIManager>()) u->DoNoThing();
            }, "Popup_LeaderBoard_NoInternet_Yes", false);
        return;
    }
    if (Authenticated()) {
        eng::Log::Info("Leaderboard show");
        SetPauseByAd();
        if (ui) ui->ShowDialog(GameScreen::Leaderboard);
        return;
    }
    eng::Log::Info("Leaderboard isAuthenticated: False");
    if (!ui) return;
    ui->ShowPopUp("Popup_LeaderBoard_Login_text_GG", "Popup_LeaderBoard_Login_Title", [] {
        LeaderboardManager* m = Existing<LeaderboardManager>();
        if (!m) return;
        m->Activate(LoginFailBox, [] {
            if (auto* u = Existing<UIManager>()) u->DoNoThing();
            // The popup is dismissed first and the screen opens 0.2 seconds later. The coroutine
            // lambda must capture nothing: its closure is destroyed before the wait ends, so
            // captured values would dangle on resuming.
            if (auto* u = Existing<UIManager>()) u->StartRoutine([]() -> eng::Routine {
                co_await eng::WaitSeconds{0.2f};
                SetPauseByAd();
                if (auto* u2 = Existing<UIManager>()) u2->ShowDialog(GameScreen::Leaderboard);
            }());
        });
    }, [] {}, "Popup_LeaderBoard_Login_Yes", "Popup_LeaderBoard_Login_No", false);
}

void LeaderboardManager::LoadUserProfile() {
    try {
        StartRoutine(LoadUserProfileTask());
    } catch (const std::exception& e) {
        eng::Log::Error("LoadUserProfile error {}", e.what());
    }
}

eng::Routine LeaderboardManager::LoadUserProfileTask() {
    // With no TrackingLog the wait ends at once, so its absence does not block the task.
    co_await eng::WaitUntil([] {
        auto* log = Existing<TrackingLog>();
        return !log || log->doneInit;
    });
    co_await eng::WaitUntil([this] { return doneLogin; });
    co_await eng::NextFrame{};
    // Looked up again, since the log may have gone or been created during the waits.
    auto* log = Existing<TrackingLog>();
    // The cloud copy behaves like a remote one: without a network it is neither read nor written.
    const bool reachable = eng::Network::IsReachable();
    if (!reachable) eng::Log::Info("cloud: no network; the profile is not downloaded");
    if (reachable && log && log->firebaseReady && isLogin && reference && !userID.empty()) {
        eng::Ref<LeaderboardManager> self = this;
        reference->GetValueAsync("up/" + userID, [self](const CloudNodeStore::Snapshot& snapshot) {
            LeaderboardManager* m = self.Get();
            if (!m) return;
            // A failed read ends here, before the merge and its upload, so local progress cannot
            // replace a cloud copy that was not seen.
            if (snapshot.faulted) {
                eng::Log::Error("LoadUserProfile IEnumerator error {}", snapshot.error);
                return;
            }
            saveUserProfile cloud;
            // Tells a player with no node yet from one whose node is unreadable; only the first
            // skips the merge.
            bool hadNode = snapshot.HasChildren();
            if (hadNode) {
                const auto data = snapshot.value.find("data");
                int rejected = 0;
                if (data == snapshot.value.end() || !data->is_string() ||
                    !cloud.FromJson(data->get<std::string>(), &rejected)) {
                    eng::Log::Warning("cloud: the stored profile of {} is not a profile; the local progress is kept",
                                      m->userID);
                    // Clears whatever the failed parse left behind. hadNode stays true, so a
                    // default profile goes into the merge.
                    cloud = {};
                } else if (rejected > 0) {
                    eng::Log::Warning("cloud: {} impossible value(s) in the stored profile of {}; the local ones are kept",
                                      rejected, m->userID);
                }
            }
            m->OnProfileRead(cloud, hadNode);
        });
    }
}

// Merges the cloud profile into the live progress and uploads the result. Without a node the local
// progress is left as it is and uploaded, which creates the node.
void LeaderboardManager::OnProfileRead(const saveUserProfile& cloud, bool hadNode) {
    auto* states = Existing<GameStates>(false);
    if (!states) return;
    PlayerStat& stat = states->playerStat;
    const saveUserProfile local{stat.Trophy, stat.Exp, stat.Exp1, stat.Lv1};
    const saveUserProfile merged = hadNode ? saveUserProfile::Merge(cloud, local) : local;
    if (hadNode) {
        stat.Trophy = merged.trophy;
        stat.Exp = merged.exp;
        stat.Lv1 = merged.lv1;
        stat.Exp1 = merged.exp1;
    }
    // Serialised before the event is raised, so changes that handlers make to the progress are not
    // part of this upload.
    const std::string text = merged.ToJson();
    if (auto* hub = Existing<HEventSystem>()) hub->LoadUserProfileSuccess.Raise();
    PushUserProfile(text);
}

void LeaderboardManager::PushUserProfile(const std::string& data) {
    // Only the signed-in player's own node: with no id the path would be "up/", every player's.
    if (!isLogin || userID.empty() || !CloudNodeStore::IsValidPath("up/" + userID)) {
        eng::Log::Warning("cloud: a profile upload without a signed-in player id was refused");
        return;
    }
    // An upload without a database or network is dropped, not queued; the next successful
    // LoadUserProfile uploads the merged progress again.
    if (!reference || !eng::Network::IsReachable()) return;
    userProfile wrapped{data};
    nlohmann::json value = nlohmann::json::object();
    for (const auto& [key, text] : wrapped.ToDictionary()) value[key] = text;
    // The player's node is replaced as a whole. The completion captures nothing, so it can run
    // after the manager is gone.
    reference->UpdateChildrenAsync({{"/up/" + userID, value}}, [](bool ok, const std::string& error) {
        if (!ok) eng::Log::Warning("cloud: profile upload failed: {}", error);
    });
}

void LeaderboardManager::DeleteUserProfileFirebase() {
    // Checked before anything is zeroed, so a refused reset leaves the local progress untouched
    // too.
    if (!isLogin || userID.empty()) {
        eng::Log::Warning("cloud: profile reset refused: no signed-in player");
        return;
    }
    if (auto* states = Existing<GameStates>(false)) {
        PlayerStat& stat = states->playerStat;
        stat.Exp = stat.Exp1 = stat.Lv1 = stat.Trophy = 0;
        stat.setting.TitlePick = 0;
        states->SaveSoon();
    }
    // The node is overwritten with a default profile, not removed, so a later load still finds one
    // to merge.
    PushUserProfile(saveUserProfile{}.ToJson());
}
