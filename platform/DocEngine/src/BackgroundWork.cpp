#include "BackgroundWork.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace Kestrix::PDF::Pdfium {

struct BackgroundTask::Job {
    enum State { Waiting, Running, Done };

    BackgroundTask::Work work;
    std::chrono::steady_clock::time_point due;
    std::atomic<bool> unwanted{false};
    State state = Waiting;  // guarded by the worker's lock
};

namespace {

using Job = BackgroundTask::Job;
using Clock = std::chrono::steady_clock;

// Long enough for an open that is closed again at once, short against a user's first edit.
constexpr std::chrono::milliseconds kDelay{200};

// One thread, started with the first job and kept for the life of the process.
class Worker {
public:
    static Worker& Instance() {
        static Worker* const worker = new Worker;  // outlives its detached thread
        return *worker;
    }

    void Add(const std::shared_ptr<Job>& job) {
        job->due = Clock::now() + kDelay;
        bool first = false;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            first = m_jobs.empty();
            m_jobs.push_back(job);
            if (!m_started) {
                std::thread([this] { Run(); }).detach();
                m_started = true;
            }
        }
        // Jobs are due in the order they come: the thread already waits for an earlier one.
        if (first) m_changed.notify_all();
    }

    void Finish(const std::shared_ptr<Job>& job) {
        std::unique_lock<std::mutex> guard(m_lock);
        if (job->state == Job::Waiting) {
            Take(job);
            guard.unlock();
            Execute(job);
            guard.lock();
        }
        m_changed.wait(guard, [&] { return job->state == Job::Done; });
    }

    // Takes an unwanted job off the queue, or waits until the running one has stopped: what its
    // work holds (an open file) is let go before this returns.
    void Drop(const std::shared_ptr<Job>& job) {
        BackgroundTask::Work unbegun;  // goes once the lock is let go
        std::unique_lock<std::mutex> guard(m_lock);
        if (job->state == Job::Waiting) {
            m_jobs.erase(std::find(m_jobs.begin(), m_jobs.end(), job));
            job->state = Job::Done;
            unbegun = std::move(job->work);
            m_changed.notify_all();
            return;
        }
        m_changed.wait(guard, [&] { return job->state == Job::Done; });
    }

    void FinishAll() {
        std::unique_lock<std::mutex> guard(m_lock);
        ++m_hurried;
        m_changed.notify_all();
        m_changed.wait(guard, [this] { return m_jobs.empty() && m_running == 0; });
        --m_hurried;
    }

private:
    void Run() {
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock<std::mutex> guard(m_lock);
                m_changed.wait(guard, [this] { return !m_jobs.empty(); });
                const std::shared_ptr<Job> first = m_jobs.front();
                if (!first->unwanted && !m_hurried && Clock::now() < first->due) {
                    m_changed.wait_until(guard, first->due);
                    continue;
                }
                job = first;
                Take(job);
            }
            Execute(job);
        }
    }

    // Under the lock.
    void Take(const std::shared_ptr<Job>& job) {
        for (auto it = m_jobs.begin(); it != m_jobs.end(); ++it)
            if (*it == job) {
                m_jobs.erase(it);
                break;
            }
        job->state = Job::Running;
        ++m_running;
    }

    void Execute(const std::shared_ptr<Job>& job) {
        if (!job->unwanted) job->work(job->unwanted);
        job->work = nullptr;  // what it holds goes now, not with the last reference
        {
            std::lock_guard<std::mutex> guard(m_lock);
            job->state = Job::Done;
            --m_running;
        }
        m_changed.notify_all();
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::shared_ptr<Job>> m_jobs;
    int m_running = 0;
    int m_hurried = 0;  // callers of FinishAll
    bool m_started = false;
};

}  // namespace

BackgroundTask::BackgroundTask(Work work) : m_job(std::make_shared<Job>()) {
    m_job->work = std::move(work);
    Worker::Instance().Add(m_job);
}

BackgroundTask::~BackgroundTask() {
    m_job->unwanted = true;
    Worker::Instance().Drop(m_job);
}

void BackgroundTask::Finish() const {
    Worker::Instance().Finish(m_job);
}

void PostBackgroundWork(std::function<void()> work) {
    auto job = std::make_shared<Job>();
    job->work = [work = std::move(work)](const std::atomic<bool>&) { work(); };
    Worker::Instance().Add(job);
}

void FinishBackgroundWork() {
    Worker::Instance().FinishAll();
}

}  // namespace Kestrix::PDF::Pdfium
