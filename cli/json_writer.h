// A small writer of JSON documents for --json output: objects, arrays, strings, numbers and
// booleans, indented two spaces per level. Strings are taken as UTF-8; bytes that are not valid
// UTF-8 are written as U+FFFD so the output is always valid JSON.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quillmar {

// The JSON string literal of a text, quotes included.
std::string jsonQuoted(std::string_view utf8);

class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}

    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    // An array of numbers, strings or booleans written on one line.
    JsonWriter& beginInlineArray();
    JsonWriter& endArray();
    // The name of the next member of the object being written.
    JsonWriter& key(std::string_view name);
    JsonWriter& string(std::string_view value);
    JsonWriter& number(std::int64_t value);
    JsonWriter& boolean(bool value);
    // Ends the document with a line break.
    void finish();

private:
    void beforeValue();
    void newline();
    JsonWriter& close(char bracket);

    std::ostream& out_;
    struct Level {
        bool empty = true;     // nothing written in it yet
        bool inlined = false;  // members on one line
    };
    std::vector<Level> levels_;  // the objects and arrays open now
    bool afterKey_ = false;
};

}  // namespace quillmar
