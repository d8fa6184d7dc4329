#pragma once
// A streamed clip being read: a reader of its file (SoundFile) filling a small ring of chunks on
// a worker thread (StreamWorker), which the main thread takes from and hands to the device.
// The browser build has no threads (TWOFLOORS_SINGLE_THREADED): there the streams are read on
// the main thread a little each frame (StreamWorker::Step), so that no frame decodes a whole
// chunk, let alone a ring of them; the samples are the same, only when they are read differs.
// One reader per playing stream; the ring is single producer (the worker) and single consumer
// (the main thread), so neither waits for the other. Chunks never cross the clip's end: a loop
// goes on with the chunk that starts at frame 0, so the join is sample-exact.
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/SoundFile.h"

namespace tf {

/// Frames of the clip from `start`, read in lap `lap` (0 for the first pass through the clip).
struct StreamChunk {
    std::vector<std::int16_t> samples;  ///< interleaved; only the first frames * channels count
    long start = 0;
    long frames = 0;
    unsigned lap = 0;
    bool last = false;  ///< ends the clip, and no loop was asked when it was read
};

class MusicStream {
public:
    static constexpr int kSlots = 4;
    /// Reads `clip` from `fromFrame` in chunks of `chunkFrames`. Nothing is read until the
    /// worker's first Fill: constructing costs only the ring's memory.
    MusicStream(AudioClipPtr clip, long fromFrame, bool loop, long chunkFrames);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    const AudioClip& clip() const { return *clip_; }
    long chunkFrames() const { return chunkFrames_; }

    // --- the main thread ---
    /// Taken by the worker at the clip's end: whether it goes on from the start.
    void SetLoop(bool loop) { loop_.store(loop, std::memory_order_release); }
    /// The oldest chunk read and not yet taken, or null.
    const StreamChunk* Front() const;
    /// Hands the front chunk back to the worker.
    void Pop();
    /// Nothing more is wanted: the worker stops reading.
    void Finish() { done_.store(true, std::memory_order_release); }
    /// The file could not be read (or has nothing in it).
    bool failed() const { return failed_.load(std::memory_order_acquire); }
    /// Bytes held by the ring.
    size_t bytes() const;

    // --- the worker ---
    /// Reads into every free slot (opening the file the first time); true when it read any.
    /// With a budget, reads at most that many frames: a chunk read in part is kept and goes
    /// on at the next call, and is handed out only once it is whole.
    bool Fill(long budgetFrames = 0);
    /// Whether any chunk was ever handed out (the first one is wanted at once).
    bool started() const { return written_.load(std::memory_order_acquire) > 0; }
    /// Frames read from the file so far, over every lap.
    long framesRead() const { return framesRead_; }

private:
    bool Publish();

    AudioClipPtr clip_;
    long chunkFrames_;
    std::array<StreamChunk, kSlots> slots_;
    std::atomic<unsigned> written_{0}, read_{0};
    std::atomic<bool> loop_, done_{false}, failed_{false};
    // The worker's own.
    std::unique_ptr<SoundFile> file_;
    long next_;          // where the chunk being read starts
    long partial_ = 0;   // frames of it read so far
    long framesRead_ = 0;
    unsigned lap_ = 0;
    bool atEnd_ = false, endTold_ = false;
};

/// The thread that fills every stream's ring. Streams are added and removed by the main thread;
/// one being filled while removed is dropped by the worker when it is done with it.
class StreamWorker {
public:
    /// OnThread: a thread reads every ring full as soon as there is room. Inline: nothing is
    /// read but by Step (or WaitUntilFilled), on the caller's thread.
    enum class Filling { OnThread, Inline };
#ifdef TWOFLOORS_SINGLE_THREADED
    static constexpr Filling kDefault = Filling::Inline;
#else
    static constexpr Filling kDefault = Filling::OnThread;
#endif
    /// Frames a stream reads a Step: at 60 steps a second near three times what a 44.1 kHz
    /// track plays, a fifth of the cost of a chunk; never less than twice what it played since
    /// the last Step (slower frames read more, so the ring stays ahead), nor more than a chunk.
    static constexpr long kStepFrames = 2048;

    explicit StreamWorker(Filling filling = kDefault) : filling_(filling) {}
    ~StreamWorker();
    StreamWorker(const StreamWorker&) = delete;
    StreamWorker& operator=(const StreamWorker&) = delete;

    void Add(std::shared_ptr<MusicStream> stream);
    void Remove(const MusicStream* stream);
    /// Room was made in a ring or a loop was asked: read again.
    void Wake();
    /// Blocks until every ring is as full as it can be (tests, benchmarks; never a frame).
    void WaitUntilFilled();
    /// Once a frame, `now` in seconds: Inline, reads a little of each stream (kStepFrames), a
    /// stream's first chunk whole so that it starts at once. OnThread it does nothing.
    void Step(double now);

private:
    /// Between passes with nothing to do it sleeps until woken, or this long at most.
    static constexpr auto kIdle = std::chrono::milliseconds(50);
    void Work();
    /// Fills every stream's ring on the calling thread (no worker in a single-threaded build).
    void FillAll();

    const Filling filling_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<std::shared_ptr<MusicStream>> streams_;
    bool pending_ = false, busy_ = false, quit_ = false;
    double lastStep_ = -1;  // Inline: when Step last ran
    std::thread worker_;  // started with the first stream
};

}  // namespace tf
