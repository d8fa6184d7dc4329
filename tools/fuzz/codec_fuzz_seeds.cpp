// Writes a seed corpus for codec_fuzz: one file per save kind and shape,
// produced by the encoder. Usage: codec_fuzz_seeds DIR

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Codec/Encoder.h"

namespace {

// Keeps the order of `values`. Callers passing a braced list must name T, since it cannot be
// deduced from the braces.
template <class T>
TrackedList<T> Added(const std::vector<T>& values) {
    TrackedList<T> list;
    for (const T& value : values) list.Add(value);
    return list;
}

// Entries vary by index so that one file mixes field values. Ranking(3) gives the names p0, 玩家,
// p2, the times 0, 60, 120, and hasBook on the first only; charaNum starts again at 0 from the
// ninth entry.
RankingListData Ranking(int count) {
    std::vector<PlayerData> entries;
    for (int i = 0; i < count; ++i) {
        PlayerData entry;
        entry.playerID = i % 2 ? "玩家" : "p" + std::to_string(i);
        entry.charaNum = i % 8;
        entry.costTime = 60 * i;
        entry.worldTime = "12:00\u300005/20";
        entry.hasBook = i % 3 == 0;
        entries.push_back(entry);
    }
    return RankingListData(Added(entries));
}

// Replaces an existing file but does not create `dir`. If the file cannot be opened, the stream
// stays failed, the write does nothing and the result is false.
bool Write(const std::string& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(dir + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: codec_fuzz_seeds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;
    // Unlike &&, &= does not short-circuit: after one failure the remaining seeds are still
    // written, and `ok` stays false.
    ok &= Write(dir, "savedTimesEnd-3", nrbf::EncodeInt32(3));
    // A negative value too large for 16 bits.
    ok &= Write(dir, "savedTimesEnd-neg", nrbf::EncodeInt32(-70000));
    ok &= Write(dir, "savedEndings-empty", nrbf::Encode(IntListData()));
    ok &= Write(dir, "savedEndings-3", nrbf::Encode(IntListData(Added<int32_t>({2, 0, 5}))));
    ok &= Write(dir, "settingsData", nrbf::Encode(IntListData(Added<int32_t>({400, 300, 2, 99, 20, 15, 6}))));
    ok &= Write(dir, "savedata-default",
                nrbf::Encode(SaveData(TrackedList<int32_t>(), Added<std::string>({"ro_m"}), 9999, false)));
    ok &= Write(dir, "savedata-full",
                nrbf::Encode(SaveData(Added<int32_t>({1, 2}),
                                      Added<std::string>({"ro_m", "va_m", "ro_s", "va_s", "ro_gb", "va_gb", "ro_b", "va_b"}),
                                      87, true)));
    ok &= Write(dir, "rankingListData-0", nrbf::Encode(RankingListData()));
    ok &= Write(dir, "rankingListData-3", nrbf::Encode(Ranking(3)));
    ok &= Write(dir, "rankingListData-5", nrbf::Encode(Ranking(5)));
    ok &= Write(dir, "rankingListData-15", nrbf::Encode(Ranking(15)));
    // Past the decoder's fixed working buffer, so its tables grow on the heap.
    ok &= Write(dir, "rankingListData-200", nrbf::Encode(Ranking(200)));
    // Exit status 1 means a seed could not be written, 2 a wrong argument count.
    if (!ok) {
        std::fprintf(stderr, "codec_fuzz_seeds: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
