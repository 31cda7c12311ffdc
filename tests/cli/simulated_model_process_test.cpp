// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// --simulate=FILE keeps the controller the file was made with, in quillmar-cli and in the
// desktop program: a --model that contradicts the file, or a file that is not a usable state
// file, ends the run with exit status 1 and a message naming it, and the file keeps its bytes.
#include <gtest/gtest.h>
#include <signal.h>

#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "device/keyboard_models.h"
#include "sim/keyboard_firmware.h"
#include "sim/state_file.h"
#include "tests/cli/cli_process.h"

namespace quillmar::test {
namespace {

// Runs quillmar-cli, and the desktop program when QUILLMAR_APP_PATH is defined, as child processes
// in a per-test home folder, against a state file kept in that home. SetUp makes a runtime folder
// with mode 0700 and a config folder holding a registry.ini. environment() gives each child that
// runtime folder and an offscreen, traced run, and cli() starts the tool with that home and
// environment. writeKeyboardOf7903 saves a 0c45:7903 state file whose macro area holds a known
// pattern, kept in macros_. expectKeyboardOf7903Kept reloads the file and compares it with that
// pattern, so a test calls the writer before the checker.
class SimulatedModel : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(runtime());
        ::chmod(runtime().c_str(), 0700);
        std::filesystem::create_directories(home() / "config" / "Tarnel TK7400QX");
        std::ofstream(home() / "config" / "Tarnel TK7400QX" / "registry.ini")
            << "[Values]\ndwLanguageId=dword:00000409\n";
    }

    const std::filesystem::path& home() const { return home_.path(); }
    std::filesystem::path runtime() const { return home_ / "run"; }
    std::filesystem::path state() const { return home_ / "keyboard.state"; }

    std::map<std::string, std::string> environment() const {
        // Every child gets the same XDG_RUNTIME_DIR, so a later "sim status" run of the tool finds
        // the desktop program started in the same home.
        return {{"XDG_RUNTIME_DIR", runtime().string()},
                {"QT_QPA_PLATFORM", "offscreen"},
                {"QUILLMAR_UI_TRACE", "1"},
                {"QUILLMAR_NAMED_EVENTS", "0"},
                {"QUILLMAR_SESSION_WATCH", "0"},
                {"ASAN_OPTIONS", "detect_leaks=0"}};
    }

    CliRun cli(std::vector<std::string> args) { return runCli(home(), args, environment()); }

    // A 0c45:7903 keyboard with a macro area the user would not want to lose.
    void writeKeyboardOf7903() {
        sim::FirmwareMemory memory = sim::factoryMemory(kModel7903);
        macros_ = memory.macroArea;
        // The first 600 bytes of the macro area cycle through 0x30 to 0x30 + 49 (byte 0 is 0x30,
        // byte 49 is 0x61, byte 50 is 0x30 again); the factory macro area must be at least 600
        // bytes long.
        for (std::size_t i = 0; i < 600; ++i) {
            macros_[i] = static_cast<std::uint8_t>(0x30 + i % 50);
        }
        memory.macroArea = macros_;
        ASSERT_TRUE(sim::saveStateFile(state(), kModel7903, memory));
    }

    // The file still holds the 0c45:7903 keyboard with its macros.
    void expectKeyboardOf7903Kept() {
        // A file that no longer loads as this model fails here with the loader's error, before the
        // macros are compared.
        const sim::LoadedState loaded = sim::loadStateFile(state(), kModel7903);
        ASSERT_TRUE(loaded.memory) << loaded.error;
        EXPECT_EQ(loaded.memory->macroArea, macros_);
    }

private:
    TempFolder home_;
    std::vector<std::uint8_t> macros_;
};

TEST_F(SimulatedModel, TheToolTakesTheControllerOfTheStateFile) {
    writeKeyboardOf7903();
    const CliRun demo = cli({"--simulate=" + state().string(), "demo"});
    ASSERT_EQ(demo.exitCode, 0) << demo.err;
    // The demo output must name the model taken from the file, though no --model was given.
    EXPECT_NE(demo.out.find("Keyboard 0c45:7903 (126 key positions"), std::string::npos)
        << demo.out;
    const CliRun profile = cli({"--simulate=" + state().string(), "profile", "2"});
    ASSERT_EQ(profile.exitCode, 0) << profile.err;
    // Changing the profile rewrites the file with 2 as its active profile, yet every macro byte
    // must stay as written.
    expectKeyboardOf7903Kept();
    const sim::LoadedState loaded = sim::loadStateFile(state(), kModel7903);
    ASSERT_TRUE(loaded.memory);
    EXPECT_EQ(loaded.memory->deviceInfo[sim::kActiveProfileAt], 2);
}

TEST_F(SimulatedModel, TheToolRefusesAModelThatContradictsTheStateFile) {
    writeKeyboardOf7903();
    const std::string before = readFile(state());
    const std::vector<std::vector<std::string>> commands = {
        {"info"}, {"profile", "1"}, {"demo"}, {"devices"}, {"sim", "serve"}};
    for (const std::vector<std::string>& command : commands) {
        // --model comes before the command word, and the same wrong model is tried with every
        // command, sim serve included.
        std::vector<std::string> args{"--simulate=" + state().string(), "--model", "320f:505b"};
        args.insert(args.end(), command.begin(), command.end());
        const CliRun run = cli(args);
        EXPECT_EQ(run.exitCode, 1) << command[0] << ": " << run.err;
        for (const std::string& word :
             {state().string(), std::string("0c45:7903"), std::string("320f:505b")}) {
            // The message must name the state file and both models, and the file's bytes must be
            // exactly as they were before.
            EXPECT_NE(run.err.find(word), std::string::npos) << command[0] << ": " << run.err;
        }
        EXPECT_EQ(readFile(state()), before) << command[0] << " changed the state file";
    }
    // The same model as the file's is no contradiction.
    const CliRun same = cli({"--simulate=" + state().string(), "--model", "0c45:7903", "info"});
    EXPECT_EQ(same.exitCode, 0) << same.err;
}

TEST_F(SimulatedModel, TheToolRefusesAFileThatIsNotAStateFile) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"a text file", "[Values]\nsomething of the user's\n", "is not a simulator state file"},
        {"an empty file", "", "is not a simulator state file"},
        {"a damaged state file", std::string("QUILLMAR-SIM\x01", 13) + "\x0f\x32\x5b\x50",
         "damaged"},
    };
    for (const Case& c : cases) {
        // Each case replaces the whole file with its bytes in binary mode, so the empty case
        // leaves a zero-length file.
        std::ofstream(state(), std::ios::binary | std::ios::trunc) << c.bytes;
        const CliRun run = cli({"--simulate=" + state().string(), "profile", "1"});
        EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(state().string()), std::string::npos) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.name << ": " << run.err;
        // A refused file keeps its bytes, even when they are only text or nothing at all.
        EXPECT_EQ(readFile(state()), c.bytes) << c.name << ": the file was changed";
    }
}

#ifdef QUILLMAR_APP_PATH

TEST_F(SimulatedModel, TheDesktopProgramKeepsTheControllerOfTheStateFile) {
    writeKeyboardOf7903();
    BackgroundProcess program(home(), QUILLMAR_APP_PATH, {"--simulate=" + state().string()},
                              environment());
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitForError("window shown")) << program.err();
    // Asked through the shared runtime folder, the running program must report the file's model,
    // not a default one.
    const CliRun status = cli({"sim", "status", "--json"});
    ASSERT_EQ(status.exitCode, 0) << status.err;
    const nlohmann::json json = nlohmann::json::parse(status.out, nullptr, false);
    EXPECT_EQ(json["model"], "0c45:7903") << status.out;
    // After SIGTERM the program must exit with status 0 and leave the macros in the file as
    // written.
    EXPECT_EQ(program.stop(SIGTERM), 0) << program.err();
    expectKeyboardOf7903Kept();
}

TEST_F(SimulatedModel, TheDesktopProgramRefusesAStateFileItCannotUse) {
    struct Case {
        const char* name;
        bool keyboardOf7903;  // else the bytes below
        std::string bytes;
        std::vector<std::string> args;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {"--model against the file",
         true,
         "",
         {"--model", "320f:505b"},
         {"0c45:7903", "320f:505b"}},
        {"--model= against the file", true, "", {"--model=320f:505b"}, {"0c45:7903", "320f:505b"}},
        {"a text file", false, "not a keyboard\n", {}, {"is not a simulator state file"}},
    };
    for (const Case& c : cases) {
        // Cases with keyboardOf7903 set ignore their bytes field and write the 0c45:7903 file
        // instead.
        if (c.keyboardOf7903) {
            writeKeyboardOf7903();
        } else {
            std::ofstream(state(), std::ios::binary | std::ios::trunc) << c.bytes;
        }
        const std::string before = readFile(state());
        std::vector<std::string> args{"--simulate=" + state().string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        BackgroundProcess program(home(), QUILLMAR_APP_PATH, args, environment());
        ASSERT_TRUE(program.started());
        // The program must end with exit status 1 within the 60 seconds given to stop.
        EXPECT_EQ(program.stop(0, std::chrono::seconds(60)), 1) << c.name << ": " << program.err();
        const std::string err = program.err();
        EXPECT_NE(err.find("quillmar: "), std::string::npos) << c.name << ": " << err;
        EXPECT_NE(err.find(state().string()), std::string::npos) << c.name << ": " << err;
        for (const std::string& word : c.named) {
            EXPECT_NE(err.find(word), std::string::npos) << c.name << ": " << err;
        }
        // No "window shown" in the output means the run was refused before a window appeared.
        EXPECT_EQ(err.find("window shown"), std::string::npos) << c.name << ": it started";
        EXPECT_EQ(readFile(state()), before) << c.name << ": the file was changed";
    }
}

#endif

}  // namespace
}  // namespace quillmar::test
