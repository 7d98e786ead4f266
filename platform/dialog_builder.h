// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <functional>
#include <memory>
#include <vector>

#include "platform/dialog_units.h"
#include "res/dialog_templates.h"

class QWidget;

namespace platform {

class CommandTarget;

// Builds the controls of a res/ dialog template into a widget: positions and sizes
// from dialog units of the template font, texts, caption and, for a modal frame, a
// fixed size. Controls are found again by their ids, so window code holds no pixel
// positions. A button click is the command of its id for the nearest command target
// at or above the built widget; when that target does not handle it, button 1
// accepts and button 2 rejects a dialog.
class DialogBuilder {
  public:
    using Factory = std::function<QWidget*(QWidget* parent, const dialogs::ControlTemplate&)>;

    explicit DialogBuilder(const dialogs::DialogTemplate& dialog);

    // The widget for the control with this id, instead of the standard one.
    DialogBuilder& setFactory(int id, const Factory& factory);
    // The widget for every list control without a factory of its own; without
    // one, a list control is an empty placeholder widget.
    DialogBuilder& setListFactory(Factory factory);

    // Creates the controls as children of root, in template order (the tab order).
    void build(QWidget& root);

    const dialogs::DialogTemplate& dialogTemplate() const { return dialog_; }
    const DialogUnits& units() const { return units_; }

    // The control built for id, or null.
    QWidget* control(int id) const { return controls_.value(id, nullptr); }
    template <class T>
    T* controlAs(int id) const {
        return qobject_cast<T*>(control(id));
    }

  private:
    QWidget* create(QWidget& root, const dialogs::ControlTemplate& control);
    void nameControls();

    const dialogs::DialogTemplate& dialog_;
    DialogUnits units_;
    QHash<int, Factory> factories_;
    Factory listFactory_;
    QHash<int, QWidget*> controls_;
    std::vector<QWidget*> built_;  // in template order, labels without an id too
};

// The control with that id built below root, or null; works on any built widget.
QWidget* findControl(const QWidget& root, int id);

// The template id a built control carries, or ids::kNoControlId.
int controlIdOf(const QWidget& control);

// A button or label text as a screen reader says it: "确定(&O)" is "确定", "&Open" "Open".
QString withoutMnemonic(const QString& text);

}  // namespace platform
