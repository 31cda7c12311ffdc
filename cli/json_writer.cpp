/*
 * Turns text and values into JSON written to a stream. jsonQuoted makes a quoted string literal
 * from UTF-8: valid sequences are copied, each byte that does not begin one becomes U+FFFD, and
 * quotes, backslashes and control characters are escaped. JsonWriter keeps a stack of the objects
 * and arrays that are open. Every value call first goes through beforeValue, which writes the
 * comma, line break and indent that the current level needs. A value that follows key() skips this
 * step. Callers must pair each begin with its end, call key() before each member value, and call
 * finish() last.
 */
#include "cli/json_writer.h"

#include <cstdio>

namespace quillmar {
namespace {

// Length of the valid UTF-8 sequence at the start of text; 0 when it is not one.
std::size_t utf8SequenceLength(std::string_view text) {
    // text must not be empty. jsonQuoted calls this only while its input has bytes left.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    unsigned min = 0;
    unsigned code = 0;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        min = 0x80;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = 0x800;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = 0x10000;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid.
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0u) != 0x80u) {
            return 0;
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), values past the Unicode range
    // (F4 90 80 80 gives 0x110000) and surrogates (ED A0 80 gives 0xD800).
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < min || code > 0x10FFFF || surrogate ? 0 : length;
}

}  // namespace

std::string jsonQuoted(std::string_view utf8) {
    std::string out = "\"";
    while (!utf8.empty()) {
        const char c = utf8.front();
        const std::size_t length = utf8SequenceLength(utf8);
        // Only the one bad byte is replaced, and decoding starts again at the next byte. A lone
        // 0xC3 followed by 'a' becomes U+FFFD then 'a'.
        if (length == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD
            utf8.remove_prefix(1);
            continue;
        }
        if (length > 1) {
            out.append(utf8.substr(0, length));
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x",
                          unsigned{static_cast<unsigned char>(c)});
            out += escape;
        } else {
            out += c;
        }
        utf8.remove_prefix(length);
    }
    out += '"';
    return out;
}

void JsonWriter::newline() {
    // The indent is two spaces for each open level.
    out_ << '\n' << std::string(2 * levels_.size(), ' ');
}

void JsonWriter::beforeValue() {
    // A value that follows a key stays on the key's line with no separator, and the flag is
    // cleared for the next member.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // A top-level value needs no separator and no indent.
    if (levels_.empty()) {
        return;
    }
    Level& level = levels_.back();
    if (!level.empty) {
        // Inline arrays separate items with ", " on one line. Block levels write "," and then a
        // new indented line.
        out_ << (level.inlined ? ", " : ",");
    }
    if (!level.inlined) {
        newline();
    }
    level.empty = false;
}

JsonWriter& JsonWriter::beginObject() {
    beforeValue();
    out_ << '{';
    levels_.push_back({});
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    beforeValue();
    out_ << '[';
    levels_.push_back({});
    return *this;
}

JsonWriter& JsonWriter::beginInlineArray() {
    beforeValue();
    out_ << '[';
    levels_.push_back({.empty = true, .inlined = true});
    return *this;
}

// The level is popped before newline(), so the closing bracket is indented to the parent's depth.
// An empty container closes right after its opening bracket, as {} or []. With nothing open, the
// default Level writes only the bracket.
JsonWriter& JsonWriter::close(char bracket) {
    Level level;
    if (!levels_.empty()) {
        level = levels_.back();
        levels_.pop_back();
    }
    if (!level.empty && !level.inlined) {
        newline();
    }
    out_ << bracket;
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    return close('}');
}

JsonWriter& JsonWriter::endArray() {
    return close(']');
}

JsonWriter& JsonWriter::key(std::string_view name) {
    beforeValue();
    out_ << jsonQuoted(name) << ": ";
    // The key itself goes through beforeValue to get its comma and line. afterKey_ then keeps the
    // value that follows on the same line.
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view value) {
    beforeValue();
    out_ << jsonQuoted(value);
    return *this;
}

JsonWriter& JsonWriter::number(std::int64_t value) {
    beforeValue();
    out_ << value;
    return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
    beforeValue();
    out_ << (value ? "true" : "false");
    return *this;
}

void JsonWriter::finish() {
    // Flushes so the whole document reaches the stream before the program goes on.
    out_ << '\n' << std::flush;
}

}  // namespace quillmar
