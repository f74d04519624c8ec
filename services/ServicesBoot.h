#pragma once
// Starts the services of the main scene when the game reaches them (see ServicesScene.h).
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

class ServicesBoot : public eng::Component {
public:
    // The deal's one interruption, asked in this order: the rating prompt, a due reminder (or the
    // notification permission), an interstitial. True when one of them showed.
    static bool OfferInterruption();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    eng::Routine StartServices();
    eng::Routine ReminderOnContinue();
    bool m_hooked = false;
};
