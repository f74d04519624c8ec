#include "presentation/OrientationManager.h"

// Placeholder body; the orientation manager replaces it.
void OrientationManager::OnOrientationChanges() {}
