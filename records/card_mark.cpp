#include "records/card_mark.h"

#include <mutex>
#include <unordered_set>

namespace pelmora {

namespace {

// The long texts of the whole process. A set keeps each element in a node of its own, which stays
// where it is when the set grows: a handle may point at it for as long as the process lives. Only
// adding takes the lock; reading a mark follows its pointer to a text that never changes again.
struct LongMarks {
    std::mutex lock;
    std::unordered_set<std::string> texts;
    std::size_t bytes = 0;
};

LongMarks& Table() {
    static LongMarks* table = new LongMarks;  // never destroyed: marks may be read until the very end
    return *table;
}

// What one interned text costs: its bytes, the string and the node around it.
std::size_t Cost(std::string_view text) { return text.size() + sizeof(std::string) + 4 * sizeof(void*); }

}  // namespace

std::optional<std::uint64_t> CardMark::TryIntern(std::string_view text) {
    LongMarks& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    // The set is looked up with a string made from the view: long texts are rare, never on a path
    // that must be fast.
    std::string key(text);
    auto found = table.texts.find(key);
    if (found == table.texts.end()) {
        if (table.bytes + Cost(text) > kLongMarkBudget) return std::nullopt;
        found = table.texts.insert(std::move(key)).first;
        table.bytes += Cost(text);
    }
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&*found));
}

std::uint64_t CardMark::Intern(std::string_view text) {
    const std::optional<std::uint64_t> bits = TryIntern(text);
    if (!bits) throw MarkTableFull();
    return *bits;
}

std::optional<CardMark> CardMark::TryMake(std::string_view text) {
    CardMark mark;
    if (Inline(text)) {
        mark.bits_ = Pack(text);
        return mark;
    }
    const std::optional<std::uint64_t> bits = TryIntern(text);
    if (!bits) return std::nullopt;
    mark.bits_ = *bits;
    return mark;
}

}  // namespace pelmora
