#pragma once

#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <utility>

#include "documenthub/BridgeFuture.h"

namespace Kestrix::PDF {

// One queued request: its record (kept for matching, e.g. by document) and the work
// bound to it. Destroying a task that never ran leaves its future with a broken promise, and
// runs the continuation attached to it there.
template <class Record>
struct QueuedTask {
    Record record;
    std::packaged_task<void()> work;
    std::uint64_t sequence = 0;  // order of submission among all queues
};

template <class Record>
using TaskQueue = std::deque<QueuedTask<Record>>;

// The record of a queued entry: a task's, or the entry itself for queues without a future.
template <class Record>
const Record& RecordOf(const QueuedTask<Record>& queued) {
    return queued.record;
}
template <class Entry>
const Entry& RecordOf(const Entry& entry) {
    return entry;
}

// What keeps an entry's contents alive once it has left its queue: a task's work (destroyed
// unrun, it answers with a broken promise), or a copy of the entry.
template <class Record>
std::shared_ptr<void> Keep(QueuedTask<Record>& queued) {
    return std::make_shared<std::packaged_task<void()>>(std::move(queued.work));
}
template <class Entry>
std::shared_ptr<void> Keep(const Entry& entry) {
    return std::make_shared<Entry>(entry);
}

// Work that answers `future` with what `call` returns or throws; destroyed unrun, it leaves
// the future a broken promise.
template <class Result, class Call>
std::packaged_task<void()> AnsweringTask(Call call, BridgeFuture<Result>& future) {
    BridgePromise<Result> promise;
    future = promise.get_future();
    return std::packaged_task<void()>(
        [call = std::move(call), promise = std::move(promise)]() mutable {
            AnswerWith(promise, call);
        });
}

// Appends `body(record)` to `queue` under `lock`, numbered from `sequence`, and returns the
// future of its result.
template <class Result, class Record, class Body>
BridgeFuture<Result> Enqueue(std::mutex& lock, std::uint64_t& sequence, TaskQueue<Record>& queue,
                             Record record, Body body) {
    BridgeFuture<Result> future;
    std::packaged_task<void()> work = AnsweringTask<Result>(
        [body = std::move(body), record]() mutable -> Result { return body(record); }, future);
    std::lock_guard<std::mutex> guard(lock);
    queue.push_back({std::move(record), std::move(work), ++sequence});
    return future;
}

// Takes the first task out of `queue` under `lock`; runs nothing.
template <class Record>
std::packaged_task<void()> TakeFirst(std::mutex& lock, TaskQueue<Record>& queue) {
    std::lock_guard<std::mutex> guard(lock);
    if (queue.empty()) return {};
    std::packaged_task<void()> work = std::move(queue.front().work);
    queue.pop_front();
    return work;
}

}  // namespace Kestrix::PDF
