// Feeds arbitrary bytes to the three record decoders; a decoded record is encoded again and must
// decode to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "storage/record_codec.h"

namespace {

template <class Decode, class Encode>
void RoundTrip(std::span<const std::uint8_t> bytes, Decode decode, Encode encode) {
    const auto record = decode(bytes, nullptr);
    if (!record) return;
    // Text that decoded from code page 932 encodes back, and what was written reads back to a
    // record that writes the same bytes (bytes, not records, are compared: a date may be NaN).
    const auto again = encode(*record, nullptr);
    if (!again) std::abort();
    const auto reread = decode(std::span<const std::uint8_t>(*again), nullptr);
    if (!reread) std::abort();
    const auto third = encode(*reread, nullptr);
    if (!third || *third != *again) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the kind, so one corpus serves all three readers.
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0: RoundTrip(bytes, pelmora::DecodePlayer, pelmora::EncodePlayer); break;
        case 1: RoundTrip(bytes, pelmora::DecodeEnemy, pelmora::EncodeEnemy); break;
        default: RoundTrip(bytes, pelmora::DecodeMatch, pelmora::EncodeMatch); break;
    }
    return 0;
}
