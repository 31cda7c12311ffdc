/*
 * Parses a strict JSON text into a JsonValue tree with a recursive-descent Parser, and looks
 * members and items up in the result. parseJson builds a Parser over the text and calls
 * document(), which parses one value and then allows only white space after it. Every helper reads
 * and advances the one cursor pos_. parseValue looks at the first non-space character and hands
 * off to the object, array, string, literal or number parser; containers call back into parseValue
 * one level deeper. A lookup that finds nothing returns a shared static null value, so callers can
 * chain lookups without checking each step.
 */
#include "tests/cli/json_reader.h"

#include <cstdlib>

namespace quillmar::test {
namespace {

// One default JsonValue, of kind Null, lives for the whole program, so the references returned by
// failed lookups stay valid.
const JsonValue& nullValue() {
    static const JsonValue value;
    return value;
}

class Parser {
public:
    // The parser only views the text, so the text must outlive it; parseJson keeps both inside a
    // single call.
    explicit Parser(std::string_view text) : text_(text) {}

    // parseValue skips leading white space, and skipSpace here skips trailing white space. Any
    // other leftover fails: for "1 2" the cursor stops on the '2'.
    std::optional<JsonValue> document() {
        JsonValue value;
        if (!parseValue(value, 0)) {
            return std::nullopt;
        }
        skipSpace();
        if (pos_ != text_.size()) {
            return std::nullopt;
        }
        return value;
    }

private:
    void skipSpace() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' ||
                                       text_[pos_] == '\r' || text_[pos_] == '\t')) {
            ++pos_;
        }
    }

    // substr clamps at the end of the text, so a short tail such as "tru" compares unequal instead
    // of throwing. pos_ moves only when the word matches.
    bool literal(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) {
            return false;
        }
        pos_ += word.size();
        return true;
    }

    // The top value is depth 0 and each container's elements are one deeper; past 64 the parse
    // fails, which bounds the recursion.
    bool parseValue(JsonValue& value, int depth) {
        if (depth > 64) {
            return false;
        }
        skipSpace();
        if (pos_ >= text_.size()) {
            return false;
        }
        const char c = text_[pos_];
        if (c == '{') {
            return parseObject(value, depth);
        }
        if (c == '[') {
            return parseArray(value, depth);
        }
        if (c == '"') {
            value.kind = JsonValue::Kind::String;
            // A fresh value's string starts empty, so parseString fills it from nothing.
            return parseString(value.string);
        }
        if (literal("true")) {
            value.kind = JsonValue::Kind::Boolean;
            value.boolean = true;
            return true;
        }
        // false leaves boolean at its default of false, and null below leaves the default kind
        // Null. Any other first character goes to parseNumber, which rejects it.
        if (literal("false")) {
            value.kind = JsonValue::Kind::Boolean;
            return true;
        }
        if (literal("null")) {
            return true;
        }
        return parseNumber(value);
    }

    // Follows the JSON number grammar: an optional minus, then a single 0 or a run of digits, then
    // an optional fraction and exponent. A leading 0 ends the integer part, so "012" parses as 0
    // and leaves "12" for the caller to reject; "+1" and ".5" fail because no digit is found. Only
    // the checked slice reaches strtod. It is copied into a std::string because a string_view has
    // no terminator.
    bool parseNumber(JsonValue& value) {
        const std::size_t start = pos_;
        // True when at least one digit was consumed; the fraction and the exponent each need one.
        const auto digits = [&] {
            const std::size_t from = pos_;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
                ++pos_;
            }
            return pos_ > from;
        };
        if (pos_ < text_.size() && text_[pos_] == '-') {
            ++pos_;
        }
        if (pos_ < text_.size() && text_[pos_] == '0') {
            ++pos_;
        } else if (!digits()) {
            return false;
        }
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            if (!digits()) {
                return false;
            }
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
                ++pos_;
            }
            if (!digits()) {
                return false;
            }
        }
        value.kind = JsonValue::Kind::Number;
        value.number = std::strtod(std::string(text_.substr(start, pos_ - start)).c_str(), nullptr);
        return true;
    }

    // Reads exactly four hex digits, most significant first, in either case; for example "00e9"
    // gives 0xE9. The length is checked first so no read passes the end.
    bool hex4(unsigned& code) {
        if (pos_ + 4 > text_.size()) {
            return false;
        }
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            code <<= 4;
            if (c >= '0' && c <= '9') {
                code |= static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                code |= static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                code |= static_cast<unsigned>(c - 'A' + 10);
            } else {
                return false;
            }
        }
        return true;
    }

    // Picks the byte count from the range of the code point. Example: 0xE9 is below 0x800, so it
    // becomes 0xC0|(0xE9>>6)=0xC3 and then 0x80|0x29=0xA9.
    static void appendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // Called with pos_ on the opening quote and returns true after consuming the closing one. Raw
    // bytes below 0x20 are refused; all other bytes, including multi-byte UTF-8, are copied
    // unchanged.
    bool parseString(std::string& out) {
        ++pos_;  // the opening quote
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') {
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                return false;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) {
                return false;
            }
            const char escape = text_[pos_++];
            switch (escape) {
                case '"':
                case '\\':
                case '/':
                    out += escape;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned code = 0;
                    if (!hex4(code)) {
                        return false;
                    }
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        unsigned low = 0;
                        if (!literal("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF) {
                            return false;
                        }
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else if (code >= 0xDC00 && code <= 0xDFFF) {
                        return false;
                    }
                    appendUtf8(out, code);
                    break;
                }
                default:
                    return false;
            }
        }
        // The text ended before a closing quote.
        return false;
    }

    // The empty array is handled before the loop because the loop needs a value before every ']'.
    // So "[1,]" fails when parseValue meets ']'.
    bool parseArray(JsonValue& value, int depth) {
        ++pos_;
        value.kind = JsonValue::Kind::Array;
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == ']') {
            ++pos_;
            return true;
        }
        while (true) {
            JsonValue item;
            if (!parseValue(item, depth + 1)) {
                return false;
            }
            value.items.push_back(std::move(item));
            skipSpace();
            if (pos_ >= text_.size()) {
                return false;
            }
            const char c = text_[pos_++];
            if (c == ']') {
                return true;
            }
            if (c != ',') {
                return false;
            }
        }
    }

    // A name and its value are pushed together, and only after the value parses, so names[i]
    // always names items[i]. Duplicate names are both kept.
    bool parseObject(JsonValue& value, int depth) {
        ++pos_;
        value.kind = JsonValue::Kind::Object;
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == '}') {
            ++pos_;
            return true;
        }
        while (true) {
            // Needed after each comma; on the first pass it repeats the skip made above.
            skipSpace();
            std::string name;
            if (pos_ >= text_.size() || text_[pos_] != '"' || !parseString(name)) {
                return false;
            }
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_++] != ':') {
                return false;
            }
            JsonValue member;
            if (!parseValue(member, depth + 1)) {
                return false;
            }
            value.names.push_back(std::move(name));
            value.items.push_back(std::move(member));
            skipSpace();
            if (pos_ >= text_.size()) {
                return false;
            }
            const char c = text_[pos_++];
            if (c == '}') {
                return true;
            }
            if (c != ',') {
                return false;
            }
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

// Scans names only and does not check kind; values that are not objects have no names, so they
// answer false.
bool JsonValue::has(std::string_view name) const {
    for (const std::string& memberName : names) {
        if (memberName == name) {
            return true;
        }
    }
    return false;
}

// When a name appears twice, the first match wins. The loop is bounded by both vectors' sizes.
const JsonValue& JsonValue::operator[](std::string_view name) const {
    for (std::size_t i = 0; i < names.size() && i < items.size(); ++i) {
        if (names[i] == name) {
            return items[i];
        }
    }
    return nullValue();
}

const JsonValue& JsonValue::operator[](std::size_t index) const {
    // Only arrays answer an index; an object returns the null value even though its member values
    // sit in items.
    return kind == Kind::Array && index < items.size() ? items[index] : nullValue();
}

std::optional<JsonValue> parseJson(std::string_view text) {
    return Parser(text).document();
}

}  // namespace quillmar::test
