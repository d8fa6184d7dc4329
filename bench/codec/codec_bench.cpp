// Encoding and decoding each save file, with the heap allocations each costs.
// "allocs" is the number of operator new calls per encode or decode.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "Codec/Decoder.h"
#include "Codec/Encoder.h"

namespace {

// A braced list cannot deduce T, so callers that pass one name it, as in Added<int32_t>({...}); a
// ready vector needs no type. Values go in one Add at a time, in order.
template <class T>
TrackedList<T> Added(const std::vector<T>& values) {
    TrackedList<T> list;
    for (const T& value : values) list.Add(value);
    return list;
}

IntListData Settings() { return IntListData(Added<int32_t>({400, 300, 2, 99, 20, 15, 6})); }
IntListData Endings() { return IntListData(Added<int32_t>({3, 1, 4, 0, 2})); }
// The first list stays empty while the second holds five strings, so one save covers both cases.
SaveData PersonalBest() {
    return SaveData(TrackedList<int32_t>(), Added<std::string>({"ro_m", "va_m", "ro_s", "va_s", "ro_gb"}), 245, true);
}
RankingListData FullRanking() {
    std::vector<PlayerData> entries;
    for (int i = 0; i < 15; ++i) {
        PlayerData entry;
        // Every third name (i = 0, 3, 6, 9, 12) has non-ASCII characters, so the strings mix
        // one-byte and multi-byte text.
        entry.playerID = i % 3 == 0 ? "玩家" + std::to_string(i) : "player" + std::to_string(i);
        // Runs 7 down to 0, then starts again at 7 for i = 8 and ends at 1 for i = 14.
        entry.charaNum = 7 - i % 8;
        entry.costTime = 100 + 10 * i;
        entry.worldTime = "12:3" + std::to_string(i % 10) + "\u300005/20";
        entry.hasBook = i % 2 == 0;
        entries.push_back(entry);
    }
    return RankingListData(Added(entries));
}

// Each result is destroyed inside its own iteration, so the time includes freeing it, while the
// counter sees only operator new calls. The count is read once on each side of the loop; anything
// else that allocates in between, on any thread, is counted too.
template <class Make>
void Measure(benchmark::State& state, Make make) {
    const long long before = AllocationCount();
    for (auto _ : state) {
        auto result = make();
        benchmark::DoNotOptimize(result);
    }
    const long long calls = AllocationCount() - before;
    // An average: 30 calls over 10 iterations give 3.
    state.counters["allocs"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
}

void BM_EncodeSavedTimesEnd(benchmark::State& state) { Measure(state, [] { return nrbf::EncodeInt32(6); }); }
void BM_EncodeSavedEndings(benchmark::State& state) {
    // Built before Measure reads the count, so the input's own allocations stay out of the result.
    const IntListData data = Endings();
    Measure(state, [&] { return nrbf::Encode(data); });
}
void BM_EncodeSettingsData(benchmark::State& state) {
    const IntListData data = Settings();
    Measure(state, [&] { return nrbf::Encode(data); });
}
void BM_EncodeSavedata(benchmark::State& state) {
    const SaveData data = PersonalBest();
    Measure(state, [&] { return nrbf::Encode(data); });
}
void BM_EncodeRankingListData15(benchmark::State& state) {
    const RankingListData data = FullRanking();
    Measure(state, [&] { return nrbf::Encode(data); });
    // This extra Encode only supplies the size; it runs after Measure has taken its count, so it
    // does not add to "allocs".
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * nrbf::Encode(data).size()));
}

void BM_DecodeSavedTimesEnd(benchmark::State& state) {
    // Encoded once up front, so the loop measures decoding alone.
    const auto bytes = nrbf::EncodeInt32(6);
    Measure(state, [&] { return nrbf::DecodeInt32(bytes); });
}
void BM_DecodeSavedEndings(benchmark::State& state) {
    const auto bytes = nrbf::Encode(Endings());
    Measure(state, [&] { return nrbf::DecodeIntListData(bytes); });
}
void BM_DecodeSettingsData(benchmark::State& state) {
    const auto bytes = nrbf::Encode(Settings());
    Measure(state, [&] { return nrbf::DecodeIntListData(bytes); });
}
void BM_DecodeSavedata(benchmark::State& state) {
    const auto bytes = nrbf::Encode(PersonalBest());
    Measure(state, [&] { return nrbf::DecodeSaveData(bytes); });
}
void BM_DecodeRankingListData15(benchmark::State& state) {
    const auto bytes = nrbf::Encode(FullRanking());
    Measure(state, [&] { return nrbf::DecodeRankingListData(bytes); });
    // Throughput is in encoded bytes read, the same unit as the encode benchmark's, so the two
    // rates compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(BM_EncodeSavedTimesEnd);
BENCHMARK(BM_EncodeSavedEndings);
BENCHMARK(BM_EncodeSettingsData);
BENCHMARK(BM_EncodeSavedata);
BENCHMARK(BM_EncodeRankingListData15);
BENCHMARK(BM_DecodeSavedTimesEnd);
BENCHMARK(BM_DecodeSavedEndings);
BENCHMARK(BM_DecodeSettingsData);
BENCHMARK(BM_DecodeSavedata);
BENCHMARK(BM_DecodeRankingListData15);

}  // namespace
