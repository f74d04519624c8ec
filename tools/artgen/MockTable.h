#pragma once
// A still of a game in progress drawn from the generated sprites, for judging the look as a whole.

#include "tools/artgen/Canvas.h"

namespace artgen {

Canvas RenderMockTable(int themeIndex, bool portrait);

}  // namespace artgen
