// pelmora-records: converts between the record files of the game and their JSON form.
//
//   pelmora-records decode KIND FILE               prints the record in FILE as JSON
//   pelmora-records encode KIND JSON_FILE OUT_FILE  writes the record of JSON_FILE to OUT_FILE
//
// KIND is player, enemy or match. On bad input the tool prints one line naming the problem on
// standard error, exits with status 1 and leaves OUT_FILE as it was (it is replaced atomically).
// A wrong command line prints the usage on standard error and exits with status 2; --help prints
// it on standard output.
//
// decode then encode gives back the file's bytes, but for two things the JSON cannot carry: bytes
// after the record (readers ignore them) are dropped, and a character that code page 932 holds
// twice (NEC row 13, the NEC-selected IBM extensions) is written back in its standard code, as every
// writer of these files writes it.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "storage/file_io.h"
#include "tools/cli_message.h"
#include "records_json/record_json.h"

namespace {

constexpr const char* kUsage =
    "usage: pelmora-records decode KIND FILE\n"
    "       pelmora-records encode KIND JSON_FILE OUT_FILE\n"
    "KIND is player, enemy or match.\n";

int Fail(const std::string& message) { return pelmora::FailLine("pelmora-records", message); }

// The JSON goes out in pieces as it is made, so that the tool never holds it: the JSON of the
// longest record is about 263 MiB, its file 44 MiB.
int Decode(pelmora::RecordKind kind, const char* file) {
    std::string error;
    const auto bytes = pelmora::ReadFileBytes(file, &error);
    if (!bytes) return Fail(error);
    const auto write = [](std::string_view piece) { return std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size(); };
    if (!pelmora::WriteRecordFileJson(kind, *bytes, write, &error)) {
        return Fail(error.empty() ? std::string("cannot write the JSON to standard output") : std::string(file) + ": " + error);
    }
    if (std::fflush(stdout) != 0) return Fail("cannot write the JSON to standard output");
    return 0;
}

// Takes JSON as long as the longest that decode writes (kMaxRecordJsonBytes); a longer file is
// refused unread.
int Encode(pelmora::RecordKind kind, const char* jsonFile, const char* outFile) {
    std::error_code ec;
    if (const std::uintmax_t size = std::filesystem::file_size(jsonFile, ec); !ec && size > pelmora::kMaxRecordJsonBytes) {
        return Fail(std::string(jsonFile) + ": " + std::to_string(size) + " bytes, more than the longest JSON of a record (" +
                    std::to_string(pelmora::kMaxRecordJsonBytes) + " bytes)");
    }
    std::string error;
    auto text = pelmora::ReadWholeFile(jsonFile, pelmora::kMaxRecordJsonBytes, &error);
    if (!text) return Fail(error);
    const std::string_view json(reinterpret_cast<const char*>(text->data()), text->size());
    const auto bytes = pelmora::JsonToRecordFile(kind, json, &error);
    if (!bytes) return Fail(std::string(jsonFile) + ": " + error);
    text.reset();
    if (!pelmora::WriteFileAtomically(outFile, *bytes, &error)) return Fail(error);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app;
    app.set_help_flag("-h,--help");
    std::string kindWord;
    std::string file;
    std::string out;
    CLI::App* decode = app.add_subcommand("decode");
    decode->add_option("KIND", kindWord)->required();
    decode->add_option("FILE", file)->required();
    CLI::App* encode = app.add_subcommand("encode");
    encode->add_option("KIND", kindWord)->required();
    encode->add_option("JSON_FILE", file)->required();
    encode->add_option("OUT_FILE", out)->required();
    app.require_subcommand(1);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << kUsage;
        return 0;
    } catch (const CLI::ParseError&) {
        std::cerr << kUsage;
        return 2;
    }
    const auto kind = pelmora::ParseRecordKind(kindWord);
    if (!kind) return Fail("unknown kind \"" + kindWord + "\": use player, enemy or match");
    return decode->parsed() ? Decode(*kind, file.c_str()) : Encode(*kind, file.c_str(), out.c_str());
}
