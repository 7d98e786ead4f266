// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/message_box.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include "platform/on_screen.h"
#include "platform/shown_text.h"
#include "res/ids.h"
#include "res/shell_texts.h"
#include "res/strings.h"

namespace platform {
namespace {

QMessageBox::Icon iconOf(BoxKind kind) {
    switch (kind) {
        // Error maps to Critical; Information, and any value the switch does not return for, falls
        // through to Information.
        case BoxKind::Warning:
            return QMessageBox::Warning;
        case BoxKind::Error:
            return QMessageBox::Critical;
        case BoxKind::Information:
            break;
    }
    return QMessageBox::Information;
}

}  // namespace

QString messageBoxCaption() {
    const std::string_view title = strings::stringById(ids::kStrAppTitle);
    // The size is passed explicitly, since a string_view need not end in a null character.
    return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
}

void prepareBox(QMessageBox& box) {
    box.setTextFormat(Qt::PlainText);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // A spacer spanning every column on a new bottom row sets the minimum width; a layout that
        // is not a grid is left alone.
        grid->addItem(new QSpacerItem(shell_values::kMessageBoxMinWidth, 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

void messageBox(QWidget* parent, const QString& text, BoxKind kind, const QString& detail) {
    user().showBox({parent, messageBoxCaption(), text, kind, detail});
}

void on_screen::showBox(const ShownBox& shown) {
    QMessageBox box(iconOf(shown.kind), shown.caption, shown.text, QMessageBox::Ok, shown.parent);
    // Detail becomes the informative text only when it is non-empty.
    if (!shown.detail.isEmpty()) box.setInformativeText(shown.detail);
    box.button(QMessageBox::Ok)->setText(shownText(strings::kOk));
    prepareBox(box);
    box.exec();
}

QStringList MessageBoxRecorder::texts() const {
    QStringList texts;
    for (const Shown& box : shown_) texts.append(box.text);
    return texts;
}

}  // namespace platform
