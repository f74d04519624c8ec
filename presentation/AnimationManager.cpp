#include "presentation/AnimationManager.h"

// Placeholder bodies; the card animations replace them.
void AnimationManager::NewDeal(const DeskData&) {}
void AnimationManager::FlipCard(Card*) {}
eng::Routine AnimationManager::MoveCard(eng::GameObject*, MoveData, float, eng::Vector3) { co_return; }
void AnimationManager::ShowFoundationParticle(int, eng::Vector3) {}
void AnimationManager::ShowScore(int, Card*) {}
