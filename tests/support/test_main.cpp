// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main() of every GoogleTest binary: the sandboxed test environment (test_sandbox.h), then
// the tests, with a language lookup that finds no text failing the test that made it.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/missing_texts.h"
#include "tests/support/test_sandbox.h"

int main(int argc, char** argv) {
    quillmar::testing::SandboxSetup setup = quillmar::testing::sourceTreeSetup();
#ifdef QUILLMAR_TEST_PROGRAM_FOLDER
    setup.dataFolder = QUILLMAR_TEST_PROGRAM_FOLDER;  // quillmar_test(... DATA_DIR folder)
#endif
    // Static: also removed when a test ends the process with exit().
    static const quillmar::testing::TestSandbox sandbox(setup);
    if (!sandbox.ready()) {
        std::fprintf(stderr, "test environment: cannot make a temporary folder\n");
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    quillmar::testing::installMissingTextCheck();
    return RUN_ALL_TESTS();
}
