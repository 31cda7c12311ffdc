// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The simulated keyboard's control channel in-process: its words, what each request does to the
// keyboard, and the socket (private folder, peer check, one server per folder, stale sockets).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>

#include "sim/control_channel.h"
#include "sim/control_commands.h"
#include "sim/control_protocol.h"
#include "sim/controlled_keyboard.h"
#include "sim/report_descriptors.h"
#include "sim/simulated_keyboard.h"

namespace quillmar::sim {
namespace {

// Checks the simulated keyboard's control channel at three levels, each built on the one before.
// Word lists are parsed into ControlRequest values and printed back, and a second parse must give
// the same words; replies, status lines and fault plans are held to the same round trip. The run
// helper feeds parsed requests straight to a SimulatedKeyboard, and nextEvent reads the
// consumer-control reports the keyboard then sends on its event path. The ControlChannel fixture
// starts a ControlServer on a socket in a fresh folder and sends it lines through
// sendControlRequest. It also builds a ControlledKeyboard, which opens that channel itself.
struct RequestCase {
    std::vector<std::string> words;
    ControlAction action;
    std::string error;  // empty: the words are a request
};

// A case with an empty error must parse to its action; a case with an error must fail, and its
// action field is only a filler that the loop never reads.
TEST(ControlProtocol, WordsMakeRequestsAndComeBackTheSame) {
    const std::vector<RequestCase> cases{
        {{"unplug"}, ControlAction::Unplug, ""},
        {{"plug"}, ControlAction::Plug, ""},
        {{"replug"}, ControlAction::Replug, ""},
        {{"replug", "same-path"}, ControlAction::Replug, ""},
        {{"press", "profile", "0"}, ControlAction::PressProfile, ""},
        {{"press", "profile", "2"}, ControlAction::PressProfile, ""},
        {{"press", "no-profile"}, ControlAction::PressNoProfile, ""},
        {{"press", "lighting", "up"}, ControlAction::PressLighting, ""},
        {{"press", "lighting", "down"}, ControlAction::PressLighting, ""},
        {{"fault", "none"}, ControlAction::Fault, ""},
        {{"fault", "dropReplies=3,errorReplies=1,errorStatus=254"}, ControlAction::Fault, ""},
        {{"fault", "removeAfterReports=7,replugAtNewPath=1"}, ControlAction::Fault, ""},
        {{"status"}, ControlAction::Status, ""},
        {{}, ControlAction::Status, "no command"},
        {{"frob"}, ControlAction::Status, "unknown command 'frob'"},
        {{"status", "now"}, ControlAction::Status, "unexpected word 'now' after status"},
        {{"replug", "elsewhere"}, ControlAction::Status, "replug takes only same-path"},
        {{"press"}, ControlAction::Status, "press needs what is pressed"},
        {{"press", "profile"}, ControlAction::Status, "press profile needs 0, 1 or 2"},
        {{"press", "profile", "3"}, ControlAction::Status, "press profile needs 0, 1 or 2"},
        {{"press", "profile", "01"}, ControlAction::Status, "press profile needs 0, 1 or 2"},
        {{"press", "no-profile", "x"}, ControlAction::Status, "unexpected word 'x'"},
        {{"press", "lighting", "left"}, ControlAction::Status, "press lighting takes up or down"},
        {{"press", "esc"}, ControlAction::Status, "unknown key 'esc'"},
        {{"fault"}, ControlAction::Status, "fault needs one plan"},
        {{"fault", "dropReplies=x"}, ControlAction::Status, "bad value in fault 'dropReplies=x'"},
        {{"fault", "sulk=1"}, ControlAction::Status, "unknown fault 'sulk'"},
    };
    for (const RequestCase& c : cases) {
        std::string error;
        const std::optional<ControlRequest> request = parseControlRequest(c.words, error);
        // Only the first word labels a failure message; an empty word list is labelled with an
        // empty string.
        const std::string line = c.words.empty() ? "" : c.words[0];
        if (!c.error.empty()) {
            EXPECT_FALSE(request) << line;
            // The expected error is matched as a substring, so the parser's message may add more
            // around it, as with "unexpected word 'x'".
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(request) << line << ": " << error;
        EXPECT_EQ(request->action, c.action) << line;
        // Printing the parsed request and reparsing it must give a request that prints the same
        // words again, so the printed form is stable after one pass.
        const std::vector<std::string> again = controlRequestWords(*request);
        const std::optional<ControlRequest> reread = parseControlRequest(again, error);
        ASSERT_TRUE(reread) << line;
        EXPECT_EQ(controlRequestWords(*reread), again) << line;
        // Only multi-word requests other than press must print exactly as typed; press and
        // one-word requests are held only to the stable round trip above.
        if (c.words.size() > 1 && c.words[0] != "press") {
            EXPECT_EQ(again, c.words);
        }
    }
}

TEST(ControlProtocol, LinesRepliesAndStatusFields) {
    // Spaces and tabs both separate words, and leading, trailing and repeated runs give no empty
    // words; a line of only whitespace gives an empty list.
    EXPECT_EQ(splitControlLine("  press\tprofile  2 "),
              (std::vector<std::string>{"press", "profile", "2"}));
    EXPECT_TRUE(splitControlLine(" \t").empty());

    // A reply line is "ok" or "error", a space, then the text; "okay" has no space after "ok" and
    // is refused, as is an empty line.
    EXPECT_EQ(formatControlReply({true, "done"}), "ok done");
    EXPECT_EQ(parseControlReply("error it failed")->text, "it failed");
    EXPECT_FALSE(parseControlReply("error it failed")->ok);
    EXPECT_FALSE(parseControlReply("okay"));
    EXPECT_FALSE(parseControlReply(""));

    const ControlStatus status{true, 2, "0c45:7903", "sim/hidraw3#vid_0c45&pid_7903&mi_01&col_01",
                               "dropReplies=2"};
    // Every field of the status must survive formatting and reparsing, the path with its '#', '&'
    // and '/' included.
    const std::optional<ControlStatus> back = parseControlStatus(formatControlStatus(status));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->connected, true);
    EXPECT_EQ(back->activeProfile, 2);
    EXPECT_EQ(back->model, status.model);
    EXPECT_EQ(back->path, status.path);
    EXPECT_EQ(back->faults, status.faults);
    // One unreadable field, here a profile that is not a number, refuses the whole line, and so
    // does a line with fields left out.
    EXPECT_FALSE(parseControlStatus("connected=yes profile=two model=x path=y faults=none"));
    EXPECT_FALSE(parseControlStatus("connected=yes profile=1"));
}

TEST(ControlProtocol, FaultPlansPrintInTheWordsTheyAreReadFrom) {
    std::string error;
    for (const char* text :
         {"", "dropReplies=2", "skipReports=1,lateReplies=4", "errorReplies=3,errorStatus=254",
          "failWrites=1", "removeAfterReports=5,replugAtNewPath=1"}) {
        // The empty text is a valid plan, and each text must print back exactly, so
        // formatFaultPlan uses these field names, this order and leaves out fields at their
        // defaults.
        const std::optional<FaultPlan> plan = parseFaultPlan(text, error);
        ASSERT_TRUE(plan) << text;
        EXPECT_EQ(formatFaultPlan(*plan), text);
    }
    // skipReports and errorStatus on their own count as nothing pending, while lateReplies or
    // removeAfterReports on their own do.
    EXPECT_FALSE(faultsPending(FaultPlan{}));
    EXPECT_FALSE(faultsPending(FaultPlan{.skipReports = 4, .errorStatus = 0xFE}));
    EXPECT_TRUE(faultsPending(FaultPlan{.lateReplies = 1}));
    EXPECT_TRUE(faultsPending(FaultPlan{.removeAfterReports = 1}));
}

// The consumer-control report the program's event listener reads next.
std::array<std::uint8_t, 3> nextEvent(HidConnection& events) {
    std::array<std::uint8_t, 3> report{};
    std::size_t got = 0;
    // The read waits up to the given timeout and must fill all three bytes; if it does not, the
    // test is marked failed but the array is still returned, zero where nothing was read, so the
    // test goes on.
    EXPECT_TRUE(events.read(report, got, 1000));
    EXPECT_EQ(got, report.size());
    return report;
}

// A parse failure fails the test and hands back a default-constructed ControlReply instead of
// running anything.
ControlReply run(SimulatedKeyboard& keyboard, std::vector<std::string> words) {
    std::string error;
    const std::optional<ControlRequest> request = parseControlRequest(words, error);
    EXPECT_TRUE(request) << error;
    return request ? runControlRequest(keyboard, *request) : ControlReply{};
}

TEST(ControlCommands, KeyPressesChangeTheKeyboardAndReportTheirEvents) {
    SimulatedKeyboard keyboard(SimOptions{.faultPlan = FaultPlan{}});
    std::unique_ptr<HidConnection> events = keyboard.open(keyboard.eventPath(), {});
    ASSERT_TRUE(events);

    // Pressing profile 2 stores 2 in the active-profile byte and sends two reports: the press,
    // then an all-zero release.
    EXPECT_TRUE(run(keyboard, {"press", "profile", "2"}).ok);
    EXPECT_EQ(keyboard.memory().deviceInfo[kActiveProfileAt], 2);
    EXPECT_EQ(nextEvent(*events), (std::array<std::uint8_t, 3>{kEventReportId, 0x03, 0x04}));
    EXPECT_EQ(nextEvent(*events), (std::array<std::uint8_t, 3>{kEventReportId, 0, 0}));

    // Index 32 * 2 + 1 = 65 of the parameters is read before the press; lighting down must lower
    // it by exactly one, and the reply must name the new value after "brightness ".
    const std::uint8_t brightness = keyboard.memory().parameters[32 * 2 + 1];
    const ControlReply dimmer = run(keyboard, {"press", "lighting", "down"});
    EXPECT_TRUE(dimmer.ok);
    EXPECT_EQ(keyboard.memory().parameters[32 * 2 + 1], brightness - 1);
    EXPECT_NE(dimmer.text.find("brightness " + std::to_string(brightness - 1)), std::string::npos)
        << dimmer.text;
    EXPECT_EQ(nextEvent(*events), (std::array<std::uint8_t, 3>{kEventReportId, 0x01, 0x04}));
    // The release report after the lighting press is read only so that the next read gets the
    // no-profile press.
    nextEvent(*events);

    EXPECT_TRUE(run(keyboard, {"press", "no-profile"}).ok);
    // No-profile stores 3 in the active-profile byte, one past the profiles 0 to 2 that press
    // profile accepts.
    EXPECT_EQ(keyboard.memory().deviceInfo[kActiveProfileAt], 3);
    EXPECT_EQ(nextEvent(*events), (std::array<std::uint8_t, 3>{kEventReportId, 0x02, 0x04}));
}

TEST(ControlCommands, PlugsReplugsAndFaults) {
    SimulatedKeyboard keyboard(SimOptions{.faultPlan = FaultPlan{}});
    const std::string first = keyboard.configPath();

    EXPECT_TRUE(run(keyboard, {"unplug"}).ok);
    EXPECT_FALSE(keyboard.pluggedIn());
    // While unplugged, a press is answered with an error and the active profile stays at 0.
    const ControlReply pressed = run(keyboard, {"press", "profile", "1"});
    EXPECT_FALSE(pressed.ok);
    EXPECT_EQ(keyboard.memory().deviceInfo[kActiveProfileAt], 0);  // an unplugged key does nothing
    // A second unplug is not a silent success: its reply says the keyboard is already unplugged.
    EXPECT_NE(run(keyboard, {"unplug"}).text.find("already unplugged"), std::string::npos);

    EXPECT_TRUE(run(keyboard, {"plug"}).ok);
    EXPECT_TRUE(keyboard.pluggedIn());
    // Plug and replug same-path keep the config path that was there before the unplug; a plain
    // replug changes it and still leaves the keyboard plugged in.
    EXPECT_EQ(keyboard.configPath(), first);
    EXPECT_TRUE(run(keyboard, {"replug", "same-path"}).ok);
    EXPECT_EQ(keyboard.configPath(), first);
    EXPECT_TRUE(run(keyboard, {"replug"}).ok);
    EXPECT_NE(keyboard.configPath(), first);
    EXPECT_TRUE(keyboard.pluggedIn());

    // The fault words set the matching fields of the keyboard's plan, and the status reply prints
    // the plan back in the same words.
    EXPECT_TRUE(run(keyboard, {"fault", "dropReplies=2,failWrites=1"}).ok);
    EXPECT_EQ(keyboard.faultPlan().dropReplies, 2);
    EXPECT_EQ(keyboard.faultPlan().failWrites, 1);
    const std::optional<ControlStatus> status = parseControlStatus(run(keyboard, {"status"}).text);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->faults, "dropReplies=2,failWrites=1");
    EXPECT_EQ(status->path, keyboard.configPath());
    // A keyboard built with default options reports this model in its status.
    EXPECT_EQ(status->model, "320f:505b");
    EXPECT_TRUE(status->connected);
    // "fault none" puts the plan back to a default FaultPlan.
    EXPECT_TRUE(run(keyboard, {"fault", "none"}).ok);
    EXPECT_EQ(keyboard.faultPlan(), FaultPlan{});
}

// A private folder for one test's socket.
class ControlChannel : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillmar-sim-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the string's own buffer and creates the folder with mode
        // 0700, so pattern then holds the real path.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        std::string error;
        // With false, controlLocationIn does not create the folder, so the folder just made must
        // pass its checks.
        const std::optional<ControlLocation> location = controlLocationIn(folder_, false, error);
        ASSERT_TRUE(location) << error;
        location_ = *location;
    }
    // Removing the whole folder also takes away any socket a test left behind.
    void TearDown() override { std::filesystem::remove_all(folder_); }

    ControlReply send(std::string_view line) {
        ControlReply reply;
        // Any result other than Answered fails the test, and the reply text is printed for the
        // failure.
        EXPECT_EQ(sendControlRequest(location_, line, reply), ControlSendResult::Answered)
            << reply.text;
        return reply;
    }

    std::filesystem::path folder_;
    ControlLocation location_;
    // Each test gets its own keyboard with an empty fault plan, which the fixture's server and
    // channel tests act on.
    SimulatedKeyboard keyboard_{SimOptions{.faultPlan = FaultPlan{}}};
};

TEST_F(ControlChannel, ServesRequestsOnASocketOnlyItsUserMayOpen) {
    std::string error;
    auto server = ControlServer::start(keyboard_, {.location = location_}, error);
    ASSERT_TRUE(server) << error;
    struct stat info {};
    ASSERT_EQ(::stat(location_.socket.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // Only the owner's read and write bits may be set on the socket.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_TRUE(send("press profile 1").ok);
    EXPECT_EQ(keyboard_.memory().deviceInfo[kActiveProfileAt], 1);
    const ControlReply unknown = send("frob");
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(unknown.text, "unknown command 'frob'");
    // A line kMaxControlLine + 10 bytes long still gets an error reply, since send expects
    // Answered, not a dropped connection.
    const ControlReply longLine = send(std::string(kMaxControlLine + 10, 'x'));
    EXPECT_FALSE(longLine.ok);
    EXPECT_NE(longLine.text.find("longer than"), std::string::npos);

    // The second server of the folder is turned away; the first one goes on serving.
    EXPECT_FALSE(ControlServer::start(keyboard_, {.location = location_}, error));
    // The refused second server does not disturb the first: its socket still answers.
    EXPECT_NE(error.find("another program already serves"), std::string::npos) << error;
    EXPECT_TRUE(send("status").ok);

    server.reset();
    // Destroying the server removes its socket file, so a later client finds no program instead of
    // a dead socket.
    EXPECT_FALSE(std::filesystem::exists(location_.socket));
    ControlReply reply;
    EXPECT_EQ(sendControlRequest(location_, "status", reply), ControlSendResult::NoProgram);
}

TEST_F(ControlChannel, APeerOfAnotherUserIsRefused) {
    std::string error;
    // allowedUser is one more than the test's own uid, so the test process is the peer of another
    // user.
    auto server = ControlServer::start(
        keyboard_, {.location = location_, .allowedUser = ::getuid() + 1}, error);
    ASSERT_TRUE(server) << error;
    const ControlReply refused = send("unplug");
    EXPECT_FALSE(refused.ok);
    // The refusal is itself a reply, and the unplug it carried has no effect on the keyboard.
    EXPECT_NE(refused.text.find("refused"), std::string::npos) << refused.text;
    EXPECT_TRUE(keyboard_.pluggedIn());
}

TEST_F(ControlChannel, ASocketLeftByAProgramThatDiedIsReplaced) {
    // A bound socket nobody listens on, as a killed program leaves it.
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The socket path from the fixture's temp folder has to fit in sun_path for this copy.
    std::strcpy(address.sun_path, location_.socket.c_str());
    ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(stale);
    ControlReply reply;
    // A socket file that nobody listens on reads as no program, not as a failure to connect.
    EXPECT_EQ(sendControlRequest(location_, "status", reply), ControlSendResult::NoProgram);

    std::string error;
    // start must take over the left socket path instead of refusing it as a running server.
    auto server = ControlServer::start(keyboard_, {.location = location_}, error);
    ASSERT_TRUE(server) << error;
    EXPECT_TRUE(send("status").ok);
}

TEST_F(ControlChannel, AClientThatSaysNothingDoesNotHoldUpTheNext) {
    std::string error;
    auto server =
        ControlServer::start(keyboard_, {.location = location_, .requestTimeoutMs = 50}, error);
    ASSERT_TRUE(server) << error;
    const int silent = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, location_.socket.c_str());
    // This connection stays open and never sends a line.
    ASSERT_EQ(::connect(silent, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // The unplug must be answered and carried out while the silent connection is still open.
    EXPECT_TRUE(send("unplug").ok);
    EXPECT_FALSE(keyboard_.pluggedIn());
    ::close(silent);
}

TEST_F(ControlChannel, OnlyAPrivateFolderIsUsed) {
    std::string error;
    ::chmod(folder_.c_str(), 0770);
    EXPECT_FALSE(controlLocationIn(folder_, false, error));
    EXPECT_NE(error.find("is not private to you"), std::string::npos) << error;
    ::chmod(folder_.c_str(), 0755);  // others may look, not write
    EXPECT_TRUE(controlLocationIn(folder_, false, error)) << error;
    // A missing folder is refused when creation is not allowed; with creation allowed, it is made
    // with mode 0700.
    EXPECT_FALSE(controlLocationIn(folder_ / "missing", false, error));
    EXPECT_TRUE(controlLocationIn(folder_ / "made", true, error)) << error;
    struct stat info {};
    ASSERT_EQ(::stat((folder_ / "made").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // A folder name of 120 characters is refused even though creation is allowed.
    EXPECT_FALSE(controlLocationIn(folder_ / std::string(120, 'x'), true, error));
}

// Found by the soak (bench/sim_soak.py): the desktop program's keyboard kept every report of
// every refresh in its trace, some 90 kB per refresh, for as long as the program ran.
TEST_F(ControlChannel, TheProgramsKeyboardKeepsNoTraceOfItsReports) {
    ControlledKeyboard keyboard(SimOptions{.faultPlan = FaultPlan{}}, location_);
    std::unique_ptr<HidConnection> config = keyboard.open(keyboard.configPath(), {});
    ASSERT_TRUE(config);
    std::array<std::uint8_t, 64> report{};
    report[0] = 4;
    std::array<std::uint8_t, 64> reply{};
    std::size_t done = 0;
    // Each of the 100 rounds writes a report whose first byte is 4, then reads with a zero
    // timeout; whether anything came back is not checked.
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(config->write(report, done, 1000));
        config->read(reply, done, 0);
    }
    // The ControlledKeyboard must record nothing in its trace after those rounds, while the plain
    // keyboard below has entries after a single write.
    EXPECT_TRUE(keyboard.trace().entries().empty());
    // A keyboard of a test or a command keeps its trace as before.
    SimulatedKeyboard plain(SimOptions{.faultPlan = FaultPlan{}});
    std::unique_ptr<HidConnection> plainConfig = plain.open(plain.configPath(), {});
    ASSERT_TRUE(plainConfig);
    ASSERT_TRUE(plainConfig->write(report, done, 1000));
    EXPECT_FALSE(plain.trace().entries().empty());
}

TEST_F(ControlChannel, TheProgramsKeyboardClosesItsChannelFirst) {
    auto keyboard =
        std::make_unique<ControlledKeyboard>(SimOptions{.faultPlan = FaultPlan{}}, location_);
    // Building the ControlledKeyboard opens the channel at the fixture's location; if it fails,
    // channelError says why.
    ASSERT_TRUE(keyboard->channelOpen()) << keyboard->channelError();
    EXPECT_EQ(keyboard->channelLocation()->socket, location_.socket);
    // The keyboard's own channel serves requests, shown here by a replug.
    EXPECT_TRUE(send("replug").ok);
    keyboard.reset();
    // Destroying the keyboard also removes the channel's socket file.
    EXPECT_FALSE(std::filesystem::exists(location_.socket));
}

}  // namespace
}  // namespace quillmar::sim
