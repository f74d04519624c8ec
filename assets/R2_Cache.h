#pragma once
// A small object cache: weak references by key, and the `size` most recently looked-up objects
// held strongly (oldest first). With capacity 0 it only ever holds weak references.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class R2_Cache {
public:
    std::string id;
    int size = 0;
    std::vector<std::shared_ptr<void>> list;
    std::unordered_map<std::string, std::weak_ptr<void>> dict;

    R2_Cache(std::string cacheId, int capacity) : id(std::move(cacheId)), size(capacity) {}

    void Add(const std::string& key, std::shared_ptr<void> object);
    std::shared_ptr<void> Lookup(const std::string& key);
    template <typename T>
    std::shared_ptr<T> Get(const std::string& key) {
        return std::static_pointer_cast<T>(Lookup(key));
    }
};
