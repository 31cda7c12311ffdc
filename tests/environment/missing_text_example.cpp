// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Looks up a language key that no language file has: the test environment must fail this test
// (test_environment_test.cpp runs it and checks that it does).
#include <gtest/gtest.h>

#include "config/language.h"

TEST(MissingTextExample, LooksUpAKeyNoFileHas) {
    EXPECT_EQ(quillmar::text("NO_SUCH_KEY_ANYWHERE"), "#Error");
}
