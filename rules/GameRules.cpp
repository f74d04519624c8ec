/*
 * Applies card moves and stock presses to a desk held as plain card lists, and works out scores,
 * win state, hints and automatic steps from it. The functions keep no state: the desk, score, step
 * and recycle counters belong to the caller and come in by reference. Each card record repeats its
 * own location and index, and moves are checked against them, so whatever shifts a list must bring
 * those fields back in line. MoveDeskData does all its checks before its first write.
 * UpdateStockImage decides whether a stock press may act, so StockButtonClick and AutoCompleteStep
 * both ask it first.
 */
#include "rules/GameRules.h"

#include "rules/GamePlayTool.h"
#include "rules/LocationCodes.h"
#include "rules/RulesLog.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

std::string Describe(const CardData& c) {
    return "card " + std::to_string(c.ID) + " at " + std::to_string(c.LocationCode) + "/" + std::to_string(c.index);
}

// Returns a default outcome, so `applied` stays false. Callers return it straight away and before
// they write to the desk, which is what keeps a refused move free of side effects.
MoveOutcome Refuse(const CardData& from, const CardData& to, const char* why) {
    RulesLog::Warning("move refused (" + std::string(why) + "): " + Describe(from) + " to " +
                      std::to_string(to.LocationCode));
    return {};
}

// The card comes in by value, so the source record stays untouched and the caller removes it
// afterwards. The index is the list size before the push: a card added to a list of 4 gets index
// 4.
void Place(std::vector<CardData>& list, CardData card, cardStatus status, int location) {
    card.status = status;
    card.LocationCode = location;
    card.index = static_cast<std::int32_t>(list.size());
    list.push_back(card);
}

// Needed where cards leave the front of a list, since every card behind them then holds an index
// that is too high.
void Renumber(std::vector<CardData>& list, int location, cardStatus status) {
    for (std::size_t j = 0; j < list.size(); ++j) {
        list[j].LocationCode = location;
        list[j].index = static_cast<std::int32_t>(j);
        list[j].status = status;
    }
}

// A waste or foundation card may leave only from the top, and must be the card the record names.
bool IsTopCard(const std::vector<CardData>& list, const CardData& from) {
    // An empty list fails here too: the index is at least 0, so index + 1 is at least 1 and cannot
    // equal a size of 0. This happens before back() is reached.
    return from.index >= 0 && static_cast<std::size_t>(from.index) + 1 == list.size() && list.back().ID == from.ID;
}

} // namespace

// Checks that the record fits the desk, not that the card may be played there by rank or suit;
// that decision belongs to the caller. Of `move_to` only the location code steers the move.
MoveOutcome GameRules::MoveDeskData(DeskData& desk, const CardData& move_from, const CardData& move_to, bool Vegas) {
    // Location codes are turned into list indexes below without further range checks, so the list
    // counts must be right first.
    if (desk.Piles.size() != static_cast<std::size_t>(Location::PileCount) ||
        desk.Foundations.size() != static_cast<std::size_t>(Location::FoundationCount)) {
        return Refuse(move_from, move_to, "the desk has not 7 piles and 4 foundations");
    }
    const int f = move_from.LocationCode;
    const int t = move_to.LocationCode;
    const int i = move_from.index;
    MoveOutcome outcome;

    if (f == Location::Waste) {
        auto& waste = desk.Waste;
        if (!IsTopCard(waste, move_from)) return Refuse(move_from, move_to, "not the top waste card");
        if (Location::IsPile(t)) {
            auto& pile = desk.Piles[static_cast<std::size_t>(t)]._list;
            // The old top card must lose its top status before the new one lands, and an empty
            // pile has no back() to touch.
            if (!pile.empty()) pile.back().status = cardStatus::showedInPlieButNotTop;
            Place(pile, waste.back(), cardStatus::topOfPile, t);
        } else if (Location::IsFoundation(t)) {
            Place(desk.Foundations[static_cast<std::size_t>(t - Location::FirstFoundation)]._list, waste.back(),
                  cardStatus::inFoundation, t);
        } else {
            return Refuse(move_from, move_to, "a waste card goes only to a pile or a foundation");
        }
        // Removed only after Place has copied it; the other order would copy the wrong card or
        // read an empty list.
        waste.pop_back();
        outcome.applied = true;
        outcome.movedCards = 1;
        return outcome;
    }

    if (Location::IsFoundation(f)) {
        // Only a move down to a pile does anything; foundation to foundation is no move.
        if (!Location::IsPile(t)) return Refuse(move_from, move_to, "a foundation card goes only to a pile");
        auto& fl = desk.Foundations[static_cast<std::size_t>(f - Location::FirstFoundation)]._list;
        if (!IsTopCard(fl, move_from)) return Refuse(move_from, move_to, "not the top foundation card");
        auto& pile = desk.Piles[static_cast<std::size_t>(t)]._list;
        if (!pile.empty()) pile.back().status = cardStatus::showedInPlieButNotTop;
        Place(pile, fl.back(), cardStatus::topOfPile, t);
        fl.pop_back();
        outcome.applied = true;
        outcome.movedCards = 1;
        return outcome;
    }

    if (!Location::IsPile(f)) return Refuse(move_from, move_to, "cards move from the waste, a foundation or a pile");

    auto& src = desk.Piles[static_cast<std::size_t>(f)]._list;
    if (i < 0 || static_cast<std::size_t>(i) >= src.size()) return Refuse(move_from, move_to, "index past the pile");
    if (src[static_cast<std::size_t>(i)].ID != move_from.ID) return Refuse(move_from, move_to, "card not there");
    // Only the card at `i` is tested; the cards above it move along without a look at their
    // status.
    if (src[static_cast<std::size_t>(i)].status == cardStatus::unshowedInPlie) {
        return Refuse(move_from, move_to, "a face-down card does not move");
    }
    if (Location::IsPile(t)) {
        // With one list as both source and target, the loop below would append to the list it is
        // walking and never reach its end.
        if (t == f) return Refuse(move_from, move_to, "source and target are the same pile");
        auto& dst = desk.Piles[static_cast<std::size_t>(t)]._list;
        if (!dst.empty()) dst.back().status = cardStatus::showedInPlieButNotTop;
        // Cards are copied from `i` upwards, so the run keeps its order. With 6 cards and `i` = 4,
        // cards 4 and 5 are copied, movedCards is 2 and the source shrinks to 4.
        for (std::size_t j = static_cast<std::size_t>(i); j < src.size(); ++j) {
            Place(dst, src[j], cardStatus::showedInPlieButNotTop, t);
        }
        outcome.movedCards = static_cast<int>(src.size()) - i;
        src.resize(static_cast<std::size_t>(i));
        // The loop marked every moved card as covered; the last one is now the top. At least one
        // card was moved, because `i` was checked to be inside the source pile.
        dst.back().status = cardStatus::topOfPile;
    } else if (Location::IsFoundation(t)) {
        if (static_cast<std::size_t>(i) + 1 != src.size()) {
            return Refuse(move_from, move_to, "only a pile's top card goes to a foundation");
        }
        Place(desk.Foundations[static_cast<std::size_t>(t - Location::FirstFoundation)]._list, src.back(),
              cardStatus::inFoundation, t);
        src.pop_back();
        outcome.movedCards = 1;
    } else {
        return Refuse(move_from, move_to, "a pile card goes only to a pile or a foundation");
    }
    // In both branches exactly `i` cards are left in the source pile, so 0 means it is empty and
    // there is nothing to uncover.
    if (i >= 1) {
        CardData& uncovered = src.back();
        if (uncovered.status == cardStatus::unshowedInPlie) {
            outcome.turned = true;
            // Only reported here; no score is changed in this function.
            outcome.points = Vegas ? 0 : OpenCardPoints;
        }
        uncovered.status = cardStatus::topOfPile;
    }
    outcome.applied = true;
    return outcome;
}

// `to` carries just the target location; its status and index are fillers that MoveDeskData does
// not read.
MoveOutcome GameRules::StoreMove(DeskData& desk, const CardData& from, int TolocationCode, bool Vegas, int& Score) {
    CardData to(from.ID, from.status, TolocationCode, 0);
    MoveOutcome outcome = MoveDeskData(desk, from, to, Vegas);
    // The class name is needed because the parameter `Score` hides the function of that name. A
    // refused move scores nothing.
    if (outcome.applied) GameRules::Score(from.LocationCode, TolocationCode, false, Vegas, Score);
    return outcome;
}

void GameRules::UpdateCurrentDeskData(DeskData& desk) {
    for (std::size_t p = 0; p < desk.Piles.size(); ++p) {
        auto& l = desk.Piles[p]._list;
        for (std::size_t j = 0; j < l.size(); ++j) {
            l[j].LocationCode = static_cast<std::int32_t>(p);
            l[j].index = static_cast<std::int32_t>(j);
        }
    }
    for (std::size_t k = 0; k < desk.Foundations.size(); ++k) {
        auto& l = desk.Foundations[k]._list;
        for (std::size_t j = 0; j < l.size(); ++j) {
            l[j].LocationCode = Location::FirstFoundation + static_cast<std::int32_t>(k);
            l[j].index = static_cast<std::int32_t>(j);
        }
    }
    for (std::size_t j = 0; j < desk.Waste.size(); ++j) {
        desk.Waste[j].LocationCode = Location::Waste;
        desk.Waste[j].index = static_cast<std::int32_t>(j);
    }
    for (std::size_t j = 0; j < desk.Stock.size(); ++j) {
        desk.Stock[j].LocationCode = Location::Stock;
        desk.Stock[j].index = static_cast<std::int32_t>(j);
    }
}

int GameRules::UpdateStockImage(const DeskData& desk, bool Draw1, bool Vegas, int RerollCount) {
    if (!desk.Stock.empty()) return 0;
    int image = 1;
    // Turning over a waste that one press would deal again gives back the same position.
    if (desk.Waste.size() <= (Draw1 ? 1u : 3u)) image = 2;
    if (Vegas && (Draw1 || RerollCount >= 2)) image = 2;
    return image;
}

namespace {

// Expects a stock that is not empty. Cards leave from the front and the last one dealt becomes the
// top of the waste; in draw-three a stock of 5 deals 3 and then 2. The indexes left in the stock
// are stale until the caller renumbers it.
void Deal(DeskData& desk, bool Draw1, StockClickResult& r) {
    const std::size_t n = (Draw1 || desk.Stock.size() == 1) ? 1 : std::min<std::size_t>(3, desk.Stock.size());
    for (std::size_t k = 0; k < n; ++k) {
        CardData c = desk.Stock.front();
        desk.Stock.erase(desk.Stock.begin());
        Place(desk.Waste, c, cardStatus::inWaste, Location::Waste);
    }
    r.dealt = static_cast<int>(n);
}

// The waste is appended in its own order, not reversed, so the card dealt first is again at the
// front of the stock and the next round brings the same sequence.
void Recycle(DeskData& desk, bool isAutoPlay, int& Step, StockClickResult& r) {
    if (!isAutoPlay) GameRules::Count(Step, -1); // stored for undo, but not counted as a move
    for (const CardData& c : desk.Waste) Place(desk.Stock, c, cardStatus::inStock, Location::Stock);
    desk.Waste.clear();
    r.recycled = true;
}

} // namespace

StockClickResult GameRules::StockButtonClick(DeskData& desk, bool Draw1, bool Vegas, bool isAutoPlay,
                                             int& RerollCount, int& Score, int& Step) {
    StockClickResult r;
    // Asked before any counter moves, so an ignored press leaves the step, the score and the
    // recycle counter as they were.
    r.image = UpdateStockImage(desk, Draw1, Vegas, RerollCount);
    if (r.image == 2) {
        r.ignored = true;
        return r;
    }
    // The undo record is stored before anything changes; storing counts a move.
    r.stored = !isAutoPlay;
    if (!isAutoPlay) Count(Step, 1);
    auto refuse = [&] {
        r.stored = false;
        if (!isAutoPlay) Count(Step, -1);
        r.image = 2;
    };
    if (!desk.Stock.empty()) {
        Deal(desk, Draw1, r);
    } else if (Vegas && Draw1) {
        Count(RerollCount, 1);
        refuse();
        return r;
    } else if (Vegas) {
        if (RerollCount == 2) {
            RerollCount = 3;
            refuse();
            return r;
        }
        if (RerollCount <= 1) {
            Count(RerollCount, 1);
            if (!desk.Waste.empty()) Recycle(desk, isAutoPlay, Step, r);
        }
    } else {
        if (!desk.Waste.empty()) Recycle(desk, isAutoPlay, Step, r);
        if (Draw1) {
            // Every draw-one recycle costs the penalty, and outside Vegas the score stops at 0: 10
            // points become 0, not -15.
            Score = ChangeScore(Score, -RecyclePenalty, Vegas);
        } else if (RerollCount == 3) {
            Score = ChangeScore(Score, -RecyclePenalty, Vegas);
            RerollCount = 0;
        } else {
            Count(RerollCount, 1);
        }
    }
    Renumber(desk.Waste, Location::Waste, cardStatus::inWaste);
    Renumber(desk.Stock, Location::Stock, cardStatus::inStock);
    // The press may have emptied the stock or refilled it, so the image from before no longer
    // holds.
    r.image = UpdateStockImage(desk, Draw1, Vegas, RerollCount);
    return r;
}

// The image is refreshed on every path, even where the checks stop early. A finished desk returns
// before the sure-win test, so `done` and `sureWin` are not both set.
WinCheckResult GameRules::WinCheck(const DeskData& desk, int a, int b, bool isDone, bool Draw1, bool Vegas,
                                   int RerollCount) {
    WinCheckResult r;
    r.image = UpdateStockImage(desk, Draw1, Vegas, RerollCount);
    if ((Location::IsPile(a) || a == Location::Waste) && Location::IsFoundation(b) && !isDone &&
        GamePlayTool::CheckisDone(desk)) {
        r.done = true;
        return r;
    }
    // Moves from a foundation or the stock, and the image-only refresh (13), check no further.
    if (!Location::IsPile(a) && a != Location::Waste) return r;
    if (Location::IsPile(a) && b > Location::LastFoundation) return r;
    r.sureWin = GamePlayTool::IsSureWin(desk, Draw1, Vegas);
    return r;
}

int GameRules::ScorePoints(int FromLocationCode, int ToLocationCode, bool isOpenCardScore, bool Vegas) {
    // Decides before the locations and the mode are looked at.
    if (isOpenCardScore) return OpenCardPoints;
    const bool toFoundation = Location::IsFoundation(ToLocationCode);
    const bool fromFoundation = Location::IsFoundation(FromLocationCode);
    const bool toPile = Location::IsPile(ToLocationCode);
    if (!Vegas) {
        // A card going from waste to pile to foundation earns 5 + 10, and bringing it down again
        // takes 15, so the round trip nets 0. Moving a pile card up and down loses 5 each time.
        if (toFoundation && !fromFoundation) return 10;
        if (FromLocationCode == Location::Waste && toPile) return 5;
        if (fromFoundation && toPile) return -15;
        return 0;
    }
    if (toFoundation && !fromFoundation) return 5;
    if (fromFoundation && toPile) return -5;
    return 0;
}

// Also serves Count, which passes true for `Vegas` so that a counter may go below 0.
int GameRules::ChangeScore(int Score, int amount, bool Vegas) {
    // Widened so that no input can overflow.
    long long s = static_cast<long long>(Score) + amount;
    if (!Vegas && s < 0) s = 0;
    s = std::clamp<long long>(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return static_cast<int>(s);
}

int GameRules::Score(int FromLocationCode, int ToLocationCode, bool isOpenCardScore, bool Vegas, int& Score) {
    const int points = ScorePoints(FromLocationCode, ToLocationCode, isOpenCardScore, Vegas);
    // The returned points are those of the move, not the real change: with a score of 5, a move
    // worth -15 returns -15 while the score only drops to 0.
    if (points != 0 || isOpenCardScore) Score = ChangeScore(Score, points, Vegas);
    return points;
}

long long GameRules::ScoreDisplay(int Score, bool Vegas, int MoneyCost, int MoneyWon) {
    if (!Vegas) return Score;
    return static_cast<long long>(Score) + MoneyCost + MoneyWon;
}

MoveData GameRules::NoMoveMarker() {
    CardData c(0, cardStatus::inFoundation, Location::Stock, 0);
    return MoveData(c, c);
}

// An empty hint is not the marker: it means that a card still to come from the stock would play.
bool GameRules::IsNoMoveMarker(const std::vector<MoveData>& hint) {
    return !hint.empty() && hint.front().to.LocationCode == Location::Stock;
}

std::vector<MoveData> GameRules::GetHint(const DeskData& desk, bool Draw1, bool Vegas, int RerollCount) {
    std::vector<MoveData> moves = GamePlayTool::findAllMove(desk, false);
    if (!moves.empty()) return moves;

    // Cards reached only after turning the waste over count only while the mode still allows it.
    const bool mayRecycle = !(Vegas && (Draw1 || RerollCount >= 2));
    // Tests the card as if it already lay on the waste, wherever it is now.
    auto plays = [&](const CardData& c) {
        return GamePlayTool::hasMove(CardData(c.ID, cardStatus::inWaste, Location::Waste, 0), desk);
    };
    bool found = false;
    if (Draw1) {
        if (mayRecycle) {
            for (const CardData& c : desk.Waste) {
                if (plays(c)) { found = true; break; }
            }
        }
        if (!found) {
            for (const CardData& c : desk.Stock) {
                if (plays(c)) { found = true; break; }
            }
        }
    } else {
        if (mayRecycle) {
            // A recycle keeps the order, so dealing by threes from the start brings positions 2,
            // 5, 8 and so on to the top.
            for (std::size_t j = 2; j < desk.Waste.size() && !found; j += 3) found = plays(desk.Waste[j]);
        }
        for (std::size_t j = 2; j < desk.Stock.size() && !found; j += 3) found = plays(desk.Stock[j]);
        if (!found && !desk.Stock.empty()) {
            // The last deal may be shorter than three and still shows the final card: a stock of 7
            // shows positions 2, 5 and 6.
            found = plays(desk.Stock.back());
            if (!found && mayRecycle) {
                // After a recycle, waste and stock form one row with the waste first, which shifts
                // the groups of three. With 4 waste and 5 stock cards, positions 2, 5 and 8 are
                // waste card 2 and stock cards 1 and 4.
                const std::size_t total = desk.Waste.size() + desk.Stock.size();
                for (std::size_t j = 2; j < total && !found; j += 3) {
                    found = plays(j < desk.Waste.size() ? desk.Waste[j] : desk.Stock[j - desk.Waste.size()]);
                }
            }
        }
    }
    if (found) return {};
    return {NoMoveMarker()};
}

// Only picks the step and leaves the desk alone; the caller carries it out and asks again.
AutoCompleteChoice GameRules::AutoCompleteStep(const DeskData& desk, bool Draw1, bool Vegas, int RerollCount) {
    AutoCompleteChoice choice;
    if (GamePlayTool::CheckisDone(desk)) return choice;
    std::vector<MoveData> moves = GamePlayTool::findAllMove(desk, false);
    if (moves.empty()) {
        // A press the button would ignore changes nothing: pressing it again and again would
        // never end, so the desk is reported as stuck instead.
        choice.stock = UpdateStockImage(desk, Draw1, Vegas, RerollCount) != 2;
        if (!choice.stock) RulesLog::Warning("auto-complete is stuck: no move and the stock cannot be pressed");
        return choice;
    }
    auto it = std::find_if(moves.begin(), moves.end(),
                           [](const MoveData& m) { return Location::IsFoundation(m.to.LocationCode); });
    // front() is valid because an empty move list has already returned above.
    choice.move = it != moves.end() ? *it : moves.front();
    return choice;
}
