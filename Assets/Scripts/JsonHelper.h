#pragma once
// Reads a JSON array of records by wrapping it as {"items": [...]}; members map to fields by
// name through each record's from_json.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class JsonHelper {
public:
    template <class T>
    struct Wrapper {
        std::vector<T> items;
    };

    /// The records of a JSON array text. Throws nlohmann::json::exception on malformed text.
    template <class T>
    static std::vector<T> FromJsonArray(const std::string& json) {
        const nlohmann::json wrapped = nlohmann::json::parse("{\"items\":" + json + "}");
        std::vector<T> items;
        for (const auto& element : wrapped.at("items")) items.push_back(element.get<T>());
        return items;
    }
};
