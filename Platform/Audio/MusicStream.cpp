/*
 * Reads a clip's file ahead into a ring of four chunks and hands them over whole. Fill writes the
 * slot at written_ and then raises that counter, while Pop raises read_, so each counter has one
 * writer and the slots need no lock. StreamWorker runs Fill on its own thread, or on the caller's
 * through Step and WaitUntilFilled. In threaded use its mutex guards the list of streams and the
 * flags, not the file reading.
 */
#include "Platform/Audio/MusicStream.h"

#include <algorithm>
#include <cmath>

#include "Platform/Log.h"

namespace tf {

// clip_ is declared before next_, so the clamp reads the member; the parameter has been moved from
// by then. A start past the end becomes the end itself.
MusicStream::MusicStream(AudioClipPtr clip, long fromFrame, bool loop, long chunkFrames)
    : clip_(std::move(clip)), chunkFrames_(std::max(1L, chunkFrames)), loop_(loop),
      next_(std::clamp(fromFrame, 0L, clip_->frames())) {
    for (StreamChunk& c : slots_) c.samples.resize(static_cast<size_t>(chunkFrames_) * static_cast<size_t>(clip_->channels()));
}

MusicStream::~MusicStream() = default;

const StreamChunk* MusicStream::Front() const {
    const unsigned read = read_.load(std::memory_order_relaxed);
    // The counters run on and only their remainder picks a slot: with written_ at 6 and read_ at
    // 5, one chunk waits, in slot 1. The acquire pairs with Publish, so the chunk's contents are
    // visible too.
    if (read == written_.load(std::memory_order_acquire)) return nullptr;
    return &slots_[read % kSlots];
}

void MusicStream::Pop() {
    const unsigned read = read_.load(std::memory_order_relaxed);
    // After this store the worker may overwrite the slot, so a pointer got from Front must not be
    // used past Pop.
    if (read != written_.load(std::memory_order_acquire)) read_.store(read + 1, std::memory_order_release);
}

size_t MusicStream::bytes() const {
    size_t n = 0;
    for (const StreamChunk& c : slots_) n += c.samples.capacity() * sizeof(std::int16_t);
    return n;
}

bool MusicStream::Publish() {
    written_.fetch_add(1, std::memory_order_release);
    return true;
}

bool MusicStream::Fill(long budgetFrames) {
    if (done_.load(std::memory_order_acquire) || failed()) return false;
    if (!file_) {
        file_ = std::make_unique<SoundFile>(clip_->file());
        if (!file_->ok() || file_->channels() != clip_->channels() || (next_ > 0 && !file_->Seek(next_))) {
            Log::Error("sound clip \"" + clip_->path() + "\" cannot be streamed");
            failed_.store(true, std::memory_order_release);
            // True although nothing was read; the next call sees failed_ and returns false, which
            // ends the caller's repeats.
            return true;
        }
    }
    bool any = false;
    const long frames = clip_->frames();
    const long ch = clip_->channels();
    long left = budgetFrames > 0 ? budgetFrames : -1;  // -1: no limit
    // The unsigned difference is the number of chunks waiting, and stays right when the counters
    // wrap.
    while (written_.load(std::memory_order_relaxed) - read_.load(std::memory_order_acquire) < kSlots) {
        StreamChunk& c = slots_[written_.load(std::memory_order_relaxed) % kSlots];
        if (atEnd_) {
            if (!loop_.load(std::memory_order_acquire)) {
                // The chunk that reached the end was read while a loop was asked: say the end now.
                if (!endTold_) {
                    c.start = frames;
                    c.frames = 0;
                    c.lap = lap_;
                    c.last = true;
                    endTold_ = true;
                    any = Publish();
                }
                break;
            }
            if (!file_->Seek(0)) {
                failed_.store(true, std::memory_order_release);
                break;
            }
            next_ = 0;
            ++lap_;
            atEnd_ = endTold_ = false;
        }
        // Cut at the clip's end: 100000 frames in chunks of 44100 come as 44100, 44100 and 11800.
        const long want = std::min(chunkFrames_, frames - next_);
        long take = want - partial_;
        if (left >= 0) take = std::min(take, left);
        // A want of 0, from a start at the clip's end, goes on instead, so that an empty chunk can
        // carry the end.
        if (take <= 0 && want > 0) break;  // the budget is spent
        long got = take > 0 ? file_->Read(c.samples.data() + partial_ * ch, take) : 0;
        if (got < 0) got = 0;
        if (left >= 0) left -= got;
        framesRead_ += got;
        any = any || got > 0;
        partial_ += got;
        const bool shortRead = got < take;  // the file ends before its header said
        if (!shortRead && partial_ < want) break;  // the budget is spent mid-chunk
        if (partial_ == 0 && next_ == 0) {  // nothing to play at all: a loop of it would spin
            failed_.store(true, std::memory_order_release);
            break;
        }
        c.start = next_;
        c.frames = partial_;
        c.lap = lap_;
        next_ += partial_;
        partial_ = 0;
        // A short read ends the lap where the file really stopped, and a loop goes on from frame 0
        // after it.
        atEnd_ = shortRead || next_ >= frames;
        c.last = atEnd_ && !loop_.load(std::memory_order_acquire);
        endTold_ = c.last;
        any = Publish();
    }
    return any;
}

// --- the worker ---

StreamWorker::~StreamWorker() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void StreamWorker::FillAll() {
    for (bool any = true; any;) {
        any = false;
        // Fill stands left of the || so that it runs for each stream even once any is true.
        for (const auto& s : streams_) any = s->Fill() || any;
    }
}

void StreamWorker::Add(std::shared_ptr<MusicStream> stream) {
    if (filling_ == Filling::Inline) {
        streams_.push_back(std::move(stream));
        return;
    }
    {
        std::lock_guard lock(mutex_);
        streams_.push_back(std::move(stream));
        pending_ = true;
        if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    }
    wake_.notify_one();
}

void StreamWorker::Remove(const MusicStream* stream) {
    std::lock_guard lock(mutex_);
    std::erase_if(streams_, [&](const auto& s) { return s.get() == stream; });
}

void StreamWorker::Wake() {
    if (filling_ == Filling::Inline) return;  // Step reads on
    {
        std::lock_guard lock(mutex_);
        pending_ = true;
    }
    wake_.notify_one();
}

void StreamWorker::Work() {
    std::unique_lock lock(mutex_);
    std::vector<std::shared_ptr<MusicStream>> streams;
    for (;;) {
        // A timeout goes on to a pass as well, so the rings are looked at again after kIdle even
        // if nobody calls Wake.
        wake_.wait_for(lock, kIdle, [&] { return quit_ || pending_; });
        if (quit_) return;
        pending_ = false;
        busy_ = true;
        // A copy, so that Add and Remove need not wait for file reads; its references also keep a
        // stream alive if it is removed during the pass.
        streams = streams_;
        lock.unlock();
        bool any = false;
        for (const auto& s : streams) any = s->Fill() || any;
        streams.clear();  // a stream removed meanwhile is let go here, off the main thread
        lock.lock();
        busy_ = false;
        if (any) pending_ = true;  // once more, to find the rings full
        else idle_.notify_all();
    }
}

void StreamWorker::Step(double now) {
    if (filling_ != Filling::Inline) return;
    const double since = lastStep_ < 0 ? 0 : std::max(0.0, now - lastStep_);
    lastStep_ = now;
    for (const auto& s : streams_) {
        if (!s->started()) {
            s->Fill(s->chunkFrames());  // its first chunk whole, and no more
            continue;
        }
        const long played = std::lround(since * s->clip().sampleRate());
        // At 44.1 kHz a step of 1/60 s played 735 frames, and twice that is raised to 2048; a step
        // of 0.1 s played 4410 and reads 8820 if the chunk is that long. The inner max keeps the
        // upper bound from falling below the lower one, which std::clamp does not allow.
        s->Fill(std::clamp(2 * played, kStepFrames, std::max(kStepFrames, s->chunkFrames())));
    }
}

void StreamWorker::WaitUntilFilled() {
    if (filling_ == Filling::Inline) {
        FillAll();
        return;
    }
    std::unique_lock lock(mutex_);
    if (!worker_.joinable()) return;
    // Forces one more pass, so the wait cannot end on an idle state from before this call. Work
    // signals idle_ after a pass that read nothing.
    pending_ = true;
    wake_.notify_one();
    idle_.wait(lock, [&] { return !pending_ && !busy_; });
}

}  // namespace tf
