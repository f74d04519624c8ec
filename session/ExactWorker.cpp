/*
 * Runs one solver job at a time, either on a thread that sleeps in Loop until Submit wakes it, or
 * piecewise inside Poll when sliced. The threaded path passes jobs and results through m_pending
 * and m_done under m_mutex, while m_cancel reaches into a running search without the lock. The
 * sliced path keeps its job in m_slicing and takes no lock in Poll, so there all calls belong on
 * one thread.
 */
#include "session/ExactWorker.h"

#include "solver/exact/VisibleMoves.h"

#include <chrono>

namespace {
// The game's share of memory for seen positions (the tool uses 64 MB).
constexpr std::size_t kTableBytes = std::size_t{32} << 20;
} // namespace

ExactWorker::ExactWorker(bool sliced) : m_sliced(sliced), m_solver(std::make_unique<exact::ExactSolver>(kTableBytes)) {
    if (!m_sliced) m_thread = std::thread([this] { Loop(); });
}

ExactWorker::~ExactWorker() {
    {
        // Setting m_quit under the lock keeps Loop from missing the wake-up between testing its
        // condition and going to sleep.
        std::lock_guard lock(m_mutex);
        m_quit = true;
        m_cancel = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

std::uint64_t ExactWorker::Submit(Job job) {
    std::lock_guard lock(m_mutex);
    // Ids rise by one, so the newest is m_nextId - 1. If 5 is submitted while 4 runs, m_nextId
    // becomes 6 and Loop discards 4's result because 4 is not 5.
    const std::uint64_t id = m_nextId++;
    m_cancel = true;  // the running search ends at its next check
    m_done.reset();
    if (m_sliced) {
        m_slicing = std::move(job);
        m_slicingId = id;
        m_slicingStarted = false;
        m_busy = true;
        return id;
    }
    m_pending = std::move(job);
    m_pendingId = id;
    m_busy = true;
    m_wake.notify_one();
    return id;
}

void ExactWorker::Cancel() {
    std::lock_guard lock(m_mutex);
    m_cancel = true;
    m_pending.reset();
    m_slicing.reset();
    m_done.reset();
    m_busy = false;
}

exact::ExactLimits ExactWorker::LimitsOf(const Job& job) {
    exact::ExactLimits limits;
    limits.budgetMs = job.budgetMs;
    limits.cancel = &m_cancel;
    if (!job.guide.empty()) limits.guide = &job.guide;  // the job outlives its search
    return limits;
}

ExactWorker::Done ExactWorker::RunJob(const Job& job, std::uint64_t id) {
    Done done;
    done.id = id;
    if (job.visible) done.noMoreMoves = exact::NoMoreMoves(job.desk, job.rules, job.seen);
    // A cancel during the visible-card check skips the search, leaving solved false.
    if (job.solve && !m_cancel.load()) {
        done.result = m_solver->Solve(job.desk, job.rules, LimitsOf(job));
        done.solved = true;
    }
    return done;
}

void ExactWorker::Loop() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [&] { return m_quit || m_pending.has_value(); });
        if (m_quit) return;
        Job job = std::move(*m_pending);
        const std::uint64_t id = m_pendingId;
        m_pending.reset();
        // Cleared under the same lock that takes the job, so a later Submit can raise it again
        // without being overwritten.
        m_cancel = false;
        lock.unlock();
        Done done = RunJob(job, id);
        lock.lock();
        // A newer job replaced this one meanwhile: its result is of no use.
        if (!m_pending && id == m_nextId - 1) {
            m_done = std::move(done);
            // Called with m_mutex held: the callback must not call Submit, Cancel or Poll, which
            // would deadlock.
            if (m_onResult) m_onResult();
        }
        if (!m_pending) m_busy = false;
    }
}

std::optional<ExactWorker::Done> ExactWorker::Poll(double sliceMs) {
    if (!m_sliced) {
        std::lock_guard lock(m_mutex);
        std::optional<Done> out = std::move(m_done);
        m_done.reset();
        return out;
    }
    if (!m_slicing) return std::nullopt;
    const auto start = std::chrono::steady_clock::now();
    if (!m_slicingStarted) {
        m_cancel = false;
        m_slicingStarted = true;
        m_slicingNoMore = m_slicing->visible && exact::NoMoreMoves(m_slicing->desk, m_slicing->rules, m_slicing->seen);
        if (m_slicing->solve) {
            m_solver->Begin(m_slicing->desk, m_slicing->rules, LimitsOf(*m_slicing));
        }
    }
    bool finished = !m_slicing->solve || m_solver->Finished();
    while (!finished &&
           std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() < sliceMs) {
        // The clock is read only between Run calls, so a slice may exceed sliceMs by part of one
        // call.
        finished = m_solver->Run(512);
    }
    if (!finished) return std::nullopt;
    Done done;
    done.id = m_slicingId;
    done.noMoreMoves = m_slicingNoMore;
    if (m_slicing->solve) {
        done.result = m_solver->Result();
        done.solved = true;
    }
    // Released only after the result is taken, since the solver's limits may point to this job's
    // guide.
    m_slicing.reset();
    m_busy = false;
    return done;
}
