#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace Kestrix::PDF::Pdfium {

// File work an open need not wait for (a digest of the file, removing what a killed save left
// beside it), done on one low-priority thread that all documents share, a moment after it was
// asked for: a document opened and closed at once (a preview, a merge) costs none of it.
class BackgroundTask {
public:
    // `work` may stop early once its argument turns true: the task is no longer wanted.
    using Work = std::function<void(const std::atomic<bool>& unwanted)>;
    explicit BackgroundTask(Work work);
    // Not wanted any more: dropped unbegun, or stopped where the work looks and waited for.
    // Either way what the work holds (an open file) goes before this returns.
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    // Runs the work here when the thread has not begun it, else waits until it is done.
    void Finish() const;

    struct Job;

private:
    std::shared_ptr<Job> m_job;
};

// Work done whether or not anyone waits for it.
void PostBackgroundWork(std::function<void()> work);

// Returns once all work asked for so far is done, without the usual delay; for tests.
void FinishBackgroundWork();

}  // namespace Kestrix::PDF::Pdfium
