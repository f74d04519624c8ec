/*
 * Thin wrappers over the POSIX file calls, reporting failure as -1 or false and leaving errno for
 * the caller's log. They hold no state, so the one object from System can serve all callers.
 */
#include "engine/core/FileOps.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#if defined(__EMSCRIPTEN__)
#include "engine/platform/web/BrowserPage.h"
#endif

namespace eng {

int FileOps::Open(const std::filesystem::path& path) {
    // O_CLOEXEC keeps the handle from leaking into programs started by exec.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

bool FileOps::Write(int handle, const char* data, std::size_t size) {
    while (size > 0) {
        // One call may take fewer bytes than asked: if 6 of 10 are accepted, the next round offers
        // the last 4. A signal's interruption is retried, not reported.
        const ssize_t n = ::write(handle, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool FileOps::Sync(int handle) { return ::fsync(handle) == 0; }

bool FileOps::Close(int handle) { return ::close(handle) == 0; }

bool FileOps::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool FileOps::Remove(const std::filesystem::path& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

bool FileOps::SyncFolder(const std::filesystem::path& folder) {
#if defined(__EMSCRIPTEN__)
    // In a browser the folder reaches lasting storage when the page writes it out, after the frame.
    (void)folder;
    BrowserPage::PersistStorage();
    return true;
#else
    // An empty folder is the parent of a bare file name, so it means the current one.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync a folder
    ::close(fd);
    return ok;
#endif
}

FileOps& FileOps::System() {
    static FileOps system;
    return system;
}

} // namespace eng
