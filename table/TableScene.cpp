#include "table/TableScene.h"

// Placeholder; the table builder replaces it.
void BuildTable(eng::Scene&) {}
