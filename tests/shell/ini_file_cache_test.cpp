/*
 * Checks that IniFileCache answers lookups the way the file on disk reads. Section and key names
 * match whatever their case. A key with nothing after its equals sign gives an empty text rather
 * than none, and a missing file or key gives std::nullopt. One cache object is asked after every
 * change, so any stale answer would show.
 */
#include "shell/ini_file_cache.h"

#include <gtest/gtest.h>

#include <fstream>

#include "temp_folder.h"

namespace quillmar {
namespace {

using testing::TempFolder;

TEST(IniFileCache, ReadsLikeTheFileAndSeesEveryChange) {
    TempFolder temp;
    const auto path = temp / "Lang0409.ini";
    IniFileCache cache;
    EXPECT_EQ(cache.find(path, "TEXT", "A"), std::nullopt) << "missing file";

    std::ofstream(path) << "[text]\nA = one\nB=\n";
    EXPECT_EQ(cache.find(path, "TEXT", "a"), "one");
    EXPECT_EQ(cache.find(path, "TEXT", "B"), "");
    EXPECT_EQ(cache.find(path, "TEXT", "C"), std::nullopt);

    // Rewritten with another size: the next lookup sees the new text.
    std::ofstream(path, std::ios::trunc) << "[TEXT]\nA=a longer text\n";
    EXPECT_EQ(cache.find(path, "TEXT", "A"), "a longer text");

    // Same size, later modification time.
    std::filesystem::last_write_time(
        path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    {
        std::fstream edit(path, std::ios::in | std::ios::out);
        // Offset 9 is the 'a' right after "A=", so the file keeps its size and only the later
        // modification time can tell the cache it changed.
        edit.seekp(9);
        edit << "b";
    }
    std::filesystem::last_write_time(
        path, std::filesystem::last_write_time(path) + std::chrono::seconds(10));
    EXPECT_EQ(cache.find(path, "TEXT", "A"), "b longer text");

    std::filesystem::remove(path);
    EXPECT_EQ(cache.find(path, "TEXT", "A"), std::nullopt) << "a removed file is forgotten";
}

}  // namespace
}  // namespace quillmar
