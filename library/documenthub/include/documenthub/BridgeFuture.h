#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace Kestrix::PDF {

template <class T>
class BridgeFuture;

namespace BridgeAnswer {

// Waits up to `patience`, awake, for `arrived` to turn true: an answer or a request that often
// comes within microseconds costs less that way than a thread falling asleep and being woken, tens
// of microseconds on a busy or virtual machine. Without yielding: under load a yielded processor
// comes back only after others' time slices.
template <class Arrived>
void LookOut(std::chrono::microseconds patience, Arrived arrived) {
    const auto until = std::chrono::steady_clock::now() + patience;
    while (!arrived() && std::chrono::steady_clock::now() < until) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
}

// What a future of void stores: only that the answer came.
template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

// The answer one promise hands to one future, and the continuation to run once it is stored.
template <class T>
class State : public std::enable_shared_from_this<State<T>> {
public:
    using Continuation = std::function<void(BridgeFuture<T>)>;

    // Stores a value (or an error when `error` is set); false when an answer was stored already.
    // The continuation runs after the lock is released, on this thread.
    bool Store(std::optional<Stored<T>> value, std::exception_ptr error) {
        Continuation then;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_ready) return false;
            m_value = std::move(value);
            m_error = std::move(error);
            m_ready = true;
            m_readyFlag.store(true, std::memory_order_release);
            then = std::move(m_then);
        }
        m_arrived.notify_all();
        if (then) then(BridgeFuture<T>(this->shared_from_this()));
        return true;
    }

    // Runs `then` once the answer is stored: at once, on this thread, when it is already there.
    void OnArrival(Continuation then) {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (!m_ready) {
                m_then = std::move(then);
                return;
            }
        }
        then(BridgeFuture<T>(this->shared_from_this()));
    }

    template <class Clock, class Duration>
    std::future_status WaitUntil(const std::chrono::time_point<Clock, Duration>& deadline) const {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_arrived.wait_until(guard, deadline, [this] { return m_ready; })
                   ? std::future_status::ready
                   : std::future_status::timeout;
    }
    void Wait() const {
        // A close, a count or a page drawn already is answered within microseconds.
        LookOut(std::chrono::microseconds(50),
                [this] { return m_readyFlag.load(std::memory_order_acquire); });
        std::unique_lock<std::mutex> guard(m_lock);
        m_arrived.wait(guard, [this] { return m_ready; });
    }
    // Waits, then hands the value over or throws the stored error.
    Stored<T> Take() {
        Wait();
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_error) std::rethrow_exception(m_error);
        return std::move(*m_value);
    }

private:
    mutable std::mutex m_lock;
    mutable std::condition_variable m_arrived;
    bool m_ready = false;
    std::atomic<bool> m_readyFlag{false};  // m_ready, for LookOut without the lock
    std::optional<Stored<T>> m_value;
    std::exception_ptr m_error;
    Continuation m_then;
};

}  // namespace BridgeAnswer

// The answer of a queued bridge operation. Read it as a std::future (get, wait, wait_for,
// valid: the error the operation threw, or a broken promise for a request dropped unrun, is
// thrown by get), or attach a continuation with Then.
template <class T>
class BridgeFuture {
public:
    BridgeFuture() = default;
    explicit BridgeFuture(std::shared_ptr<BridgeAnswer::State<T>> state)
        : m_state(std::move(state)) {}
    BridgeFuture(BridgeFuture&&) noexcept = default;
    BridgeFuture& operator=(BridgeFuture&&) noexcept = default;
    BridgeFuture(const BridgeFuture&) = delete;
    BridgeFuture& operator=(const BridgeFuture&) = delete;

    bool valid() const noexcept { return m_state != nullptr; }

    // Waits for the answer and takes it; the future is no longer valid afterwards.
    T get() {
        const std::shared_ptr<BridgeAnswer::State<T>> state = Release();
        if constexpr (std::is_void_v<T>)
            state->Take();
        else
            return state->Take();
    }
    void wait() const { Checked()->Wait(); }
    template <class Rep, class Period>
    std::future_status wait_for(const std::chrono::duration<Rep, Period>& time) const {
        return Checked()->WaitUntil(std::chrono::steady_clock::now() + time);
    }
    template <class Clock, class Duration>
    std::future_status wait_until(const std::chrono::time_point<Clock, Duration>& deadline) const {
        return Checked()->WaitUntil(deadline);
    }

    // Hands the answer, as a ready future, to `continuation`: on the thread that stores it (for
    // the bridge, its worker: keep the continuation short and never wait there for another
    // answer), or at once on this thread when it is already there. A request dropped unrun
    // stores a broken promise on the thread that drops it. The continuation must not throw.
    // This future is no longer valid afterwards.
    void Then(std::function<void(BridgeFuture<T>)> continuation) {
        Release()->OnArrival(std::move(continuation));
    }

private:
    std::shared_ptr<BridgeAnswer::State<T>> Release() {
        Checked();
        return std::exchange(m_state, nullptr);
    }
    const std::shared_ptr<BridgeAnswer::State<T>>& Checked() const {
        if (!m_state) throw std::future_error(std::future_errc::no_state);
        return m_state;
    }

    std::shared_ptr<BridgeAnswer::State<T>> m_state;
};

// The writing end of a BridgeFuture. Destroyed without an answer, it stores a broken promise.
template <class T>
class BridgePromise {
public:
    BridgePromise() : m_state(std::make_shared<BridgeAnswer::State<T>>()) {}
    ~BridgePromise() { Abandon(); }
    BridgePromise(BridgePromise&& other) noexcept = default;
    BridgePromise& operator=(BridgePromise&& other) noexcept {
        if (this != &other) {
            Abandon();
            m_state = std::move(other.m_state);
            m_futureTaken = other.m_futureTaken;
        }
        return *this;
    }
    BridgePromise(const BridgePromise&) = delete;
    BridgePromise& operator=(const BridgePromise&) = delete;

    BridgeFuture<T> get_future() {
        if (!m_state) throw std::future_error(std::future_errc::no_state);
        if (m_futureTaken) throw std::future_error(std::future_errc::future_already_retrieved);
        m_futureTaken = true;
        return BridgeFuture<T>(m_state);
    }
    template <class... Value>
    void set_value(Value&&... value) {
        store(BridgeAnswer::Stored<T>(std::forward<Value>(value)...), nullptr);
    }
    void set_exception(std::exception_ptr error) { store(std::nullopt, std::move(error)); }

private:
    void store(std::optional<BridgeAnswer::Stored<T>> value, std::exception_ptr error) {
        if (!m_state) throw std::future_error(std::future_errc::no_state);
        if (!m_state->Store(std::move(value), std::move(error)))
            throw std::future_error(std::future_errc::promise_already_satisfied);
    }
    void Abandon() {
        if (m_state)
            m_state->Store(std::nullopt, std::make_exception_ptr(
                                             std::future_error(std::future_errc::broken_promise)));
    }

    std::shared_ptr<BridgeAnswer::State<T>> m_state;
    bool m_futureTaken = false;
};

// Answers `promise` with what `call` returns, or with what it throws.
template <class T, class Call>
void AnswerWith(BridgePromise<T>& promise, Call&& call) {
    try {
        if constexpr (std::is_void_v<T>) {
            call();
            promise.set_value();
        } else {
            promise.set_value(call());
        }
    } catch (...) {
        promise.set_exception(std::current_exception());
    }
}

// A future that holds its answer already (for doubles of the bridge, and answers known at once).
template <class T>
BridgeFuture<std::decay_t<T>> ReadyFuture(T&& value) {
    BridgePromise<std::decay_t<T>> promise;
    promise.set_value(std::forward<T>(value));
    return promise.get_future();
}
inline BridgeFuture<void> ReadyFuture() {
    BridgePromise<void> promise;
    promise.set_value();
    return promise.get_future();
}

}  // namespace Kestrix::PDF
