#pragma once
// A safe reference to a scene object that may be destroyed: Get() gives nullptr once the object
// has been deleted, instead of a dangling pointer. Hold one of these (not a raw pointer) in
// anything that can outlive the object: tweens, routines, callbacks, other objects' fields.
#include "engine/scene/Object.h"

#include <memory>

namespace eng {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : m_object(object) {
        if (object) m_token = static_cast<const Object*>(object)->LifeToken();
    }

    T* Get() const { return m_token.expired() ? nullptr : m_object; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Alive and not marked for destruction this frame.
    bool IsUsable() const {
        T* object = Get();
        return object && !static_cast<const Object*>(object)->IsDestroying();
    }
    void Reset() { *this = Ref(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }

private:
    T* m_object = nullptr;
    std::weak_ptr<const int> m_token;
};

} // namespace eng
