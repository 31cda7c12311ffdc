// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The side text of one key function record (a launch-program path or a text block): UTF-16
// characters without the terminator, or none. Texts are immutable and shared: records whose file
// offsets name the same text hold one copy of it, so a file can't make the image hold more text
// than it has (2048 records pointing at one text cost that text once). Copying a SideText copies
// the handle; assigning a new text to one record leaves the others as they were.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quillmar {

class SideText {
public:
    SideText() = default;
    // Implicit, so that a text is assigned and compared like the string it holds.
    SideText(std::nullopt_t) {}
    SideText(std::u16string text)
        : text_(std::make_shared<const std::u16string>(std::move(text))) {}
    SideText(const char16_t* text) : SideText(std::u16string(text)) {}

    bool has_value() const { return text_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    const std::u16string& operator*() const { return *text_; }
    const std::u16string* operator->() const { return text_.get(); }
    void reset() { text_.reset(); }

    // The same stored text (not merely equal characters): packed once into a text area.
    bool sharesStorageWith(const SideText& other) const {
        return text_ != nullptr && text_ == other.text_;
    }
    // An identity of the stored text, for finding the shared ones (null when none).
    const void* storage() const { return text_.get(); }

    // Equal characters, or both none (a string compares as the text it makes).
    friend bool operator==(const SideText& a, const SideText& b) {
        return a.has_value() == b.has_value() && (!a.has_value() || *a == *b);
    }

private:
    std::shared_ptr<const std::u16string> text_;
};

// The byte length a text takes in a text area: its characters and the terminator, 2 bytes each;
// 0 for none.
inline std::uint32_t sideTextLength(const SideText& text) {
    return text ? static_cast<std::uint32_t>((text->size() + 1) * 2) : 0;
}

}  // namespace quillmar
