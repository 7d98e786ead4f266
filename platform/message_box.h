#pragma once

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace platform {

// The program's one message box: the text, the application title as caption and
// one OK button. Returns when the user has closed it.
void messageBox(QWidget* parent, const QString& text);

// The application title every message box carries.
QString messageBoxCaption();

// Stands in for the box while set: gets what would be shown and returns at once.
// Returns the previous hook.
using MessageBoxHook =
    std::function<void(QWidget* parent, const QString& caption, const QString& text)>;
MessageBoxHook setMessageBoxHook(MessageBoxHook hook);

// Records every box shown during its lifetime instead of showing it.
class MessageBoxRecorder {
  public:
    struct Shown {
        QWidget* parent;
        QString caption;
        QString text;
    };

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
