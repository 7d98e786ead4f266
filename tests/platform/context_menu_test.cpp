// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/context_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "platform/menu_builder.h"
#include "recording_target.h"

namespace {

// One popup: its position number, item texts in order with "" for a separator, and command ids
// with 0 for a separator.
struct PopupRow {
    const char* name;
    int position;
    QStringList texts;
    QList<int> ids;
};

// Positions 1 to 5 each have a popup; 0, 6 and -1 have none, as a later test checks.
const PopupRow kPopups[] = {
    {"attributes",
     1,
     {"增加", "删除", "修改", "", "修改数量...", "全部设为..."},
     {32774, 32775, 32776, 0, 32787, 32788}},
    {"items",
     2,
     {"增加", "修改", "属性复制", "属性粘帖", "删除"},
     {32780, 32781, 32782, 32783, 32784}},
    {"skills", 3, {"增加", "修改", "全部升到..."}, {32780, 32781, 32789}},
    {"list", 4, {"修改", "全选", "反选"}, {32776, 32797, 32798}},
    {"goods", 5, {"修改数量...", "全部设为..."}, {32785, 32786}},
};

TEST(ContextMenuTest, EachPositionShowsItsPopupAndDeliversTheChoiceToTheOwner) {
    for (const PopupRow& row : kPopups) {
        SCOPED_TRACE(row.name);
        RecordingTarget owner;
        QStringList texts;
        QList<int> ids;
        // The chooser takes the user's part: it gets the built popup and its position and returns
        // the chosen id, here always the last item's id.
        platform::ScopedContextMenuChooser chooser([&](const QMenu& popup, int position) {
            EXPECT_EQ(position, row.position);
            for (QAction* action : popup.actions()) {
                texts.append(action->text());
                ids.append(platform::commandId(action));
                // Separators are checked too, so every action in the popup must report enabled.
                EXPECT_TRUE(action->isEnabled());
            }
            return row.ids.back();
        });
        // A nonzero result means a popup was shown; the owner then receives the chosen id exactly
        // once.
        EXPECT_NE(platform::ShowContextMenu(&owner, row.position), 0);
        EXPECT_EQ(texts, row.texts);
        EXPECT_EQ(ids, row.ids);
        EXPECT_EQ(owner.commands, (std::vector<int>{row.ids.back()}));
    }
}

// The owner is a plain widget, so the choice goes up to the window, the nearest target above it.
TEST(ContextMenuTest, TheChoiceGoesToTheNearestTargetAboveAPlainOwner) {
    RecordingTarget window;
    QWidget list(&window);
    platform::ScopedContextMenuChooser chooser([](const QMenu&, int) { return 32781; });
    EXPECT_NE(platform::ShowContextMenu(&list, 2), 0);
    EXPECT_EQ(window.commands, (std::vector<int>{32781}));
}

TEST(ContextMenuTest, PositionsWithoutAPopupShowNothing) {
    RecordingTarget owner;
    int asked = 0;
    // Counts calls: the chooser must never be consulted for a position without a popup.
    platform::ScopedContextMenuChooser chooser([&](const QMenu&, int) {
        ++asked;
        return 32777;
    });
    for (int position : {0, 6, -1}) {
        SCOPED_TRACE(position);
        EXPECT_EQ(platform::ShowContextMenu(&owner, position), 0);
    }
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(owner.commands.empty());
}

TEST(ContextMenuTest, DismissingOrNamingAForeignIdDeliversNothing) {
    RecordingTarget owner;
    // 0 stands for dismissing the popup. 32775 belongs to the attributes popup, not to position 2.
    // The popup is still shown both times, so the result is nonzero.
    for (int answer : {0, 32775 /* not in the item popup */}) {
        SCOPED_TRACE(answer);
        platform::ScopedContextMenuChooser chooser([answer](const QMenu&, int) { return answer; });
        EXPECT_NE(platform::ShowContextMenu(&owner, 2), 0);
    }
    EXPECT_TRUE(owner.commands.empty());
}

// The inner chooser replaces the outer one while in scope and its destructor puts the outer one
// back, so the two shows deliver 32776 then 32774.
TEST(ContextMenuTest, TheScopedChooserPutsThePreviousOneBack) {
    RecordingTarget owner;
    platform::ScopedContextMenuChooser outer([](const QMenu&, int) { return 32774; });
    {
        platform::ScopedContextMenuChooser inner([](const QMenu&, int) { return 32776; });
        platform::ShowContextMenu(&owner, 1);
    }
    platform::ShowContextMenu(&owner, 1);
    EXPECT_EQ(owner.commands, (std::vector<int>{32776, 32774}));
}

}  // namespace
