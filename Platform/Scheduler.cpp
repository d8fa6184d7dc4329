#include "Platform/Scheduler.h"

#include <sstream>

#include "Platform/Component.h"
#include "Platform/GameObject.h"
#include "Platform/Log.h"

namespace tf {

const char* WaitKindName(WaitKind kind) {
    switch (kind) {
        case WaitKind::Running: return "running";
        case WaitKind::NextFrame: return "next-frame";
        case WaitKind::NextFixedStep: return "next-fixed-step";
        case WaitKind::GameSeconds: return "game-seconds";
        case WaitKind::RealSeconds: return "real-seconds";
        case WaitKind::While: return "while";
        case WaitKind::OtherSequence: return "sequence";
        case WaitKind::Operation: return "load";
    }
    return "?";
}

// --- Sequence and its handle ---

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();  // never started: nothing ran, nothing to unlink
}

void Sequence::promise_type::unhandled_exception() {
    std::string what = "sequence '" + name + "'";
    if (owner) what += " of " + owner->gameObject().Path();
    try {
        throw;
    } catch (const std::exception& e) {
        what += " failed: ";
        what += e.what();
    } catch (...) {
        what += " failed";
    }
    Log::Error(what);
    // A flow cut off half-way (a scene switch under its cover) leaves the game stuck, so the
    // run ends with a failure instead of going on as if it worked.
    if (scheduler) scheduler->NoteFailure(std::move(what));
    stopRequested = true;  // ends like a stopped sequence: a waiter is abandoned
}

// A handle sits in its sequence's intrusive list so that the frame can go while handles
// remain: behaviours keep handles as members, and a stopped sequence's guards must run then.
void SequenceHandle::Link(Sequence::promise_type* p) noexcept {
    p_ = p;
    if (!p_) return;
    prev_ = nullptr;
    next_ = p_->handles;
    if (next_) next_->prev_ = this;
    p_->handles = this;
}

void SequenceHandle::Unlink() noexcept {
    if (!p_) return;
    if (prev_) prev_->next_ = next_; else p_->handles = next_;
    if (next_) next_->prev_ = prev_;
    p_ = nullptr;
    prev_ = next_ = nullptr;
}

SequenceHandle& SequenceHandle::operator=(const SequenceHandle& o) noexcept {
    if (this != &o) {
        Unlink();
        Link(o.p_);
        completed_ = o.completed_;
    }
    return *this;
}

SequenceHandle& SequenceHandle::operator=(SequenceHandle&& o) noexcept {
    if (this != &o) {
        *this = static_cast<const SequenceHandle&>(o);
        o.Unlink();
    }
    return *this;
}

void SequenceHandle::DetachAll(Sequence::promise_type& p) {
    while (SequenceHandle* h = p.handles) {
        h->completed_ = p.completed;
        h->Unlink();
    }
}

void EnqueueWait(Sequence::promise_type& p) { p.scheduler->Enqueue(p); }

void Scheduler::NoteFailure(std::string what) {
    if (failure_.empty()) failure_ = std::move(what);
}

double detail::GameNow(const Sequence::promise_type& p) { return p.scheduler->clock().gameTime; }
double detail::RealNow(const Sequence::promise_type& p) { return p.scheduler->clock().realTime; }

// --- Scheduler ---

Scheduler::~Scheduler() {
    // Whatever still waits belongs to components that outlive the world in a test; end it.
    for (WaitList* list : {&frameWaits_, &fixedWaits_, &freshFrameWaits_, &freshFixedWaits_})
        while (auto* p = list->first) Finish(*p, false);
}

SequenceHandle Scheduler::Start(Component& owner, std::string_view name, Sequence seq) {
    const Sequence::Handle h = seq.Release();
    if (!h) return {};
    auto& p = h.promise();
    p.owner = &owner;
    p.scheduler = this;
    p.name.assign(name);
    p.started = true;
    owner.ownedSequences().PushBack(p);
    SequenceHandle handle(&p);
    Resume(p);
    return handle;
}

void Scheduler::Enqueue(Sequence::promise_type& p) {
    p.stamp = p.wait == WaitKind::NextFixedStep ? clock_.fixedStep : clock_.frame;
    WaitList* list;
    if (p.wait == WaitKind::NextFixedStep)
        list = inFixedPhase_ ? &freshFixedWaits_ : &fixedWaits_;
    else
        list = inFramePhase_ ? &freshFrameWaits_ : &frameWaits_;
    list->PushBack(p);
    p.waitList = list;
}

void Scheduler::Resume(Sequence::promise_type& p) {
    const auto h = Sequence::Handle::from_promise(p);
    p.wait = WaitKind::Running;
    p.running = true;
    h.resume();
    p.running = false;
    if (h.done())
        Finish(p, !p.stopRequested);
    else if (p.stopRequested)
        Finish(p, false);
}

void Scheduler::Stop(Sequence::promise_type& p) {
    if (p.finished) return;
    if (p.running) {
        p.stopRequested = true;  // ends at its next wait; its frame is in use right now
        return;
    }
    Finish(p, false);
}

void Scheduler::Finish(Sequence::promise_type& p, bool completed) {
    if (p.finished) return;
    if (p.waitList) {
        p.waitList->Remove(p);
        p.waitList = nullptr;
    }
    if (p.owner) p.owner->ownedSequences().Remove(p);
    p.finished = true;
    p.completed = completed;
    if (Sequence::promise_type* const other = std::exchange(p.waitingOn, nullptr)) {
        for (auto** w = &other->waiter; *w; w = &(*w)->nextWaiter)
            if (*w == &p) {
                *w = p.nextWaiter;
                break;
            }
        p.nextWaiter = nullptr;
    }
    // Those waiting on this one let go of it before its frame goes. After a normal end they
    // resume in the sequence phase; a sequence waiting on a stopped one is abandoned with it.
    Sequence::promise_type* waiters = std::exchange(p.waiter, nullptr);
    for (auto* w = waiters; w; w = w->nextWaiter) w->waitingOn = nullptr;
    SequenceHandle::DetachAll(p);
    Sequence::Handle::from_promise(p).destroy();
    while (Sequence::promise_type* w = waiters) {
        waiters = std::exchange(w->nextWaiter, nullptr);
        if (!completed) Stop(*w);
    }
}

bool Scheduler::ReadyInFramePhase(const Sequence::promise_type& p) const {
    // Waits are float seconds (0.1f is 1.5e-9 s over 0.1) and frame times add up in double:
    // neither rounding may push a deadline to the next frame. 10 us is far below a frame.
    constexpr double kEpsilon = 1e-5;
    switch (p.wait) {
        case WaitKind::NextFrame: return clock_.frame > p.stamp;
        case WaitKind::GameSeconds: return clock_.frame > p.stamp && clock_.gameTime + kEpsilon >= p.until;
        case WaitKind::RealSeconds: return clock_.frame > p.stamp && clock_.realTime + kEpsilon >= p.until;
        case WaitKind::While: return clock_.frame > p.stamp && !p.test(p.testContext);
        case WaitKind::OtherSequence: return !p.waitingOn || p.waitingOn->finished;
        case WaitKind::Operation: return !p.operation || p.operation->done;
        case WaitKind::Running:
        case WaitKind::NextFixedStep: return false;
    }
    return false;
}

namespace {
// Moves every node of `from` into `to`, keeping order and fixing each node's list pointer.
void MoveAll(WaitList& from, WaitList& to) {
    while (auto* p = from.PopFront()) {
        to.PushBack(*p);
        p->waitList = &to;
    }
}
}  // namespace

void Scheduler::RunFrameWaits() {
    WaitList pending;
    MoveAll(frameWaits_, pending);
    inFramePhase_ = true;
    while (auto* p = pending.PopFront()) {
        p->waitList = nullptr;
        if (ReadyInFramePhase(*p)) {
            Resume(*p);
        } else {
            frameWaits_.PushBack(*p);
            p->waitList = &frameWaits_;
        }
    }
    inFramePhase_ = false;
    MoveAll(freshFrameWaits_, frameWaits_);  // began waiting during the phase: after the others
}

void Scheduler::RunFixedStepWaits() {
    WaitList pending;
    MoveAll(fixedWaits_, pending);
    inFixedPhase_ = true;
    while (auto* p = pending.PopFront()) {
        p->waitList = nullptr;
        if (clock_.fixedStep > p->stamp) {
            Resume(*p);
        } else {
            fixedWaits_.PushBack(*p);
            p->waitList = &fixedWaits_;
        }
    }
    inFixedPhase_ = false;
    MoveAll(freshFixedWaits_, fixedWaits_);
}

int Scheduler::WaitingCount() const {
    int n = 0;
    for (const WaitList* list : {&frameWaits_, &fixedWaits_, &freshFrameWaits_, &freshFixedWaits_})
        for (auto* p = list->first; p; p = p->waitLinks.next) ++n;
    return n;
}

std::string Scheduler::Describe() const {
    std::ostringstream out;
    for (const WaitList* list : {&frameWaits_, &fixedWaits_, &freshFrameWaits_, &freshFixedWaits_})
        for (auto* p = list->first; p; p = p->waitLinks.next) {
            out << (p->owner ? p->owner->gameObject().name() : std::string("?")) << " "
                << (p->name.empty() ? "(unnamed)" : p->name) << " waits " << WaitKindName(p->wait);
            if (p->wait == WaitKind::GameSeconds || p->wait == WaitKind::RealSeconds)
                out << " until " << p->until;
            out << '\n';
        }
    return out.str();
}

}  // namespace tf
