#pragma once
// Saved records that look like the ones a player leaves behind: a seeded deal, a few stock draws
// and the undo records of them. Shared by the session tests and the saved-file benchmark.
#include "rules/CurrentGameState.h"
#include "rules/GamePlayTool.h"
#include "rules/LocationCodes.h"
#include "rules/PlayerStat.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

namespace SampleGames {

inline std::vector<std::int32_t> ShuffledCode(std::uint32_t seed) {
    std::vector<std::int32_t> code(52);
    std::iota(code.begin(), code.end(), 0);
    std::mt19937 rng(seed);
    std::shuffle(code.begin(), code.end(), rng);
    return code;
}

// One draw-one stock click on the records: the first stock card goes on top of the waste; an
// empty stock takes the whole waste back in order.
inline void StockClick(DeskData& desk) {
    if (!desk.Stock.empty()) {
        CardData card = desk.Stock.front();
        desk.Stock.erase(desk.Stock.begin());
        card.status = cardStatus::inWaste;
        card.LocationCode = Location::Waste;
        card.index = static_cast<std::int32_t>(desk.Waste.size());
        desk.Waste.push_back(card);
    } else {
        for (CardData card : desk.Waste) {
            card.status = cardStatus::inStock;
            card.LocationCode = Location::Stock;
            card.index = static_cast<std::int32_t>(desk.Stock.size());
            desk.Stock.push_back(card);
        }
        desk.Waste.clear();
    }
    for (std::size_t i = 0; i < desk.Stock.size(); ++i) desk.Stock[i].index = static_cast<std::int32_t>(i);
}

// A game in progress with `clicks` stock clicks, each with its undo record.
inline CurrentGameState Game(std::uint32_t seed, int clicks) {
    CurrentGameState game;
    game.deskData = GamePlayTool::MakeDeskData(ShuffledCode(seed));
    game.ModeStates = gamesModeState::Daily;
    game.DayPlaying = 133863840000000000;  // 2025-03-14 as a UTC file time
    game.currentDeskPath = "1/6/deal_0042";
    game.isPlaying = clicks > 0;
    game.specialMap = -1;
    for (int i = 0; i < clicks; ++i) {
        game.deskDatahistory.emplace_back(game.deskData, game.Score, game.RerollCount, -1, -1, Vector3{},
                                          cardStatus::inStock);
        if (game.deskDatahistory.size() > CurrentGameState::MaxHistory)
            game.deskDatahistory.erase(game.deskDatahistory.begin());
        StockClick(game.deskData);
        ++game.Step;
        game.PlayTime += 1.25f;
    }
    game.Score = 35;
    game.UndoCount = 1;
    game.HintCount = 2;
    return game;
}

// A profile with a value other than the initial one in every field.
inline PlayerStat Profile() {
    PlayerStat stat;
    stat.playerID = "player-7";
    stat.Draw1 = DrawStat(10, 4, 1200, 95, 180, 3600);
    stat.Draw3 = DrawStat(3, 1, 800, 120, 300, 900);
    stat.Vegas = VegasStat(5, 1, 120, -260, 180);
    stat.dailyDatas.CurrentYear = 2025;
    stat.dailyDatas.FillDaySlots();
    stat.dailyDatas.Draw1Statuses[DailyDatas::DaySlot(3, 14)] = DayStatus::done;
    stat.dailyDatas.Draw3Statuses[DailyDatas::DaySlot(12, 31)] = DayStatus::done;
    stat.AnimatedBgUnlock = {2, 5};
    stat.Trophy = 3;
    stat.Exp = 4500;
    stat.Exp1 = 12;
    stat.Lv1 = 1;
    stat.Draw1RandomWinRate = 40;
    stat.Draw3RandomWinRate = 70;
    stat.GamePlayed = 17;
    stat.Draw1RandomGamePlayed = 9;
    stat.Draw3RandomGamePlayed = 4;
    stat.setting.Music = false;
    stat.setting.Sound = false;
    stat.setting.Noticification = true;
    stat.setting.LeftHand = true;
    stat.setting.Draw1 = false;
    stat.setting.ThemesPick = 1;  // a built-in theme: no server in these tests
    stat.setting.AvatarPick = 4;
    stat.setting.TitlePick = 1;
    stat.setting.LanguagePick = Language::Vietnamese;
    stat.setting.OrientationPick = Setting::OrientationAuto;
    stat.isNotiProfile = true;
    stat.ThemesSeen = {0, 2, 3};
    return stat;
}

// A won game's desk: all 52 cards home, each foundation one suit from the Ace up.
inline DeskData FinishedDesk() {
    DeskData desk;
    desk.Makenew();
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 0; rank < 13; ++rank)
            desk.Foundations[static_cast<std::size_t>(suit)]._list.emplace_back(rank * 4 + suit, cardStatus::inFoundation,
                                                                               7 + suit, rank);
    return desk;
}

} // namespace SampleGames
