#pragma once
// The statistics page of draw-three games: the draw-one page's figures for Draw3.
#include "ui/screens/Draw1Stats.h"

class Draw3Stats : public Draw1Stats {
public:
    Draw3Stats() : Draw1Stats(false) {}
};
