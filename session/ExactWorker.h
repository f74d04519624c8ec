#pragma once
// Runs the exact solver off the frame: one job at a time on a worker thread, its result collected
// by the main thread with Poll once a frame. A new job stops the one running. Without threads (a
// browser build, or `sliced` for tests) the same search runs in slices from Poll, a few
// milliseconds a frame, so a frame is never blocked either way.
#include "solver/exact/ExactSolver.h"
#include "solver/exact/ExactTypes.h"

#include "rules/DeskData.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>
#include <vector>

class ExactWorker {
public:
    struct Job {
        DeskData desk;
        exact::ExactRules rules;
        double budgetMs = 3000.0;
        bool solve = true;             // decide the desk
        bool visible = false;          // and first check "no more moves" on what the player sees
        std::unordered_set<int> seen;  // the stock cards the player has seen
        std::vector<exact::ExactGuideStep> guide;  // moves to try first: the last win's, after the player left it
    };
    struct Done {
        std::uint64_t id = 0;
        exact::ExactResult result;
        bool solved = false;
        bool noMoreMoves = false;
    };

    explicit ExactWorker(bool sliced);
    ~ExactWorker();
    ExactWorker(const ExactWorker&) = delete;
    ExactWorker& operator=(const ExactWorker&) = delete;

    // Replaces whatever runs; returns the job's id (results of older ids are dropped).
    std::uint64_t Submit(Job job);
    void Cancel();
    // The finished job, if any. In sliced mode this is where the search runs, for `sliceMs`.
    std::optional<Done> Poll(double sliceMs = 4.0);
    bool Busy() const { return m_busy.load(); }
    // Called on the worker thread when a result is ready for Poll (set before the first job):
    // the main loop may be asleep and has to come and take it.
    void SetOnResult(std::function<void()> onResult) { m_onResult = std::move(onResult); }

private:
    void Loop();
    exact::ExactLimits LimitsOf(const Job& job);
    Done RunJob(const Job& job, std::uint64_t id);

    const bool m_sliced;
    std::unique_ptr<exact::ExactSolver> m_solver;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Job> m_pending;
    std::uint64_t m_pendingId = 0;
    std::uint64_t m_nextId = 1;
    std::optional<Done> m_done;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_busy{false};
    bool m_quit = false;
    std::function<void()> m_onResult;
    std::thread m_thread;

    // Sliced mode: the job being searched.
    std::optional<Job> m_slicing;
    std::uint64_t m_slicingId = 0;
    bool m_slicingStarted = false;
    bool m_slicingNoMore = false;
};
