// twofloors-save: shows what a save file holds and writes save files from JSON.
//
//   twofloors-save dump FILE             one line of JSON on stdout
//   twofloors-save encode KEY JSON OUT   writes OUT for save key KEY
//
// Exit status: 0 done, 1 the file or the JSON could not be used (the reason
// goes to stderr), 2 wrong command line.

#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "Codec/Decoder.h"
#include "SaveJson.h"

namespace {

// Save files are a few KB; anything far larger is not one.
constexpr std::streamoff kMaxFileBytes = 64 << 20;

int Dump(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "twofloors-save: cannot open " << path << "\n";
        return 1;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || size > kMaxFileBytes) {
        std::cerr << "twofloors-save: " << path << " is not a save file (too large or unreadable)\n";
        return 1;
    }
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        std::cerr << "twofloors-save: cannot read " << path << "\n";
        return 1;
    }
    const auto decoded = nrbf::DecodeAny(bytes);
    if (!decoded.ok()) {
        std::cerr << "twofloors-save: " << path << " cannot be read: " << decoded.error() << "\n";
        return 1;
    }
    std::cout << twofloors_save::ToJson(decoded.value()).dump() << "\n";
    return 0;
}

int Encode(const std::string& key, const std::string& text, const std::string& path) {
    const nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        std::cerr << "twofloors-save: the JSON argument is not valid JSON\n";
        return 1;
    }
    const auto bytes = twofloors_save::EncodeFromJson(key, value);
    if (!bytes.ok()) {
        std::cerr << "twofloors-save: " << bytes.error() << "\n";
        return 1;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.value().data()), static_cast<std::streamsize>(bytes.value().size()));
    out.close();
    if (!out) {
        std::cerr << "twofloors-save: cannot write " << path << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Shows and writes twofloors save files."};
    app.require_subcommand(1);

    std::string dumpPath;
    CLI::App* dump = app.add_subcommand("dump", "Print the value a save file holds as one line of JSON.");
    dump->add_option("FILE", dumpPath, "Save file to read")->required();

    std::string key;
    std::string json;
    std::string outPath;
    CLI::App* encode = app.add_subcommand("encode", "Write a save file from JSON.");
    encode->add_option("KEY", key, "Save key")->required()->check(CLI::IsMember(twofloors_save::kSaveKeys));
    encode->add_option("JSON", json, "The value as JSON text")->required();
    encode->add_option("OUT", outPath, "File to write")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {  // --help
        return app.exit(done);
    } catch (const CLI::ParseError& error) {
        // Report as CLI11 does, but with the usual status for a bad command line.
        app.exit(error);
        return 2;
    }

    if (dump->parsed()) return Dump(dumpPath);
    return Encode(key, json, outPath);
}
