// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/ini_file_cache.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/config/temp_folder.h"

namespace quillmar {
namespace {

using testing::TempFolder;

TEST(IniFileCache, ReadsLikeTheFileAndSeesEveryChange) {
    TempFolder temp;
    const auto path = temp / "Lang0409.ini";
    IniFileCache cache;
    // Before the file exists, a lookup gives nullopt instead of failing.
    EXPECT_EQ(cache.find(path, "TEXT", "A"), std::nullopt) << "missing file";

    std::ofstream(path) << "[text]\nA = one\nB=\n";
    // Section and key match without case, and "A = one" reads as "one". B is present with an empty
    // value, which differs from the absent C.
    EXPECT_EQ(cache.find(path, "TEXT", "a"), "one");
    EXPECT_EQ(cache.find(path, "TEXT", "B"), "");
    EXPECT_EQ(cache.find(path, "TEXT", "C"), std::nullopt);

    // Rewritten with another size: the next lookup sees the new text.
    std::ofstream(path, std::ios::trunc) << "[TEXT]\nA=a longer text\n";
    // Only the size differs from the first text here, so this checks that a size change alone
    // triggers a new read.
    EXPECT_EQ(cache.find(path, "TEXT", "A"), "a longer text");

    // Same size, later modification time.
    std::filesystem::last_write_time(
        path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    {
        // "[TEXT]\nA=" is nine bytes long, so offset 9 is the 'a' of "a longer text", and writing
        // 'b' keeps the size. The times are moved forward around the edit so that only the later
        // modification time shows the change.
        std::fstream edit(path, std::ios::in | std::ios::out);
        edit.seekp(9);
        edit << "b";
    }
    std::filesystem::last_write_time(
        path, std::filesystem::last_write_time(path) + std::chrono::seconds(10));
    EXPECT_EQ(cache.find(path, "TEXT", "A"), "b longer text");

    std::filesystem::remove(path);
    // After removal the lookup must not answer from the earlier text.
    EXPECT_EQ(cache.find(path, "TEXT", "A"), std::nullopt) << "a removed file is forgotten";
}

// Two hundred rounds of hits and misses must still cost a single load of the file, as counted by
// reads().
TEST(IniFileCache, AFileIsReadOnceHoweverOftenItIsLookedUp) {
    TempFolder temp;
    const auto path = temp / "Main.ini";
    std::ofstream(path) << "[BUTTONINFO]\nA=1,2,3,4\nB=5,6,7,8\n";
    IniFileCache cache;
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(cache.find(path, "BUTTONINFO", i % 2 == 0 ? "A" : "B"),
                  i % 2 == 0 ? "1,2,3,4" : "5,6,7,8");
        ASSERT_EQ(cache.find(path, "BUTTONINFO", "missing"), std::nullopt);
    }
    EXPECT_EQ(cache.reads(), 1u);
}

// rename puts a different file in place with equal size and equal time, so neither value shows the
// change. The expected reads() of 2 shows the cache loaded the file again anyway.
TEST(IniFileCache, AReplacedFileWithTheSameSizeAndTimeIsReadAgain) {
    TempFolder temp;
    const auto path = temp / "Main.ini";
    std::ofstream(path) << "[S]\nA=one\n";
    IniFileCache cache;
    ASSERT_EQ(cache.find(path, "S", "A"), "one");
    const auto modified = std::filesystem::last_write_time(path);

    // Another file put in its place, as an atomic write does, with the old time.
    const auto other = temp / "Main.ini.new";
    std::ofstream(other) << "[S]\nA=two\n";
    std::filesystem::last_write_time(other, modified);
    std::filesystem::rename(other, path);
    EXPECT_EQ(cache.find(path, "S", "A"), "two");
    EXPECT_EQ(cache.reads(), 2u);
}

}  // namespace
}  // namespace quillmar
