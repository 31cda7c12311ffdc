// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Arbitrary reply reports, of any length and content, answering every command that reads a
// reply: nothing may crash or touch memory outside the caller's buffers, and every command ends
// with one of the documented results.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "device/command_set.h"
#include "device/connection_state.h"
#include "device/hid_device.h"
#include "device/transport.h"

namespace {

using namespace quillmar;

// The configuration collection of the simulated keyboard's control interface.
const std::vector<std::uint8_t> kDescriptor{
    0x06, 0x1C, 0xFF, 0x09, 0x92, 0xA1, 0x01, 0x85, 0x04, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75,
    0x08, 0x95, 0x3F, 0x09, 0x01, 0x81, 0x02, 0x95, 0x3F, 0x09, 0x01, 0x91, 0x02, 0xC0};

// Replies are cut from the fuzz input: a length byte (0..79), then that many bytes.
class InputReplies : public HidConnection {
public:
    // Keeps a view of the fuzzer's bytes. Each read moves it past the reply it returns, so the
    // commands take the replies in turn.
    explicit InputReplies(std::span<const std::uint8_t> input) : input_(input) {}

    HidAttributes attributes() const override { return {0x320F, 0x505B, 1}; }
    std::vector<std::uint8_t> reportDescriptor() const override { return kDescriptor; }
    std::size_t collectionIndex() const override { return 0; }

    bool read(std::span<std::uint8_t> buffer, std::size_t& transferred, int timeoutMs) override {
        transferred = 0;
        // The transport drains waiting reports with timeout 0. Refusing those reads keeps the
        // drain from eating the replies meant for the commands.
        if (timeoutMs == 0 || input_.empty()) {
            return false;  // nothing waiting to be drained; an exhausted input is a silent keyboard
        }
        // The length byte is taken modulo 80 and cut to what remains: bytes {0x52, a, b} give 82 %
        // 80 = 2, so the reply is {a, b}.
        const std::size_t length = std::min<std::size_t>(input_[0] % 80, input_.size() - 1);
        const auto reply = input_.subspan(1, length);
        input_ = input_.subspan(1 + length);
        // A reply longer than the buffer is cut. A shorter one leaves the rest of the buffer as it
        // was and reports the smaller count.
        transferred = std::min(buffer.size(), reply.size());
        std::copy_n(reply.begin(), transferred, buffer.begin());
        return true;
    }
    // Every write is taken whole, so only the replies vary.
    bool write(std::span<const std::uint8_t> report, std::size_t& transferred, int) override {
        transferred = report.size();
        return true;
    }
    void stop() override {}

private:
    std::span<const std::uint8_t> input_;
};

class OneConnection : public HidBackend {
public:
    explicit OneConnection(std::span<const std::uint8_t> input) : input_(input) {}
    // The only path, matching the vendor and product ids that attributes() gives.
    bool listPaths(std::vector<std::string>& paths) override {
        paths = {"fuzz#vid_320f&pid_505b"};
        return true;
    }
    std::unique_ptr<HidConnection> open(const std::string&, const HidOpenOptions&) override {
        return std::make_unique<InputReplies>(input_);
    }
    bool probe(const std::string&) override { return true; }

private:
    std::span<const std::uint8_t> input_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    // The first byte is kept for the model choice, so the replies start after it.
    OneConnection backend(input.empty() ? input : input.subspan(1));
    HidDevice device(backend);
    ConnectionState connection;
    // Its lowest bit picks the keyboard model.
    connection.selectModel(!input.empty() && (input[0] & 1) ? kModel7903 : kModel505B);
    connection.deviceConnected = device.open("fuzz#vid_320f&pid_505b", true, true, true, false);
    // The read timeout is 1 ms rather than 0, so command reads are not taken for drain reads and
    // each one takes a reply. Each exchange makes 4 attempts.
    Transport transport(device, connection.deviceConnected, TransportTimeouts{1000, 1, 4});
    CommandSet commands(transport, connection);

    std::array<std::uint8_t, 44> info{};
    std::array<std::uint8_t, 56> parameters{};
    std::vector<std::uint8_t> table(static_cast<std::size_t>(connection.keyTableSize.load()));
    std::vector<std::uint8_t> area(300);
    // Any result outside the five documented ones aborts, which the fuzzer records as a failure.
    const auto documented = [](int result) {
        if (result != kSuccess && result != kNoReply && result != kWriteFailed &&
            result != kStatusError && result != kStatusBusy) {
            std::abort();
        }
    };
    // The commands run in one sequence over one reply stream, so what each gets depends on how
    // many replies those before it took.
    documented(commands.BeginConfig());
    documented(commands.ReadDeviceInfo(info));
    documented(commands.ReadParameters(parameters, 1, 96));
    for (int profile = 0; profile < 3; ++profile) {
        documented(commands.ReadKeyTable(table, profile));
    }
    documented(commands.ReadDefaultKeyTable(table));
    documented(commands.ReadMacroArea(area, area.size()));
    documented(commands.WriteMacroArea(area, area.size()));
    documented(commands.DeviceTest());
    return 0;
}
