#pragma once
// The table's animation player for everything that is not a plain card move: the deal, single
// flips, score popups, foundation particles, and the hint sequence.
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "rules/DeskData.h"
#include "rules/MoveData.h"
#include "util/MonoSingleton.h"

#include <array>
#include <vector>

namespace eng {
class GameObject;
}
class Card;
class GameManager;

class AnimationManager : public MonoSingleton<AnimationManager> {
public:
    bool isHint = false;
    bool doneMove = false;
    std::vector<eng::GameObject*> CardHintList;
    eng::GameObject* GlowParent = nullptr;
    std::array<eng::GameObject*, 4> ParticleGo{};
    eng::Color normalCardColor{1, 1, 1, 1};
    eng::Color darkCardColor{0.7f, 0.7f, 0.7f, 1};
    float hintBaseHeight = 266;
    float hintBaseWidth = 192;

    void NewDeal(const DeskData& deskData);
    void FlipCard(Card* card);
    eng::Routine MoveCard(eng::GameObject* cardHintGo, MoveData moveData, float moveSpeed, eng::Vector3 startPos);
    void ShowFoundationParticle(int index, eng::Vector3 pos);
    void ShowScore(int score, Card* pos);
    void HintAnimation(const std::vector<MoveData>& moves); // presentation/HintAnimation.cpp
    void turnOffHint();                                      // presentation/HintAnimation.cpp
};
