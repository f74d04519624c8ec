/*
 * Shares objects by key without owning them: Add stores only a weak reference, so a caller must
 * keep the object alive until Lookup can move it into the bounded strong list.
 */
#include "assets/R2_Cache.h"

#include "engine/core/Log.h"

#include <algorithm>

void R2_Cache::Add(const std::string& key, std::shared_ptr<void> object) { dict[key] = object; }

std::shared_ptr<void> R2_Cache::Lookup(const std::string& key) {
    if (key.empty()) {
        eng::Log::Warning("key should not be null or empty");
        return nullptr;
    }
    auto it = dict.find(key);
    if (it == dict.end()) return nullptr;
    std::shared_ptr<void> object = it->second.lock();
    if (!object) {
        dict.erase(it);
        return nullptr;
    }
    // A capacity of 0 (or less) keeps nothing strongly; there is no oldest entry to drop.
    if (size <= 0) return object;
    if (!list.empty() && list.back() == object) return object;
    // With size 2 and A, B held, looking up A gives B, A; looking up C then drops B and leaves A,
    // C.
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
    if (static_cast<int>(list.size()) >= size) list.erase(list.begin());
    list.push_back(object);
    return object;
}
