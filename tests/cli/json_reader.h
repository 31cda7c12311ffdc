// A small strict JSON reader, so tests can take --json output apart.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmar::test {

struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string string;
    std::vector<JsonValue> items;  // array items, or the values of an object's members
    // Object members: names[i] is the name of items[i].
    std::vector<std::string> names;

    bool isObject() const { return kind == Kind::Object; }
    bool isArray() const { return kind == Kind::Array; }
    bool has(std::string_view name) const;
    // The member or item; a null value when there is none.
    const JsonValue& operator[](std::string_view name) const;
    const JsonValue& operator[](std::size_t index) const;
    long long integer() const { return static_cast<long long>(number); }
};

// The document, or nothing when the text is not exactly one valid JSON value (with white space
// around it).
std::optional<JsonValue> parseJson(std::string_view text);

}  // namespace quillmar::test
