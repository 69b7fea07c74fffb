// Feeds arbitrary text to the JSON import of pelmora-records. What imports must write a record file
// that reads back, exports as JSON and imports again to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "records_json/record_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto kind = static_cast<pelmora::RecordKind>(data[0] % 3);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto bytes = pelmora::JsonToRecordFile(kind, text);
    if (!bytes) return 0;
    const auto json = pelmora::RecordFileToJson(kind, *bytes);
    if (!json) std::abort();
    const auto again = pelmora::JsonToRecordFile(kind, *json);
    if (!again || *again != *bytes) std::abort();
    return 0;
}
