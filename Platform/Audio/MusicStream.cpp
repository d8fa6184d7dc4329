#include "Platform/Audio/MusicStream.h"

#include <algorithm>

#include "Platform/Log.h"

namespace tf {

MusicStream::MusicStream(AudioClipPtr clip, long fromFrame, bool loop, long chunkFrames)
    : clip_(std::move(clip)), chunkFrames_(std::max(1L, chunkFrames)), loop_(loop),
      next_(std::clamp(fromFrame, 0L, clip_->frames())) {
    for (StreamChunk& c : slots_) c.samples.resize(static_cast<size_t>(chunkFrames_) * static_cast<size_t>(clip_->channels()));
}

MusicStream::~MusicStream() = default;

const StreamChunk* MusicStream::Front() const {
    const unsigned read = read_.load(std::memory_order_relaxed);
    if (read == written_.load(std::memory_order_acquire)) return nullptr;
    return &slots_[read % kSlots];
}

void MusicStream::Pop() {
    const unsigned read = read_.load(std::memory_order_relaxed);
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

bool MusicStream::Fill() {
    if (done_.load(std::memory_order_acquire) || failed()) return false;
    if (!file_) {
        file_ = std::make_unique<SoundFile>(clip_->file());
        if (!file_->ok() || file_->channels() != clip_->channels() || (next_ > 0 && !file_->Seek(next_))) {
            Log::Error("sound clip \"" + clip_->path() + "\" cannot be streamed");
            failed_.store(true, std::memory_order_release);
            return true;
        }
    }
    bool any = false;
    const long frames = clip_->frames();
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
        const long want = std::min(chunkFrames_, frames - next_);
        long got = want > 0 ? file_->Read(c.samples.data(), want) : 0;
        if (got < 0) got = 0;
        if (got == 0 && next_ == 0) {  // nothing to play at all: a loop of it would spin
            failed_.store(true, std::memory_order_release);
            break;
        }
        c.start = next_;
        c.frames = static_cast<long>(got);
        c.lap = lap_;
        next_ += c.frames;
        atEnd_ = got < want || next_ >= frames;  // a short read: the file ends before its header said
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

#ifdef TWOFLOORS_SINGLE_THREADED
constexpr bool kFillOnWorker = false;
#else
constexpr bool kFillOnWorker = true;
#endif

void StreamWorker::FillAll() {
    for (bool any = true; any;) {
        any = false;
        for (const auto& s : streams_) any = s->Fill() || any;
    }
}

void StreamWorker::Add(std::shared_ptr<MusicStream> stream) {
    if constexpr (!kFillOnWorker) {
        streams_.push_back(std::move(stream));
        FillAll();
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
    if constexpr (!kFillOnWorker) {
        FillAll();
        return;
    }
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
        wake_.wait_for(lock, kIdle, [&] { return quit_ || pending_; });
        if (quit_) return;
        pending_ = false;
        busy_ = true;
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

void StreamWorker::WaitUntilFilled() {
    std::unique_lock lock(mutex_);
    if (!worker_.joinable()) return;
    pending_ = true;
    wake_.notify_one();
    idle_.wait(lock, [&] { return !pending_ && !busy_; });
}

}  // namespace tf
