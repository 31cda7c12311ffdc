// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main() of the window tests: the test environment of every test (tests/support: private
// HOME and XDG folders, English locale, the offscreen platform forced), the build's data folder
// with its skins as the program folder, and one QApplication for every test.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>

#include "tests/qt/support/ui_test_support.h"
#include "tests/support/missing_texts.h"
#include "tests/support/test_sandbox.h"

int main(int argc, char** argv) {
    quillmar::testing::SandboxSetup setup = quillmar::testing::sourceTreeSetup();
    setup.dataFolder = quillmar::testing::buildDataFolder();
    // Static: also removed when a test ends the process with exit().
    static const quillmar::testing::TestSandbox sandbox(setup);
    if (!sandbox.ready()) {
        std::fprintf(stderr, "test environment: cannot make a temporary folder\n");
        return 1;
    }
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    quillmar::testing::installMissingTextCheck();
    return RUN_ALL_TESTS();
}
