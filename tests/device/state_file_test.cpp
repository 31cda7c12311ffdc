#include "sim/state_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "sim_link.h"

namespace quillmar {
namespace {

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class StateFileTest : public ::testing::Test {
protected:
    void SetUp() override {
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
        std::atomic<int> panel{0};
        CommandSet commands(transport, connection, panel);
        ASSERT_EQ(commands.BeginConfig(), kSuccess);
        ASSERT_EQ(commands.WriteKeyTable(table, 1), kSuccess);
        ASSERT_EQ(commands.EndConfig(), kSuccess);
    }
    ASSERT_TRUE(std::filesystem::exists(file_));
    sim::SimulatedKeyboard again(sim::SimOptions{.stateFile = file_});
    EXPECT_EQ(again.stateError(), "");
    const auto memory = again.memory();
    EXPECT_TRUE(std::equal(table.begin(), table.end(), memory.keyTables.begin() + 512));
    EXPECT_EQ(memory.keyTables[0], sim::factoryMemory(kModel505B).keyTables[0]);
}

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

    const sim::LoadedState otherModel = sim::loadStateFile(file_, kModel7903);
    EXPECT_FALSE(otherModel.memory);
    EXPECT_NE(otherModel.error.find("320f:505b"), std::string::npos) << otherModel.error;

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
    std::filesystem::create_hard_link(file_, oldLink);
    ASSERT_TRUE(sim::saveStateFile(file_, kModel505B, after));
    EXPECT_EQ(readBytes(oldLink), oldBytes);
    const sim::LoadedState saved = sim::loadStateFile(file_, kModel505B);
    ASSERT_TRUE(saved.memory);
    EXPECT_EQ(*saved.memory, after);
    EXPECT_FALSE(std::filesystem::exists(temp)) << "no temporary file is left behind";
}

}  // namespace
}  // namespace quillmar
