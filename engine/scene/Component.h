#pragma once
// The base of all behaviour attached to a game object. The frame loop calls the hooks:
//   Awake          once, when the component first exists on an active object (after a template or
//                  scene builder has finished the whole hierarchy, so children can be looked up)
//   OnEnable       each time it becomes active and enabled
//   Start          once, before its first Update
//   Update         every frame (after input), LateUpdate every frame after routines and tweens
//   OnDisable      each time it stops being active and enabled (deactivating the object also
//                  stops its routines; disabling only the component does not)
//   OnDestroy      once, at the end of the frame in which it (or its object) was destroyed
//   OnApplicationPause(bool), OnApplicationQuit: platform notifications
#include "engine/scene/Object.h"

#include <cstddef>
#include <string>
#include <typeinfo>

namespace eng {

class GameObject;
class RectTransform;
class Routine;
class RoutineHandle;
class SceneManager;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* GetGameObject() const { return m_gameObject; }
    RectTransform* GetTransform() const;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Timed sequences owned by this component (see engine/routine/Routine.h). The routine runs at
    // once up to its first wait; it stops when the object is deactivated or destroyed.
    // Starting one on an inactive object logs a warning and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class SceneManager;
    friend class RoutineScheduler;

    GameObject* m_gameObject = nullptr;
    SceneManager* m_registry = nullptr;
    std::size_t m_registryIndex = 0;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false; // OnEnable ran and OnDisable has not yet
    bool m_hasRoutines = false;
};

} // namespace eng
