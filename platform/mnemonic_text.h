// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// text without its mnemonic marks: "(&", one character and ")" go together unless
// the character is one of notMarked, and any other '&' goes alone. With
// trailingDots, a "..." at the end, or before a last line break, goes too. One pass
// rather than a regular expression, which every start would compile.
QString withoutMarks(const QString& text, QStringView notMarked, bool trailingDots);

}  // namespace platform
