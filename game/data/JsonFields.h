#pragma once
// Helpers for reading records field by field: a missing key keeps the default,
// a present key of the wrong type throws (the caller treats the record as bad).

#include <string_view>

#include <nlohmann/json.hpp>

namespace PlixData::json_fields {

template <typename T>
void read(const nlohmann::ordered_json& j, std::string_view key, T& field) {
    if (!j.is_object()) {
        throw nlohmann::json::type_error::create(302, "record is not a JSON object", &j);
    }
    auto it = j.find(key);
    if (it != j.end()) {
        it->get_to(field);
    }
}

}  // namespace PlixData::json_fields
