#pragma once
// One ending's texts, as read from "Datas/list_endingTexts": its title and its paragraphs.
// A stretch between "@" and "#" in a paragraph is the phrase the ending turns on; the ending
// page shows it grey and bold and never shows the markers.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct Ending {
    std::string title;                  ///< shown on the title banner and after "End" in the gallery
    std::vector<std::string> contents;  ///< the story paragraphs, in order
};

/// Members "title" (a string) and "contents" (an array of strings); a missing member keeps the
/// empty default, a member of another kind throws nlohmann::json::type_error.
inline void from_json(const nlohmann::json& j, Ending& e) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "an ending must be an object", &j);
    if (const auto it = j.find("title"); it != j.end() && !it->is_null()) e.title = it->get<std::string>();
    if (const auto it = j.find("contents"); it != j.end() && !it->is_null())
        e.contents = it->get<std::vector<std::string>>();
}
