#pragma once
// What one step of play changed, as the table reports it once the desk has taken the step: the
// HUD, the sound and the saves read it instead of the table calling each of them.
#include <vector>

struct DeskChange {
    enum class Kind { Move, Stock, Undo, Deal };
    Kind kind = Kind::Move;
    std::vector<int> moved;   // IDs of the cards that changed place, the picked card first
    int from = -1;            // location codes of a card move (-1 for the others)
    int to = -1;
    int turned = -1;          // the pile card turned face up, or -1
    int points = 0;           // points scored by the step (the turned card's included)
    bool saveDue = false;     // the saved game must be written at the end of the frame
    bool gameOver = false;    // the last card went home
    bool sureWin = false;     // the game can no longer be lost (offer auto-complete)
    bool sureWinLost = false; // an undo took the sure win back
    bool stepChanged = false; // the move counter changed
};
