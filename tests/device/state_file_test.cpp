#include "sim/state_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "sim_link.h"

namespace quillmar {
namespace {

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

TEST_F(StateFileTest, AFailedSaveKeepsTheOldFile) {
    const sim::FirmwareMemory memory = sim::factoryMemory(kModel505B);
    ASSERT_TRUE(sim::saveStateFile(file_, kModel505B, memory));
    EXPECT_FALSE(sim::saveStateFile(dir_ / "missing-folder" / "x.state", kModel505B, memory));
    EXPECT_TRUE(sim::loadStateFile(file_, kModel505B).memory);
}

}  // namespace
}  // namespace quillmar
