#pragma once
// The scheduler keeps the waiting sequences in intrusive lists, in the order in which they
// began to wait, and resumes them at the two points of a frame that the engine defines:
// the end of each fixed step, and the sequence phase after the frame callbacks.
#include <string>

#include "Platform/Sequence.h"

namespace tf {

/// An intrusive FIFO of sequences; the links live in the promises, so nothing allocates.
template <SequenceLinks Sequence::promise_type::*Links>
struct IntrusiveSequenceList {
    using Node = Sequence::promise_type;
    Node* first = nullptr;
    Node* last = nullptr;
    bool Empty() const { return first == nullptr; }
    void PushBack(Node& p) {
        (p.*Links).prev = last;
        (p.*Links).next = nullptr;
        if (last) (last->*Links).next = &p; else first = &p;
        last = &p;
    }
    void Remove(Node& p) {
        auto& l = p.*Links;
        if (l.prev) (l.prev->*Links).next = l.next; else first = l.next;
        if (l.next) (l.next->*Links).prev = l.prev; else last = l.prev;
        l.prev = l.next = nullptr;
    }
    Node* PopFront() {
        Node* p = first;
        if (p) Remove(*p);
        return p;
    }
};

/// Sequences waiting at one point of the frame.
struct WaitList : IntrusiveSequenceList<&Sequence::promise_type::waitLinks> {};
/// The sequences a component owns.
struct OwnedSequences : IntrusiveSequenceList<&Sequence::promise_type::ownerLinks> {};

/// The clocks the waits read, owned by the world.
struct SchedulerClock {
    double gameTime = 0;  ///< seconds of game time since start (follows the time scale); inside a
                          ///< fixed step, the game time at which that step ends
    double realTime = 0;  ///< seconds of real time since start
    long frame = 0;       ///< rendered frames since start
    long fixedStep = 0;   ///< fixed steps since start
};

class Scheduler {
public:
    explicit Scheduler(const SchedulerClock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    const SchedulerClock& clock() const { return clock_; }
    /// Number of sequences waiting now (either list); for tests and the debug listing.
    int WaitingCount() const;
    /// One line per waiting sequence: owner object, name and what it waits for.
    std::string Describe() const;
    /// The first sequence that ended by an exception: its name, owner and the exception's
    /// message; empty while none has.
    const std::string& failure() const { return failure_; }

private:
    // Sequences start and stop through their owning component, resume in the world's frame
    // steps and wait through their awaiters; nothing else drives the scheduler.
    friend class Component;
    friend class World;
    friend void EnqueueWait(Sequence::promise_type& p);
    friend struct Sequence::promise_type;  // reports an exception that ended its sequence

    /// Takes ownership of `seq`, links it to `owner` and runs it at once up to its first wait.
    SequenceHandle Start(Component& owner, std::string_view name, Sequence seq);
    /// Ends `p` at its current wait (or, if it is running now, at its next one).
    void Stop(Sequence::promise_type& p);
    /// Resumes the sequences waiting for the next fixed step (end of each fixed step).
    void RunFixedStepWaits();
    /// Resumes the sequences whose frame-phase wait is over, in the order they began waiting.
    void RunFrameWaits();
    /// Puts `p` on the list of the wait its promise describes.
    void Enqueue(Sequence::promise_type& p);
    /// Keeps `what` as the failure unless an earlier one is kept.
    void NoteFailure(std::string what);


    void Resume(Sequence::promise_type& p);
    void Finish(Sequence::promise_type& p, bool completed);
    bool ReadyInFramePhase(const Sequence::promise_type& p) const;

    const SchedulerClock& clock_;
    WaitList frameWaits_, fixedWaits_;
    WaitList freshFrameWaits_, freshFixedWaits_;
    bool inFramePhase_ = false, inFixedPhase_ = false;
    std::string failure_;
};

}  // namespace tf
