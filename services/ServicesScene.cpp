/*
 * Creates one root object and attaches six service components to it, then ServicesBoot, the
 * component that looks several of them up and sets them going.
 */
#include "services/ServicesScene.h"

#include "services/AdsManager.h"
#include "services/LeaderboardManager.h"
#include "services/LocalPushManager.h"
#include "services/RatingManager.h"
#include "services/ServicesBoot.h"
#include "services/TrackingHelper.h"
#include "services/TrackingLog.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

void BuildServices(eng::Scene& scene) {
    eng::GameObject* root = scene.CreateRoot("Services");
    root->AddComponent<TrackingHelper>();
    root->AddComponent<TrackingLog>();
    root->AddComponent<LeaderboardManager>();
    root->AddComponent<AdsManager>();
    root->AddComponent<RatingManager>();
    root->AddComponent<LocalPushManager>();
    root->AddComponent<ServicesBoot>();
}
