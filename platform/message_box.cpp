#include "platform/message_box.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include "res/ids.h"
#include "res/shell_texts.h"
#include "res/strings.h"

namespace platform {
namespace {

MessageBoxHook& hookSlot() {
    static MessageBoxHook hook;
    return hook;
}

QMessageBox::Icon iconOf(BoxKind kind) {
    switch (kind) {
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
    return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
}

void prepareBox(QMessageBox& box) {
    box.setTextFormat(Qt::PlainText);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(shell_values::kMessageBoxMinWidth, 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

void messageBox(QWidget* parent, const QString& text, BoxKind kind, const QString& detail) {
    const QString caption = messageBoxCaption();
    if (MessageBoxHook& hook = hookSlot()) {
        hook({parent, caption, text, kind, detail});
        return;
    }
    QMessageBox box(iconOf(kind), caption, text, QMessageBox::Ok, parent);
    if (!detail.isEmpty()) box.setInformativeText(detail);
    box.button(QMessageBox::Ok)->setText(QString::fromUtf8(strings::kOk));
    prepareBox(box);
    box.exec();
}

MessageBoxHook setMessageBoxHook(MessageBoxHook hook) {
    MessageBoxHook previous = std::move(hookSlot());
    hookSlot() = std::move(hook);
    return previous;
}

MessageBoxRecorder::MessageBoxRecorder()
    : previous_(setMessageBoxHook([this](const ShownBox& box) { shown_.push_back(box); })) {}

MessageBoxRecorder::~MessageBoxRecorder() { setMessageBoxHook(std::move(previous_)); }

QStringList MessageBoxRecorder::texts() const {
    QStringList texts;
    for (const Shown& box : shown_) texts.append(box.text);
    return texts;
}

}  // namespace platform
