#pragma once
// The base of everything that lives in a scene (game objects and their components).
// An object's lifetime is tracked by a token that its safe references (eng::Ref) watch:
// a Ref never dangles, it turns empty when the object is really deleted (end of frame).
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique within the process, never reused.
    std::uint64_t InstanceId() const { return m_instanceId; }
    // True from the moment Destroy was asked for until the object is deleted at the end of the frame.
    bool IsDestroying() const { return m_destroyRequested; }

    // Deletes the object at the end of the current frame (or after `delaySeconds` of scaled time).
    // Destroying a game object destroys its components and children. Safe to call twice.
    static void Destroy(Object* object, float delaySeconds = 0.0f);

    // The token a Ref watches; expires when the object is deleted.
    const std::shared_ptr<const int>& LifeToken() const { return m_life; }

private:
    friend class SceneManager;
    std::shared_ptr<const int> m_life;
    std::uint64_t m_instanceId;
    bool m_destroyRequested = false;
};

} // namespace eng
