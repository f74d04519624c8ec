/*
 * Turns the solver's compact moves into full card records and plays such records on a private copy
 * of a desk. ApplyAction is the step shared by ToActions, ReplayActions and GuideFromActions: a
 * stock press goes straight to GameRules, a card move passes IsPlayerMove first. Those callers
 * copy the desk and start a local counter from rules.rerollCount, so the desk passed in stays as
 * it was. Steps must be handled in order, since places, indexes and pile tops are read from the
 * desk as it stands at that step.
 */
#include "solver/exact/ExactLine.h"

#include "rules/CardData.h"
#include "rules/GamePlayTool.h"
#include "rules/GameRules.h"
#include "rules/LocationCodes.h"

namespace exact {

namespace {

// Returns false whatever happens, so a check can record its reason and fail in one statement; a
// null `why` drops the text.
bool Say(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

// The pointer leads into the desk's own lists and may dangle once a card moves, so copy the card
// before applying anything. An ID found nowhere gives null.
const CardData* FindCard(const DeskData& desk, int id) {
    for (const auto& p : desk.Piles) {
        for (const auto& c : p._list) {
            if (c.ID == id) return &c;
        }
    }
    for (const auto& c : desk.Waste) {
        if (c.ID == id) return &c;
    }
    for (const auto& f : desk.Foundations) {
        for (const auto& c : f._list) {
            if (c.ID == id) return &c;
        }
    }
    for (const auto& c : desk.Stock) {
        if (c.ID == id) return &c;
    }
    return nullptr;
}

// The foundation that takes this suit: the one already holding it, else the first empty one.
int FoundationFor(const DeskData& desk, int id) {
    int firstEmpty = -1;
    for (std::size_t k = 0; k < desk.Foundations.size(); ++k) {
        const auto& l = desk.Foundations[k]._list;
        if (l.empty()) {
            // The scan goes on past an empty foundation because a later one may already hold the
            // suit: with foundation 0 empty and the suit on 1, the answer is 1.
            if (firstEmpty < 0) firstEmpty = static_cast<int>(k);
        } else if (Cards::Suit(l.back().ID) == Cards::Suit(id)) {
            return Location::FirstFoundation + static_cast<int>(k);
        }
    }
    return firstEmpty < 0 ? Location::None : Location::FirstFoundation + firstEmpty;
}

} // namespace

bool IsPlayerMove(const DeskData& desk, const MoveData& move, std::string* why) {
    const CardData& from = move.from;
    const int t = move.to.LocationCode;
    const int f = from.LocationCode;
    // Both ends of a record describe the same card; only its place and index differ.
    if (move.to.ID != from.ID) return Say(why, "the target names another card");
    const std::vector<CardData>* src = nullptr;
    // The location code is used directly as an index, so the desk must have all its piles and
    // foundations before this is called.
    if (Location::IsPile(f)) {
        src = &desk.Piles[static_cast<std::size_t>(f)]._list;
    } else if (Location::IsFoundation(f)) {
        src = &desk.Foundations[static_cast<std::size_t>(f - Location::FirstFoundation)]._list;
    } else if (f == Location::Waste) {
        src = &desk.Waste;
    } else {
        return Say(why, "cards move only from a pile, the waste or a foundation");
    }
    // A record can be out of date, so the index must be in range and still hold this ID before the
    // lines below read through it.
    if (from.index < 0 || static_cast<std::size_t>(from.index) >= src->size() ||
        (*src)[static_cast<std::size_t>(from.index)].ID != from.ID) {
        return Say(why, "the card is not where the record says");
    }
    const bool isTop = static_cast<std::size_t>(from.index) + 1 == src->size();
    if (!Location::IsPile(f) && !isTop) return Say(why, "only the top card leaves the waste or a foundation");
    // The face-up status is read from the desk, not from the record, which may carry an older one.
    if (Location::IsPile(f) && !Cards::IsFaceUpInPile((*src)[static_cast<std::size_t>(from.index)].status)) {
        return Say(why, "a face-down card does not move");
    }
    if (Location::IsFoundation(t)) {
        if (Location::IsFoundation(f)) return Say(why, "a foundation card does not go to another foundation");
        if (!isTop) return Say(why, "only a single card goes to a foundation");
        const auto& dst = desk.Foundations[static_cast<std::size_t>(t - Location::FirstFoundation)]._list;
        // IDs run four to a rank with the suit in the low two bits, so adding 4 gives the next
        // rank of the same suit: 9 is followed by 13. An empty foundation starts with an ace.
        const bool takes = dst.empty() ? Cards::IsAce(from.ID) : dst.back().ID + 4 == from.ID;
        if (!takes) return Say(why, "the foundation does not take the card");
        // The card lands behind the last one, so its index must equal the current size: a
        // foundation of three cards takes index 3.
        if (move.to.index != static_cast<int>(dst.size())) return Say(why, "wrong index on the foundation");
        return true;
    }
    if (Location::IsPile(t)) {
        if (t == f) return Say(why, "source and target are the same pile");
        const auto& dst = desk.Piles[static_cast<std::size_t>(t)]._list;
        // For a run only its first card is matched with the target; the cards lying on it are not
        // examined here.
        const bool takes = dst.empty() ? Cards::IsKing(from.ID)
                                       : (Cards::Rank(dst.back().ID) == Cards::Rank(from.ID) + 1 &&
                                          Cards::OppositeColour(dst.back().ID, from.ID));
        if (!takes) return Say(why, "the pile does not take the card");
        if (move.to.index != static_cast<int>(dst.size())) return Say(why, "wrong index on the pile");
        return true;
    }
    return Say(why, "cards go only to a pile or a foundation");
}

bool ApplyAction(DeskData& desk, const ExactRules& rules, int& rerollCount, const ExactAction& action, std::string* why) {
    if (action.stock) {
        // The call needs somewhere to put score and step, but a replay has no use for them.
        int score = 0;
        int step = 0;
        const StockClickResult r =
            GameRules::StockButtonClick(desk, rules.draw1, rules.vegas, false, rerollCount, score, step);
        // A press that neither deals nor turns the waste over counts as a failure, so a line
        // cannot contain empty actions.
        if (r.ignored || (r.dealt == 0 && !r.recycled)) return Say(why, "the stock press does nothing here");
        return true;
    }
    // The check takes the desk as const, so a move it turns down leaves the desk unchanged.
    if (!IsPlayerMove(desk, action.move, why)) return false;
    const MoveOutcome o = GameRules::MoveDeskData(desk, action.move.from, action.move.to, rules.vegas);
    if (!o.applied) return Say(why, "the rules core refused the move");
    return true;
}

bool ToActions(const DeskData& desk, const ExactRules& rules, const std::vector<ExactMove>& line,
               std::vector<ExactAction>& actions, std::string* error) {
    DeskData d = desk;
    int reroll = rules.rerollCount;
    actions.clear();
    for (std::size_t i = 0; i < line.size(); ++i) {
        const ExactMove& m = line[i];
        const std::string at = "step " + std::to_string(i) + ": ";
        const bool talon = m.kind == ExactMove::TalonToPile || m.kind == ExactMove::TalonToHome;
        if (talon) {
            // The presses come first, each as its own action, because they bring the card to the
            // top of the waste. A talon move with 2 presses yields three actions; with 0 the card
            // is already there.
            for (int k = 0; k < m.presses; ++k) {
                ExactAction press;
                press.stock = true;
                std::string why;
                if (!ApplyAction(d, rules, reroll, press, &why)) return Say(error, at + why);
                actions.push_back(press);
            }
        }
        // A compact move names only the card, so its location and index are looked up now, after
        // the presses have shifted the stock and waste.
        const CardData* card = FindCard(d, m.card);
        if (!card) return Say(error, at + "card " + std::to_string(m.card) + " is missing");
        ExactAction act;
        act.move.from = *card;
        // Starting from a copy keeps the ID equal on both sides, as IsPlayerMove demands; place
        // and index are then overwritten.
        act.move.to = *card;
        if (m.kind == ExactMove::PileToHome || m.kind == ExactMove::TalonToHome) {
            act.move.to.LocationCode = FoundationFor(d, m.card);
            if (act.move.to.LocationCode == Location::None) return Say(error, at + "no foundation takes the card");
            act.move.to.index = static_cast<int>(
                d.Foundations[static_cast<std::size_t>(act.move.to.LocationCode - Location::FirstFoundation)]._list.size());
        } else {
            act.move.to.LocationCode = m.dst;
            act.move.to.index = static_cast<int>(d.Piles[m.dst]._list.size());
        }
        act.safe = m.safe;
        std::string why;
        // Applying the action at once lets the next step see the new desk. On failure `actions`
        // still holds the steps that fitted.
        if (!ApplyAction(d, rules, reroll, act, &why)) {
            return Say(error, at + "card " + std::to_string(m.card) + ": " + why);
        }
        actions.push_back(act);
    }
    return true;
}

ReplayReport ReplayActions(const DeskData& desk, const ExactRules& rules, const std::vector<ExactAction>& actions,
                           DeskData* end) {
    ReplayReport report;
    DeskData d = desk;
    int reroll = rules.rerollCount;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        std::string why;
        if (!ApplyAction(d, rules, reroll, actions[i], &why)) {
            report.failedAt = static_cast<int>(i);
            report.error = why;
            if (end) *end = d;
            return report;
        }
    }
    report.ok = true;
    // Every card home (a whole deck: the four foundations full; tests also play smaller decks).
    bool rest = d.Waste.empty() && d.Stock.empty();
    for (const auto& p : d.Piles) rest = rest && p._list.empty();
    report.won = rest;
    if (end) *end = std::move(d);
    return report;
}

namespace {

// The guide step of a card move on `desk` (before it is made); false for a move to no pile or
// foundation.
bool StepOf(const DeskData& desk, const MoveData& m, ExactGuideStep& step) {
    const int to = m.to.LocationCode;
    step = ExactGuideStep{};
    step.card = m.from.ID;
    if (Location::IsPile(to)) {
        const auto& pile = desk.Piles[static_cast<std::size_t>(to)]._list;
        step.onto = pile.empty() ? ExactGuideStep::GuideEmpty : pile.back().ID;
        return true;
    }
    return Location::IsFoundation(to);
}

} // namespace

std::vector<ExactGuideStep> GuideFromLine(const std::vector<std::int32_t>& deckCode, const std::vector<MoveData>& moves,
                                          bool draw1) {
    std::vector<ExactGuideStep> steps;
    GamePlayTool replay;
    replay.LoadReplay(deckCode, moves);
    for (const auto& m : moves) {
        // A move to the waste is replayed but gives no step. Other steps are read before
        // ReplayStep, while the target's old top card is still uncovered.
        if (m.to.LocationCode != Location::Waste) {
            ExactGuideStep step;
            if (!StepOf(replay.runtimeDeskdata, m, step)) break;
            steps.push_back(step);
        }
        if (!replay.ReplayStep(m, draw1)) break;
    }
    return steps;
}

std::vector<ExactGuideStep> GuideFromActions(const DeskData& desk, const ExactRules& rules, const std::vector<ExactAction>& line) {
    std::vector<ExactGuideStep> steps;
    DeskData d = desk;
    int reroll = rules.rerollCount;
    for (const auto& a : line) {
        ExactGuideStep step;
        if (!a.stock) {
            if (!StepOf(d, a.move, step)) break;
            steps.push_back(step);
        }
        // Stock presses are applied too, though they add no step, since later card moves depend on
        // them. A guide only affects move order, so a short one is still usable.
        if (!ApplyAction(d, rules, reroll, a)) break;
    }
    return steps;
}

} // namespace exact
