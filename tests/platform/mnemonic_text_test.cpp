// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <span>
#include <string_view>
#include <vector>

#include "platform/dialog_builder.h"
#include "platform/tool_bar_builder.h"
#include "res/menus.h"

namespace {

// The patterns the texts were once stripped with, as the reference here.
QString strippedByPattern(QString text) {
    static const QRegularExpression bracketed(QStringLiteral("\\(&[^&)]\\)"));
    return text.remove(bracketed).remove(QLatin1Char('&'));
}

QString tipByPattern(QString label) {
    static const QRegularExpression marks(QStringLiteral("\\(&.\\)|&|\\.\\.\\.$"));
    return label.remove(marks);
}

// Marks of every kind, where they may be cut short, next to each other, at both
// ends, with a letter past the basic plane and with line breaks.
const std::vector<QString>& texts() {
    static const std::vector<QString> all{
        {},
        QStringLiteral("确定(&O)"),
        QStringLiteral("&Open"),
        QStringLiteral("打开(&O)..."),
        QStringLiteral("另存为(&A)...\n"),
        QStringLiteral("..."),
        QStringLiteral("...."),
        QStringLiteral("a...b"),
        QStringLiteral("a...\nb"),
        QStringLiteral("a\n..."),
        QStringLiteral("(&&)"),
        QStringLiteral("(&))"),
        QStringLiteral("(&"),
        QStringLiteral("(&O"),
        QStringLiteral("((&O))"),
        QStringLiteral("(&O)(&P)"),
        QStringLiteral("(&(&O))"),
        QStringLiteral("&&"),
        QStringLiteral("a&"),
        QStringLiteral("(&\n)"),
        QStringLiteral("(&\r)x"),
        QString::fromUtf8("(&\xF0\x9F\x98\x80)"),
        QString::fromUtf8("(&\xF0\x9F\x98\x80"),
        QString::fromUtf8("\xE5\x85\xB3\xE4\xBA\x8E(&\xE5\x85\xB3)..."),
        QStringLiteral("( &O)"),
    };
    return all;
}

TEST(MnemonicText, ScreenReaderTextsAreThoseOfThePattern) {
    for (const QString& text : texts())
        EXPECT_EQ(platform::withoutMnemonic(text), strippedByPattern(text)) << text.toStdString();
}

TEST(MnemonicText, ButtonTipsAreThoseOfThePattern) {
    for (const QString& text : texts())
        EXPECT_EQ(platform::tipOfMenuLabel(text), tipByPattern(text)) << text.toStdString();
}

// The labels the program really has: every entry of the main menu.
void checkEntries(std::span<const menus::MenuEntry> entries, int& seen) {
    for (const menus::MenuEntry& entry : entries) {
        if (entry.text != nullptr) {
            const std::string_view text = menus::splitMenuText(entry.text).label;
            const QString label =
                QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
            EXPECT_EQ(platform::tipOfMenuLabel(label), tipByPattern(label)) << text;
            EXPECT_EQ(platform::withoutMnemonic(label), strippedByPattern(label)) << text;
            ++seen;
        }
        checkEntries(entry.items, seen);
    }
}

TEST(MnemonicText, TheMenusLabelsGiveThePatternsTexts) {
    int seen = 0;
    checkEntries(menus::mainMenu().topLevel, seen);
    EXPECT_GT(seen, 20);
}

}  // namespace
