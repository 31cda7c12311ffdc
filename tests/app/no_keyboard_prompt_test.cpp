// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What Open says without a keyboard: "no keyboard" when there is none, the udev rule when a
// supported keyboard is plugged in but may not be opened (also on standard error).
#include <gtest/gtest.h>

#include "qt/main_window/no_keyboard_prompt.h"
#include "sim/simulated_keyboard.h"
#include "tests/hid/fake_hidraw_tree.h"
#include "tests/hid/report_descriptors.h"

namespace quillmar {
namespace {

using test_hidraw::FakeHidrawTree;

TEST(NoKeyboardPrompt, NoKeyboardAtAll) {
    FakeHidrawTree tree;
    HidrawBackend backend = tree.backend();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(noKeyboardPrompt(&backend),
              "No keyboard found. Please connect the Tarnel TK7400QX keyboard.");
    EXPECT_EQ(noKeyboardPrompt(nullptr),
              "No keyboard found. Please connect the Tarnel TK7400QX keyboard.");
    sim::SimulatedKeyboard unplugged(sim::SimOptions{.pluggedIn = false});
    EXPECT_EQ(noKeyboardPrompt(&unplugged),
              "No keyboard found. Please connect the Tarnel TK7400QX keyboard.");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(NoKeyboardPrompt, AKeyboardWeMayNotOpenNamesTheUdevRule) {
    FakeHidrawTree tree;
    tree.addNode({3, "0003:00000C45:00007903", test_descriptors::consumerAndVendor(), "0105"});
    tree.denyAccess(3);
    HidrawBackend backend = tree.backend();
    ::testing::internal::CaptureStderr();
    const std::string prompt = noKeyboardPrompt(&backend);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(prompt.rfind("The keyboard is plugged in, but the system does not let Quillmar "
                           "open it.",
                           0),
              0U)
        << prompt;
    EXPECT_NE(prompt.find("sudo install -m 0644 packaging/udev/70-quillmar.rules "
                          "/etc/udev/rules.d/"),
              std::string::npos)
        << prompt;
    EXPECT_EQ(errors.rfind("quillmar: no permission to open " + tree.nodePath(3), 0), 0U) << errors;
    EXPECT_NE(errors.find("udevadm control --reload-rules"), std::string::npos) << errors;
}

}  // namespace
}  // namespace quillmar
