#include "engine/ui/InputBlocker.h"

#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerRouter.h"

namespace eng {

void InputBlocker::Awake() {
    if (Application* app = Application::Current()) PointerRouter::Of(*app);
}

GameObject* InputBlocker::Create(std::string name, int sortingOrder, bool active) {
    GameObject* go = GameObject::Create(std::move(name));
    go->SetSortingOrder(sortingOrder);
    go->AddComponent<Canvas>();
    go->AddComponent<InputBlocker>();
    go->SetActive(active);
    return go;
}

} // namespace eng
