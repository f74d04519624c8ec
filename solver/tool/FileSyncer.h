#pragma once
// Flushes the files a batch keeps to disk on a few background threads while the batch goes on,
// so that a commit waits only for the files written since the flushes last caught up. Only the
// batch's own files are flushed (not the whole file system), and several flushes in flight at
// once let the file system join them into one journal commit instead of one each.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace solver {

class FileSyncer {
public:
    explicit FileSyncer(int threads = 8) : m_threadCount(threads < 1 ? 1 : threads) {}
    ~FileSyncer();
    FileSyncer(const FileSyncer&) = delete;
    FileSyncer& operator=(const FileSyncer&) = delete;

    // Starts flushing a file written whole (temporary file and rename); its folder is flushed by
    // the next Wait.
    void Add(const std::filesystem::path& file);

    // Returns once every file added so far and the folders holding them are on disk; false when
    // any of them could not be flushed (logged).
    bool Wait();

private:
    struct Item {
        std::filesystem::path path;
        bool folder = false;
    };
    void Work();
    void WaitIdle(std::unique_lock<std::mutex>& lk);

    const int m_threadCount;
    std::mutex m_mu;
    std::condition_variable m_workCv, m_idleCv;
    std::deque<Item> m_queue;
    std::set<std::filesystem::path> m_folders;  // holding files added since the last Wait
    std::vector<std::thread> m_threads;          // started with the first file
    int m_busy = 0;
    bool m_failed = false;
    bool m_quit = false;
};

} // namespace solver
