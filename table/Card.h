#pragma once
// One card object on the table: its record, its pictures and its touch behaviour.
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "rules/CardData.h"

#include <memory>

namespace eng {
class CanvasGroup;
class GameObject;
class Image;
class Sprite;
} // namespace eng

class Card : public eng::Component {
public:
    eng::CanvasGroup* CardCanvasGroup = nullptr; // hides the card (and the cards on it) while a copy flies
    CardData cardData;
    eng::Vector3 LocalPos{};
    eng::Vector3 offset{};
    bool isPointerDown = false;
    eng::GameObject* Parent = nullptr; // the object the card hangs from
    bool isFliping = false;
    bool isFake = false;
    bool isRealCard = false;
    float moveSpeed = 25.0f;
    eng::Image* CardImage = nullptr;
    std::shared_ptr<eng::Sprite> frontTexture;
    std::shared_ptr<eng::Sprite> backTexture;
    float clickdetect = 0.0f;
    float ClickThreshold = 0.25f;
    eng::Vector3 originpos{};

    void ShowFront();
    void ShowBack();
    void OnChangeCardLayout(bool isAmin);
    void OnChangeCardLayout(cardStatus status);
};
