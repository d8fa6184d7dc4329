#pragma once
// One ending's texts, as read from "Datas/list_endingTexts": its title and its paragraphs.
// A stretch between "@" and "#" in a paragraph is the phrase the ending turns on; the ending
// page shows it grey and bold and never shows the markers.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

struct Ending {
    std::string title;                  ///< shown on the title banner and after "End" in the gallery
    std::vector<std::string> contents;  ///< the story paragraphs, in order
};

/// The ending at `where` in its list ("/2"): members "title" (a string) and "contents" (a list
/// of strings); a missing or null member keeps the empty default. Anything else throws
/// std::runtime_error naming the place at fault ("at /2/title: must be a string, not number").
inline Ending ReadEnding(const nlohmann::json& j, const std::string& where) {
    const auto refuse = [](const std::string& at, const std::string& problem) {
        throw std::runtime_error("at " + at + ": " + problem);
    };
    if (!j.is_object()) refuse(where, std::string("an ending must be an object, not ") + j.type_name());
    Ending e;
    if (const auto it = j.find("title"); it != j.end() && !it->is_null()) {
        if (!it->is_string()) refuse(where + "/title", std::string("must be a string, not ") + it->type_name());
        e.title = it->get<std::string>();
    }
    if (const auto it = j.find("contents"); it != j.end() && !it->is_null()) {
        if (!it->is_array()) refuse(where + "/contents", std::string("must be a list of paragraphs, not ") + it->type_name());
        for (size_t i = 0; i < it->size(); ++i) {
            const nlohmann::json& paragraph = (*it)[i];
            if (!paragraph.is_string())
                refuse(where + "/contents/" + std::to_string(i), std::string("must be a string, not ") + paragraph.type_name());
            e.contents.push_back(paragraph.get<std::string>());
        }
    }
    return e;
}
