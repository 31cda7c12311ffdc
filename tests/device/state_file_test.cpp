// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/state_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "sim_link.h"
#include "tests/support/unprivileged.h"

namespace quillmar {
namespace {

// Reads the whole file as raw bytes. For a path that cannot be opened, this yields an empty
// string.
std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class StateFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory name joins the process id and the test name, so concurrent test processes
        // and separate tests never share a state file. TearDown deletes the whole directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("quillmar-sim-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        file_ = dir_ / "keyboard.state";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    std::filesystem::path file_;
};

// One keyboard writes key table 1 through a full BeginConfig/WriteKeyTable/EndConfig group. A
// second keyboard, started on the same file, must hold those bytes.
TEST_F(StateFileTest, MemoriesWrittenInOneRunAreThereInTheNext) {
    std::vector<std::uint8_t> table(512, 0x42);
    {
        sim::SimulatedKeyboard keyboard(sim::SimOptions{.stateFile = file_});
        EXPECT_EQ(keyboard.stateError(), "");
        HidDevice device(keyboard);
        ConnectionState connection;
        connection.selectModel(kModel505B);
        connection.deviceConnected = device.open(keyboard.configPath(), true, true, true, false);
        Transport transport(device, connection.deviceConnected, testing::kQuickTimeouts);
        CommandSet commands(transport, connection);
        ASSERT_EQ(commands.BeginConfig(), kSuccess);
        ASSERT_EQ(commands.WriteKeyTable(table, 1), kSuccess);
        ASSERT_EQ(commands.EndConfig(), kSuccess);
    }
    ASSERT_TRUE(std::filesystem::exists(file_));
    sim::SimulatedKeyboard again(sim::SimOptions{.stateFile = file_});
    EXPECT_EQ(again.stateError(), "");
    const auto memory = again.memory();
    // Table 1 of the 505B model occupies bytes 512 to 1023 of keyTables, given its 512-byte
    // tables.
    EXPECT_TRUE(std::equal(table.begin(), table.end(), memory.keyTables.begin() + 512));
    // Table 0 was not written, so its first byte must still be the factory value.
    EXPECT_EQ(memory.keyTables[0], sim::factoryMemory(kModel505B).keyTables[0]);
}

// Changes in two separate areas must survive the save, and the whole loaded memory must compare
// equal.
TEST_F(StateFileTest, SaveAndLoadRoundTrip) {
    sim::FirmwareMemory memory = sim::factoryMemory(kModel7903);
    memory.macroArea[100] = 7;
    memory.keyColors[5] = 3;
    ASSERT_TRUE(sim::saveStateFile(file_, kModel7903, memory));
    const sim::LoadedState loaded = sim::loadStateFile(file_, kModel7903);
    ASSERT_TRUE(loaded.memory);
    EXPECT_EQ(*loaded.memory, memory);
}

TEST_F(StateFileTest, DamagedOrForeignFilesAreRefusedWithAReason) {
    const sim::FirmwareMemory memory = sim::factoryMemory(kModel505B);
    ASSERT_TRUE(sim::saveStateFile(file_, kModel505B, memory));
    const auto size = std::filesystem::file_size(file_);

    // Loading a 505B file as the other model is refused, with the error naming the file's own id.
    const sim::LoadedState otherModel = sim::loadStateFile(file_, kModel7903);
    EXPECT_FALSE(otherModel.memory);
    EXPECT_NE(otherModel.error.find("320f:505b"), std::string::npos) << otherModel.error;

    // Cutting a single byte is enough for the file to be reported as damaged.
    std::filesystem::resize_file(file_, size - 1);
    const sim::LoadedState truncated = sim::loadStateFile(file_, kModel505B);
    EXPECT_FALSE(truncated.memory);
    EXPECT_NE(truncated.error.find("damaged"), std::string::npos);

    std::ofstream(file_, std::ios::trunc) << "hello";
    const sim::LoadedState garbage = sim::loadStateFile(file_, kModel505B);
    EXPECT_FALSE(garbage.memory);
    EXPECT_NE(garbage.error, "");

    // A keyboard started on a damaged file starts from the factory state and says why.
    sim::SimulatedKeyboard keyboard(sim::SimOptions{.stateFile = file_});
    EXPECT_NE(keyboard.stateError(), "");
    EXPECT_EQ(keyboard.memory(), sim::factoryMemory(kModel505B));
}

// A missing file yields no memory but an empty error, which lets callers treat it as a fresh
// keyboard instead of a failure.
TEST_F(StateFileTest, AMissingFileIsAFreshKeyboardWithoutComplaint) {
    const sim::LoadedState loaded = sim::loadStateFile(file_, kModel505B);
    EXPECT_FALSE(loaded.memory);
    EXPECT_EQ(loaded.error, "");
}

TEST_F(StateFileTest, ASaveReplacesTheFileWholeAndAFailedOneKeepsTheOldFile) {
    sim::FirmwareMemory before = sim::factoryMemory(kModel505B);
    before.macroArea[40] = 0x11;
    ASSERT_TRUE(sim::saveStateFile(file_, kModel505B, before));
    const std::string oldBytes = readBytes(file_);

    // The save of other memories to the same file fails before anything is renamed: its
    // temporary file can't be made (a folder has its name, which holds for root too).
    sim::FirmwareMemory after = before;
    after.macroArea[40] = 0x22;
    after.keyTables[7] = 0x33;
    const std::filesystem::path temp = file_.string() + ".tmp";
    // The directory stays in place until the failed save has been checked, then is removed so the
    // next save can make its temporary file.
    std::filesystem::create_directory(temp);
    EXPECT_FALSE(sim::saveStateFile(file_, kModel505B, after));
    EXPECT_EQ(readBytes(file_), oldBytes) << "the old file must be kept as it was";
    const sim::LoadedState kept = sim::loadStateFile(file_, kModel505B);
    ASSERT_TRUE(kept.memory);
    EXPECT_EQ(*kept.memory, before);
    std::filesystem::remove(temp);

    // A save that succeeds puts a new file in place in one step: a link to the old file still
    // sees the old bytes, so no reader ever meets a half-written file.
    const std::filesystem::path oldLink = dir_ / "old.state";
    // A hard link shares the file's contents. A save that rewrote the file in place would change
    // oldLink too, while a rename leaves oldLink with the old bytes.
    std::filesystem::create_hard_link(file_, oldLink);
    ASSERT_TRUE(sim::saveStateFile(file_, kModel505B, after));
    EXPECT_EQ(readBytes(oldLink), oldBytes);
    const sim::LoadedState saved = sim::loadStateFile(file_, kModel505B);
    ASSERT_TRUE(saved.memory);
    EXPECT_EQ(*saved.memory, after);
    // The same temp path was removed earlier, so its absence shows the successful save cleaned up
    // its own temporary file.
    EXPECT_FALSE(std::filesystem::exists(temp)) << "no temporary file is left behind";
}

// A group that writes a key table and ends with EndConfig (which saves the state file).
void writeOneKeyTable(sim::SimulatedKeyboard& keyboard, const KeyboardModel& model) {
    // Return codes are ignored. The tests using this only check whether the state file changed,
    // not whether the group succeeded.
    HidDevice device(keyboard);
    ConnectionState connection;
    connection.selectModel(model);
    connection.deviceConnected = device.open(keyboard.configPath(), true, true, true, false);
    Transport transport(device, connection.deviceConnected, testing::kQuickTimeouts);
    CommandSet commands(transport, connection);
    // The table has the model's key table size, filled with 0x42, and is written as table 1.
    const std::vector<std::uint8_t> table(static_cast<std::size_t>(model.keyTableSize), 0x42);
    commands.BeginConfig();
    commands.WriteKeyTable(table, 1);
    commands.EndConfig();
}

struct ModelChoiceCase {
    const char* name;
    // None passes no path at all; Missing passes a path where nothing exists; Folder puts a
    // directory at the path.
    enum class File { None, Missing, Of7903, Of505B, Foreign, Damaged, Folder } file;
    std::optional<KeyboardModel> requested;
    std::optional<KeyboardModel> chosen;  // nothing: an error naming the path
    std::vector<std::string> errorNames;  // further words the error must hold
};

// A file's own model overrides a missing request. A request that contradicts the file's model is
// an error naming both ids and "--model". Without a file, the request or else 505B is chosen.
// chooseSimulatedModel must leave the file untouched in every case.
TEST_F(StateFileTest, TheStateFilesControllerWinsAndAContradictionIsAnError) {
    using File = ModelChoiceCase::File;
    const ModelChoiceCase cases[] = {
        {"no file, no model", File::None, std::nullopt, kModel505B, {}},
        {"no file, a model", File::None, kModel7903, kModel7903, {}},
        {"a new file, no model", File::Missing, std::nullopt, kModel505B, {}},
        {"a new file, a model", File::Missing, kModel7903, kModel7903, {}},
        {"a 0c45:7903 file, no model", File::Of7903, std::nullopt, kModel7903, {}},
        {"a 320f:505b file, no model", File::Of505B, std::nullopt, kModel505B, {}},
        {"a 0c45:7903 file, the same model", File::Of7903, kModel7903, kModel7903, {}},
        {"a 0c45:7903 file, --model 320f:505b",
         File::Of7903,
         kModel505B,
         std::nullopt,
         {"0c45:7903", "320f:505b", "--model"}},
        {"a 320f:505b file, --model 0c45:7903",
         File::Of505B,
         kModel7903,
         std::nullopt,
         {"0c45:7903", "320f:505b", "--model"}},
        {"a file of something else",
         File::Foreign,
         std::nullopt,
         std::nullopt,
         {"not a simulator state file"}},
        {"a damaged file", File::Damaged, std::nullopt, std::nullopt, {"damaged"}},
        {"a folder", File::Folder, std::nullopt, std::nullopt, {"not a regular file"}},
    };
    for (const ModelChoiceCase& c : cases) {
        // Clears whatever the previous case left at the path, file or folder, since each case
        // builds its own.
        std::filesystem::remove_all(file_);
        std::optional<std::filesystem::path> named = file_;
        switch (c.file) {
            case File::None:
                named.reset();
                break;
            case File::Missing:
                break;
            case File::Of7903:
            case File::Of505B: {
                const KeyboardModel& model = c.file == File::Of7903 ? kModel7903 : kModel505B;
                sim::FirmwareMemory memory = sim::factoryMemory(model);
                memory.macroArea[3] = 0x5A;
                ASSERT_TRUE(sim::saveStateFile(file_, model, memory));
                break;
            }
            case File::Foreign:
                std::ofstream(file_) << "[Values]\nnot a keyboard\n";
                break;
            case File::Damaged:
                ASSERT_TRUE(sim::saveStateFile(file_, kModel505B, sim::factoryMemory(kModel505B)));
                // Cutting the last 10 bytes of a valid 505B file gives the damaged case.
                std::filesystem::resize_file(file_, std::filesystem::file_size(file_) - 10);
                break;
            case File::Folder:
                std::filesystem::create_directory(file_);
                break;
        }
        // A missing path or a folder is not a regular file, so before stays empty for both.
        const bool existed = std::filesystem::is_regular_file(file_);
        const std::string before = existed ? readBytes(file_) : std::string();

        const sim::SimulatedModelChoice choice = sim::chooseSimulatedModel(named, c.requested);

        if (c.chosen) {
            ASSERT_TRUE(choice.model) << c.name << ": " << choice.error;
            EXPECT_EQ(choice.model->productId, c.chosen->productId) << c.name;
            EXPECT_EQ(choice.error, "") << c.name;
        } else {
            EXPECT_FALSE(choice.model) << c.name;
            EXPECT_NE(choice.error.find(file_.string()), std::string::npos)
                << c.name << ": the error does not name the file: " << choice.error;
            for (const std::string& word : c.errorNames) {
                EXPECT_NE(choice.error.find(word), std::string::npos)
                    << c.name << ": " << choice.error;
            }
        }
        if (existed) {
            EXPECT_EQ(readBytes(file_), before) << c.name << ": the file was changed";
        } else if (c.file != File::Folder) {
            EXPECT_FALSE(std::filesystem::exists(file_)) << c.name << ": a file was made";
        }
    }
}

TEST_F(StateFileTest, AnUnreadableStateFileIsAnErrorThatNamesIt) {
    ASSERT_TRUE(sim::saveStateFile(file_, kModel7903, sim::factoryMemory(kModel7903)));
    std::filesystem::permissions(file_, std::filesystem::perms::none);
    // Permissions of none alone would not stop a privileged process from reading, so the choice is
    // made in an unprivileged run.
    ASSERT_TRUE(testing::handToUnprivilegedUser(dir_));
    const std::filesystem::path file = file_;
    // The path is captured by value, and the lambda's result reports whether the error says
    // "cannot read" and names the file.
    const testing::UnprivilegedRun run = testing::runUnprivileged([file] {
        const sim::SimulatedModelChoice choice = sim::chooseSimulatedModel(file, std::nullopt);
        return !choice.model && choice.error.find("cannot read") != std::string::npos &&
               choice.error.find(file.string()) != std::string::npos;
    });
    // finished checks that the unprivileged run itself completed; result is the lambda's answer.
    ASSERT_TRUE(run.finished) << run.problem;
    EXPECT_TRUE(run.result);
}

TEST_F(StateFileTest, AKeyboardGivenAFileOfAnotherModelNeverWritesIt) {
    sim::FirmwareMemory memory = sim::factoryMemory(kModel7903);
    memory.macroArea[0] = 0xAA;  // a macro the user keeps
    ASSERT_TRUE(sim::saveStateFile(file_, kModel7903, memory));
    const std::string before = readBytes(file_);
    {
        // The model is given as 505B while the file holds a 7903 state. The keyboard must report
        // the mismatch and leave the file as it is.
        sim::SimulatedKeyboard keyboard(sim::SimOptions{.model = kModel505B, .stateFile = file_});
        EXPECT_NE(keyboard.stateError().find("0c45:7903"), std::string::npos)
            << keyboard.stateError();
        EXPECT_NE(keyboard.stateError().find("left as it is"), std::string::npos)
            << keyboard.stateError();
        // A full write group that ends in EndConfig still must not save over the other model's
        // file.
        writeOneKeyTable(keyboard, kModel505B);
    }
    EXPECT_EQ(readBytes(file_), before) << "the other model's file was replaced";
}

// The desktop program and quillmar-cli, both started with --simulate=FILE, run one keyboard:
// what one of them saved is what the other's keyboard holds from its next command on.
TEST_F(StateFileTest, TwoProgramsOnOneStateFileSeeOneKeyboard) {
    // desktop is constructed before cli writes anything. Its memory() must therefore reflect the
    // file as it is at the time of the call, not as it was at construction.
    sim::SimulatedKeyboard desktop(sim::SimOptions{.stateFile = file_});
    {
        sim::SimulatedKeyboard cli(sim::SimOptions{.stateFile = file_});
        writeOneKeyTable(cli, kModel505B);
        // The profile change is saved to the file as well, since desktop sees it below.
        cli.pressProfileShortcut(2);
    }
    const sim::FirmwareMemory seen = desktop.memory();
    EXPECT_EQ(seen.keyTables[512], 0x42) << "the other program's key table is not there";
    EXPECT_EQ(seen.deviceInfo[sim::kActiveProfileAt], 2);

    // And the other way round: the desktop's write starts from the file as it is now, so the
    // other program's changes are kept in it.
    desktop.pressBrightnessShortcut(-1);
    const sim::LoadedState saved = sim::loadStateFile(file_, kModel505B);
    ASSERT_TRUE(saved.memory) << saved.error;
    EXPECT_EQ(saved.memory->keyTables[512], 0x42);
    EXPECT_EQ(saved.memory->deviceInfo[sim::kActiveProfileAt], 2);
}

}  // namespace
}  // namespace quillmar
