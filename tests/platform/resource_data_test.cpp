/*
 * Checks the built-in dialog templates and string table against tables of expected values. Each
 * control row looks up its dialog by id, then the control by id within that dialog, and compares
 * kind, rectangle and text. The dialog rows compare caption, font, size and frame, and the string
 * rows compare text by id. Texts and captions are first checked for null-ness, and their contents
 * are compared only when both are present.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "res/dialog_templates.h"
#include "res/strings.h"

namespace {

using K = dialogs::ControlKind;

// name only labels failures through SCOPED_TRACE; dialog and id together locate the control.
struct ControlRow {
    const char* name;
    int dialog;
    int id;
    K kind;
    int x, y, w, h;
    const char* text;  // null: no text
};

// The controls the windows rely on, as the dialogs are laid out.
const ControlRow kControls[] = {
    {"picker_filter", 134, 1010, K::Edit, 7, 7, 105, 14, nullptr},
    {"picker_entries", 134, 1008, K::DropDownList, 7, 27, 105, 126, nullptr},
    {"picker_number", 134, 1006, K::Edit, 119, 27, 31, 14, nullptr},
    {"picker_categories", 134, 1009, K::DropDownList, 7, 49, 53, 75, nullptr},
    {"picker_ok", 134, 1, K::DefaultPushButton, 76, 49, 36, 14, "确定(&O)"},
    {"picker_cancel", 134, 2, K::PushButton, 114, 49, 36, 14, "取消(&C)"},
    {"item_ok", 133, 1, K::DefaultPushButton, 15, 209, 50, 14, "确定(&O)"},
    {"item_cancel", 133, 2, K::PushButton, 69, 209, 50, 14, "取消(&C)"},
    {"item_attributes", 133, 1102, K::ListControl, 7, 47, 122, 158, nullptr},
    {"item_kind", 133, 1008, K::DropDownList, 31, 7, 98, 133, nullptr},
    {"item_soul", 133, 1009, K::DropDownList, 31, 27, 98, 133, nullptr},
    {"basic_values", 130, 1102, K::ListControl, 7, 7, 109, 178, nullptr},
    {"basic_skills", 130, 1103, K::ListControl, 127, 7, 157, 178, nullptr},
    {"basic_equip_skills", 130, 1104, K::ListControl, 290, 7, 157, 178, nullptr},
    {"basic_apply", 130, 1007, K::PushButton, 169, 199, 50, 14, "确定(&O)"},
    {"basic_reload", 130, 1008, K::PushButton, 226, 199, 50, 14, "取消(&C)"},
    {"basic_difficulty", 130, 1011, K::DropDownList, 29, 201, 48, 30, nullptr},
    {"form_tabs", 101, 1001, K::TabControl, 7, 7, 258, 159, nullptr},
    {"about_ok", 100, 1, K::DefaultPushButton, 113, 41, 50, 14, "确定(&O)"},
};

TEST(DialogTemplateDataTest, ControlsHaveTheirKindRectangleAndText) {
    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(row.name);
        const dialogs::DialogTemplate* dialog = dialogs::templateById(row.dialog);
        // ASSERT returns from the whole test, so the rows after a missing dialog go unchecked.
        ASSERT_NE(dialog, nullptr);
        // The lookup is per dialog, which is why id 1008 can be a drop-down list in 134 and 133
        // but a push button in 130.
        const dialogs::ControlTemplate* control = dialogs::findControl(*dialog, row.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->kind, row.kind);
        EXPECT_EQ(control->x, row.x);
        EXPECT_EQ(control->y, row.y);
        EXPECT_EQ(control->width, row.w);
        EXPECT_EQ(control->height, row.h);
        // A null on one side fails here once; the string comparison below runs only when both
        // texts exist.
        EXPECT_EQ(control->text == nullptr, row.text == nullptr);
        if (row.text != nullptr && control->text != nullptr) {
            EXPECT_STREQ(control->text, row.text);
        }
    }
}

TEST(DialogTemplateDataTest, FramesCaptionsFontsAndSizes) {
    const struct {
        int id;
        const char* caption;
        const char* font;
        int w, h;
        dialogs::DialogFrame frame;
    } rows[] = {
        {100, "关于 CRVN_Edit", "MS Shell Dlg", 170, 62, dialogs::DialogFrame::Modal},
        {101, nullptr, "宋体", 320, 200, dialogs::DialogFrame::Child},
        {130, nullptr, "宋体", 491, 220, dialogs::DialogFrame::Child},
        {133, "物品", "宋体", 136, 230, dialogs::DialogFrame::Modal},
        {134, "选择", "宋体", 157, 70, dialogs::DialogFrame::Modal},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        const dialogs::DialogTemplate* dialog = dialogs::templateById(row.id);
        ASSERT_NE(dialog, nullptr);
        // Dialogs 101 and 130 are expected to have no caption, in line with their Child frame
        // rows.
        EXPECT_EQ(dialog->caption == nullptr, row.caption == nullptr);
        if (row.caption != nullptr && dialog->caption != nullptr) {
            EXPECT_STREQ(dialog->caption, row.caption);
        }
        EXPECT_STREQ(dialog->fontName, row.font);
        // Every listed dialog is expected at 9 points, whatever its font name.
        EXPECT_EQ(dialog->fontPointSize, 9);
        EXPECT_EQ(dialog->width, row.w);
        EXPECT_EQ(dialog->height, row.h);
        EXPECT_EQ(dialog->frame, row.frame);
    }
    // An unknown dialog id yields null, not a default template.
    EXPECT_EQ(dialogs::templateById(999), nullptr);
}

TEST(StringTableTest, IdsGiveTheirTextsAndUnknownIdsNothing) {
    const struct {
        int id;
        std::string_view text;
    } rows[] = {
        {57344, "Corvane"},
        {57345, "就绪"},
        {57347, "Halvet"},
        {57348, "Ostrel"},
        {100, "OLE 初始化失败。请确保 OLE 库是正确的版本。"},
        {128, "Corvane\n\nHLVT_Edit\n\n\nHLVTEdit.Document\nHLVT_Edit.Document"},
        {57346, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        // The expected texts include embedded newlines and are compared byte for byte as
        // string_views.
        EXPECT_EQ(strings::stringById(row.id), row.text);
    }
}

}  // namespace
