#pragma once
// A JSON tree read and written by path ("up/<player id>/data"), the cloud database's interface.
// Completions never run inside the call that starts them: Update(), called once a frame, delivers
// them on the main thread.
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>

class CloudNodeStore {
public:
    struct Snapshot {
        bool faulted = false;
        std::string error;
        nlohmann::json value;  // null when the node does not exist; an object for a node with children
        bool HasChildren() const { return value.is_object() && !value.empty(); }
    };
    using ReadDone = std::function<void(const Snapshot&)>;
    using WriteDone = std::function<void(bool succeeded, const std::string& error)>;

    virtual ~CloudNodeStore() = default;
    virtual void GetValueAsync(const std::string& path, ReadDone done) = 0;
    // One multi-path update: every key (a path, a leading "/" allowed) is replaced by its value, all or nothing.
    virtual void UpdateChildrenAsync(const std::map<std::string, nlohmann::json>& updates, WriteDone done) = 0;
    virtual void RemoveValueAsync(const std::string& path, WriteDone done) = 0;
    virtual void Update() = 0;

    // A path of non-empty segments without the characters the tree reserves (". # $ [ ]").
    static bool IsValidPath(const std::string& path);
    static std::string Normalise(const std::string& path);  // without leading or trailing "/"
};
