#include "table/GameManager.h"

// Placeholder; the undo restoring sequence replaces it.
void GameManager::Undo() {}
