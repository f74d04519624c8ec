#pragma once
// The system calls of a crash-safe save (open, write, flush to disk, rename, remove, folder
// sync) behind one interface, so a test can kill a save at any call or drop what was not yet
// flushed (a power loss). The default is the real system; nothing else should override it.
#include <cstddef>
#include <filesystem>

namespace eng {

class FileOps {
public:
    virtual ~FileOps() = default;

    // Creates or truncates `path` for writing: a handle, or -1 (errno set).
    virtual int Open(const std::filesystem::path& path);
    virtual bool Write(int handle, const char* data, std::size_t size);
    // Flushes the file's contents to the disk.
    virtual bool Sync(int handle);
    virtual bool Close(int handle);
    // Replaces `to` atomically.
    virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    // True also when the file did not exist.
    virtual bool Remove(const std::filesystem::path& path);
    // Makes the folder's entries (creations, renames, removals) durable, where the platform can.
    virtual bool SyncFolder(const std::filesystem::path& folder);

    static FileOps& System();
};

} // namespace eng
