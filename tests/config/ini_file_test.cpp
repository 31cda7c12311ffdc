// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/ini_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>

#include "config/file_io.h"
#include "tests/config/temp_folder.h"
#include "tests/support/unprivileged.h"

namespace quillmar {
namespace {

using namespace std::string_literals;
using testing::handToUnprivilegedUser;
using testing::runUnprivileged;
using testing::TempFolder;
using testing::UnprivilegedRun;

// The string is streamed by its length, so embedded NUL bytes such as those in UTF-16 text are
// written as well.
void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// If the file cannot be read, the "<unreadable>" marker makes the byte comparison fail visibly
// instead of matching an empty expectation.
std::string readBytes(const std::filesystem::path& path) {
    return readWholeFile(path).value_or("<unreadable>");
}

// Counts every entry in the folder. The tests expect 1 to show that only the ini file is left and
// no temporary file remains beside it.
int filesIn(const std::filesystem::path& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

// Without a default, GetString gives "", while Find gives nullopt, so callers can tell that the
// key is absent.
TEST(CIniFile, MissingFileGivesTheDefault) {
    TempFolder folder;
    const CIniFile ini(folder / "absent.ini");
    EXPECT_EQ(ini.GetString("A", "B", "fallback"), "fallback");
    EXPECT_EQ(ini.GetString("A", "B"), "");
    EXPECT_EQ(ini.Find("A", "B"), std::nullopt);
    EXPECT_TRUE(ini.GetKeys("A").empty());
}

// "#Error" is passed as the default, yet the present empty value wins over it.
TEST(CIniFile, PresentEmptyValueIsNotTheDefault) {
    TempFolder folder;
    writeBytes(folder / "a.ini", "[TEXT]\nEMPTY=\n");
    EXPECT_EQ(CIniFile(folder / "a.ini").GetString("TEXT", "EMPTY", "#Error"), "");
}

// The two bytes after "K=" form one UTF-16 unit. GetString returns that unit as three UTF-8 bytes,
// and the section and key still match without case.
TEST(CIniFile, ReadsUtf16LittleEndianFiles) {
    TempFolder folder;
    // "[T]\r\nK=中\r\n" in UTF-16LE with byte-order mark.
    writeBytes(folder / "u16.ini", "\xFF\xFE[\0T\0]\0\r\0\n\0K\0=\0\x2D\x4E\r\0\n\0"s);
    EXPECT_EQ(CIniFile(folder / "u16.ini").GetString("t", "k"), "\xE4\xB8\xAD");
}

// The UTF-8 byte-order mark is skipped, so it does not become part of the first section name.
TEST(CIniFile, ReadsUtf8FilesWithByteOrderMark) {
    TempFolder folder;
    writeBytes(folder / "bom.ini", "\xEF\xBB\xBF[T]\nK=v\n");
    EXPECT_EQ(CIniFile(folder / "bom.ini").GetString("T", "K"), "v");
}

// The new UTF-8 value is written back as UTF-16LE. The mark, the comment, the LF line ends and X=y
// stay byte for byte.
TEST(CIniFile, WritingKeepsCommentsOtherKeysAndEncoding) {
    TempFolder folder;
    const auto path = folder / "u16.ini";
    writeBytes(path, "\xFF\xFE;\0c\0\n\0[\0T\0]\0\n\0K\0=\0o\0l\0d\0\n\0X\0=\0y\0\n\0"s);
    ASSERT_TRUE(CIniFile(path).WriteString("T", "K", "\xE4\xB8\xAD"));
    EXPECT_EQ(readBytes(path), "\xFF\xFE;\0c\0\n\0[\0T\0]\0\n\0K\0=\0\x2D\x4E\n\0X\0=\0y\0\n\0"s);
    EXPECT_EQ(filesIn(folder.path()), 1);  // no temporary file left behind
}

// A missing file is created as plain UTF-8 without a byte-order mark. The second write then
// rewrites the key it holds.
TEST(CIniFile, WritingCreatesANewUtf8File) {
    TempFolder folder;
    const auto path = folder / "new.ini";
    ASSERT_TRUE(CIniFile(path).WriteString("KEYCOLOR", "DengCheck", "1"));
    EXPECT_EQ(readBytes(path), "[KEYCOLOR]\nDengCheck=1\n");
    ASSERT_TRUE(CIniFile(path).WriteString("KEYCOLOR", "DengCheck", "0"));
    EXPECT_EQ(CIniFile(path).GetString("keycolor", "dengcheck"), "0");
}

// With the line breaks removed, the injected header and key stay inside the one value, so GetKeys
// lists only Name.
TEST(CIniFile, WritingRemovesLineBreaksFromValues) {
    TempFolder folder;
    const auto path = folder / "a.ini";
    ASSERT_TRUE(CIniFile(path).WriteString("S", "Name", "evil\r\n[S]\r\nName=injected"));
    EXPECT_EQ(CIniFile(path).GetString("S", "Name"), "evil[S]Name=injected");
    EXPECT_EQ(CIniFile(path).GetKeys("S"), std::vector<std::string>{"Name"});
}

// Missing parent folders are not created, and a CIniFile built with no path cannot be written
// either.
TEST(CIniFile, WritingIntoAMissingFolderFails) {
    TempFolder folder;
    EXPECT_FALSE(CIniFile(folder / "no" / "such" / "a.ini").WriteString("S", "K", "v"));
    EXPECT_FALSE(CIniFile().WriteString("S", "K", "v"));
}

// A file mode of 0640 must survive the rewrite, even though the new content may first go to
// another file.
TEST(CIniFile, WritingKeepsTheFilesPermissions) {
    TempFolder folder;
    const auto path = folder / "a.ini";
    writeBytes(path, "[S]\nK=1\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(CIniFile(path).WriteString("S", "K", "2"));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// The link itself must stay a link, and the file it points to gets the new content.
TEST(CIniFile, WritingThroughASymbolicLinkReplacesTheLinkedFile) {
    TempFolder folder;
    writeBytes(folder / "real.ini", "[S]\nK=1\n");
    std::filesystem::create_symlink(folder / "real.ini", folder / "link.ini");
    ASSERT_TRUE(CIniFile(folder / "link.ini").WriteString("S", "K", "2"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.ini"));
    EXPECT_EQ(readBytes(folder / "real.ini"), "[S]\nK=2\n");
}

// The 16-byte RLIMIT_FSIZE makes writing the 4096-byte value fail. SIGXFSZ is ignored so that
// crossing the limit gives a write error instead of ending the process. The limit and the handler
// are restored before any expectation runs.
TEST(CIniFile, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    TempFolder folder;
    const auto path = folder / "a.ini";
    writeBytes(path, "[S]\nK=old\n");
    // Limit the size of files this process may write so that writing the new content fails.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = CIniFile(path).WriteString("S", "K", std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(readBytes(path), "[S]\nK=old\n");
    EXPECT_EQ(filesIn(folder.path()), 1);
}

// Mode 0500 leaves the folder without write permission, so nothing new can be created in it. Mode
// 0700 is set again right after the run so the folder can be cleaned up.
TEST(CIniFile, AFailedWriteInAReadOnlyFolderKeepsTheOldFile) {
    TempFolder folder;
    const auto path = folder / "a.ini";
    writeBytes(path, "[S]\nK=old\n");
    ASSERT_EQ(::chmod(folder.path().c_str(), 0500), 0);
    // Root may write into read-only folders; the write runs as a user who may not.
    ASSERT_TRUE(handToUnprivilegedUser(folder.path()));
    // write.finished tells whether the unprivileged run completed, write.problem says why not, and
    // write.result carries WriteString's return value.
    const UnprivilegedRun write =
        runUnprivileged([&] { return CIniFile(path).WriteString("S", "K", "new"); });
    ::chmod(folder.path().c_str(), 0700);
    ASSERT_TRUE(write.finished) << write.problem;
    EXPECT_FALSE(write.result);
    EXPECT_EQ(readBytes(path), "[S]\nK=old\n");
    EXPECT_EQ(filesIn(folder.path()), 1);
}

// A folder at the target path must make the write fail and must still be a folder afterwards.
TEST(CIniFile, ATargetThatIsAFolderIsNotReplaced) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "dir.ini");
    EXPECT_FALSE(CIniFile(folder / "dir.ini").WriteString("S", "K", "v"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "dir.ini"));
}

// ensureFolder creates every missing level with mode 0700 and returns true when the folder already
// exists. It returns false when a part of the path is a regular file.
TEST(FileIo, EnsureFolderCreatesPrivateFolders) {
    TempFolder folder;
    const auto nested = folder / "a" / "b" / "c";
    ASSERT_TRUE(ensureFolder(nested));
    struct stat info {};
    ASSERT_EQ(::stat(nested.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(ensureFolder(nested));  // already there
    writeBytes(folder / "file", "x");
    EXPECT_FALSE(ensureFolder(folder / "file" / "sub"));
}

}  // namespace
}  // namespace quillmar
