// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/missing_texts.h"

#include <gtest/gtest.h>

#include <mutex>

#include "config/language.h"

namespace quillmar::testing {
namespace {

// Function-local statics are built on first use, so a lookup made during another file's static
// initialisation still finds the mutex and the record.
std::mutex& recordMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<std::string>& record() {
    static std::vector<std::string> misses;
    return misses;
}

// Puts each miss on its own indented line after the message.
std::string listed(const std::vector<std::string>& misses) {
    std::string text;
    for (const std::string& miss : misses) {
        text += "\n  " + miss;
    }
    return text;
}

// Runs after the test's own listeners have seen its results, so its failure is the test's own.
class MissingTextCheck : public ::testing::EmptyTestEventListener {
    // Misses recorded between two tests, such as after the previous test's end check, fail the
    // test that is starting.
    void OnTestStart(const ::testing::TestInfo&) override {
        if (const auto misses = takeMissingTexts(); !misses.empty()) {
            ADD_FAILURE() << "language lookups before this test found no text:" << listed(misses);
        }
    }
    // Taking the record here leaves it empty, so the next test starts clean.
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (const auto misses = takeMissingTexts(); !misses.empty()) {
            ADD_FAILURE() << "language lookups found no text and read \"#Error\":"
                          << listed(misses);
        }
    }
};

}  // namespace

// Builds the entry before taking the lock, so the lock covers only the push. An example entry is
// "en.lng [MAIN] TITLE".
void recordMissingText(const std::filesystem::path& file, std::string_view section,
                       std::string_view key) {
    std::string entry =
        file.filename().string() + " [" + std::string(section) + "] " + std::string(key);
    std::lock_guard lock(recordMutex());
    record().push_back(std::move(entry));
}

// GoogleTest takes ownership of the appended listener. Appending it last makes it run after the
// test's own listeners.
void installMissingTextCheck() {
    setMissingTextHook(&recordMissingText);
    ::testing::UnitTest::GetInstance()->listeners().Append(new MissingTextCheck);
}

// Swapping under the lock hands the misses over and empties the record in one step.
std::vector<std::string> takeMissingTexts() {
    std::lock_guard lock(recordMutex());
    std::vector<std::string> misses;
    misses.swap(record());
    return misses;
}

}  // namespace quillmar::testing
