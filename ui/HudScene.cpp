#include "ui/HudScene.h"

// Placeholder; the HUD replaces it.
void BuildHud(eng::Scene&) {}
