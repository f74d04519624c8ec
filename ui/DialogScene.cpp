#include "ui/DialogScene.h"

// Placeholder; the dialog framework replaces it.
void BuildDialogs(eng::Scene&) {}
