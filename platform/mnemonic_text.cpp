// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mnemonic_text.h"

namespace platform {

namespace {

// The length of "(&", one character (two UTF-16 units past the basic plane) and ")"
// at at, the character not one of notMarked; 0 when there is none.
qsizetype bracketedMark(const QString& text, qsizetype at, QStringView notMarked) {
    if (at + 3 >= text.size() || text[at] != u'(' || text[at + 1] != u'&') return 0;
    const QChar letter = text[at + 2];
    if (notMarked.contains(letter)) return 0;
    const qsizetype close =
        at + (letter.isHighSurrogate() && text[at + 3].isLowSurrogate() ? 4 : 3);
    return close < text.size() && text[close] == u')' ? close + 1 - at : 0;
}

}  // namespace

QString withoutMarks(const QString& text, QStringView notMarked, bool trailingDots) {
    const qsizetype size = text.size();
    const qsizetype end = size > 0 && text[size - 1] == u'\n' ? size - 1 : size;
    QString shown;
    shown.reserve(size);
    for (qsizetype at = 0; at < size;) {
        if (const qsizetype mark = bracketedMark(text, at, notMarked); mark > 0) {
            at += mark;
        } else if (text[at] == u'&') {
            ++at;
        } else if (trailingDots && at + 3 == end && QStringView(text).sliced(at, 3) == u"...") {
            at += 3;
        } else {
            shown.append(text[at++]);
        }
    }
    return shown;
}

}  // namespace platform
