#pragma once
// A moment of play that the table shows (a card picked up, landing, turning; a deal; the stock):
// the sound and the animations follow these on the hub's TableCued instead of the table calling
// them, so the table knows no sound and no animation by name.
#include "rules/Vector3.h"

struct TableCue {
    enum class Kind {
        Picked,     // a card was picked up
        Refused,    // a tap that moves nothing
        Landed,     // a moved card reached its place, at `at`; `to` is that place, or None when
                    // it is not a foundation (all the followers tell apart)
        AutoLanded, // auto-complete laid `card` on `to`, at `at`
        Turned,     // `card` turns face up
        Dealt,      // a new deal lies on the table; its deal animation follows
        StockDealt, // `count` cards went from the stock to the waste
        Recycled,   // the waste went back to the stock, `count` cards
        Undone,     // an undo began
    };
    Kind kind = Kind::Landed;
    int card = -1;
    int to = -1;
    int count = 0;
    ::Vector3 at{};
};
