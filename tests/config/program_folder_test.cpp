// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/program_folder.h"

#include <gtest/gtest.h>

#include "tests/config/temp_folder.h"

namespace quillmar {
namespace {

using testing::ScopedEnvironment;
using testing::TempFolder;

class ProgramFolder : public ::testing::Test {
protected:
    // One temporary root holds a build tree, a source data folder, an installed prefix and an
    // unrelated bin folder. build/data is named in sources_ but not created here, so it counts
    // only in the test that gives it a Skins folder.
    ProgramFolder() {
        std::filesystem::create_directories(root_ / "build" / "cli");
        std::filesystem::create_directories(root_ / "source" / "data");
        std::filesystem::create_directories(root_ / "prefix" / "share" / "quillmar");
        std::filesystem::create_directories(root_ / "elsewhere" / "bin");
        sources_.buildTree = root_ / "build";
        sources_.buildTreeData = root_ / "build" / "data";
        sources_.sourceData = root_ / "source" / "data";
        sources_.installedData = root_ / "prefix" / "share" / "quillmar";
    }

    TempFolder root_;
    ProgramFolderSources sources_;
};

// dataDirOverride wins even though the executable sits inside the build tree.
TEST_F(ProgramFolder, TheEnvironmentOverridesEverything) {
    sources_.dataDirOverride = root_ / "mine";
    sources_.executableFolder = root_ / "build" / "cli";
    EXPECT_EQ(resolveProgramFolder(sources_), root_ / "mine");
}

// A Skins folder beside the executable makes that folder the program folder.
TEST_F(ProgramFolder, AnExecutableFolderWithSkinsIsTheProgramFolder) {
    std::filesystem::create_directories(root_ / "elsewhere" / "bin" / "Skins");
    sources_.executableFolder = root_ / "elsewhere" / "bin";
    EXPECT_EQ(resolveProgramFolder(sources_), root_ / "elsewhere" / "bin");
}

// An executable under buildTree falls back to sourceData while build/data has no Skins folder.
TEST_F(ProgramFolder, InTheBuildTreeTheSourceDataIsUsed) {
    sources_.executableFolder = root_ / "build" / "cli";
    EXPECT_EQ(resolveProgramFolder(sources_), root_ / "source" / "data");
}

// Once build/data holds a Skins folder, it is chosen over sourceData.
TEST_F(ProgramFolder, InTheBuildTreeDataPutTogetherByTheBuildWins) {
    std::filesystem::create_directories(root_ / "build" / "data" / "Skins");
    sources_.executableFolder = root_ / "build" / "cli";
    EXPECT_EQ(resolveProgramFolder(sources_), root_ / "build" / "data");
}

// share/quillmar beside the executable's bin folder is chosen over installedData when it exists.
TEST_F(ProgramFolder, ARelocatedInstallUsesShareBesideTheBinFolder) {
    std::filesystem::create_directories(root_ / "elsewhere" / "share" / "quillmar");
    sources_.executableFolder = root_ / "elsewhere" / "bin";
    EXPECT_EQ(resolveProgramFolder(sources_), root_ / "elsewhere" / "share" / "quillmar");
}

// When no earlier rule applies, installedData is the answer, also when the executable folder is
// empty.
TEST_F(ProgramFolder, OtherwiseTheInstalledDataFolder) {
    sources_.executableFolder = root_ / "elsewhere" / "bin";
    EXPECT_EQ(resolveProgramFolder(sources_), root_ / "prefix" / "share" / "quillmar");
    sources_.executableFolder.clear();
    EXPECT_EQ(resolveProgramFolder(sources_), root_ / "prefix" / "share" / "quillmar");
}

// "build-other" begins with the same characters as "build" but is not under it, so build-tree
// membership must be decided by whole path parts.
TEST_F(ProgramFolder, AFolderBesideTheBuildTreeIsNotInsideIt) {
    std::filesystem::create_directories(root_ / "build-other" / "cli");
    sources_.executableFolder = root_ / "build-other" / "cli";
    EXPECT_EQ(resolveProgramFolder(sources_), root_ / "prefix" / "share" / "quillmar");
}

// Only the environment variable is set here, and programFolder() must follow it.
TEST(ProgramFolderOfThisProcess, FollowsQuillmarDataDir) {
    TempFolder data;
    ScopedEnvironment override("QUILLMAR_DATA_DIR", data.path().c_str());
    EXPECT_EQ(programFolder(), data.path());
}

// Passing nullptr removes QUILLMAR_DATA_DIR, so the test binary must find its data by itself. The
// folder is printed if the check fails.
TEST(ProgramFolderOfThisProcess, TestsInTheBuildTreeFindTheLanguageFiles) {
    ScopedEnvironment override("QUILLMAR_DATA_DIR", nullptr);
    EXPECT_TRUE(std::filesystem::exists(programFolder() / "Lang0409.ini")) << programFolder();
    EXPECT_FALSE(executableFolder().empty());
}

}  // namespace
}  // namespace quillmar
