#pragma once
// The rule side of the table: deal layout, the move finder, the sure-win and done tests and the
// replay model. Everything is plain functions over records; the table component calls them and
// does the presentation.
#include "rules/CardData.h"
#include "rules/DeskData.h"
#include "rules/MoveData.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class GamePlayTool {
public:
    // Lays a deck code out into a new desk: pile p takes the next p + 1 IDs (the last face up),
    // the remaining 24 go to the stock in code order. The caller's list is not changed.
    // A code that is not a permutation of 0-51 is logged and gives an empty desk (Makenew).
    static DeskData MakeDeskData(const std::vector<std::int32_t>& deckCode);

    // Empty when `deckCode` is a permutation of 0-51, else the reason.
    static std::string CheckDeckCode(const std::vector<std::int32_t>& deckCode);

    // Reads the file form of a deck code, {"list":[52 IDs]}, and checks it. On failure `deckCode`
    // is left unchanged and `error` (when given) says why.
    static bool ReadDeckCode(std::string_view text, std::vector<std::int32_t>& deckCode, std::string* error = nullptr);
    // The file form of a deck code, on one line.
    static std::string DeckCodeText(const std::vector<std::int32_t>& deckCode);

    // --- Move finder. None of these changes the desk. ---
    // The order in which places are tried decides which move a hint shows, a tap makes and the
    // automatic players take first, so it is part of the rules.
    // The overloads with an `out` vector are for hot loops (the solver): they reuse its storage.

    // All moves of one card: foundations first (an Ace gets only its first empty foundation),
    // then piles 0-6 except its own, leaving out moves that gain nothing (a King already at the
    // bottom of a pile, a run shifted between two twins when the twin left behind cannot move).
    static std::vector<MoveData> findMove(const CardData& F_from, const DeskData& F_deskData);
    // Appends to `out`.
    static void findMove(const CardData& F_from, const DeskData& F_deskData, std::vector<MoveData>& out);
    // True when findMove would list at least one move; allocates nothing.
    static bool hasMove(const CardData& F_from, const DeskData& F_deskData);

    // Every face-up pile card from pile 0, deepest first; then the top waste card; then, when
    // `isFoudationMoveDown`, the useful moves of each foundation's top card back to the piles.
    static std::vector<MoveData> findAllMove(const DeskData& F_deskData, bool isFoudationMoveDown);
    // Replaces the contents of `out`.
    static void findAllMove(const DeskData& F_deskData, bool isFoudationMoveDown, std::vector<MoveData>& out);

    // Moves of a foundation's top card down to the piles, listed only when it would make room
    // for a pile head that has nowhere else to go.
    static std::vector<MoveData> findMoveFromFoudation(const CardData& F_from, const DeskData& F_deskData);
    // Appends to `out`.
    static void findMoveFromFoudation(const CardData& F_from, const DeskData& F_deskData, std::vector<MoveData>& out);

    // The single move for a tap: the first foundation, then the first pile, that accepts the
    // card, with no usefulness filters. No move: `to.LocationCode` is -1 (and `to.index` 0).
    static MoveData findMoveClick(const CardData& F_from, const DeskData& F_deskData);

    // The drop's rule: whether the card `F_from` (from a pile, with the cards lying on it) may be
    // put on place `TolocationCode` of the desk. A foundation takes a lone card of its suit one
    // rank up (an empty one an Ace) and never a card from another foundation; a pile takes a
    // King when empty, else a card one rank lower of the other colour on its face-up top. A
    // record that does not match the desk (not there, face down, not the top of the waste or a
    // foundation) and a drop back on its own place are refused.
    static bool CanPlace(const DeskData& F_deskData, const CardData& F_from, int TolocationCode);

    // --- Sure-win and done tests. ---

    // The game can no longer be lost: no face-down pile card, and, in draw-three or in Vegas,
    // at most one card left in the waste and the stock together. The caller sets `isWin`
    // when this answers true (and never clears it because of it).
    static bool IsSureWin(const DeskData& deskData, bool isDraw1, bool isVegas);
    // All four foundations hold 13 cards.
    static bool CheckisDone(const DeskData& deskData);

    // --- Replay model: the replay's own desk, advanced one recorded step at a time. ---

    bool isPaused = false;
    float Replayspeed = 0.5f;
    DeskData runtimeDeskdata;
    std::string TempFilePath;
    std::vector<MoveData> ReplayMoveData;

    // Lays the deal out into `runtimeDeskdata` and takes the recorded moves to play back.
    void LoadReplay(const std::vector<std::int32_t>& deckCode, const std::vector<MoveData>& moves);

    // A card move on `runtimeDeskdata` (from the waste, a foundation or a pile). A step that does
    // not match the desk (absent card, bad index, same pile) leaves it unchanged, is logged and
    // answers false.
    bool Move(const CardData& from, const CardData& to);
    // One stock press on `runtimeDeskdata`: deal one or up to three cards, or turn the waste
    // back into the stock. Stock and waste indexes are renumbered afterwards.
    void Roll(bool isDraw1);
    // One entry of a recorded move list: a move whose target is the waste (11) is a stock press.
    bool ReplayStep(const MoveData& step, bool isDraw1);
};
