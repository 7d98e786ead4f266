// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <string_view>

class QObject;
class QWidget;

namespace platform {

// How a built-in (simplified, UTF-8) text is shown: in the window's script. The
// program sets it once; without one a text shows as written.
using TextConverter = std::function<std::string(std::string_view)>;
void setTextConverter(TextConverter converter);

QString shownText(std::string_view builtIn);

// Keeps the built-in text an action, a label, a button or a window's caption shows,
// so that showTextsInScript can show it again after the script changed.
void keepSourceText(QObject& object, std::string_view builtIn);
void keepSourceCaption(QWidget& window, std::string_view builtIn);

// Every object at or below root that keeps a built-in text shows it in the current
// script.
void showTextsInScript(QObject& root);

}  // namespace platform
