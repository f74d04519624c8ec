/*
 * Starts a deal in a fixed order: EndPlay books the old game, then the draw setting, mode and
 * per-deal flags are overwritten, and then a path is chosen. Booking reads those same fields, so
 * writing them earlier would credit the old game to the wrong statistics. ReadDeal comes after,
 * since it takes the draw mode from the setting written here.
 */
#include "progression/DealSelection.h"

#include "engine/core/Log.h"
#include "rules/CurrentGameState.h"
#include "rules/PlayerStat.h"
#include "session/FileTime.h"

#include <limits>

void DealSelection::EndPlay() {
    EndOfGame::Context end{m_context.stat,    m_context.game,  m_context.config,
                           m_context.session, m_context.hooks, m_context.today};
    EndOfGame::EndPlay(end);
}

void DealSelection::StartNewDeal() {
    m_context.game.deskDatahistory.clear();
    m_context.game.isReplay = false;
}

std::string DealSelection::RandomDeal(gamesModeState newmode, bool isDraw1, bool isFromWinningPopup) {
    auto& stat = m_context.stat;
    auto& game = m_context.game;
    if (newmode == gamesModeState::Daily) {
        eng::Log::Warning("A random deal cannot be a daily challenge; dealing a random one");
        newmode = gamesModeState::Random;
    }
    // Read before EndPlay, which clears isPlaying.
    const bool wasPlaying = game.isPlaying;
    EndPlay();
    stat.setting.Draw1 = isDraw1;
    game.ModeStates = newmode;
    m_context.hooks.RefreshModeCaption();
    StartNewDeal();

    // A deal asked for while the last one was never touched is not counted again.
    std::int32_t& counted = isDraw1 ? stat.Draw1RandomGamePlayed : stat.Draw3RandomGamePlayed;
    // The count feeds both the special-deal schedule and the choice of win-rate step. It also
    // rises from 0, so the first deal is game 1, and it stops at the maximum instead of
    // overflowing.
    if ((isFromWinningPopup || wasPlaying || counted == 0) && counted < std::numeric_limits<std::int32_t>::max())
        ++counted;
    // Cleared only after EndPlay, whose win-rate step depends on the old value. A deal found by
    // name stays ordinary.
    game.specialMap = 0;

    std::string path;
    if (PickMapTest.empty()) {
        // Read after EndPlay, so the result of the game just closed already counts.
        const std::int32_t target = isDraw1 ? stat.Draw1RandomWinRate : stat.Draw3RandomWinRate;
        const DealChoice choice = m_context.picker.ChooseRandom(isDraw1, target, counted, m_context.config);
        game.specialMap = choice.specialMap;
        path = choice.path;
    } else {
        path = m_context.picker.FindByName(PickMapTest);
    }
    eng::Log::Info("Play Level : {}", path);
    return path;
}

std::string DealSelection::DailyDeal(std::chrono::year_month_day date, bool isDraw1) {
    auto& game = m_context.game;
    EndPlay();
    m_context.stat.setting.Draw1 = isDraw1;
    game.ModeStates = gamesModeState::Daily;
    m_context.hooks.RefreshModeCaption();
    StartNewDeal();
    if (!date.ok()) {
        eng::Log::Warning("Daily deal for a date that does not exist; playing today's");
        date = m_context.today;
    }
    // Written after EndPlay because a daily game won just before is marked under the old
    // DayPlaying.
    if (auto fileTime = FileTime::FromDay(date)) game.DayPlaying = *fileTime;
    else eng::Log::Warning("Daily deal date cannot be stored; keeping the previous day");
    const std::string path = m_context.picker.DailyPath(isDraw1, static_cast<unsigned>(date.month()),
                                                        static_cast<unsigned>(date.day()));
    eng::Log::Info("Play Level DailyDeal : {}", path);
    return path;
}

std::string DealSelection::ReplayDeal() {
    auto& game = m_context.game;
    const std::int64_t dayPlaying = game.DayPlaying;
    EndPlay();
    game.DayPlaying = dayPlaying;
    StartNewDeal();
    // Must follow StartNewDeal, which clears the flag. While it is set, caculateWinrate leaves the
    // target alone.
    game.isReplay = true;
    eng::Log::Info("ReplayDeal Play Level : {}", game.currentDeskPath);
    return game.currentDeskPath;
}

LoadedDeal DealSelection::ReadDeal(const std::string& path) {
    LoadedDeal deal = m_context.picker.LoadDeal(path, m_context.stat.setting.Draw1);
    // Records the replacement when the asked deal could not be read, so a replay repeats what was
    // on the table.
    m_context.game.currentDeskPath = deal.path;
    return deal;
}
