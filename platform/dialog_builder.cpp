// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog_builder.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>

#include "platform/command_target.h"
#include "platform/mnemonic_text.h"
#include "platform/resource_icons.h"
#include "platform/shown_text.h"
#include "res/ids.h"

namespace platform {
namespace {

// Name of the dynamic property that stores each built widget's template id; controlIdOf reads it
// back.
constexpr const char* kControlId = "crvnControlId";

QString textOf(const dialogs::ControlTemplate& control) {
    // A control without text gets an empty string.
    return control.text != nullptr ? shownText(control.text) : QString();
}

void routeClicks(QPushButton* button, QWidget& root, int id) {
    // The connection has root as its context, so it is dropped with root. The target is looked up
    // at click time, so a target set up after build still counts. The Ok and Cancel fallback runs
    // only when no target handled the command.
    QObject::connect(button, &QPushButton::clicked, &root, [&root, id] {
        CommandTarget* target = nearestCommandTarget(&root);
        if (target != nullptr && dispatchCommand(*target, id)) return;
        if (auto* dialog = qobject_cast<QDialog*>(&root)) {
            if (id == ids::kOk) dialog->accept();
            if (id == ids::kCancel) dialog->reject();
        }
    });
}

}  // namespace

// dialog_ is kept by reference, so the template must outlive the builder; units_ is computed once
// from the template font.
DialogBuilder::DialogBuilder(const dialogs::DialogTemplate& dialog)
    : dialog_(dialog), units_(dialog.fontName, dialog.fontPointSize) {}

// Setting a factory again for the same id replaces the earlier one.
DialogBuilder& DialogBuilder::setFactory(int id, const Factory& factory) {
    // QHash takes its values by const reference only.
    factories_.insert(id, factory);
    return *this;
}

DialogBuilder& DialogBuilder::setListFactory(Factory factory) {
    listFactory_ = std::move(factory);
    return *this;
}

namespace {

// A control's text as a screen reader should say it: without its mnemonic mark.
QString accessibleText(const dialogs::ControlTemplate& control) {
    // An icon's text is a resource name, not a label, so it gets no accessible text.
    if (control.text == nullptr || control.kind == dialogs::ControlKind::Icon) return {};
    return withoutMnemonic(QString::fromUtf8(control.text));
}

}  // namespace

QString withoutMnemonic(const QString& text) {
    // "确定(&O)": the bracketed letter goes with its mark.
    return withoutMarks(text, u"&)", false);
}

QWidget* DialogBuilder::create(QWidget& root, const dialogs::ControlTemplate& control) {
    using K = dialogs::ControlKind;
    // A factory overrides the control kind; controls without an id never use factories. A factory
    // may return null, which build and nameControls handle.
    if (control.id != ids::kNoControlId && factories_.contains(control.id)) {
        return factories_.value(control.id)(&root, control);
    }
    switch (control.kind) {
        case K::PushButton:
        case K::DefaultPushButton: {
            auto* button = new QPushButton(textOf(control), &root);
            // The default button is the one Enter presses.
            button->setDefault(control.kind == K::DefaultPushButton);
            routeClicks(button, root, control.id);
            return button;
        }
        case K::StaticText: {
            auto* label = new QLabel(textOf(control), &root);
            label->setTextFormat(Qt::PlainText);
            return label;
        }
        case K::Icon: {
            auto* label = new QLabel(&root);
            // An icon's text names its resource, drawn at 32 by 32 pixels; build fixes the same
            // size.
            label->setPixmap(resourceIcon(control.text).pixmap(32, 32));
            return label;
        }
        case K::Edit:
            return new QLineEdit(textOf(control), &root);
        case K::DropDownList: {
            auto* combo = new QComboBox(&root);
            combo->setEditable(false);
            return combo;
        }
        case K::ListControl:
            if (listFactory_) return listFactory_(&root, control);
            return new QWidget(&root);
        case K::TabControl:
            return new QTabWidget(&root);
    }
    // Reached only for a kind value outside the listed ones.
    return new QWidget(&root);
}

void DialogBuilder::build(QWidget& root) {
    // Set before the controls exist, so each child inherits the template font.
    root.setFont(units_.font());
    if (dialog_.caption != nullptr) {
        root.setWindowTitle(shownText(dialog_.caption));
        keepSourceCaption(root, dialog_.caption);
    }
    const QSize client = units_.toPixels(dialog_.width, dialog_.height);
    if (dialog_.frame == dialogs::DialogFrame::Modal) {
        root.setFixedSize(client);
    } else {
        // A page inside a window: the window never makes it smaller than its controls.
        root.resize(client);
        root.setMinimumSize(client);
    }

    // built_ stays parallel to dialog_.controls, null entries included, because nameControls pairs
    // them by index.
    built_.clear();
    for (const dialogs::ControlTemplate& control : dialog_.controls) {
        QWidget* widget = create(root, control);
        built_.push_back(widget);
        if (widget == nullptr) continue;
        // A factory may have given the widget another parent; reparenting to root puts its
        // geometry in root's coordinates.
        if (widget->parentWidget() != &root) widget->setParent(&root);
        QRect rect = units_.toPixels(control.x, control.y, control.width, control.height);
        // A drop-down list's template height includes its open list; closed, it is
        // as high as its font needs.
        if (control.kind == dialogs::ControlKind::DropDownList) {
            // Example: 100 du high with baseY 16 is 200 px; with a size hint of 24 px, the closed
            // box is 24 px high.
            rect.setHeight(std::min(rect.height(), widget->sizeHint().height()));
        }
        // Icons keep their template position but always get the 32 by 32 size of their pixmap.
        if (control.kind == dialogs::ControlKind::Icon) rect.setSize({32, 32});
        widget->setGeometry(rect);
        widget->setProperty(kControlId, control.id);
        if (control.text != nullptr && control.kind != dialogs::ControlKind::Icon &&
            control.kind != dialogs::ControlKind::Edit)
            keepSourceText(*widget, control.text);
        if (control.id != ids::kNoControlId) {
            widget->setObjectName(QStringLiteral("control%1").arg(control.id));
            // With two controls of the same id, the later one replaces the earlier in controls_,
            // so control(id) returns the later.
            controls_.insert(control.id, widget);
        }
        // Needed because root may already be visible, and children added to a visible widget stay
        // hidden until shown.
        widget->show();
    }
    nameControls();
}

void DialogBuilder::nameControls() {
    // A label names the box after it (its buddy, for Alt+letter); a control with a
    // text of its own is named by it.
    QLabel* label = nullptr;
    for (std::size_t i = 0; i < built_.size() && i < dialog_.controls.size(); ++i) {
        const dialogs::ControlTemplate& control = dialog_.controls[i];
        QWidget* widget = built_[i];
        // A missing widget breaks the label pairing, so the next control is not named by an
        // earlier label.
        if (widget == nullptr) {
            label = nullptr;
            continue;
        }
        const QString text = accessibleText(control);
        // Each static text becomes the pending label, even when its text is empty.
        if (control.kind == dialogs::ControlKind::StaticText) {
            label = qobject_cast<QLabel*>(widget);
            widget->setAccessibleName(text);
            continue;
        }
        if (!text.isEmpty()) {
            widget->setAccessibleName(text);
        } else if (label != nullptr) {
            // Uses the label's shown text, which may differ from the template's source text.
            widget->setAccessibleName(withoutMnemonic(label->text()));
            label->setBuddy(widget);
        }
        // A label names only the control right after it.
        label = nullptr;
    }
}

int controlIdOf(const QWidget& control) {
    // Widgets not made by build have no such property and give kNoControlId.
    const QVariant id = control.property(kControlId);
    return id.isValid() ? id.toInt() : ids::kNoControlId;
}

QWidget* findControl(const QWidget& root, int id) {
    if (id == ids::kNoControlId) return nullptr;
    // findChildren searches all descendants, so controls of nested built pages are found too; the
    // first match in its order wins.
    for (QWidget* child : root.findChildren<QWidget*>()) {
        if (controlIdOf(*child) == id) return child;
    }
    return nullptr;
}

}  // namespace platform
