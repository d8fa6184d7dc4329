#include "Assets/Scripts/TalkDataFile.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "Platform/Engine.h"

namespace {
// A fault is reported at its place in the talk ("at /2/talker: ..."), as the data reader
// reports its own, so that the log line leads to the line and the member to mend.
[[noreturn]] void Refuse(const std::string& where, const std::string& problem) {
    throw std::runtime_error("at " + where + ": " + problem);
}

void ReadMember(const nlohmann::json& line, const std::string& where, const char* name, std::string& field) {
    const auto it = line.find(name);
    if (it == line.end() || it->is_null()) return;  // absent: the line's default
    if (!it->is_string()) Refuse(where + "/" + name, std::string("must be a string, not ") + it->type_name());
    field = it->get<std::string>();
}

void ReadLine(const nlohmann::json& j, const std::string& where, TalkData& line) {
    if (!j.is_object()) Refuse(where, std::string("a talk line must be an object, not ") + j.type_name());
    ReadMember(j, where, "talker", line.talker);
    ReadMember(j, where, "content", line.content);
    ReadMember(j, where, "needWho", line.needWho);
}
}  // namespace

void from_json(const nlohmann::json& j, List_TalkData& talk) {
    const nlohmann::json& list = j.at("list");
    if (!list.is_array()) Refuse("/", std::string("a talk must be an array of lines, not ") + list.type_name());
    for (size_t i = 0; i < list.size(); ++i) ReadLine(list[i], "/" + std::to_string(i), talk.list.emplace_back());
}

std::optional<List_TalkData> ReadTalkData(std::string_view text, std::string* why) {
    try {
        // Nesting limit, no key twice, a byte-order mark (some editors write one) skipped.
        nlohmann::json wrapped = nlohmann::json::object();
        // The array is read as the member "list" of a one-member object, as the record has it.
        wrapped["list"] = tf::ParseJsonData(text);
        return wrapped.get<List_TalkData>();
    } catch (const std::exception& e) {  // JsonDataError, or a line or member of the wrong kind
        if (why) *why = e.what();
        return std::nullopt;
    }
}
