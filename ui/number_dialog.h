// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;

// One number for many rows (template 136): a line that says what it is for, a box
// that admits digits only, OK and Cancel. The number reads as a list cell's does.
class CNumberDialog : public QDialog {
    Q_OBJECT

  public:
    CNumberDialog(int script, const QString& prompt, std::int32_t start, QWidget* parent = nullptr);

    QLineEdit* numberBox() const { return number_; }
    QLabel* prompt() const { return prompt_; }
    // The digits typed; none for an empty box.
    std::optional<std::int64_t> number() const;

  private:
    QLabel* prompt_ = nullptr;
    QLineEdit* number_ = nullptr;
};

// Runs the dialog; the number on OK, none on Cancel or an empty box.
std::optional<std::int64_t> askNumber(QWidget* parent, int script, const QString& prompt,
                                      std::int32_t start);
