#include "presentation/AnimationManager.h"

// Placeholders; the hint sequence replaces them.
void AnimationManager::HintAnimation(const std::vector<MoveData>&) {}
void AnimationManager::turnOffHint() {}
