/*
 * Plays a deal many times with random moves and keeps a record of each playout that wins.
 * SolveCoroutine reloads the desk for each playout, then loops: find the moves, drop the looping
 * ones, pick one at random or draw from the stock, and test for a win. Move and Roll change
 * runtimeDeskdata, while MoveTaken logs each step and also feeds the loop filter. Result turns the
 * collected lists into the shared form, so it belongs after a measurement.
 */
#include "solver/SolveTool.h"

#include "rules/GamePlayTool.h"
#include "rules/RulesJson.h"

#include <fstream>
#include <sstream>

namespace solver {

namespace {
// Codes 0 to 6 are the piles and 7 to 10 the foundations, so code - 7 is the index into
// Foundations.
bool IsFoundationCode(int code) { return code >= 7 && code <= 10; }
} // namespace

// Must stay equal to SolverMove::StockDraw: after conversion, a draw is recognised by its target
// being the waste, where no card move ends.
MoveData SolveTool::StockDrawMarker() {
    const CardData marker(0, cardStatus::inFoundation, kWasteCode, 0);
    return MoveData(marker, marker);
}

// The status travels as a plain number, so the conversion back in ToMoveData relies on
// SolverStatus and cardStatus sharing the same values.
SolverMove ToSolverMove(const MoveData& m) {
    return SolverMove{{m.from.ID, static_cast<int>(m.from.status), m.from.LocationCode, m.from.index},
                      {m.to.ID, static_cast<int>(m.to.status), m.to.LocationCode, m.to.index}};
}

MoveData ToMoveData(const SolverMove& m) {
    return MoveData(CardData(m.from.ID, static_cast<cardStatus>(m.from.status), m.from.LocationCode, m.from.index),
                    CardData(m.to.ID, static_cast<cardStatus>(m.to.status), m.to.LocationCode, m.to.index));
}

// The text has to fit on one line, because SolveCoroutine reads just the first line of the file.
std::string DeskJsonLine(const std::vector<int>& deskCode) {
    return RulesJson::ToText(GamePlayTool::MakeDeskData(deskCode));
}

// The lists get one entry per won playout and stay parallel; a playout that runs out of moves or
// steps leaves nothing behind. On a read failure they still hold the wins of earlier playouts.
// RNGa is not reseeded here, so each playout continues the random sequence of the one before.
bool SolveTool::SolveCoroutine(std::string* error) {
    AllWinMove.clear();
    AllFoundationOrder.clear();
    AllFoundationOrderMove.clear();
    AllSeeChallengeStep.clear();
    AllMoveFromFoudation.clear();
    OpenInvisibleCard.clear();
    const bool isDraw1 = !Draw3;
    for (int run = 0; run < _MaxTestRun; ++run) {
        SplitChoice = 0;
        std::ifstream file(TempFilePath);
        std::string line;
        if (!file || !std::getline(file, line)) {
            if (error) *error = "cannot read the deal at " + TempFilePath;
            return false;
        }
        runtimeDeskdata = DeskData();
        if (!RulesJson::FromText(line, runtimeDeskdata, error)) return false;
        MoveTaken.clear();
        std::vector<int> foundationOrder;
        std::vector<int> foundationOrderMove;
        std::vector<int> challengeStep(challengeCardInfos.size(), -1);

        int movesMade = 0;
        bool sure = false;
        int idleDraws = 0;
        // Only picked moves count towards the limit, not idle draws, so MoveTaken can grow longer
        // than _MaxStep.
        while (movesMade < _MaxStep) {
            const std::vector<MoveData> all = GamePlayTool::findAllMove(runtimeDeskdata, !sure);
            const std::vector<MoveData> moves = CheckLoopMove(all);
            // Checked before the step is made, so 0 means the cards were already visible in the
            // deal, and -1 remains when they were never seen together. Only the first sighting is
            // kept.
            for (std::size_t k = 0; k < challengeCardInfos.size(); ++k) {
                if (challengeStep[k] == -1 && isSeeChallenge(runtimeDeskdata, static_cast<int>(k))) {
                    challengeStep[k] = static_cast<int>(MoveTaken.size());
                }
            }
            if (moves.empty()) {
                // Allows 27 fruitless draws in a row (idleDraws 0 to 26) before the playout is
                // given up as stuck.
                if (idleDraws > 26) break;
                Roll();
                MoveTaken.push_back(StockDrawMarker());
                ++idleDraws;
            } else {
                CheckSplitChoice(moves);
                // Range takes a random number even when there is a single move, so skipping the
                // call in that case would shift all later picks.
                const MoveData picked = moves[static_cast<std::size_t>(RNGa.Range(static_cast<int>(moves.size())))];
                ++movesMade;
                // Half of the time such a waste card is passed over: a draw is recorded in place
                // of the pick, which still counts in movesMade. The order of the conditions
                // matters, since Range(2) uses up a random number only when the first two hold.
                if (picked.from.LocationCode == kWasteCode && picked.from.ID >= 48 && RNGa.Range(2) == 1) {
                    Roll();
                    MoveTaken.push_back(StockDrawMarker());
                    idleDraws = 0;
                } else {
                    MoveTaken.push_back(picked);
                    if (IsFoundationCode(picked.to.LocationCode)) {
                        foundationOrder.push_back(picked.from.ID);
                        // Taken after the push, so this position counts from one: the move at
                        // index 4 of MoveTaken is stored as 5.
                        foundationOrderMove.push_back(static_cast<int>(MoveTaken.size()));
                    }
                    Move(picked.from, picked.to);
                    idleDraws = 0;
                }
            }
            // Once true it holds for the rest of the playout and changes the flag passed to
            // findAllMove.
            if (!sure) sure = IsSureWin(runtimeDeskdata, isDraw1);
            if (GamePlayTool::CheckisDone(runtimeDeskdata)) {
                AllWinMove.emplace_back(MoveTaken, SplitChoice);
                AllFoundationOrder.push_back(foundationOrder);
                AllFoundationOrderMove.push_back(foundationOrderMove);
                AllSeeChallengeStep.push_back(challengeStep);
                OpenInvisibleCard.push_back(-1);
                // Unlike foundationOrderMove, this is a zero-based index into MoveTaken; -1 means
                // no card ever left a foundation.
                int first = -1;
                for (std::size_t i = 0; i < MoveTaken.size(); ++i) {
                    if (IsFoundationCode(MoveTaken[i].from.LocationCode)) {
                        first = static_cast<int>(i);
                        break;
                    }
                }
                AllMoveFromFoudation.push_back(first);
                break;
            }
        }
    }
    return true;
}

// Only the location and index of `from` are used; the card itself is taken from the desk. Legality
// is not checked here, so callers pass moves that came from findAllMove. Status, location and
// index are rewritten to match the new place.
void SolveTool::Move(const CardData& from, const CardData& to) {
    DeskData& d = runtimeDeskdata;
    const int t = to.LocationCode;
    const auto i = static_cast<std::size_t>(from.index);
    // Keeps the rule that only the last card of a pile has status topOfPile, by demoting the card
    // that was last before.
    auto appendToPile = [&](CardData card, int p) {
        auto& pile = d.Piles[static_cast<std::size_t>(p)]._list;
        card.LocationCode = p;
        card.index = static_cast<int>(pile.size());
        card.status = cardStatus::topOfPile;
        pile.push_back(card);
        if (pile.size() > 1) pile[pile.size() - 2].status = cardStatus::showedInPlieButNotTop;
    };
    auto appendToFoundation = [&](CardData card, int f) {
        auto& list = d.Foundations[static_cast<std::size_t>(f - 7)]._list;
        card.LocationCode = f;
        card.index = static_cast<int>(list.size());
        card.status = cardStatus::inFoundation;
        list.push_back(card);
    };
    if (from.LocationCode == kWasteCode) {
        if (i >= d.Waste.size()) return;
        const CardData card = d.Waste[i];
        if (t <= 6) appendToPile(card, t);
        else if (IsFoundationCode(t)) appendToFoundation(card, t);
        d.Waste.erase(d.Waste.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
    if (IsFoundationCode(from.LocationCode)) {
        auto& list = d.Foundations[static_cast<std::size_t>(from.LocationCode - 7)]._list;
        if (i >= list.size() || t > 6) return;
        const CardData card = list[i];
        appendToPile(card, t);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
    if (from.LocationCode < 0 || from.LocationCode > 6) return;
    auto& source = d.Piles[static_cast<std::size_t>(from.LocationCode)]._list;
    if (t <= 6) {
        if (t == from.LocationCode) return;
        auto& target = d.Piles[static_cast<std::size_t>(t)]._list;
        if (!target.empty()) target.back().status = cardStatus::showedInPlieButNotTop;
        // Each erase shifts the next card down to position i, so the same index moves the whole
        // run in order: from index 3 of a six-card pile, cards 3, 4 and 5 go across.
        while (source.size() > i) {
            CardData card = source[i];
            card.status = cardStatus::showedInPlieButNotTop;
            card.LocationCode = t;
            card.index = static_cast<int>(target.size());
            target.push_back(card);
            source.erase(source.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (!target.empty()) target.back().status = cardStatus::topOfPile;
    } else if (IsFoundationCode(t)) {
        if (i >= source.size()) return;
        const CardData card = source[i];
        appendToFoundation(card, t);
        source.erase(source.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // The card below the moved ones becomes the top, which also turns it face up if it was hidden.
    // The i >= 1 test comes first because i is unsigned and i - 1 would wrap at 0.
    if (i >= 1 && i - 1 < source.size()) source[i - 1].status = cardStatus::topOfPile;
}

// Deals one or three cards from the front of the stock to the back of the waste, fewer when the
// stock runs short. With an empty stock the call only turns the waste over, so the next card
// appears one call later.
void SolveTool::Roll() {
    DeskData& d = runtimeDeskdata;
    if (!d.Stock.empty()) {
        int n = Draw3 ? 3 : 1;
        while (n-- > 0 && !d.Stock.empty()) {
            CardData card = d.Stock.front();
            d.Stock.erase(d.Stock.begin());
            card.LocationCode = kWasteCode;
            card.status = cardStatus::inWaste;
            card.index = static_cast<int>(d.Waste.size());
            d.Waste.push_back(card);
        }
        return;
    }
    // The order is kept, so the next pass deals the cards in the same sequence. Without Draw3 a
    // card keeps its waste index until it is drawn again.
    for (CardData card : d.Waste) {
        card.status = cardStatus::inStock;
        card.LocationCode = kStockCode;
        if (Draw3) card.index = static_cast<int>(d.Stock.size());
        d.Stock.push_back(card);
    }
    d.Waste.clear();
}

// Drops moves that would lead the playout in circles. The result can be empty although legal moves
// exist, and the playout then draws instead.
std::vector<MoveData> SolveTool::CheckLoopMove(const std::vector<MoveData>& moves) const {
    std::vector<MoveData> result = moves;
    if (!MoveTaken.empty()) {
        const MoveData& last = MoveTaken.back();
        std::vector<MoveData> kept;
        for (const auto& m : result) {
            // Indexes are left out here, so undoing the last step is caught by cards and locations
            // alone.
            const bool reverses = m.to.ID == last.from.ID && m.to.LocationCode == last.from.LocationCode &&
                                  m.from.ID == last.to.ID && m.from.LocationCode == last.to.LocationCode;
            if (!reverses) kept.push_back(m);
        }
        result = kept;
    }
    if (MoveTaken.size() > 1) {
        std::vector<MoveData> kept;
        for (const auto& m : result) {
            bool repeated = false;
            // Here the indexes count too: the same cards at another position in a pile make a
            // different move.
            for (const auto& taken : MoveTaken) {
                if (m.to.ID == taken.to.ID && m.to.LocationCode == taken.to.LocationCode && m.to.index == taken.to.index &&
                    m.from.ID == taken.from.ID && m.from.LocationCode == taken.from.LocationCode && m.from.index == taken.from.index) {
                    repeated = true;
                    break;
                }
            }
            if (!repeated) kept.push_back(m);
        }
        result = kept;
    }
    return result;
}

// Adds one for each pair of moves with the same target, summed over the playout: two moves to one
// pile add 1, three add 3.
void SolveTool::CheckSplitChoice(const std::vector<MoveData>& moves) {
    for (std::size_t i = 0; i < moves.size(); ++i) {
        for (std::size_t j = i + 1; j < moves.size(); ++j) {
            if (moves[i].to.LocationCode == moves[j].to.LocationCode) ++SplitChoice;
        }
    }
}

// Needs every pile card face up. Drawing three also needs at most one card left in stock and waste
// together, since other cards there could be out of reach.
bool SolveTool::IsSureWin(const DeskData& desk, bool isDraw1) {
    for (const auto& pile : desk.Piles) {
        for (const auto& card : pile._list) {
            if (card.status == cardStatus::unshowedInPlie) return false;
        }
    }
    if (isDraw1) return true;
    return desk.Waste.size() + desk.Stock.size() < 2;
}

// True when all wanted cards are visible at once: onlyShowId cards face up in a pile, onlyTopId
// cards on top of one, or either kind on top of the waste. Two of the first and one of the second
// need a count of 3. Cards on foundations do not count, and a challenge without cards is met at
// once.
bool SolveTool::isSeeChallenge(const DeskData& desk, int challengeIndex) const {
    const auto& info = challengeCardInfos[static_cast<std::size_t>(challengeIndex)];
    if (info.onlyShowId.empty() && info.onlyTopId.empty()) return true;
    auto contains = [](const std::vector<std::int32_t>& list, int id) {
        for (int v : list) {
            if (v == id) return true;
        }
        return false;
    };
    std::size_t count = 0;
    for (const auto& pile : desk.Piles) {
        for (const auto& card : pile._list) {
            const bool faceUp = card.status == cardStatus::topOfPile || card.status == cardStatus::showedInPlieButNotTop;
            if (contains(info.onlyShowId, card.ID) && faceUp) ++count;
            else if (contains(info.onlyTopId, card.ID) && card.status == cardStatus::topOfPile) ++count;
        }
    }
    if (!desk.Waste.empty()) {
        const int top = desk.Waste.back().ID;
        if (contains(info.onlyShowId, top) || contains(info.onlyTopId, top)) ++count;
    }
    return count >= info.onlyShowId.size() + info.onlyTopId.size();
}

// Each win is kept in full, so shortestOnly stays false and tally stays at its zero defaults.
MeasureResult SolveTool::Result() const {
    MeasureResult r;
    for (const auto& win : AllWinMove) {
        SolverMoveList list;
        list.SplitChoice = win.SplitChoice;
        for (const auto& m : win._list) list._list.push_back(ToSolverMove(m));
        r.AllWinMove.push_back(std::move(list));
    }
    r.AllFoundationOrder = AllFoundationOrder;
    r.AllFoundationOrderMove = AllFoundationOrderMove;
    r.AllSeeChallengeStep = AllSeeChallengeStep;
    r.AllMoveFromFoudation = AllMoveFromFoudation;
    r.OpenInvisibleCard = OpenInvisibleCard;
    return r;
}

} // namespace solver
