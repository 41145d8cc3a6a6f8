#include "BackgroundDigest.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace Kestrix::PDF::Pdfium {

struct BackgroundDigest::Job {
    enum State { Waiting, Running, Done };

    int descriptor = -1;
    FileIdentity opened;
    std::atomic<bool> unwanted{false};
    State state = Waiting;  // guarded by the digester's lock
    std::string digest;     // set before state becomes Done
};

namespace {

using Job = BackgroundDigest::Job;

// The digest of the bytes as opened: the file must be the same before and after reading it.
std::string DigestIfUnchanged(const Job& job) {
    if (!IsUnchanged(ReadFileIdentity(job.descriptor), job.opened)) return {};
    std::string digest = ContentDigest(job.descriptor, &job.unwanted);
    return IsUnchanged(ReadFileIdentity(job.descriptor), job.opened) ? digest : std::string();
}

// One thread, started with the first job and kept for the life of the process; it reads files
// at a low priority, behind the user's work.
class Digester {
public:
    static Digester& Instance() {
        static Digester* const digester = new Digester;  // outlives its detached thread
        return *digester;
    }

    void Add(const std::shared_ptr<Job>& job) {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_jobs.push_back(job);
            if (!m_started) {
                std::thread([this] { Run(); }).detach();
                m_started = true;
            }
        }
        m_changed.notify_all();
    }

    std::string Get(const std::shared_ptr<Job>& job) {
        std::unique_lock<std::mutex> guard(m_lock);
        if (job->state == Job::Waiting) {
            Take(job);
            guard.unlock();
            Finish(job, DigestIfUnchanged(*job));
            guard.lock();
        }
        m_changed.wait(guard, [&] { return job->state == Job::Done; });
        return job->digest;
    }

    void WaitUntilIdle() {
        std::unique_lock<std::mutex> guard(m_lock);
        m_changed.wait(guard, [this] { return m_jobs.empty() && m_running == 0; });
    }

private:
    void Run() {
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock<std::mutex> guard(m_lock);
                m_changed.wait(guard, [this] { return !m_jobs.empty(); });
                job = m_jobs.front();
                Take(job);
            }
            Finish(job, job->unwanted ? std::string() : DigestIfUnchanged(*job));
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

    void Finish(const std::shared_ptr<Job>& job, std::string digest) {
        ::close(job->descriptor);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            job->digest = std::move(digest);
            job->state = Job::Done;
            --m_running;
        }
        m_changed.notify_all();
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::shared_ptr<Job>> m_jobs;
    int m_running = 0;
    bool m_started = false;
};

}  // namespace

BackgroundDigest::BackgroundDigest(int descriptor, const FileIdentity& opened)
    : m_job(std::make_shared<Job>()) {
    m_job->descriptor = ::dup(descriptor);
    m_job->opened = opened;
    if (m_job->descriptor < 0) {
        m_job->state = Job::Done;  // no digest: the file counts as changed
        return;
    }
    Digester::Instance().Add(m_job);
}

BackgroundDigest::~BackgroundDigest() {
    m_job->unwanted = true;
}

std::string BackgroundDigest::Get() const {
    if (m_job->descriptor < 0) return {};
    return Digester::Instance().Get(m_job);
}

void WaitForBackgroundDigests() {
    Digester::Instance().WaitUntilIdle();
}

}  // namespace Kestrix::PDF::Pdfium
