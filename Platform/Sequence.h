#pragma once
// Sequences: C++20 coroutines owned by one component, resumed by the world's scheduler.
//
//   Sequence _FadeTo(float alpha) {
//       while (...) { co_await NextFrame{}; }
//       co_await WaitSeconds{0.5f};
//   }
//   StartSequence("FadeTo", _FadeTo(1));
//
// A sequence runs at once, inside StartSequence, up to its first wait. Waits resume in the
// frame's sequence phase (next frame, seconds, conditions, other sequences, loads) or at the
// end of a fixed step (NextFixedStep). Stopping a sequence destroys its coroutine frame at
// its current wait (locals are destroyed, so scope guards run, even while handles to it are
// kept); a sequence waiting on it is abandoned with it. No wait allocates: the wait state
// lives in the coroutine's promise.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace tf {

class Component;
class Scheduler;

/// State of an asynchronous scene load or unload; shared by the world and its waiters.
struct OperationState {
    bool done = false;
    bool failed = false;
    std::string error;   ///< why it failed (the scene file's error), empty otherwise
};

/// What LoadSceneAsync and UnloadSceneAsync return; `co_await` it to wait for completion.
class AsyncOperation {
public:
    AsyncOperation() = default;
    explicit AsyncOperation(std::shared_ptr<OperationState> s) : state_(std::move(s)) {}
    /// True once the operation has completed (also when it failed, or when there was none).
    bool isDone() const { return !state_ || state_->done; }
    bool failed() const { return state_ && state_->failed; }
    const std::shared_ptr<OperationState>& state() const { return state_; }

private:
    std::shared_ptr<OperationState> state_;
};

enum class WaitKind : std::uint8_t {
    Running,        ///< not waiting: being resumed right now, or not started
    NextFrame,
    NextFixedStep,
    GameSeconds,
    RealSeconds,
    While,
    OtherSequence,
    Operation,
};
const char* WaitKindName(WaitKind kind);

// --- waits, used as `co_await NextFrame{}` ---
struct NextFrame {};
struct NextFixedStep {};
/// Game-time seconds: scaled by the time scale, frozen at time scale 0.
struct WaitSeconds { float seconds; };
/// Real-time seconds: ignores the time scale.
struct WaitRealSeconds { float seconds; };
/// Waits while `condition()` is true, tested once per frame; no wait when false already.
template <class F>
struct WaitWhile { F condition; };
template <class F> WaitWhile(F) -> WaitWhile<F>;

class SequenceHandle;

/// The return type of every sequence function. Lazy: nothing runs until it is started.
class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    bool Valid() const { return static_cast<bool>(handle_); }
    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Sequence(Handle h) : handle_(h) {}
    Handle handle_{};
};

/// Intrusive links: a sequence sits in its owner's list and, while waiting, in one wait list.
struct SequenceLinks {
    Sequence::promise_type* prev = nullptr;
    Sequence::promise_type* next = nullptr;
};

struct Sequence::promise_type {
    // ownership and naming
    Component* owner = nullptr;
    Scheduler* scheduler = nullptr;
    std::string name;
    SequenceLinks ownerLinks;
    SequenceLinks waitLinks;
    struct WaitList* waitList = nullptr;

    // what it waits for
    WaitKind wait = WaitKind::Running;
    double until = 0;                        ///< GameSeconds / RealSeconds deadline
    long stamp = 0;                          ///< frame or fixed step in which the wait began
    bool (*test)(void*) = nullptr;           ///< While: true while it must keep waiting
    void* testContext = nullptr;
    promise_type* waitingOn = nullptr;       ///< OtherSequence
    OperationState* operation = nullptr;     ///< Operation
    promise_type* waiter = nullptr;          ///< first of the sequences waiting on this one
    promise_type* nextWaiter = nullptr;      ///< the next one waiting on the same sequence

    // life
    SequenceHandle* handles = nullptr;       ///< handles to this sequence, told when it ends
    bool started = false;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;   ///< ended, normally or stopped
    bool completed = false;  ///< ran to its end (not stopped)

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Every co_await in a sequence goes through these, so every wait is known to the scheduler.
    auto await_transform(NextFrame);
    auto await_transform(NextFixedStep);
    auto await_transform(WaitSeconds);
    auto await_transform(WaitRealSeconds);
    template <class F> auto await_transform(WaitWhile<F> w);
    auto await_transform(SequenceHandle other);
    auto await_transform(const AsyncOperation& op);
};

/// A reference to a started sequence that does not keep it alive: when the sequence ends its
/// frame goes at once and the handle keeps only how it ended. Awaiting it waits until the
/// sequence has ended; if that sequence is stopped instead, the awaiting sequence is abandoned.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(Sequence::promise_type* p) { Link(p); }
    SequenceHandle(const SequenceHandle& o) : completed_(o.completed_) { Link(o.p_); }
    SequenceHandle(SequenceHandle&& o) noexcept : completed_(o.completed_) {
        Link(o.p_);
        o.Unlink();
    }
    SequenceHandle& operator=(const SequenceHandle& o) noexcept;
    SequenceHandle& operator=(SequenceHandle&& o) noexcept;
    ~SequenceHandle() { Unlink(); }

    /// True while the sequence has not ended.
    bool IsRunning() const { return p_ && !p_->finished; }
    /// True once it has run to its end (not stopped).
    bool Completed() const { return p_ ? p_->completed : completed_; }
    /// The running sequence, or null once it has ended (or for an empty handle).
    Sequence::promise_type* promise() const { return p_; }

private:
    friend class Scheduler;  // ends sequences
    /// The frame of `p` is about to go; its handles let go of it.
    static void DetachAll(Sequence::promise_type& p);

    void Link(Sequence::promise_type* p) noexcept;
    void Unlink() noexcept;

    Sequence::promise_type* p_ = nullptr;
    SequenceHandle* prev_ = nullptr;
    SequenceHandle* next_ = nullptr;
    bool completed_ = false;
};

/// Registers the suspended coroutine with the scheduler for the wait its promise describes.
void EnqueueWait(Sequence::promise_type& p);

namespace detail {
struct ReadyAwaiter {
    bool ready;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(Sequence::Handle h) { EnqueueWait(h.promise()); }
    void await_resume() const noexcept {}
};
double GameNow(const Sequence::promise_type& p);
double RealNow(const Sequence::promise_type& p);
}  // namespace detail

inline auto Sequence::promise_type::await_transform(NextFrame) {
    wait = WaitKind::NextFrame;
    return detail::ReadyAwaiter{false};
}
inline auto Sequence::promise_type::await_transform(NextFixedStep) {
    wait = WaitKind::NextFixedStep;
    return detail::ReadyAwaiter{false};
}
inline auto Sequence::promise_type::await_transform(WaitSeconds w) {
    wait = WaitKind::GameSeconds;
    until = detail::GameNow(*this) + w.seconds;
    return detail::ReadyAwaiter{false};
}
inline auto Sequence::promise_type::await_transform(WaitRealSeconds w) {
    wait = WaitKind::RealSeconds;
    until = detail::RealNow(*this) + w.seconds;
    return detail::ReadyAwaiter{false};
}

template <class F>
auto Sequence::promise_type::await_transform(WaitWhile<F> w) {
    // The condition lives in the awaiter, inside the coroutine frame: no allocation.
    struct Awaiter {
        F condition;
        promise_type* self;
        bool await_ready() { return !condition(); }
        void await_suspend(Handle h) {
            auto& p = h.promise();
            p.wait = WaitKind::While;
            p.testContext = this;
            p.test = [](void* ctx) -> bool { return static_cast<Awaiter*>(ctx)->condition(); };
            EnqueueWait(p);
        }
        void await_resume() noexcept { self->test = nullptr; self->testContext = nullptr; }
    };
    return Awaiter{std::move(w.condition), this};
}

inline auto Sequence::promise_type::await_transform(SequenceHandle other) {
    struct Awaiter {
        SequenceHandle other;  // empty once the other has ended
        bool await_ready() const noexcept { return !other.promise() || other.promise()->finished; }
        void await_suspend(Handle h) {
            auto& p = h.promise();
            p.wait = WaitKind::OtherSequence;
            p.waitingOn = other.promise();
            p.nextWaiter = p.waitingOn->waiter;
            p.waitingOn->waiter = &p;
            EnqueueWait(p);
        }
        void await_resume() const noexcept {}
    };
    return Awaiter{std::move(other)};
}

inline auto Sequence::promise_type::await_transform(const AsyncOperation& op) {
    struct Awaiter {
        std::shared_ptr<OperationState> state;
        bool await_ready() const noexcept { return !state || state->done; }
        void await_suspend(Handle h) {
            auto& p = h.promise();
            p.wait = WaitKind::Operation;
            p.operation = state.get();
            EnqueueWait(p);
        }
        void await_resume() const noexcept {}
    };
    return Awaiter{op.state()};
}

}  // namespace tf
