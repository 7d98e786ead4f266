#include "platform/message_box.h"

#include <QMessageBox>
#include <QPushButton>

#include "res/ids.h"
#include "res/strings.h"

namespace platform {
namespace {

MessageBoxHook& hookSlot() {
    static MessageBoxHook hook;
    return hook;
}

}  // namespace

QString messageBoxCaption() {
    const std::string_view title = strings::stringById(ids::kStrAppTitle);
    return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
}

void messageBox(QWidget* parent, const QString& text) {
    const QString caption = messageBoxCaption();
    if (MessageBoxHook& hook = hookSlot()) {
        hook(parent, caption, text);
        return;
    }
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok, parent);
    // Paths may hold '<' or '&'; they are shown as they are.
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(QString::fromUtf8(strings::kOk));
    box.exec();
}

MessageBoxHook setMessageBoxHook(MessageBoxHook hook) {
    MessageBoxHook previous = std::move(hookSlot());
    hookSlot() = std::move(hook);
    return previous;
}

MessageBoxRecorder::MessageBoxRecorder()
    : previous_(
          setMessageBoxHook([this](QWidget* parent, const QString& caption, const QString& text) {
              shown_.push_back({parent, caption, text});
          })) {}

MessageBoxRecorder::~MessageBoxRecorder() { setMessageBoxHook(std::move(previous_)); }

QStringList MessageBoxRecorder::texts() const {
    QStringList texts;
    for (const Shown& box : shown_) texts.append(box.text);
    return texts;
}

}  // namespace platform
