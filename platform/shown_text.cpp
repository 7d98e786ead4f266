// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shown_text.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QWidget>

namespace platform {
namespace {

// Dynamic property names under which the built-in texts are kept on each object; showKept reads
// them back.
constexpr const char* kSourceText = "crvnSourceText";
constexpr const char* kSourceCaption = "crvnSourceCaption";

TextConverter& converterSlot() {
    // The single converter, replaced by setTextConverter and consulted by shownText; it is empty
    // until one is set.
    static TextConverter converter;
    return converter;
}

// An object without a kept text is left as it is; a kept text goes to the first of action, label
// or button the object casts to, and a kept caption goes only to a widget.
void showKept(QObject& object) {
    const QVariant text = object.property(kSourceText);
    if (text.isValid()) {
        const QString shown = shownText(text.toString().toStdString());
        if (auto* action = qobject_cast<QAction*>(&object)) {
            action->setText(shown);
        } else if (auto* label = qobject_cast<QLabel*>(&object)) {
            label->setText(shown);
        } else if (auto* button = qobject_cast<QAbstractButton*>(&object)) {
            button->setText(shown);
        }
    }
    const QVariant caption = object.property(kSourceCaption);
    if (auto* window = qobject_cast<QWidget*>(&object); window != nullptr && caption.isValid())
        window->setWindowTitle(shownText(caption.toString().toStdString()));
}

}  // namespace

void setTextConverter(TextConverter converter) { converterSlot() = std::move(converter); }

QString shownText(std::string_view builtIn) {
    const TextConverter& convert = converterSlot();
    // With no converter the text passes through unchanged; the result is read as UTF-8.
    const std::string text = convert ? convert(builtIn) : std::string(builtIn);
    return QString::fromStdString(text);
}

void keepSourceText(QObject& object, std::string_view builtIn) {
    // The size is passed explicitly, so builtIn need not end in a null character.
    object.setProperty(kSourceText,
                       QString::fromUtf8(builtIn.data(), static_cast<qsizetype>(builtIn.size())));
}

void keepSourceCaption(QWidget& window, std::string_view builtIn) {
    window.setProperty(kSourceCaption,
                       QString::fromUtf8(builtIn.data(), static_cast<qsizetype>(builtIn.size())));
}

void showTextsInScript(QObject& root) {
    showKept(root);
    // findChildren searches recursively by default, so every descendant is shown again, not only
    // the direct children.
    for (QObject* child : root.findChildren<QObject*>()) showKept(*child);
}

}  // namespace platform
