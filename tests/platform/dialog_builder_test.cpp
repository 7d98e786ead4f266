/*
 * Checks that dialog templates become Qt widgets: DialogBuilder places each control from a
 * template in dialog units, scaled by base units taken from the dialog's font, and returns
 * controls by id. Tests can hand the builder factories that make the widget for a list control or
 * for a single id. The expected rectangles come from unitsOf, which works out the base units again
 * from the font, so they do not rest on the builder's own DialogUnits. The modal tests run a built
 * dialog through execDialog, with a ScopedDialogRunner clicking a button where a user would, and a
 * CommandTarget dialog that can keep OK for itself.
 */
#include "platform/dialog_builder.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/modal_dialog.h"
#include "recording_target.h"
#include "res/dialog_templates.h"

namespace {

// Base units worked out here from the font the dialog ended up with.
struct Units {
    int x, y;
};
// The x unit halves the integer average width over 26 of 52 letters, rounding halves up: an
// advance of 364 gives 364/26 = 14 and (14+1)/2 = 7. The y unit is the font's height.
Units unitsOf(const QWidget& dialog) {
    const QFontMetrics metrics(dialog.font());
    const int alphabet =
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return {(alphabet / 26 + 1) / 2, metrics.height()};
}
// Rounds a/b to the nearest integer, halves up, for non-negative a and positive b: 49/4 gives
// (98+4)/8 = 12. Horizontal dialog units are quarters of x, vertical ones eighths of y.
int roundDiv(int a, int b) { return (2 * a + b) / (2 * b); }

// mulDiv(a, b, c) is a*b/c rounded: 7*6/4 = 10.5 gives 11, -10.5 gives -11, 25/4 = 6.25 gives 6,
// and a zero divisor gives 0. In the large row the product is 2^30.
TEST(MulDivTest, RoundsHalvesAwayFromZero) {
    const struct {
        const char* name;
        int a, b, c, expected;
    } rows[] = {
        {"exact", 8, 6, 4, 12},       {"half_up", 7, 6, 4, 11},
        {"below_half", 5, 5, 4, 6},   {"negative_half", -7, 6, 4, -11},
        {"zero_divisor", 5, 5, 0, 0}, {"large", 1 << 20, 1 << 10, 1 << 8, 1 << 22},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::mulDiv(row.a, row.b, row.c), row.expected);
    }
}

TEST(DialogUnitsTest, AMissingFamilyFallsBackToAnInstalledCjkFont) {
    // The family asked for may not be installed; any installed family at 9 pt passes, and the
    // resolved family only appears in the failure message.
    const platform::DialogUnits units("宋体", 9);
    const QString family = QFontInfo(units.font()).family();
    EXPECT_TRUE(QFontDatabase::hasFamily(units.font().family())) << family.toStdString();
    EXPECT_EQ(units.font().pointSize(), 9);
    EXPECT_GT(units.baseX(), 0);
    EXPECT_GT(units.baseY(), units.baseX());
    // A CJK glyph must come from the font itself, not from a box.
    EXPECT_TRUE(QFontMetrics(units.font()).inFont(QChar(0x786E)));  // 确
}

class PickerTemplateTest : public ::testing::Test {
  protected:
    // The builder is made from the picker template and fills the dialog before any test body runs.
    PickerTemplateTest() : builder(dialogs::comboDialog()) { builder.build(dialog); }
    ~PickerTemplateTest() override { dialog.close(); }

    QDialog dialog;
    platform::DialogBuilder builder;
};

TEST_F(PickerTemplateTest, ControlsSitAtTheirDialogUnitPositions) {
    const Units units = unitsOf(dialog);
    const struct {
        int id, x, y, w, h;
    } rows[] = {
        {1010, 7, 7, 105, 14}, {1006, 119, 27, 31, 14}, {1, 76, 49, 36, 14}, {2, 114, 49, 36, 14}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        const QWidget* control = builder.control(row.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(),
                  QRect(roundDiv(row.x * units.x, 4), roundDiv(row.y * units.y, 8),
                        roundDiv(row.w * units.x, 4), roundDiv(row.h * units.y, 8)));
    }
    // The dialog is 157 by 70 units, and equal minimum and maximum sizes mean it cannot be
    // resized.
    EXPECT_EQ(dialog.size(), QSize(roundDiv(157 * units.x, 4), roundDiv(70 * units.y, 8)));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("选择"));
}

// The drop-down list's template height of 126 units covers its open list. The widget must be
// shorter than that, closed height, and end above control 1009.
TEST_F(PickerTemplateTest, ADropDownListIsAsHighAsClosedButAsWideAsItsTemplate) {
    const Units units = unitsOf(dialog);
    const QWidget* entries = builder.control(1008);
    ASSERT_NE(entries, nullptr);
    EXPECT_EQ(entries->x(), roundDiv(7 * units.x, 4));
    EXPECT_EQ(entries->width(), roundDiv(105 * units.x, 4));
    EXPECT_LT(entries->height(), roundDiv(126 * units.y, 8));
    EXPECT_LE(entries->geometry().bottom(), builder.control(1009)->y());
}

TEST_F(PickerTemplateTest, ControlsAreOfTheirKindAndFoundById) {
    EXPECT_NE(builder.controlAs<QComboBox>(1008), nullptr);
    EXPECT_NE(builder.controlAs<QComboBox>(1009), nullptr);
    EXPECT_NE(builder.controlAs<QLineEdit>(1006), nullptr);
    auto* ok = builder.controlAs<QPushButton>(1);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("确定(&O)"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(builder.controlAs<QPushButton>(2)->text(), QStringLiteral("取消(&C)"));
    EXPECT_EQ(platform::findControl(dialog, 1006), builder.control(1006));
    EXPECT_EQ(builder.control(4242), nullptr);
    EXPECT_EQ(platform::findControl(dialog, 4242), nullptr);
}

TEST(ItemTemplateTest, ListControlsComeFromTheFactoryAtTheirRectangle) {
    QDialog dialog;
    platform::DialogBuilder builder(dialogs::itemDialog());
    QWidget* made = nullptr;
    // The factory must be called for list control 1102 only; the builder then places the widget it
    // returns at that control's rectangle.
    builder.setListFactory([&](QWidget* parent, const dialogs::ControlTemplate& control) {
        EXPECT_EQ(control.id, 1102);
        made = new QLabel(QStringLiteral("list"), parent);
        return made;
    });
    builder.build(dialog);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(builder.control(1102), made);
    const platform::DialogUnits& units = builder.units();
    // toPixels converts the template rectangle 7, 47, 122, 158 in dialog units.
    EXPECT_EQ(made->geometry(), units.toPixels(7, 47, 122, 158));
    QStringList labels;
    // Collects the template's static labels, leaving out the label the factory made.
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label != made) labels.append(label->text());
    }
    EXPECT_EQ(labels, (QStringList{"物品", "武魂"}));
}

TEST(BasicTemplateTest, AChildPageHasNoCaptionAndAFactoryPerId) {
    QWidget page;
    platform::DialogBuilder builder(dialogs::basicDialog());
    QList<int> listed;
    // The list factory serves 1102 and 1104, while 1103 gets its own factory and becomes a line
    // edit.
    builder.setListFactory([&](QWidget* parent, const dialogs::ControlTemplate& control) {
        listed.append(control.id);
        return new QWidget(parent);
    });
    builder.setFactory(1103, [](QWidget* parent, const dialogs::ControlTemplate&) {
        return new QLineEdit(parent);
    });
    builder.build(page);
    EXPECT_EQ(listed, (QList<int>{1102, 1104}));
    EXPECT_NE(builder.controlAs<QLineEdit>(1103), nullptr);
    EXPECT_EQ(builder.controlAs<QPushButton>(1007)->text(), QStringLiteral("确定(&O)"));
    EXPECT_EQ(builder.controlAs<QPushButton>(1008)->text(), QStringLiteral("取消(&C)"));
    // A child page is not fixed in size, and it is sized to 491 by 220 units.
    EXPECT_NE(page.minimumSize(), page.maximumSize());
    EXPECT_EQ(page.size(), builder.units().toPixels(491, 220));
}

// A dialog that wants its OK button for itself, as the picker does.
class GuardedDialog : public QDialog, public platform::CommandTarget {
  public:
    // Returns true, handled, only for OK while refuseOk is set, which keeps the dialog open; every
    // other id returns false and the button ends the dialog as usual.
    bool OnCommand(int id) override {
        commands.push_back(id);
        return id == 1 && refuseOk;
    }
    bool refuseOk = false;
    std::vector<int> commands;
};

// Clicks the control with that id and reports the dialog's result at once, while the runner still
// has the dialog.
int clickAndReport(QDialog& dialog, int buttonId) {
    QTest::mouseClick(platform::findControl(dialog, buttonId), Qt::LeftButton);
    return dialog.result();
}

TEST(ModalDialogTest, ButtonsEndTheDialogUnlessTheDialogHandlesThem) {
    const struct {
        const char* name;
        int button;
        bool refuseOk;
        int expected;
        bool stillOpen;
    } rows[] = {
        {"ok_accepts", 1, false, 1, false},
        {"cancel_rejects", 2, false, 2, false},
        {"handled_ok_stays_open", 1, true, 2, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        GuardedDialog dialog;
        dialog.refuseOk = row.refuseOk;
        platform::DialogBuilder(dialogs::comboDialog()).build(dialog);
        bool openAfterClick = false;
        // The runner stands in for the modal loop: it gets the shown dialog, clicks, and notes
        // whether the dialog is still visible.
        platform::ScopedDialogRunner runner([&](QDialog& shown) {
            EXPECT_TRUE(shown.isVisible());
            const int result = clickAndReport(shown, row.button);
            openAfterClick = shown.isVisible();
            return result;
        });
        EXPECT_EQ(platform::execDialog(dialog), row.expected);
        EXPECT_EQ(openAfterClick, row.stillOpen);
        EXPECT_EQ(dialog.commands, (std::vector<int>{row.button}));
        // After execDialog the dialog is hidden in every row, including the one the click left
        // open.
        EXPECT_FALSE(dialog.isVisible());
    }
}

}  // namespace
