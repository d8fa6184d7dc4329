// twofloors-save: shows what a save file holds and writes save files from JSON.
//
//   twofloors-save dump FILE             one line of JSON on stdout
//   twofloors-save encode KEY JSON OUT   writes OUT for save key KEY; JSON is the text itself,
//                                        @FILE for a file's text, or - for standard input
//
// Exit status: 0 done, 1 the file or the JSON could not be used (the reason
// goes to stderr), 2 wrong command line.

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "Codec/Decoder.h"
#include "Platform/DataFile.h"
#include "Platform/DataJson.h"
#include "SaveJson.h"

namespace {

int Dump(const std::string& path) {
    // A regular file under the save size limit, never waited on (a FIFO) nor read without end
    // (a device): the same checks as the game's.
    std::string why;
    const auto text = tf::ReadDataFile(path, tf::kSaveFile, &why);
    if (!text) {
        std::cerr << "twofloors-save: cannot read " << path << " as a save file: it " << why << "\n";
        return 1;
    }
    const std::vector<uint8_t> bytes(text->begin(), text->end());
    const auto decoded = nrbf::DecodeAny(bytes);
    if (!decoded.ok()) {
        std::cerr << "twofloors-save: " << path << " is not a save file: " << decoded.error() << "\n";
        return 1;
    }
    std::cout << twofloors_save::ToJson(decoded.value()).dump() << "\n";
    return 0;
}

// What a JSON argument read from a file or standard input may hold: far past any save (1 MB).
constexpr tf::DataKind kJsonInput{"JSON input", 64u << 20};

// The JSON text an argument stands for: itself, @FILE's text, or (for -) standard input.
std::optional<std::string> JsonText(const std::string& argument) {
    if (argument == "-") {
        std::string text;
        char buffer[65536];
        while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
            text.append(buffer, static_cast<size_t>(std::cin.gcount()));
            if (text.size() > kJsonInput.maxBytes) {
                std::cerr << "twofloors-save: the JSON on standard input is more than " << tf::DescribeSize(kJsonInput.maxBytes) << "\n";
                return std::nullopt;
            }
        }
        return text;
    }
    if (argument.starts_with("@")) {
        std::string why;
        auto text = tf::ReadDataFile(argument.substr(1), kJsonInput, &why);
        if (!text) std::cerr << "twofloors-save: cannot read the JSON file " << argument.substr(1) << ": it " << why << "\n";
        return text;
    }
    return argument;
}

int Encode(const std::string& key, const std::string& argument, const std::string& path) {
    const std::optional<std::string> text = JsonText(argument);
    if (!text) return 1;
    nlohmann::json value;
    try {
        value = tf::ParseJsonData(*text);  // nesting limit, no key twice: the game's JSON rules
    } catch (const tf::JsonDataError& e) {
        std::cerr << "twofloors-save: the JSON argument cannot be used: " << e.what() << "\n";
        return 1;
    }
    const auto bytes = twofloors_save::EncodeFromJson(key, value);
    if (!bytes.ok()) {
        std::cerr << "twofloors-save: " << bytes.error() << "\n";
        return 1;
    }
    // Written beside the target and renamed over it, so that a failed write leaves what was there.
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.value().data()), static_cast<std::streamsize>(bytes.value().size()));
    out.close();
    if (!out || std::rename(tmp.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        std::remove(tmp.c_str());
        std::cerr << "twofloors-save: cannot write " << path << ": " << std::strerror(saved) << "\n";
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
    encode->add_option("JSON", json, "The value as JSON text, @FILE to read it from a file, or - from standard input")->required();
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
