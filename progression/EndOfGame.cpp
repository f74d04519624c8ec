/*
 * Books a finished or abandoned game into the player's statistics and then clears the per-game
 * state. EndPlay drives it: Vegas games go to their own money figures, the others through
 * caculateWinrate, a one-game DrawStat and add, and a won daily game also through DailyDone. The
 * hooks receive the sounds, events and win data along the way. Nothing is booked unless isPlaying
 * is set, and EndPlay clears it, so a second call does not count the game twice.
 */
#include "progression/EndOfGame.h"

#include "engine/core/Log.h"
#include "progression/ResourcesDeskPath.h"
#include "rules/CurrentGameState.h"
#include "rules/PlayerStat.h"
#include "session/FileTime.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Statistics add up over years of play and may come from an edited file: sums saturate instead
// of wrapping round into nonsense.
std::int32_t Saturate(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The addition is done in 64 bits, so the true sum exists before Saturate limits it.
std::int32_t Sum(std::int32_t a, std::int64_t b) { return Saturate(static_cast<std::int64_t>(a) + b); }

} // namespace

// Drops the fraction, so 12.9 gives 12; negative, infinite and NaN times give 0. The upper bound
// is tested before the cast because converting a float outside the integer's range is undefined
// behaviour.
std::int32_t EndOfGame::WholeSeconds(float playTime) {
    if (!std::isfinite(playTime) || playTime <= 0.0f) return 0;
    if (playTime >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(playTime);
}

// Adds ten points for each point by which the score exceeds the seconds. A score of 500 in 120
// seconds gives 500 * 11 - 120 * 10 = 4300; at 500 seconds or more it stays 500. A negative score
// counts as 0.
std::int32_t EndOfGame::FinalScore(std::int32_t score, std::int32_t seconds) {
    std::int64_t s = std::max<std::int32_t>(score, 0);
    const std::int64_t t = seconds;
    if (t < s) s = s * 11 - t * 10;
    return Saturate(std::max<std::int64_t>(s, 0));
}

void EndOfGame::add(DrawStat& stat, const DrawStat& game, bool isDone) {
    stat.GamesPlayed = Sum(stat.GamesPlayed, game.GamesPlayed);
    stat.GamesWon = Sum(stat.GamesWon, game.GamesWon);
    stat.TotalTime = Sum(stat.TotalTime, game.TotalTime);
    // A lost game carries zeros in its record fields. Taken further, they would replace a real
    // fewest-moves or fastest-win record with 0, so only the totals above count.
    if (!isDone) return;
    stat.HighScore = std::max(stat.HighScore, game.HighScore);
    // 0 means "none yet", so it gives way to any game.
    if (stat.FewestMove == 0 || stat.FewestMove > game.FewestMove) stat.FewestMove = game.FewestMove;
    if (stat.FastestWin == 0 || stat.FastestWin > game.FastestWin) stat.FastestWin = game.FastestWin;
}

// Merges two sets of totals. The high score is the better of the two and is not worked out again
// from the merged money.
void EndOfGame::add(VegasStat& stat, const VegasStat& other) {
    stat.GamesPlayed = Sum(stat.GamesPlayed, other.GamesPlayed);
    stat.GamesWon = Sum(stat.GamesWon, other.GamesWon);
    stat.MoneyCost = Sum(stat.MoneyCost, other.MoneyCost);
    stat.MoneyWon = Sum(stat.MoneyWon, other.MoneyWon);
    stat.HighScore = std::max(stat.HighScore, other.HighScore);
}

// Settings, trophies and the daily check marks are left as they are.
void EndOfGame::ResetStats(PlayerStat& stat) {
    stat.Draw1 = DrawStat();
    stat.Draw3 = DrawStat();
    stat.Vegas = VegasStat();
    stat.Draw1RandomWinRate = PlayerStat::InitialWinRate;
    stat.Draw3RandomWinRate = PlayerStat::InitialWinRate;
    stat.Draw1RandomGamePlayed = 0;
    stat.Draw3RandomGamePlayed = 0;
    // The chart and the streaks are statistics too: they start again with the figures.
    stat.History = GameHistory();
}

// A loss adds a step to the target and a win subtracts one, so positive steps bring easier deals
// after losses and harder ones after wins. With X = 3, an early ordinary win moves 50 to 47.
// Special deals use their own steps, and the sign of specialMap selects them.
void EndOfGame::caculateWinrate(PlayerStat& stat, const CurrentGameState& game, const MapPickingConfig& config) {
    if (game.isReplay) return;
    const bool lost = !game.isDone;
    const bool isDraw1 = stat.setting.Draw1;
    std::int64_t b = 0;
    if (game.specialMap < 0) {
        b = lost ? config.Z : -static_cast<std::int64_t>(config.E);
    } else if (game.specialMap > 0) {
        b = lost ? config.D : -static_cast<std::int64_t>(config.C);
    } else {
        const std::int32_t n = isDraw1 ? stat.Draw1RandomGamePlayed : stat.Draw3RandomGamePlayed;
        // The same threshold O after which special deals begin also separates the early steps Y
        // and X from the later M and N.
        if (n > config.O) b = lost ? config.M : -static_cast<std::int64_t>(config.N);
        else b = lost ? config.Y : -static_cast<std::int64_t>(config.X);
    }
    std::int32_t& target = isDraw1 ? stat.Draw1RandomWinRate : stat.Draw3RandomWinRate;
    target = Saturate(static_cast<std::int64_t>(target) + b);
    // Both targets are clamped, so an out-of-range value of the draw mode not played is put right
    // too.
    stat.Draw1RandomWinRate = std::clamp(stat.Draw1RandomWinRate, 0, 99);
    stat.Draw3RandomWinRate = std::clamp(stat.Draw3RandomWinRate, 0, 99);
}

// Percentage of the 21 cards dealt face down in Klondike that have been turned up: with 5 still
// hidden it is 16 * 100 / 21 = 76, rounded down. The clamp holds the result within 0 to 100 even
// for an odd desk.
std::string EndOfGame::gameplay_progression(const DeskData& desk) {
    int faceDown = 0;
    for (const auto& pile : desk.Piles)
        for (const auto& card : pile._list) faceDown += card.status == cardStatus::unshowedInPlie;
    faceDown = std::clamp(faceDown, 0, 21);
    return std::to_string((21 - faceDown) * 100 / 21);
}

std::string EndOfGame::ModeName(const CurrentGameState& game) {
    switch (game.ModeStates) {
    case gamesModeState::Random: return "random";
    case gamesModeState::Winning: return "winning";
    case gamesModeState::Vegas: return "vegas";
    case gamesModeState::Daily: return "daily";
    }
    // Reached only when the stored mode is none of the enum's values.
    return "random";
}

// Appends to the pairs passed in, so the caller's own pair stays first. A replay changes only the
// level name to "deal_replay"; the mode pair still tells which mode is replayed.
EventPairs EndOfGame::GameplayTrackingPairs(const CurrentGameState& game, bool isDraw1, EventPairs pairs) {
    const std::string mode = ModeName(game);
    pairs.emplace_back("gameplay_level_name", "deal_" + (game.isReplay ? std::string("replay") : mode));
    pairs.emplace_back("gameplay_duration", std::to_string(WholeSeconds(game.PlayTime)));
    pairs.emplace_back("gameplay_level_mode", mode);
    pairs.emplace_back("gameplay_undo", std::to_string(game.UndoCount));
    pairs.emplace_back("gameplay_hint", std::to_string(game.HintCount));
    pairs.emplace_back("gameplay_draw_mode", isDraw1 ? "1" : "3");
    return pairs;
}

void EndOfGame::DailyDone(Context& context) {
    auto& stat = context.stat;
    const auto day = FileTime::ToDay(context.game.DayPlaying);
    if (!day || !day->ok()) {
        eng::Log::Warning("Daily challenge won without a sound day ({}); no check mark", context.game.DayPlaying);
        return;
    }
    const unsigned month = static_cast<unsigned>(day->month());
    const unsigned d = static_cast<unsigned>(day->day());
    const std::size_t index = ResourcesDeskPath::DayIndex(month, d);
    auto& statuses = stat.setting.Draw1 ? stat.dailyDatas.Draw1Statuses : stat.dailyDatas.Draw3Statuses;
    // The list may be shorter than the calendar needs, so it is filled before it is indexed.
    if (index >= statuses.size()) stat.dailyDatas.FillDaySlots();
    // Tested before the mark is set, so winning the same day again in the same draw mode earns no
    // second trophy.
    if (statuses[index] == DayStatus::undone) stat.Trophy = Sum(stat.Trophy, 1);
    statuses[index] = DayStatus::done;
    const bool currentMonthPage = day->year() == context.today.year() && day->month() == context.today.month();
    context.hooks.MarkDailyCellDone(static_cast<int>(d), currentMonthPage);
}

void EndOfGame::EndPlay(Context& context) {
    auto& stat = context.stat;
    auto& game = context.game;
    auto& hooks = context.hooks;
    const bool isDraw1 = stat.setting.Draw1;

    // Clearing isResume lets the event go out once per resume, and only if a move was made after
    // it.
    if (context.session.isResume && context.session.firstMove) {
        context.session.isResume = false;
        hooks.SendEvent("pause_returning_behaviour",
                        {{"behaviour", game.isDone ? "continue_and_finish" : "continue_and_quit"}});
    }

    if (game.isPlaying) {
        // Taken before PlayTime is cleared below; statistics, history and win data share this one
        // value.
        const std::int32_t t = WholeSeconds(game.PlayTime);
        // Call it once per win, since it also runs the AddExp hook, and only after game.Score is
        // final, because the hook receives the game.
        auto winData = [&](std::int32_t score) {
            WinUiData data;
            data.PlayTime = t;
            data.Step = game.Step;
            data.TotalScore = score;
            data.Score = score;
            data.lastIsShowNotiProfile = stat.isNotiProfile;
            hooks.AddExp(stat, game, data.lastLevel, data.nextLevel);
            return data;
        };
        if (game.ModeStates == gamesModeState::Vegas) {
            auto& vegas = stat.Vegas;
            vegas.GamesPlayed = Sum(vegas.GamesPlayed, 1);
            // A Vegas win is judged by money: a score above VegasStake counts even if the game was
            // not finished.
            if (game.Score > VegasStake) vegas.GamesWon = Sum(vegas.GamesWon, 1);
            vegas.MoneyWon = Sum(vegas.MoneyWon, game.Score);
            // The high score here is the best running bank after a game, not the best single game.
            // With MoneyCost -104 and MoneyWon 150 the bank is 46.
            const std::int64_t bank = static_cast<std::int64_t>(vegas.MoneyCost) + vegas.MoneyWon;
            if (bank > vegas.HighScore) vegas.HighScore = Saturate(bank);
            stat.History.Vegas.Add({game.Score > VegasStake, std::max(game.Score, 0), t});
            if (game.isDone) {
                hooks.ShowHudTime(t);
                const WinUiData data = winData(game.Score);  // the money won, no time bonus
                hooks.PlayWinSound();
                hooks.PlayWinCinematic(data);
            }
        } else {
            // Daily deals are chosen by date, so they do not move the win-rate target; Vegas games
            // never reach this branch.
            if (game.ModeStates != gamesModeState::Daily) caculateWinrate(stat, game, context.config);
            DrawStat one;
            one.GamesPlayed = 1;
            one.TotalTime = t;
            if (game.isDone) {
                hooks.TrackWinLevel(game);
                hooks.SendEvent("gameplay_stage_win",
                                GameplayTrackingPairs(game, isDraw1, {{"gameplay_progression", "100"}}));
                hooks.CountUserJourney("gameplay_stage_win");
                // The bonus is applied before the high score, win data and history read the score,
                // so all of them show the same figure.
                game.Score = FinalScore(game.Score, t);
                one.GamesWon = 1;
                one.FastestWin = t;
                one.FewestMove = game.Step;
                one.HighScore = game.Score;
                hooks.PlayWinSound();
                hooks.ShowHudTime(t);
                const WinUiData data = winData(game.Score);
                hooks.PlayWinCinematic(data);
                if (game.ModeStates == gamesModeState::Daily) DailyDone(context);
            } else {
                hooks.SendEvent("gameplay_stage_giveup",
                                GameplayTrackingPairs(
                                    game, isDraw1, {{"gameplay_progression", gameplay_progression(game.deskData)}}));
                hooks.CountUserJourney("gameplay_stage_giveup");
            }
            // Called for lost games as well, to count the game and its time; isDone keeps them out
            // of the records.
            add(isDraw1 ? stat.Draw1 : stat.Draw3, one, game.isDone);
            (isDraw1 ? stat.History.Draw1 : stat.History.Draw3)
                .Add({game.isDone, game.isDone ? game.Score : std::max(game.Score, 0), t});
        }
    }

    // Runs even when no game was in progress. The mode, isReplay and specialMap are left alone
    // here, and DealSelection sets them for the next deal.
    game.isPlaying = false;
    context.session.idleTime = 0.0f;
    game.PlayTime = 0.0f;
    game.Step = 0;
    game.Score = 0;
    game.RerollCount = 0;
    game.isWin = false;
    game.HintCount = 0;
    game.UndoCount = 0;
    hooks.HideAutoCompleteButton();
}
