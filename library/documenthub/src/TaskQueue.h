#pragma once

#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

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

template <class Queue>
struct IsTaskQueue : std::false_type {};
template <class Record>
struct IsTaskQueue<TaskQueue<Record>> : std::true_type {};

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

// Moves the work of every task whose record matches into `dropped`, so that the caller
// can destroy it outside its lock; their futures then report a broken promise.
template <class Record, class Match>
void ExtractMatching(TaskQueue<Record>& queue, Match match,
                     std::vector<std::packaged_task<void()>>& dropped) {
    for (auto it = queue.begin(); it != queue.end();) {
        if (match(it->record)) {
            dropped.push_back(std::move(it->work));
            it = queue.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Kestrix::PDF
