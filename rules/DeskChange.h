#pragma once
// What one step of play changed, as the table reports it once the desk has taken the step: the
// session applies the score, saves when a save is due and closes a finished game; the HUD and the
// animations show it. A step may be reported in parts (the desk at once, the score on landing).
#include <vector>

struct DeskChange {
    enum class Kind { Move, Stock, Undo, Deal };
    Kind kind = Kind::Move;
    std::vector<int> moved;   // IDs of the cards that changed place, the picked card first
    int from = -1;            // location codes of a card move (-1 for the others)
    int to = -1;
    int turned = -1;          // the pile card turned face up, or -1
    int points = 0;           // points the step scores, added by the session
    int scoredCard = -1;      // the card the points show over, or -1
    bool scoreChanged = false; // the score was set by the step itself (an undo): show it again
    bool saveDue = false;     // the saved game must be written at the end of the frame
    bool gameOver = false;    // the last card went home: the session ends the game
    bool sureWin = false;     // the game can no longer be lost (offer auto-complete)
    bool sureWinLost = false; // an undo took the sure win back
    bool stepChanged = false; // the move counter changed
};
