#pragma once
// A streamed clip being read: a reader of its file (SoundFile) filling a small ring of chunks on
// a worker thread (StreamWorker), which the main thread takes from and hands to the device.
// The browser build has no threads: there the worker's passes run on the main thread, when a
// stream is added and whenever room is made (TWOFLOORS_SINGLE_THREADED).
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
    bool Fill();

private:
    bool Publish();

    AudioClipPtr clip_;
    long chunkFrames_;
    std::array<StreamChunk, kSlots> slots_;
    std::atomic<unsigned> written_{0}, read_{0};
    std::atomic<bool> loop_, done_{false}, failed_{false};
    // The worker's own.
    std::unique_ptr<SoundFile> file_;
    long next_;
    unsigned lap_ = 0;
    bool atEnd_ = false, endTold_ = false;
};

/// The thread that fills every stream's ring. Streams are added and removed by the main thread;
/// one being filled while removed is dropped by the worker when it is done with it.
class StreamWorker {
public:
    StreamWorker() = default;
    ~StreamWorker();
    StreamWorker(const StreamWorker&) = delete;
    StreamWorker& operator=(const StreamWorker&) = delete;

    void Add(std::shared_ptr<MusicStream> stream);
    void Remove(const MusicStream* stream);
    /// Room was made in a ring or a loop was asked: read again.
    void Wake();
    /// Blocks until every ring is as full as it can be (tests, benchmarks; never a frame).
    void WaitUntilFilled();

private:
    /// Between passes with nothing to do it sleeps until woken, or this long at most.
    static constexpr auto kIdle = std::chrono::milliseconds(50);
    void Work();
    /// Fills every stream's ring on the calling thread (no worker in a single-threaded build).
    void FillAll();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<std::shared_ptr<MusicStream>> streams_;
    bool pending_ = false, busy_ = false, quit_ = false;
    std::thread worker_;  // started with the first stream
};

}  // namespace tf
