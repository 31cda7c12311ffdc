// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Helpers of the window tests: the build tree's data folder, scratch folders and skin files
// written for one test, bounded waits on events, and controls found by id.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace quillmar::testing {

// A fresh folder removed with its content at the end of the test.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The data folder the build put together (generated skin, language files, help).
std::filesystem::path buildDataFolder();

void writeFile(const std::filesystem::path& file, const std::string& content);

// Processes events until the condition holds, at most `timeoutMs` (a hard bound, not a
// pause: the wait ends as soon as the condition holds).
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

// Calls `arrived` each time an event of `type` is about to be delivered to `watched` (before the
// object handles it), for the life of the object.
class EventWatch : public QObject {
public:
    EventWatch(QObject& watched, QEvent::Type type, std::function<void()> arrived);
    ~EventWatch() override;
    EventWatch(const EventWatch&) = delete;
    EventWatch& operator=(const EventWatch&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QObject& watched_;
    QEvent::Type type_;
    std::function<void()> arrived_;
};

// Thrown when a test looks up a control that is not there; GoogleTest reports its message as the
// test's failure, so a wrong id fails the test instead of crashing it.
class ControlNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string controlProblem(int id, std::string_view idName, const QWidget* found,
                           const std::type_info& wanted);

// The control registered under `id` in `dialog` (anything with control(int)), as a T; never
// nullptr. Use it through FIND_CONTROL, which names the id.
template <class T, class Dialog>
T* findControl(const Dialog& dialog, int id, std::string_view idName) {
    QWidget* control = dialog.control(id);
    T* typed = dynamic_cast<T*>(control);
    if (typed == nullptr) {
        throw ControlNotFound(controlProblem(id, idName, control, typeid(T)));
    }
    return typed;
}

// What a screen reader finds below the widget (as /work/shared/tools/a11y-tree does): the roles of
// the visible controls (buttons, check boxes, sliders, lists, texts ...) that have no name.
std::vector<std::string> unnamedVisibleControls(QWidget& top);

}  // namespace quillmar::testing

// FIND_CONTROL(CPngButton, dialog, kIdApply): the dialog's control of that id as a CPngButton*;
// a wrong id or type fails the test with a message naming "kIdApply".
#define FIND_CONTROL(Type, dialog, id) ::quillmar::testing::findControl<Type>((dialog), (id), #id)
