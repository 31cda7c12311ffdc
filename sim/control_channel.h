// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The control channel of a running program's simulated keyboard: a Unix socket private to the
// user, so that `quillmar-cli sim ...` can pull the keyboard out, plug it back, press its keys
// and give it faults while the program runs. Only a program started with --simulate opens it.
//
// The socket is "quillmar-sim.socket" in $XDG_RUNTIME_DIR; without that variable, in
// "quillmar-<uid>" below the temporary folder (made with mode 0700 when missing). Either folder
// must belong to the user and be writable by nobody else, or the channel stays closed. The socket
// has mode 0600 and the server takes requests only from a peer of its own user (SO_PEERCRED); the
// client, for its part, talks only to a server of its own user. A lock file beside the socket
// says which program owns it, so a second program does not take over a channel in use, and a
// socket left behind by a program that died is replaced.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "sim/control_protocol.h"
#include "sim/simulated_keyboard.h"

namespace quillmar::sim {

struct ControlLocation {
    std::filesystem::path socket;
    std::filesystem::path lock;
};

// Where the channel of this user is; nothing, with `error` set, when the folder is missing or
// not private. `create` makes the fallback folder when it does not exist.
std::optional<ControlLocation> controlLocation(bool create, std::string& error);
// The same for a given folder (tests).
std::optional<ControlLocation> controlLocationIn(const std::filesystem::path& folder, bool create,
                                                 std::string& error);

struct ControlServerOptions {
    ControlLocation location;
    // The user whose programs may send requests.
    uid_t allowedUser = ::getuid();
    // A client that has not sent its line within this time is dropped.
    int requestTimeoutMs = 2000;
};

class ControlServer {
public:
    // Opens the socket and serves requests on a thread of its own; nothing, with `error` set,
    // when the channel cannot be opened. The keyboard must outlive the server.
    static std::unique_ptr<ControlServer> start(SimulatedKeyboard& keyboard,
                                                ControlServerOptions options, std::string& error);
    // Stops serving, joins the thread, removes the socket.
    ~ControlServer();
    ControlServer(const ControlServer&) = delete;
    ControlServer& operator=(const ControlServer&) = delete;

    const ControlLocation& location() const { return options_.location; }

    struct Descriptors;

private:
    ControlServer(SimulatedKeyboard& keyboard, ControlServerOptions options,
                  std::unique_ptr<Descriptors> descriptors);
    void serve(std::stop_token stop);
    void answer(int client);

    SimulatedKeyboard& keyboard_;
    ControlServerOptions options_;
    std::unique_ptr<Descriptors> descriptors_;
    std::jthread thread_;
};

enum class ControlSendResult {
    Answered,   // the reply is in `reply`
    NoProgram,  // no program of this user serves the channel
    Refused,    // the server is not of this user, or it closed without answering
    Failed,     // the socket could not be used (the reason is in `reply.text`)
};

// Sends one request line and waits up to `timeoutMs` for the reply line.
ControlSendResult sendControlRequest(const ControlLocation& location, std::string_view line,
                                     ControlReply& reply, int timeoutMs = 5000);

}  // namespace quillmar::sim
