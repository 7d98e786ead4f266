#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QMessageBox;
class QWidget;

namespace platform {

// What a box tells, and so its icon.
enum class BoxKind { Information, Warning, Error };

// The program's one message box: the text, the application title as caption, the
// kind's icon and one OK button; detail, when given, stands under the text (the
// reason of a failure). Returns when the user has closed it.
void messageBox(QWidget* parent, const QString& text, BoxKind kind = BoxKind::Information,
                const QString& detail = {});

// The application title every message box carries.
QString messageBoxCaption();
// What every box of the program does before it shows: its text as plain text (paths
// may hold '<' or '&') and a width that leaves the caption readable.
void prepareBox(QMessageBox& box);

// What one box showed.
struct ShownBox {
    QWidget* parent;
    QString caption;
    QString text;
    BoxKind kind;
    QString detail;
};

// Stands in for the box while set: gets what would be shown and returns at once.
// Returns the previous hook.
using MessageBoxHook = std::function<void(const ShownBox& box)>;
MessageBoxHook setMessageBoxHook(MessageBoxHook hook);

// Records every box shown during its lifetime instead of showing it.
class MessageBoxRecorder {
  public:
    using Shown = ShownBox;

    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<Shown>& shown() const { return shown_; }
    QStringList texts() const;
    void clear() { shown_.clear(); }

  private:
    std::vector<Shown> shown_;
    MessageBoxHook previous_;
};

}  // namespace platform
