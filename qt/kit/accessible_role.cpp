// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/accessible_role.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QVariant>

namespace quillmar {
namespace {

// Dynamic property holding an AccessibleKind as an int; setAccessibleKind writes it, and
// kindFactory reads it to choose an interface.
constexpr const char* kKindProperty = "quillmarAccessibleKind";

// What every interface made here is, so that one Qt made earlier can be told apart.
class KindInterface {
public:
    // The virtual destructor makes the class polymorphic, so setAccessibleKind can use
    // dynamic_cast to tell an interface made here from one Qt made.
    virtual ~KindInterface() = default;
};

// Reports a check button as a page tab: selectable, selected while checked, and with a press
// action.
class PageTabAccessible : public QAccessibleWidget, public KindInterface {
public:
    explicit PageTabAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::PageTab) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = button()->isChecked();
        return state;
    }

    QStringList actionNames() const override {
        // press is listed first, ahead of the widget's own actions.
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override {
        if (name == pressAction()) {
            // A press on a disabled tab does nothing but still counts as handled.
            if (button()->isEnabled()) {
                button()->click();
            }
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// For pictures and labels: never focusable, never reported as disabled, and with no actions.
class DecorationAccessible : public QAccessibleWidget, public KindInterface {
public:
    DecorationAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = false;
        state.disabled = false;  // a picture is neither enabled nor disabled
        return state;
    }

    QStringList actionNames() const override { return {}; }
};

// Reports a combo box by its accessible name, with the current text as both value and description.
class NamedListAccessible : public QAccessibleWidget, public KindInterface {
public:
    explicit NamedListAccessible(QComboBox* list)
        : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
            case QAccessible::Name:
                return list()->accessibleName();
            case QAccessible::Value:
            case QAccessible::Description:
                return list()->currentText();
            default:
                return QAccessibleWidget::text(kind);
        }
    }

    // The drop-down list (a window of its own, so no child widget), and the edit field of an
    // editable list.
    int childCount() const override { return list()->lineEdit() != nullptr ? 2 : 1; }

    // Child 0 is the popup view; child 1 is the edit field, present only when the list is
    // editable; any other index gives null.
    QAccessibleInterface* child(int index) const override {
        if (index == 0) {
            return QAccessible::queryAccessibleInterface(list()->view());
        }
        if (index == 1 && list()->lineEdit() != nullptr) {
            return QAccessible::queryAccessibleInterface(list()->lineEdit());
        }
        return nullptr;
    }

    // The inverse of child: 0 for the view, 1 for the edit field, -1 for null or any other object.
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) {
            return -1;
        }
        if (child->object() == list()->view()) {
            return 0;
        }
        if (list()->lineEdit() != nullptr && child->object() == list()->lineEdit()) {
            return 1;
        }
        return -1;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        // Expanded exactly while the popup view is visible.
        state.expanded = list()->view() != nullptr && list()->view()->isVisible();
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction(), showMenuAction()} + QAccessibleWidget::actionNames();
    }

    // Both press and show-menu open the popup; other actions go to the widget.
    void doAction(const QString& name) override {
        if (name == pressAction() || name == showMenuAction()) {
            list()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }
};

// Returns null for non-widgets, for widgets without the kind property, and for a kind whose widget
// type does not match, which leaves those objects to Qt's other factories. The class name is not
// used.
QAccessibleInterface* kindFactory(const QString& /*className*/, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    const QVariant kind = widget->property(kKindProperty);
    if (!kind.isValid()) {
        return nullptr;
    }
    // The stored int is turned back into the enum that setAccessibleKind wrote.
    switch (static_cast<AccessibleKind>(kind.toInt())) {
        case AccessibleKind::PageTab:
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                return new PageTabAccessible(button);
            }
            return nullptr;
        case AccessibleKind::Decoration:
            return new DecorationAccessible(widget, QAccessible::Graphic);
        case AccessibleKind::Label:
            return new DecorationAccessible(widget, QAccessible::StaticText);
        case AccessibleKind::NamedList:
            if (auto* list = qobject_cast<QComboBox*>(widget)) {
                return new NamedListAccessible(list);
            }
            return nullptr;
    }
    return nullptr;
}

}  // namespace

// Marks the widget with its kind and makes sure that the next query builds an interface of that
// kind.
void setAccessibleKind(QWidget& widget, AccessibleKind kind) {
    // Installed last, so asked first, before Qt's own factories.
    QAccessible::installFactory(kindFactory);
    widget.setProperty(kKindProperty, static_cast<int>(kind));
    // Qt may have made the widget's interface already (a change of its name or state is
    // announced through it): that one is dropped, and the next question gets the right kind.
    QAccessibleInterface* current = QAccessible::queryAccessibleInterface(&widget);
    // Only an interface not made here is dropped; one of this file's kinds is kept.
    if (current != nullptr && dynamic_cast<KindInterface*>(current) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
    }
    if (auto* list = qobject_cast<QComboBox*>(&widget); list && kind == AccessibleKind::NamedList) {
        // The choice is the description: screen readers are told when it changes.
        QObject::connect(list, &QComboBox::currentTextChanged, list, [list] {
            // The description is the current text, so a change of choice is announced as a
            // description change.
            QAccessibleEvent event(list, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&event);
        });
    }
}

}  // namespace quillmar
