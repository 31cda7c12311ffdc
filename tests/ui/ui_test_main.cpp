// The main() of the window tests: the offscreen platform (unless a platform is chosen), private
// per-user folders, English texts, and one QApplication for every test.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "shell/language.h"
#include "tests/ui/ui_test_support.h"

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    quillmar::testing::PrivateUserFolders folders;
    quillmar::overrideLanguage(quillmar::kLanguageEnglish);
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
