// SPDX-License-Identifier: GPL-3.0-or-later
// The bars' extension pictures come from the style only when a bar shows its
// extension button, and are then the style's own, pixel for pixel.

#include "platform/bar_style.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>
#include <memory>

namespace {

// The style every BarStyle here wraps and every expected picture is read from, so the picture
// under test and the wanted one always come from the same style.
constexpr const char* kStyle = "fusion";

// Counts the questions for the bars' extension pictures it answers.
class CountingStyle : public QProxyStyle {
  public:
    // The counter is held through a shared_ptr so the test can still read it once the application
    // owns this style and may delete it; the proxy builds its own base from kStyle.
    explicit CountingStyle(std::shared_ptr<int> asked)
        : QProxyStyle(QStyleFactory::create(kStyle)), asked_(std::move(asked)) {}
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        // Only the two extension pictures are counted. Every question, counted or not, is answered
        // by the base style unchanged.
        if (which == SP_ToolBarHorizontalExtensionButton ||
            which == SP_ToolBarVerticalExtensionButton)
            ++*asked_;
        return QProxyStyle::standardIcon(which, option, widget);
    }

  private:
    std::shared_ptr<int> asked_;
};

// The application's style for one test, and the one before it afterwards.
class AppStyle {
  public:
    // Keeps the current style's name rather than the object, because setStyle gives the new style
    // to QApplication and the old object may be gone. The destructor builds a fresh style from
    // that name. Copying is deleted so the restore runs once.
    explicit AppStyle(QStyle* style) : before_(QApplication::style()->name()) {
        QApplication::setStyle(style);
    }
    ~AppStyle() { QApplication::setStyle(QStyleFactory::create(before_)); }
    AppStyle(const AppStyle&) = delete;
    AppStyle& operator=(const AppStyle&) = delete;

  private:
    QString before_;
};

// Renders the icon at a square size in one mode, so two icons can be compared pixel for pixel
// through QImage equality.
QImage pictureOf(const QIcon& icon, int side, QIcon::Mode mode) {
    return icon.pixmap(QSize(side, side), mode).toImage();
}

// For each picture and direction, BarStyle's icon must match a plain kStyle style's icon in
// available sizes and, at five sizes and three modes, in actual size and pixels.
TEST(BarStyle, ExtensionAndOtherPicturesAreTheStylesOwn) {
    const struct {
        QStyle::StandardPixmap which;
        Qt::LayoutDirection direction;
    } cases[] = {
        {QStyle::SP_ToolBarHorizontalExtensionButton, Qt::LeftToRight},
        {QStyle::SP_ToolBarHorizontalExtensionButton, Qt::RightToLeft},
        {QStyle::SP_ToolBarVerticalExtensionButton, Qt::LeftToRight},
        {QStyle::SP_ToolBarVerticalExtensionButton, Qt::RightToLeft},
        // Not deferred: asked of the style at once.
        {QStyle::SP_MessageBoxWarning, Qt::LeftToRight},
        {QStyle::SP_ArrowBack, Qt::RightToLeft},
    };
    platform::BarStyle bars{QString::fromLatin1(kStyle)};
    // The reference style; the test stops here if the factory knows no such style.
    const std::unique_ptr<QStyle> base(QStyleFactory::create(kStyle));
    ASSERT_NE(base, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "picture " << c.which << ", direction " << c.direction);
        QStyleOption option;
        option.direction = c.direction;
        // Asked without a widget: the option only carries the layout direction.
        const QIcon deferred = bars.standardIcon(c.which, &option);
        const QIcon own = base->standardIcon(c.which, &option);
        // A null reference icon would make every later comparison meaningless, so the case stops.
        ASSERT_FALSE(own.isNull());
        EXPECT_FALSE(deferred.isNull());
        EXPECT_EQ(deferred.availableSizes(), own.availableSizes());
        for (const int side : {8, 12, 16, 24, 32}) {
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                SCOPED_TRACE(testing::Message() << side << " px, mode " << mode);
                const QImage wanted = pictureOf(own, side, mode);
                ASSERT_FALSE(wanted.isNull());
                // The sizes are compared before the pixels, so a size difference is reported as
                // such and not only as unequal images.
                EXPECT_EQ(deferred.actualSize(QSize(side, side), mode),
                          own.actualSize(QSize(side, side), mode));
                EXPECT_EQ(pictureOf(deferred, side, mode), wanted);
                // A copy shares what was read.
                EXPECT_EQ(pictureOf(QIcon(deferred), side, mode), wanted);
            }
        }
    }
}

// The style the picture was asked of may go before it is drawn: the application's
// style answers then.
TEST(BarStyle, APictureOutlivingItsStyleIsTheApplicationsStyles) {
    // Declared outside the block so the icon outlives the BarStyle that gave it.
    QIcon deferred;
    {
        platform::BarStyle bars{QString::fromLatin1(kStyle)};
        deferred = bars.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    }
    // No AppStyle is set in this test, so this is whatever style the application has now. Only 16
    // px in Normal mode is compared.
    const QIcon own =
        QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    EXPECT_EQ(pictureOf(deferred, 16, QIcon::Normal), pictureOf(own, 16, QIcon::Normal));
}

// Finds a bar's extension button by the object names Qt gives it in a tool bar and in a menu bar;
// returns null if the bar has none.
QToolButton* extensionOf(QWidget& bar) {
    for (QToolButton* button : bar.findChildren<QToolButton*>()) {
        const QString name = button->objectName();
        if (name == QStringLiteral("qt_toolbar_ext_button") ||
            name == QStringLiteral("qt_menubar_ext_button"))
            return button;
    }
    return nullptr;
}

TEST(BarStyle, BarsAskForTheirExtensionPicturesOnlyWhenTheyShowThem) {
    auto asked = std::make_shared<int>(0);
    // BarStyle wraps the counting style and becomes the application's style until the end of the
    // test.
    AppStyle style(new platform::BarStyle(new CountingStyle(asked)));
    QMainWindow window;
    // Eight menus and twelve buttons fit in 1200 px but not in 160 px, which is what makes the
    // extension buttons appear below.
    for (int i = 0; i < 8; ++i) window.menuBar()->addMenu(QStringLiteral("Menu %1").arg(i));
    auto* bar = new QToolBar(&window);
    for (int i = 0; i < 12; ++i) bar->addAction(QStringLiteral("Button %1").arg(i));
    window.addToolBar(bar);
    window.resize(1200, 300);
    window.show();
    (void)window.grab();
    QApplication::processEvents();
    QToolButton* barMore = extensionOf(*bar);
    QToolButton* menuMore = extensionOf(*window.menuBar());
    ASSERT_NE(barMore, nullptr);
    ASSERT_NE(menuMore, nullptr);
    EXPECT_FALSE(barMore->isVisible());
    EXPECT_FALSE(menuMore->isVisible());
    // With both extension buttons hidden, any nonzero count means the bars read the pictures
    // early.
    EXPECT_EQ(*asked, 0) << "pictures read before any bar showed its extension button";

    // Too narrow for either bar: both show their extension button, with the picture
    // the style gives.
    window.setMinimumSize(0, 0);
    // The resize, event processing and grab make both bars lay out again at the narrow width and
    // paint.
    window.resize(160, 300);
    QApplication::processEvents();
    (void)window.grab();
    ASSERT_TRUE(barMore->isVisible());
    ASSERT_TRUE(menuMore->isVisible());
    // Only requires that the pictures were asked for at least once, not how many times.
    EXPECT_GT(*asked, 0);
    const std::unique_ptr<QStyle> base(QStyleFactory::create(kStyle));
    // The horizontal extension picture is expected for the menu bar as well as for the tool bar,
    // each at its own button's icon size.
    const QImage wanted = base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)
                              .pixmap(barMore->iconSize())
                              .toImage();
    EXPECT_EQ(barMore->icon().pixmap(barMore->iconSize()).toImage(), wanted);
    EXPECT_EQ(menuMore->icon().pixmap(menuMore->iconSize()).toImage(),
              base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)
                  .pixmap(menuMore->iconSize())
                  .toImage());
}

// useBarStyle must wrap the style the application already has (the base keeps its name), and a
// second call must leave the same style object in place.
TEST(BarStyle, UsingItKeepsTheApplicationsStyleAndIsDoneOnce) {
    AppStyle style(QStyleFactory::create(kStyle));
    const QString before = QApplication::style()->name();
    platform::useBarStyle();
    const QStyle* first = QApplication::style();
    ASSERT_NE(qobject_cast<const platform::BarStyle*>(first), nullptr);
    EXPECT_EQ(static_cast<const QProxyStyle*>(first)->baseStyle()->name(), before);
    platform::useBarStyle();
    // Pointer equality: the second call did not wrap the BarStyle again.
    EXPECT_EQ(QApplication::style(), first);
}

}  // namespace
