#include "presentation/PresentationScene.h"

// Placeholder; the presentation builder replaces it.
void BuildPresentation(eng::Scene&) {}
