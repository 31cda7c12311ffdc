// How the device threads reach the Qt main window: every call is carried over to the window's
// thread. A "send" waits for the handler, but gives up when the sending thread is asked to stop,
// so shutdown can always join the device threads.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "device/main_window_link.h"

namespace quillmar {

// What the link asks of the window, always on the window thread.
class MainWindowTarget {
public:
    virtual ~MainWindowTarget() = default;
    virtual std::int64_t onMainMessage(std::uint32_t message, std::uint64_t wParam,
                                       std::int64_t lParam) = 0;
    virtual void startWindowTimer(int timerId, int periodMs) = 0;
    virtual void setTrayIconNumber(int iconId) = 0;
    virtual void hideMainWindow() = 0;
    virtual void showMessageLater(const std::string& text) = 0;
    virtual void showNoProfileNotice(bool shown) = 0;
};

class QtMainWindowLink : public MainWindowLink {
public:
    // `context` is the window object: calls run on its thread and are dropped once it is gone.
    QtMainWindowLink(QObject& context, MainWindowTarget& target);

    bool sendMessage(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam,
                     std::stop_token stop) override;
    void postMessage(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam) override;
    void startTimer(int timerId, int periodMs) override;
    void setTrayIcon(int iconId) override;
    void hideWindow() override;
    void showMessage(const std::string& text) override;
    void setNoProfileNotice(bool shown) override;

    // Calls after this are dropped (shutdown).
    void close();

private:
    void post(std::function<void()> work);

    QPointer<QObject> context_;
    MainWindowTarget& target_;
    std::shared_ptr<std::atomic<bool>> closed_;
};

}  // namespace quillmar
