// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/qt/support/ui_test_support.h"

#include <cxxabi.h>
#include <unistd.h>

#include <QAccessible>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "tests/support/test_sandbox.h"

namespace quillmar::testing {
namespace {

// mkdtemp swaps the trailing XXXXXX for a unique suffix inside the string's own buffer, so on
// success the pattern holds the created folder's name; on failure the result is an empty path.
std::filesystem::path makeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillmar-ui-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern;
}

// Demangles with the C++ ABI so messages show class names as written in the source; the unique_ptr
// returns the buffer with std::free, and a failed demangle (nonzero status or null) falls back to
// the raw name.
std::string readableName(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

// The path is empty when the folder could not be made.
ScratchFolder::ScratchFolder() : path_(makeTempFolder()) {}

ScratchFolder::~ScratchFolder() {
    // The whole tree goes with the object, so files put under path() by writeFile do not outlive
    // the test.
    removeTree(path_);
}

std::filesystem::path buildDataFolder() {
    // A macro the build must define; this file does not compile without it.
    return QUILLMAR_TEST_DATA_DIR;
}

void writeFile(const std::filesystem::path& file, const std::string& content) {
    // Missing parent folders are made first, so a skin file can be written deep into a fresh
    // scratch folder; binary mode writes the content byte for byte.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    // Returns true as soon as the condition holds and false once the timeout passes.
    return QTest::qWaitFor(condition, timeoutMs);
}

EventWatch::EventWatch(QObject& watched, QEvent::Type type, std::function<void()> arrived)
    : watched_(watched), type_(type), arrived_(std::move(arrived)) {
    // The watched object must outlive the watch, since the destructor calls removeEventFilter on
    // it.
    watched_.installEventFilter(this);
}

EventWatch::~EventWatch() {
    watched_.removeEventFilter(this);
}

bool EventWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &watched_ && event->type() == type_) {
        arrived_();
    }
    // Returning false passes every event on to the object, so the watch only observes and never
    // swallows one.
    return false;
}

std::string controlProblem(int id, std::string_view idName, const QWidget* found,
                           const std::type_info& wanted) {
    // For id 12 named "kIdApply" with no widget found, this gives "the dialog has no control
    // kIdApply (id 12)".
    const std::string named = std::string(idName) + " (id " + std::to_string(id) + ")";
    if (found == nullptr) {
        return "the dialog has no control " + named;
    }
    // typeid on the dereferenced widget yields its dynamic type, so the message names the actual
    // widget class that is registered under the id.
    return "the control " + named + " is a " + readableName(typeid(*found)) + ", not a " +
           readableName(wanted);
}

namespace {

// Only these roles count as controls; nodes of other roles are not reported, but their children
// are still visited.
bool isControlRole(QAccessible::Role role) {
    switch (role) {
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::Slider:
        case QAccessible::EditableText:
        case QAccessible::List:
        case QAccessible::Table:
        case QAccessible::PageTab:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
        case QAccessible::SpinBox:
            return true;
        default:
            return false;
    }
}

void collectUnnamed(QAccessibleInterface* node, std::vector<std::string>& out, int depth) {
    // The depth cap of 40 ends the walk on an unexpectedly deep or looping tree.
    if (node == nullptr || depth > 40) {
        return;
    }
    // Invisible nodes are not reported, but their children are still walked; a name of only spaces
    // counts as none.
    if (!node->state().invisible && isControlRole(node->role()) &&
        node->text(QAccessible::Name).trimmed().isEmpty()) {
        // Each entry is the role as its enum number, a space, and the objectName (empty when the
        // node has no QObject).
        out.push_back(std::to_string(static_cast<int>(node->role())) + " " +
                      (node->object() != nullptr ? node->object()->objectName().toStdString()
                                                 : std::string()));
    }
    for (int i = 0; i < node->childCount(); ++i) {
        collectUnnamed(node->child(i), out, depth + 1);
    }
}

}  // namespace

std::vector<std::string> unnamedVisibleControls(QWidget& top) {
    std::vector<std::string> unnamed;
    // A null interface for the top widget makes the walk return at once, giving an empty list.
    collectUnnamed(QAccessible::queryAccessibleInterface(&top), unnamed, 0);
    return unnamed;
}

}  // namespace quillmar::testing
