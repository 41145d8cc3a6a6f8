/*
 * Keeps one record per started thread until it is joined, either by the next Start after its work
 * returned or by StopAndWait. Stopping is cooperative: a job that ignores its flag is waited for
 * in full.
 */
#include "jobthreads/JobThreads.h"

namespace Kestrix::PDF::Jobs {

JobThreads::~JobThreads() {
    StopAndWait();
}

void JobThreads::StopAndWait() {
    StopAll();
    // Joining must precede clear(), since destroying a joinable std::thread terminates the
    // program.
    for (Job& job : m_jobs) job.thread.join();
    m_jobs.clear();
}

StopFlag JobThreads::Start(Work work) {
    Reap();
    auto stop = std::make_shared<std::atomic<bool>>(false);
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([work = std::move(work), stop, done] {
        work(stop);
        // Set last, so Reap's join has almost nothing left to wait for.
        done->store(true);
    });
    m_jobs.push_back({std::move(thread), stop, done});
    return stop;
}

void JobThreads::Post(std::function<void()> call) const {
    m_relay->Post(std::move(call));
}

void JobThreads::StopAll() {
    for (Job& job : m_jobs) job.stop->store(true);
}

bool JobThreads::Idle() const {
    for (const Job& job : m_jobs)
        if (!job.done->load()) return false;
    return true;
}

void JobThreads::Reap() {
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        if (!it->done->load()) {
            ++it;
            continue;
        }
        it->thread.join();
        it = m_jobs.erase(it);
    }
}

}  // namespace Kestrix::PDF::Jobs
