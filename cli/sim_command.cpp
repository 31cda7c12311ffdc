// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "sim COMMAND": drives the simulated keyboard of a running `quillmar --simulate` (or of
// `quillmar-cli --simulate sim serve`) through its control channel.
#include <pthread.h>

#include <cctype>
#include <csignal>
#include <iostream>

#include "cli/cli_json.h"
#include "cli/command_args.h"
#include "sim/control_channel.h"
#include "sim/controlled_keyboard.h"
#include "sim/state_file.h"

namespace quillmar {
namespace {

// Shown when no program answers on the control channel; runSim reports it with kExitNoKeyboard.
constexpr std::string_view kNoProgram =
    "no program with a simulated keyboard is running for you: start one with 'quillmar "
    "--simulate' (a program started without --simulate has no simulated keyboard to drive)";

void printStatus(bool json, const sim::ControlStatus& status) {
    if (json) {
        printJson(std::cout, {{"connected", status.connected},
                              {"active_profile", status.activeProfile},
                              {"model", status.model},
                              {"path", status.path},
                              {"faults", status.faults}});
        return;
    }
    std::cout << "Simulated keyboard " << status.model << ": "
              << (status.connected ? "plugged in at " + status.path : std::string("unplugged"))
              << '\n'
              << "Active profile: " << status.activeProfile;
    // Profiles 0 to 2 are the ones that can be edited; any higher number, such as 3, gets the
    // note.
    if (status.activeProfile > 2) {
        std::cout << " (no profile that can be edited is selected)";
    }
    std::cout << "\nFaults to come: " << status.faults << '\n';
}

// Keeps a simulated keyboard with its channel until SIGINT or SIGTERM.
int serve(const CliOptions& options) {
    // serve hosts a keyboard of its own, so it is refused without --simulate instead of being sent
    // to a running program.
    if (!options.session.simulate) {
        return usageError(kSimCommand,
                          "sim serve needs --simulate: it serves a simulated keyboard");
    }
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGTERM);
    // Blocked before the channel's thread starts, so only sigwait below takes them.
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    // The model comes from the state file and the --model option; a failed choice carries its
    // error text.
    const sim::SimulatedModelChoice choice =
        sim::chooseSimulatedModel(options.session.stateFile, options.session.model);
    if (!choice.model) {
        return reportFailure("sim", choice.error);
    }
    sim::SimOptions simOptions;
    simOptions.model = *choice.model;
    simOptions.stateFile = options.session.stateFile;
    simOptions.reportLatency = options.session.reportLatency;
    sim::ControlledKeyboard keyboard(simOptions);
    if (!keyboard.channelOpen()) {
        return reportFailure("sim",
                             "the control channel cannot be opened: " + keyboard.channelError());
    }
    // A state error is only a warning: it goes to stderr and serving continues.
    if (!keyboard.stateError().empty()) {
        std::cerr << "quillmar-cli sim: " << keyboard.stateError() << '\n';
    }
    // The flush lets a reader on a pipe see this line before the process blocks in sigwait.
    std::cout << "Serving the simulated keyboard at " << keyboard.channelLocation()->socket.string()
              << " until interrupted\n"
              << std::flush;
    int signal = 0;
    // Because both signals are blocked, they do not end the process; sigwait returns, and the
    // normal return destroys keyboard and its channel.
    sigwait(&ending, &signal);
    return kExitOk;
}

int runSim(CliOptions& options) {
    CommandArgs args;
    // Up to three words, as in "press profile 1"; --same-path is the only flag.
    if (auto done = parseCommandArgs(
            options, kSimCommand,
            {.flags = {"--same-path"}, .minPositional = 1, .maxPositional = 3}, args)) {
        return *done;
    }
    // Copied because --same-path may add a word below.
    std::vector<std::string> words = args.positional;
    if (words[0] == "serve") {
        // serve rejects any further word and the --same-path flag.
        if (words.size() > 1 || args.has("--same-path")) {
            return usageError(kSimCommand, "sim serve takes no arguments");
        }
        return serve(options);
    }
    if (args.has("--same-path")) {
        if (words[0] != "replug") {
            return usageError(kSimCommand, "--same-path goes with replug only");
        }
        // The flag becomes a trailing word, so "replug --same-path" is parsed as the words replug
        // and same-path.
        words.emplace_back("same-path");
    }
    std::string error;
    // The request is checked here, before the channel is contacted; an unknown command is a usage
    // error.
    const std::optional<sim::ControlRequest> request = sim::parseControlRequest(words, error);
    if (!request) {
        return usageError(kSimCommand, error);
    }
    std::string line;
    // The line is rebuilt from the parsed request's words joined by single spaces; for example,
    // press, profile and 1 become "press profile 1".
    for (const std::string& word : sim::controlRequestWords(*request)) {
        line += (line.empty() ? "" : " ") + word;
    }
    const std::optional<sim::ControlLocation> location = sim::controlLocation(false, error);
    if (!location) {
        return reportFailure("sim", "the control channel cannot be reached: " + error,
                             kExitNoKeyboard);
    }
    sim::ControlReply reply;
    switch (sim::sendControlRequest(*location, line, reply)) {
        case sim::ControlSendResult::Answered:
            break;
        case sim::ControlSendResult::NoProgram:
            return reportFailure("sim", kNoProgram, kExitNoKeyboard);
        case sim::ControlSendResult::Refused:
        // Refused and Failed both carry their explanation in reply.text.
        case sim::ControlSendResult::Failed:
            return reportFailure("sim", reply.text);
    }
    // The program answered but the keyboard could not do it, such as a key pressed while
    // unplugged.
    if (!reply.ok) {
        return reportFailure("sim", reply.text);
    }
    // A status answer is parsed into fields, so it can be printed as text or as JSON.
    if (request->action == sim::ControlAction::Status) {
        const std::optional<sim::ControlStatus> status = sim::parseControlStatus(reply.text);
        if (!status) {
            return reportFailure("sim", "the program's status is not understood: " + reply.text);
        }
        printStatus(options.json, *status);
        return kExitOk;
    }
    if (options.json) {
        printJson(std::cout, {{"command", line}, {"result", reply.text}});
    } else {
        // The plain-text form capitalises the reply's first character; the JSON form keeps the
        // text as it was received.
        std::cout << char(std::toupper(static_cast<unsigned char>(reply.text[0])))
                  << reply.text.substr(1) << '\n';
    }
    return kExitOk;
}

}  // namespace

// Registers "sim" with its summary, the help text listing every command and fault plan word, and
// runSim as the handler.
const CliCommand kSimCommand{
    "sim", "drive the simulated keyboard of a running 'quillmar --simulate'",
    "usage: quillmar-cli [global options] sim COMMAND [--json]\n"
    "\n"
    "Drives the simulated keyboard of the desktop program started with 'quillmar --simulate'\n"
    "(or of 'quillmar-cli --simulate sim serve') while it runs, through a socket that only\n"
    "your user can use, so you can see how the program reacts to the keyboard:\n"
    "\n"
    "  unplug                 pull the keyboard out\n"
    "  plug                   plug it in again\n"
    "  replug [--same-path]   pull it out and plug it in at once, at a new path unless\n"
    "                         --same-path is given\n"
    "  press profile 0|1|2    press the keyboard's profile switch: that profile becomes\n"
    "                         active and the keyboard reports it (the window's Profile 1..3)\n"
    "  press lighting [up|down]\n"
    "                         press a brightness key: the keyboard reports that its lighting\n"
    "                         changed\n"
    "  press no-profile       the keyboard reports that no profile can be edited\n"
    "  fault PLAN             make the keyboard misbehave from its next command report on;\n"
    "                         PLAN is NAME=VALUE pairs separated by commas:\n"
    "                           skipReports=N       the next N reports pass untouched first\n"
    "                           dropReplies=N       no reply to the next N reports\n"
    "                           lateReplies=N       the next N replies come late, after the\n"
    "                                               program's read has given up\n"
    "                           errorReplies=N      the next N replies carry an error status:\n"
    "                           errorStatus=255|254  0xFF (the default) or 0xFE\n"
    "                           failWrites=N        the next N writes fail\n"
    "                           removeAfterReports=N  the keyboard is pulled out after N more\n"
    "                                               reports\n"
    "                           replugAtNewPath=1   ... and plugged in again at once\n"
    "                           failEventReads=N    the next N reads of its event collection\n"
    "                                               fail while it stays plugged in\n"
    "                         e.g. 'fault skipReports=2,errorReplies=1,errorStatus=254'\n"
    "  fault none             no more faults\n"
    "  status                 plugged in or not, active profile, model, path, faults to come\n"
    "  serve                  with --simulate: keep a simulated keyboard of your own with its\n"
    "                         channel until interrupted (Ctrl+C)\n"
    "\n"
    "The same plan words work in the QUILLMAR_SIM_FAULTS variable at start.\n"
    "Exit codes: 0 done, 1 the keyboard could not do it (for example a key pressed while\n"
    "it is unplugged), 2 usage error, 3 no program with a simulated keyboard is running.\n"
    "\n"
    "  --json   status: an object with connected, active_profile, model, path and faults;\n"
    "           the other commands: an object with command and result\n",
    runSim};

}  // namespace quillmar
