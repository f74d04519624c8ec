#include "table/Card.h"

// Placeholder bodies; the card behaviour replaces them.
void Card::ShowFront() {}
void Card::ShowBack() {}
void Card::OnChangeCardLayout(bool) {}
void Card::OnChangeCardLayout(cardStatus) {}
