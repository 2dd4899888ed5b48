// The persistent preference store: string and integer values under string keys, kept across
// launches. Every write is stored before the call returns. Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace fg {

class Prefs {
public:
    virtual ~Prefs() = default;
    virtual bool HasKey(std::string_view key) = 0;
    // The stored text; the empty text when the key is absent or holds an integer.
    virtual std::string GetString(std::string_view key) = 0;
    // The stored integer; `fallback` when the key is absent or holds a text.
    virtual int GetInt(std::string_view key, int fallback = 0) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
};

}  // namespace fg
