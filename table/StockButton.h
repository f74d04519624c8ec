#pragma once
// The stock's touch target: a click deals from the stock or turns the waste over.
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

class StockButton : public eng::Component, public eng::IPointerClickHandler {
public:
    void OnPointerClick(eng::PointerEventData& data) override;
};
