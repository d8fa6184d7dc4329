// libFuzzer target: every decoder on arbitrary bytes. Whatever decodes must
// encode, decode again to the same value, and encode to the same bytes again;
// DecodeAny must agree with the decoder of the kind it reports.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <type_traits>
#include <variant>
#include <vector>

#include "Codec/Decoder.h"
#include "Codec/Encoder.h"

namespace {

// Failure goes through abort because libFuzzer treats that as a crash and saves the input; a plain
// return would let the run carry on.
void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "codec_fuzz: %s\n", what);
        std::abort();
    }
}

// Gives the integer, whose encoder has its own name, the same call as the record kinds. Keep it
// above CheckRoundTrip: int32_t belongs to no namespace, so a later overload would not be found.
std::vector<uint8_t> EncodeValue(int32_t value) { return nrbf::EncodeInt32(value); }
template <class Record>
std::vector<uint8_t> EncodeValue(const Record& value) {
    return nrbf::Encode(value);
}

// `decode` must be the function that produced `decoded`, or the second read tests another kind.
template <class T, class Decode>
void CheckRoundTrip(const nrbf::Result<T>& decoded, Decode decode) {
    // Refusing the bytes is a normal outcome here, provided the error says why.
    if (!decoded.ok()) {
        Require(!decoded.error().empty(), "an error without a message");
        return;
    }
    const std::vector<uint8_t> encoded = EncodeValue(decoded.value());
    const nrbf::Result<T> again = decode(std::span<const uint8_t>(encoded));
    Require(again.ok(), "a decoded value encodes to a file that does not decode");
    Require(again.value() == decoded.value(), "a decoded value changes on a round trip");
    // Compared with the first encoding, not with the fuzzer's input, so an input may differ from
    // what the encoder writes.
    Require(EncodeValue(again.value()) == encoded, "encoding is not stable");
}

template <class T>
void CheckAgrees(const nrbf::Result<nrbf::SavedValue>& any, const nrbf::Result<T>& specific) {
    if (any.ok() && std::holds_alternative<T>(any.value())) {
        Require(specific.ok(), "DecodeAny read a kind its decoder refuses");
        Require(std::get<T>(any.value()) == specific.value(), "DecodeAny and the kind's decoder disagree");
    } else {
        // Reached when DecodeAny failed or reports another kind. If it reports an integer, the
        // list, save and ranking decoders must all have refused the bytes.
        Require(!specific.ok(), "a kind's decoder read what DecodeAny refuses");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const auto counter = nrbf::DecodeInt32(bytes);
    const auto list = nrbf::DecodeIntListData(bytes);
    const auto save = nrbf::DecodeSaveData(bytes);
    const auto ranking = nrbf::DecodeRankingListData(bytes);
    const auto any = nrbf::DecodeAny(bytes);

    CheckRoundTrip(counter, nrbf::DecodeInt32);
    CheckRoundTrip(list, nrbf::DecodeIntListData);
    CheckRoundTrip(save, nrbf::DecodeSaveData);
    CheckRoundTrip(ranking, nrbf::DecodeRankingListData);

    CheckAgrees(any, counter);
    CheckAgrees(any, list);
    CheckAgrees(any, save);
    CheckAgrees(any, ranking);
    return 0;
}
