// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A supported keyboard whose nodes can't be opened is told apart from no keyboard at all.
#include <gtest/gtest.h>

#include "device/keyboard_access_problem.h"
#include "tests/hid/fake_hidraw_tree.h"
#include "tests/hid/report_descriptors.h"

namespace quillmar {
namespace {

using test_hidraw::FakeHidrawTree;

constexpr const char* kKeyboard505B = "0003:0000320F:0000505B";
constexpr const char* kOtherVendor = "0003:0000046D:0000C077";

void addKeyboard(FakeHidrawTree& tree, int first) {
    tree.addNode({first, kKeyboard505B, test_descriptors::kBootKeyboard, "0105"});
    tree.addNode({first + 1, kKeyboard505B, test_descriptors::consumerAndVendor(), "0105"});
}

TEST(KeyboardAccessProblem, DeniedKeyboardNodesGiveTheUdevHint) {
    FakeHidrawTree tree;
    tree.addNode({0, kOtherVendor, test_descriptors::kMouse, ""});
    addKeyboard(tree, 1);
    tree.denyAccess(1);
    tree.denyAccess(2);
    HidrawBackend backend = tree.backend();
    const std::string hint = keyboardAccessProblem(backend);
    EXPECT_NE(hint.find("install the udev rule: "), std::string::npos) << hint;
    EXPECT_NE(hint.find("70-quillmar.rules"), std::string::npos) << hint;
    EXPECT_NE(hint.find("320f:505b"), std::string::npos) << hint;
    EXPECT_NE(hint.find(tree.nodePath(1)), std::string::npos) << hint;
}

TEST(KeyboardAccessProblem, OnlyTheConfigurationNodeDeniedStillGivesTheHint) {
    FakeHidrawTree tree;
    addKeyboard(tree, 0);
    tree.denyAccess(1);
    HidrawBackend backend = tree.backend();
    EXPECT_NE(keyboardAccessProblem(backend).find(tree.nodePath(1)), std::string::npos);
}

TEST(KeyboardAccessProblem, NothingToSayWithoutAKeyboardOrWhenItOpens) {
    FakeHidrawTree tree;
    tree.addNode({0, kOtherVendor, test_descriptors::kMouse, ""});
    tree.denyAccess(0);  // another vendor's device: not ours to explain
    HidrawBackend backend = tree.backend();
    EXPECT_EQ(keyboardAccessProblem(backend), "");
    addKeyboard(tree, 1);
    EXPECT_EQ(keyboardAccessProblem(backend), "");
    // Half of it unplugged: what is left opens, nothing to explain.
    tree.removeNode(2);
    EXPECT_EQ(keyboardAccessProblem(backend), "");
}

}  // namespace
}  // namespace quillmar
