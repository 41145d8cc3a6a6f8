#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <thread>

#include "jobthreads/GuiRelay.h"

namespace Kestrix::PDF::Jobs {

// Asks one job to stop; shared by the job's thread and the object that started it.
using StopFlag = std::shared_ptr<std::atomic<bool>>;

// Threads of one owner object for work that waits on the document engine, so that the owner's
// thread (the GUI thread) never waits. Each job runs on a thread of its own, hands its outcome
// to the owner's thread through Post, and checks its stop flag between steps. The destructor
// stops every job and waits for it, so a job may use whatever the owner holds; declare the
// JobThreads member last.
class JobThreads {
public:
    // The job reads the flag between its steps and may hand it on to what it posts.
    using Work = std::function<void(const StopFlag& stop)>;

    explicit JobThreads(QObject* owner) : m_relay(owner) {}
    ~JobThreads();
    JobThreads(const JobThreads&) = delete;
    JobThreads& operator=(const JobThreads&) = delete;

    // Runs `work` on a new thread; the returned flag asks it to stop.
    StopFlag Start(Work work);
    // Runs `call` on the owner's thread on a later turn of its event loop; dropped when the
    // owner is gone by then. Callable from any thread.
    void Post(std::function<void()> call) const;
    // Asks every job to stop and waits for none.
    void StopAll();
    // Asks every job to stop and waits until each has returned.
    void StopAndWait();
    bool Idle() const;

private:
    struct Job {
        std::thread thread;
        StopFlag stop;
        std::shared_ptr<std::atomic<bool>> done;
    };
    // Joins the threads whose work has returned.
    void Reap();

    OwnedRelay m_relay;
    std::list<Job> m_jobs;
};

}  // namespace Kestrix::PDF::Jobs
