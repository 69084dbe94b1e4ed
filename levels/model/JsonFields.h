#pragma once
// Helpers for reading records field by field: a missing key keeps the default,
// a present key of the wrong type throws (the caller treats the record as bad).

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace PlixData::json_fields {

// The library would convert any number (or a boolean) into an integer field,
// and a value out of range would not convert safely: an integer field takes a
// JSON integer that fits, a float field a number that fits.
template <typename T>
void checkNumber(const nlohmann::ordered_json& value) {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        bool fits = false;
        if (value.is_number_unsigned()) {
            fits = value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
        } else if (value.is_number_integer()) {
            const int64_t v = value.get<int64_t>();
            fits = v >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                   v <= static_cast<int64_t>(std::numeric_limits<T>::max());
        }
        if (!fits) throw nlohmann::json::type_error::create(302, "value is not an integer in range", &value);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number() || !(std::abs(value.get<double>()) <= std::numeric_limits<T>::max())) {
            throw nlohmann::json::type_error::create(302, "value is not a number in range", &value);
        }
    }
}

template <typename T>
void read(const nlohmann::ordered_json& j, std::string_view key, T& field) {
    if (!j.is_object()) {
        throw nlohmann::json::type_error::create(302, "record is not a JSON object", &j);
    }
    auto it = j.find(key);
    if (it != j.end()) {
        checkNumber<T>(*it);
        it->get_to(field);
    }
}

}  // namespace PlixData::json_fields
