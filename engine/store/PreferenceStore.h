#pragma once
// The key-value preference store: texts and integers by key. Every set is on
// disk when it returns; nothing needs flushing and nothing is ever deleted.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    // A key that holds no text reads as `defaultValue`.
    virtual std::string getString(std::string_view key, std::string_view defaultValue = {}) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;

    // A key that holds no integer reads as `defaultValue`.
    virtual int64_t getInt(std::string_view key, int64_t defaultValue = 0) = 0;
    virtual void setInt(std::string_view key, int64_t value) = 0;
};

}  // namespace engine
