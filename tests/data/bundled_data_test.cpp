// The data that ships: every bundled opponent is complete and displayable, the opponents play
// differently, every picture has the size its box expects, and the compiled opponent files hold
// exactly their sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "records/records.h"
#include "storage/cp932.h"
#include "storage/record_codec.h"
#include "records_json/record_json.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

const fs::path kData = PELMORA_DATA_DIR;
const fs::path kCompiled = PELMORA_ENEMY_DIR;

// The opponent's name label is about 70 pixels wide: five full-width characters. A speech line
// sits under the name in a small label: sixteen full-width characters at most.
constexpr std::size_t kMaxNameBytes = 10;
// Both limits are counted in code-page 932 bytes, the size ToCp932 returns, where a full-width
// character takes two bytes: ten bytes hold the five characters of the name label, thirty-two the
// sixteen of a speech label.
constexpr std::size_t kMaxLineBytes = 32;

// Reads the whole file as raw bytes; a missing or unreadable file gives an empty vector, which
// each caller then rejects by its size check.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Only files ending in .json directly inside the enemies folder count. They are sorted because the
// order of directory_iterator is unspecified, and the sorted order fixes both the order of the
// tests and the order of the list compared pairwise below.
std::vector<fs::path> EnemySources() {
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(kData / "enemies")) {
        if (entry.path().extension() == ".json") sources.push_back(entry.path());
    }
    std::sort(sources.begin(), sources.end());
    return sources;
}

// A source that does not parse, or does not form an opponent, is recorded as a non-fatal failure
// that names the file, and a default EnemyData is returned. The calling test then keeps running on
// an empty record instead of stopping.
EnemyData LoadSource(const fs::path& source) {
    const std::vector<std::uint8_t> bytes = ReadBytes(source);
    std::string error;
    const auto json = ParseJson(std::string(bytes.begin(), bytes.end()), &error);
    EXPECT_TRUE(json) << source << ": " << error;
    if (!json) return {};
    const auto enemy = EnemyFromJson(*json, &error);
    EXPECT_TRUE(enemy) << source << ": " << error;
    return enemy.value_or(EnemyData{});
}

// Builds a little-endian number from size bytes, starting at the highest one. For example, the
// bytes 0x36, 0x00 read with size 2 give 0x0036 = 54. Nothing is bounds-checked here; BmpSize
// first makes sure the file is long enough.
std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | b[at + std::size_t(i)];
    return v;
}
// PNG stores its numbers big-endian, so the IHDR width and height are read with the most
// significant byte first.
std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) | b[at + 3];
}

struct PictureSize {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};

// Reads the header of an uncompressed Windows bitmap and checks that the file holds all the
// pixels the header promises; nullopt for anything a picture loader could not show.
std::optional<PictureSize> BmpSize(const fs::path& path) {
    const std::vector<std::uint8_t> b = ReadBytes(path);
    // 54 bytes are the 14-byte file header plus the 40-byte info header, which covers every field
    // read below, up to the compression word at offsets 30 to 33.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
    const std::uint32_t offset = Le(b, 10, 4);
    const std::uint32_t infoSize = Le(b, 14, 4);
    const auto width = std::int32_t(Le(b, 18, 4));
    const auto height = std::int32_t(Le(b, 22, 4));
    const int bits = int(Le(b, 28, 2));
    const std::uint32_t compression = Le(b, 30, 4);
    // A negative height marks a bitmap stored top-down, which is why only zero is refused and the
    // absolute value is used from here on.
    if (infoSize < 40 || width <= 0 || height == 0 || compression != 0) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
    // Each row is padded to a multiple of four bytes. At width 36 and 24 bits: 36 × 24 = 864 bits,
    // plus 31 gives 895, divided by 32 gives 27, times 4 gives 108 bytes a row.
    const std::uint64_t stride = (std::uint64_t(width) * std::uint64_t(bits) + 31) / 32 * 4;
    // The pixel data must end inside the file. The arithmetic is done in 64 bits so that a huge
    // offset or height cannot wrap around and pass the check.
    if (std::uint64_t(offset) + stride * std::uint64_t(std::abs(height)) > b.size()) return std::nullopt;
    return PictureSize{width, std::abs(height), bits};
}

// Only the eight-byte signature is checked, along with the IHDR chunk type at offset 12, which
// sits after the signature and the chunk's four-byte length. bitsPerPixel stays 0, so callers
// compare only the width and height.
std::optional<PictureSize> PngSize(const fs::path& path) {
    const std::vector<std::uint8_t> b = ReadBytes(path);
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 24 || !std::equal(std::begin(signature), std::end(signature), b.begin())) return std::nullopt;
    if (std::string(b.begin() + 12, b.begin() + 16) != "IHDR") return std::nullopt;
    return PictureSize{int(Be32(b, 16)), int(Be32(b, 20)), 0};
}

class BundledOpponent : public ::testing::TestWithParam<fs::path> {
protected:
    // Each test instance loads its own source afresh, so one opponent's broken file cannot affect
    // another's checks.
    void SetUp() override { enemy_ = LoadSource(GetParam()); }
    EnemyData enemy_;
};

// A shipped opponent starts with an empty hand, zeroed preferences and no points. Each of the four
// play settings must lie in 0..100, the range of the editor's bars.
TEST_P(BundledOpponent, IsAFreshOpponentRecord) {
    EXPECT_EQ(enemy_.Hand, CardStack{});
    EXPECT_EQ(enemy_.Preference, (std::array<std::int16_t, kPreferenceSlots>{}));
    EXPECT_EQ(enemy_.TotalPoints, 0);
    for (const std::int16_t setting : {enemy_.Lookahead, enemy_.AimHigh, enemy_.Timidity, enemy_.Carelessness}) {
        EXPECT_GE(setting, 0);
        EXPECT_LE(setting, 100);
    }
}

TEST_P(BundledOpponent, EveryTextIsShownWholeInCodePage932) {
    const auto name = ToCp932(enemy_.Name);
    // The ASSERT stops the test when the name cannot be converted, because the size checks that
    // follow would dereference an empty optional.
    ASSERT_TRUE(name) << "Name";
    EXPECT_FALSE(name->empty());
    EXPECT_LE(name->size(), kMaxNameBytes) << enemy_.Name;
    EXPECT_TRUE(ToCp932(enemy_.Description)) << "Description";
    EXPECT_TRUE(ToCp932(enemy_.FaceFile)) << "FaceFile";
    for (int slot = 0; slot < kSerifuSlots; ++slot) {
        const auto line = ToCp932(enemy_.Serifu[slot]);
        ASSERT_TRUE(line) << "Serifu " << slot << ": " << enemy_.Serifu[slot];
        EXPECT_FALSE(line->empty()) << "Serifu " << slot;
        EXPECT_LE(line->size(), kMaxLineBytes) << "Serifu " << slot << ": " << enemy_.Serifu[slot];
    }
}

TEST_P(BundledOpponent, FaceIsA36PixelBitmapAmongTheFaces) {
    ASSERT_FALSE(enemy_.FaceFile.empty());
    // The face is stored as a bare file name looked up in the faces folder, so any '/' in it would
    // reach outside that folder.
    EXPECT_EQ(enemy_.FaceFile.find('/'), std::string::npos);
    const auto size = BmpSize(kData / "pictures" / "faces" / enemy_.FaceFile);
    ASSERT_TRUE(size) << enemy_.FaceFile << " is missing or no readable bitmap";
    EXPECT_EQ(size->width, 36);
    EXPECT_EQ(size->height, 36);
}

// The build compiles each source into the program's enemy folder under the opponent's Name; the
// game's own decoder must read back exactly the source.
TEST_P(BundledOpponent, CompiledFileHoldsTheSource) {
    // The compiled file is found by the opponent's Name, not by the source file's stem, so the two
    // may differ.
    const fs::path compiled = kCompiled / enemy_.Name;
    ASSERT_TRUE(fs::exists(compiled)) << compiled;
    std::string error;
    const auto decoded = DecodeEnemy(ReadBytes(compiled), &error);
    ASSERT_TRUE(decoded) << error;
    // The fields a reader would look at first, then the whole record.
    EXPECT_EQ(decoded->Name, enemy_.Name);
    EXPECT_EQ(decoded->Serifu, enemy_.Serifu);
    EXPECT_EQ(decoded->FaceFile, enemy_.FaceFile);
    // The four settings are compared as one array, so a failure prints all four side by side.
    EXPECT_EQ((std::array{decoded->Lookahead, decoded->AimHigh, decoded->Timidity, decoded->Carelessness}),
              (std::array{enemy_.Lookahead, enemy_.AimHigh, enemy_.Timidity, enemy_.Carelessness}));
    EXPECT_TRUE(*decoded == enemy_);
}

// Each instance is named after the stem of its source. For example, a source foo.json gives
// Data/BundledOpponent.IsAFreshOpponentRecord/foo.
std::string SourceName(const ::testing::TestParamInfo<fs::path>& info) { return info.param.stem().string(); }

// Creates one instance of every TEST_P above for each source file that EnemySources finds.
INSTANTIATE_TEST_SUITE_P(Data, BundledOpponent, ::testing::ValuesIn(EnemySources()), SourceName);

TEST(BundledOpponents, AreDistinctCharactersThatPlayDifferently) {
    std::vector<EnemyData> enemies;
    for (const fs::path& source : EnemySources()) enemies.push_back(LoadSource(source));
    // The ASSERT stops the test with fewer than eight opponents, because the spread checks below
    // mean little for a tiny set.
    ASSERT_GE(enemies.size(), 8u);

    std::set<std::string> names;
    std::set<std::string> faces;
    for (const EnemyData& e : enemies) {
        // std::set::insert returns false in .second for a value already present, so any repeated
        // name or face is reported.
        EXPECT_TRUE(names.insert(e.Name).second) << "two opponents named " << e.Name;
        EXPECT_TRUE(faces.insert(e.FaceFile).second) << "two opponents share " << e.FaceFile;
    }
    // Any two opponents differ clearly in at least one setting that steers play...
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        for (std::size_t j = i + 1; j < enemies.size(); ++j) {
            const EnemyData& a = enemies[i];
            const EnemyData& b = enemies[j];
            // Lookahead is left out. The gap is the largest of the three differences: for example,
            // AimHigh 40 against 45, Timidity 20 against 35 and equal Carelessness give a gap of
            // 15, which passes.
            const int gap = std::max({std::abs(a.AimHigh - b.AimHigh), std::abs(a.Timidity - b.Timidity),
                                      std::abs(a.Carelessness - b.Carelessness)});
            EXPECT_GE(gap, 10) << a.Name << " and " << b.Name << " play alike";
        }
    }
    // ...and each of those settings runs from low to high across the set.
    for (std::int16_t EnemyData::*setting : {&EnemyData::AimHigh, &EnemyData::Timidity, &EnemyData::Carelessness}) {
        // The pointer to member lets one loop test each setting in turn. minmax_element returns
        // iterators to the opponents with the lowest and highest value of that setting.
        const auto [low, high] = std::minmax_element(enemies.begin(), enemies.end(),
            [setting](const EnemyData& a, const EnemyData& b) { return a.*setting < b.*setting; });
        EXPECT_LE((*low).*setting, 10);
        EXPECT_GE((*high).*setting, 90);
    }
}

TEST(ProgramPictures, HaveTheSizesTheirBoxesShow) {
    // The banner must be an 8-bit bitmap of 300 × 60 pixels. The two program icons beside it must
    // be 32 × 32 PNGs.
    const auto banner = BmpSize(kData / "pictures" / "banner.bmp");
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->width, 300);
    EXPECT_EQ(banner->height, 60);
    EXPECT_EQ(banner->bitsPerPixel, 8);
    for (const char* icon : {"pelmora.png", "tarvok.png"}) {
        const auto size = PngSize(kData / "pictures" / icon);
        ASSERT_TRUE(size) << icon;
        EXPECT_EQ(size->width, 32) << icon;
        EXPECT_EQ(size->height, 32) << icon;
    }
    // The menu icons, one per size of the hicolor theme.
    for (const int px : {16, 32, 48, 64, 128, 256}) {
        for (const char* icon : {"pelmora.png", "tarvok.png"}) {
            const std::string apps = std::to_string(px) + "x" + std::to_string(px) + "/apps";
            // The path is built as icons/hicolor/NxN/apps, for example 48x48/apps/pelmora.png.
            const auto size = PngSize(kData / "pictures" / "icons" / "hicolor" / apps / icon);
            ASSERT_TRUE(size) << apps << "/" << icon;
            EXPECT_EQ(size->width, px) << apps << "/" << icon;
            EXPECT_EQ(size->height, px) << apps << "/" << icon;
        }
    }
}

}  // namespace
}  // namespace pelmora
