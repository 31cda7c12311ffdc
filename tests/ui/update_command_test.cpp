// `quillmar /Update` seen from outside: real processes on the offscreen platform. With a program
// running, the command reaches it over the single-instance channel, the sender ends at once and
// the running program shows its firmware update dialog; with none running, the start becomes the
// program and opens the dialog once its window exists.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "shell/ui/single_instance.h"
#include "tests/ui/ui_test_support.h"

namespace quillmar {
namespace {

constexpr int kGenerousMs = 30000;
const QString kDialogShown = QStringLiteral("dialog CQuillmar_DlgUpdate");

class Program {
public:
    explicit Program(const QStringList& arguments) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUILLMAR_UI_TRACE"), QStringLiteral("1"));
        env.insert(QStringLiteral("QUILLMAR_NAMED_EVENTS"), QStringLiteral("0"));
        env.insert(QStringLiteral("QUILLMAR_SESSION_WATCH"), QStringLiteral("0"));
        process_.setProcessEnvironment(env);
        process_.setProgram(QStringLiteral(QUILLMAR_APP_PATH));
        process_.setArguments(arguments);
        process_.start();
    }
    ~Program() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(kGenerousMs);
        }
    }
    // Waits for a trace line of the program's standard error.
    bool waitFor(const QString& event) {
        return testing::waitUntil(
                   [&] {
                       errors_ += process_.readAllStandardError();
                       return errors_.contains(event.toUtf8()) ||
                              process_.state() == QProcess::NotRunning;
                   },
                   kGenerousMs) &&
               errors_.contains(event.toUtf8());
    }
    int finish() {
        if (!process_.waitForFinished(kGenerousMs) ||
            process_.exitStatus() != QProcess::NormalExit) {
            return -1;
        }
        errors_ += process_.readAllStandardError();
        return process_.exitCode();
    }
    int count(const QString& event) {
        errors_ += process_.readAllStandardError();
        return static_cast<int>(errors_.count(event.toUtf8()));
    }
    std::string errors() {
        errors_ += process_.readAllStandardError();
        return errors_.toStdString();
    }

private:
    QProcess process_;
    QByteArray errors_;
};

TEST(UpdateCommand, TheRunningProgramShowsItsFirmwareUpdateDialog) {
    Program first({QStringLiteral("--simulate"), QStringLiteral("/Start")});
    ASSERT_TRUE(first.waitFor(QStringLiteral("ready"))) << first.errors();
    EXPECT_EQ(first.count(kDialogShown), 0);

    // Any letter case; the sender has its answer while the dialog is open and ends with 0.
    Program sender({QStringLiteral("/uPdAtE")});
    EXPECT_EQ(sender.finish(), 0) << sender.errors();
    EXPECT_TRUE(first.waitFor(kDialogShown)) << first.errors();
    EXPECT_EQ(sender.count(QStringLiteral("ready")), 0) << "the sender opened no window";

    // Asked again while it is open: the open dialog is brought to the front, no second one.
    Program again({QStringLiteral("/UPDATE")});
    EXPECT_EQ(again.finish(), 0);
    // /Kill cancels the open dialog and ends the program.
    EXPECT_EQ(signalRunningInstance(defaultInstancePaths(), killSignal()), SignalResult::Handled);
    EXPECT_EQ(first.finish(), 0);
    EXPECT_EQ(first.count(kDialogShown), 1);
}

TEST(UpdateCommand, WithNoneRunningTheStartOpensTheDialogOnceItsWindowExists) {
    Program only({QStringLiteral("/Update"), QStringLiteral("--simulate")});
    ASSERT_TRUE(only.waitFor(kDialogShown)) << only.errors();
    const std::string trace = only.errors();
    EXPECT_LT(trace.find("ready"), trace.find(kDialogShown.toStdString()));
    EXPECT_EQ(signalRunningInstance(defaultInstancePaths(), killSignal()), SignalResult::Handled);
    EXPECT_EQ(only.finish(), 0);
}

}  // namespace
}  // namespace quillmar
