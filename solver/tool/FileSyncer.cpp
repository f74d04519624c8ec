/*
 * Passes files through one queue to worker threads, with a single mutex over the queue, the busy
 * count and the failure flags. Write only queues, and wakes the workers once a group has gathered;
 * Wait wakes them for the rest, lets the queue drain, then queues the folders as items of their
 * own and drains it again. Disk work runs with the mutex released, so the busy count is what tells
 * Wait that a popped item is still unfinished.
 */
#include "solver/tool/FileSyncer.h"

#include "engine/core/Log.h"
#include "solver/tool/ResultFiles.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace solver {

// Workers leave only when the queue is empty, so files still queued are written first; their
// folders are flushed only by a Wait.
FileSyncer::~FileSyncer() {
    {
        std::lock_guard lk(m_mu);
        m_quit = true;
    }
    m_workCv.notify_all();
    for (auto& t : m_threads) t.join();
}

void FileSyncer::Write(const std::filesystem::path& file, std::string contents) {
    {
        std::lock_guard lk(m_mu);
        if (m_threads.empty()) {
            for (int i = 0; i < m_threadCount; ++i) m_threads.emplace_back([this] { Work(); });
        }
        m_queue.push_back(Item{file, std::move(contents), false});
        m_folders.insert(file.parent_path());
        // Woken in groups: one thread switch per file would cost more than the flush it starts.
        if (m_queue.size() < kGroup) return;
    }
    m_workCv.notify_all();
}

void FileSyncer::WaitIdle(std::unique_lock<std::mutex>& lk) {
    m_idleCv.wait(lk, [&] { return m_queue.empty() && m_busy == 0; });
}

bool FileSyncer::Wait(bool* flushed) {
    std::unique_lock lk(m_mu);
    if (flushed) *flushed = true;
    if (m_threads.empty()) return true;
    m_workCv.notify_all();
    WaitIdle(lk);
    // A renamed file's name lives in its folder: the folders go to disk after the files.
    for (const auto& folder : m_folders) m_queue.push_back(Item{folder, {}, true});
    m_folders.clear();
    m_workCv.notify_all();
    WaitIdle(lk);
    const bool written = !m_writeFailed;
    if (flushed) *flushed = !m_flushFailed;
    // Cleared so that the next Wait reports only failures after this one.
    m_writeFailed = m_flushFailed = false;
    return written;
}

void FileSyncer::Work() {
    std::unique_lock lk(m_mu);
    for (;;) {
        m_workCv.wait(lk, [&] { return m_quit || !m_queue.empty(); });
        if (m_queue.empty()) return;  // quitting, and nothing left to flush
        const Item item = std::move(m_queue.front());
        m_queue.pop_front();
        ++m_busy;
        lk.unlock();
        // A folder item has nothing to write and goes straight to the fsync.
        const bool written = item.folder || WriteWhole(item.path, item.contents, false);  // logs a failure
        bool flushed = false;
        if (written) {
            const int fd = ::open(item.path.c_str(), O_RDONLY | O_CLOEXEC | (item.folder ? O_DIRECTORY : 0));
            flushed = fd >= 0 && ::fsync(fd) == 0;
            // Saved before close, which may overwrite errno.
            const int error = errno;
            if (fd >= 0) ::close(fd);
            if (!flushed) eng::Log::Warning("solver: cannot flush {} to disk: {}", item.path.string(), std::strerror(error));
        }
        lk.lock();
        --m_busy;
        if (!written) m_writeFailed = true;
        // A file that was not written counts as not flushed too.
        if (!flushed) m_flushFailed = true;
        if (m_queue.empty() && m_busy == 0) m_idleCv.notify_all();
    }
}

} // namespace solver
