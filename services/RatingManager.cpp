/*
 * Compares the number of games played with a remotely configured start and interval to decide when
 * to ask for a rating, logs the prompt, then flags the ads manager and opens the rating dialog. A
 * manager that does not exist is skipped.
 */
#include "services/RatingManager.h"

#include "progression/RemoteConfig.h"
#include "services/AdsManager.h"
#include "services/TrackingLog.h"
#include "session/GameStates.h"
#include "ui/UIManager.h"
#include "util/Existing.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

// With start 3 and interval 5 the prompt is due at 3, 8 and 13 games; with interval 0 only at 3.
bool RatingManager::IsDue(std::int64_t g, std::int64_t start, std::int64_t interval) {
    if (interval <= 0) return g == start;
    return (g - start) % interval == 0;
}

bool RatingManager::ShowPopup() {
    auto* states = Existing<GameStates>(false);
    const std::int64_t g = states ? states->playerStat.GamePlayed : 0;
    eng::Log::Info("RatingManager showPopup: {}", g);
    auto& remote = eng::Application::Get().Service<RemoteConfig>();
    const std::int64_t interval = remote.GetLong("ratting_interval");
    if (interval < 0) {
        // Static, so the warning is logged once per run although the check repeats on every call.
        static bool reported = false;
        if (!reported) eng::Log::Warning("RatingManager: ratting_interval {} is below 0; the prompt comes once", interval);
        reported = true;
    }
    if (!IsDue(g, remote.GetLong("ratting_start"), interval)) return false;
    if (auto* log = Existing<TrackingLog>()) log->Send("show_rating", {{"game_played", std::to_string(g)}});
    ShowReview();
    return true;
}

void RatingManager::ShowReview() {
    eng::Log::Info("RatingManager ShowReview");
    if (auto* ads = Existing<AdsManager>()) ads->isPauseByAd = true;
    if (auto* ui = Existing<UIManager>()) ui->ShowDialog(GameScreen::Rating);
}
