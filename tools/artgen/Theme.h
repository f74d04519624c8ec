#pragma once
// The look of one theme. A new theme is one more entry in Themes().

#include "tools/artgen/Draw.h"

#include <string>
#include <vector>

namespace artgen {

enum class BackPattern { Lattice, Rings, Chevrons, Diamonds, Scales };
enum class TablePattern { Weave, Dots, Waves, Grid, Rays };

struct Theme {
    std::string name;
    // Faces.
    Rgb face;        // card paper
    Rgb faceEdge;    // thin outline around every card
    Rgb dark;        // suits 0 and 1
    Rgb red;         // suits 2 and 3
    Rgb gold;        // crowns and trims of the court cards
    // Back.
    Rgb backBase;
    Rgb backInk;     // pattern lines
    Rgb backFrame;   // inner frame and emblem
    BackPattern backPattern;
    // Table.
    Rgb tableCentre;
    Rgb tableEdge;
    TablePattern tablePattern;
    // Interface.
    Rgb accent;      // main buttons, hint frame
    Rgb panel;       // dialog panels
};

const std::vector<Theme>& Themes();

}  // namespace artgen
