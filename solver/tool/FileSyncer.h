#pragma once
// Writes the files a batch keeps and flushes them to disk on a few background threads while the
// batch goes on, so that the one thread that keeps deals in order never waits for the file system,
// and a commit waits only for the files since the threads last caught up. Only the batch's own
// files are flushed (not the whole file system), and several flushes in flight at once let the
// file system join them into one journal commit instead of one each.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace solver {

class FileSyncer {
public:
    explicit FileSyncer(int threads = 16) : m_threadCount(threads < 1 ? 1 : threads) {}
    ~FileSyncer();
    FileSyncer(const FileSyncer&) = delete;
    FileSyncer& operator=(const FileSyncer&) = delete;

    // Writes `contents` whole to `file` (temporary file and rename, in an existing folder), then
    // flushes it; its folder is flushed by the next Wait.
    void Write(const std::filesystem::path& file, std::string contents);

    // Returns once every file given so far is written and, with the folders holding them, on disk.
    // False when a file could not be written; `flushed` false when one could not be flushed (logged).
    bool Wait(bool* flushed = nullptr);

private:
    struct Item {
        std::filesystem::path path;
        std::string contents;
        bool folder = false;
    };
    void Work();
    void WaitIdle(std::unique_lock<std::mutex>& lk);

    static constexpr std::size_t kGroup = 16;  // files queued before the threads are woken

    const int m_threadCount;
    std::mutex m_mu;
    std::condition_variable m_workCv, m_idleCv;
    std::deque<Item> m_queue;
    std::set<std::filesystem::path> m_folders;  // holding files added since the last Wait
    std::vector<std::thread> m_threads;          // started with the first file
    int m_busy = 0;
    bool m_writeFailed = false;
    bool m_flushFailed = false;
    bool m_quit = false;
};

} // namespace solver
