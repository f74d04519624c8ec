/*
 * Takes a component out of its registry when it dies, and turns changes of its enabled flag into
 * enable and disable hooks while its object is active.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace eng {

Component::~Component() {
    if (m_registry) m_registry->UnregisterComponent(this);
}

RectTransform* Component::GetTransform() const { return m_gameObject ? m_gameObject->Transform() : nullptr; }

bool Component::IsActiveAndEnabled() const { return m_enabled && m_gameObject && m_gameObject->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (!m_gameObject || !m_gameObject->ActiveInHierarchy() || !m_registry) return;
    if (enabled) {
        m_registry->AwakeAndEnable(this);
    } else if (m_enabledCalled) {
        // Cleared before the hook runs, so deactivating the object from inside OnDisable does not
        // call it again.
        m_enabledCalled = false;
        OnDisable();
    }
}

} // namespace eng
