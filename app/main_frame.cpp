// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <array>
#include <utility>

#include "app/local_path.h"
#include "platform/busy_dialog.h"
#include "platform/lock_keys.h"
#include "platform/menu_builder.h"
#include "platform/resource_icons.h"
#include "platform/shown_text.h"
#include "platform/tool_bar_builder.h"
#include "res/ids.h"
#include "res/menus.h"
#include "res/shell_texts.h"
#include "res/strings.h"
#include "ui/list_ctrl_ex.h"
#include "ui/main_view.h"

namespace {

// Dynamic property holding a control's id; statusPane and the bars are matched through it.
constexpr const char* kControlId = "controlId";
// The pane keeps room for its indicator; the text shows only while the key is on.
constexpr const char* kIndicatorText = "indicatorText";
// Pixels added to an indicator's text width: a 30-pixel text gives a 42-pixel pane.
constexpr int kPanePadding = 12;

}  // namespace

// Lock-key panes are read once right away and then on every refresh tick; the idle timer is
// single-shot, so each transient message returns to idle once.
CMainFrame::CMainFrame(platform::CommandTarget& application, QWidget* parent)
    : QMainWindow(parent), application_(application) {
    setObjectName(QStringLiteral("mainFrame"));
    setAcceptDrops(true);
    setMinimumSize(shell_values::kFrameMinWidth, shell_values::kFrameMinHeight);
    resize(shell_values::kFrameWidth, shell_values::kFrameHeight);

    platform::buildMenuBar(*menuBar(), menus::mainMenu(), *this);
    platform::installAccelerators(*this, menus::mainMenu(), *this);
    for (QAction* top : menuBar()->actions()) {
        QMenu* popup = top->menu();
        if (popup == nullptr) continue;
        for (QAction* action : popup->actions()) {
            // fileMenu_ is the popup holding the first recent-file entry; if several popups held
            // it, the last one found wins.
            if (platform::commandId(action) == ids::kFileMruFirst) fileMenu_ = popup;
        }
    }
    buildToolBar();
    buildStatusBar();

    refreshLockKeys();
    connect(&lockKeyTimer_, &QTimer::timeout, this, &CMainFrame::refreshLockKeys);
    lockKeyTimer_.start(shell_values::kLockKeyRefreshMs);

    idleTimer_.setSingleShot(true);
    connect(&idleTimer_, &QTimer::timeout, this, &CMainFrame::showIdle);
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::setView(CHLVT_EditView* view) {
    view_ = view;
    setCentralWidget(view);
}

void CMainFrame::buildToolBar() {
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    toolBar_->setProperty(kControlId, ids::kViewToolBar);
    toolBar_->setMovable(true);
    toolBar_->setFloatable(true);
    toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
    platform::buildToolBar(*toolBar_, *this, platform::ToolBarIcons::Later);
    addToolBar(Qt::TopToolBarArea, toolBar_);
}

void CMainFrame::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    bar->setProperty(kControlId, ids::kViewStatusBar);
    for (const menus::StatusPane& pane : menus::statusPanes()) {
        auto* label = new QLabel(bar);
        label->setProperty(kControlId, pane.id);
        // Pane id 0 is the message pane: it stretches and starts showing the idle text; every
        // other pane is permanent and stays empty until it is filled.
        if (pane.id == 0) {
            messagePane_ = label;
            label->setText(platform::shownText(strings::stringById(ids::kStrIdle).data()));
            showsIdle_ = true;
            bar->addWidget(label, 1);
            continue;
        }
        label->setProperty(kIndicatorText, QString::fromUtf8(pane.text));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addPermanentWidget(label);
        // The variant pane stays hidden until setSaveTypeText gives it text.
        if (pane.id == ids::kVariantIndicator) label->hide();
    }
}

void CMainFrame::refreshLockKeys() {
    const std::optional<platform::LockKeys> keys = platform::readLockKeys();
    // When readLockKeys gives nothing, all three panes count as off and are hidden below.
    const std::array<std::pair<int, bool>, 3> panes{{{ids::kPaneCaps, keys && keys->caps},
                                                     {ids::kPaneNum, keys && keys->num},
                                                     {ids::kPaneScroll, keys && keys->scroll}}};
    for (const auto& [id, on] : panes) {
        QLabel* pane = statusPane(id);
        if (pane == nullptr) continue;
        // Where the state cannot be read, a pane would only ever look off: not shown.
        pane->setVisible(keys.has_value());
        const QString indicator = pane->property(kIndicatorText).toString();
        // Measured once the pane shows: a pane never shown needs no width.
        if (keys && pane->minimumWidth() == 0)
            pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(indicator) + kPanePadding);
        pane->setText(on ? indicator : QString());
    }
}

QLabel* CMainFrame::statusPane(int id) const {
    // findChildren searches all QLabel children of the status bar and the first with a matching id
    // is returned.
    for (QLabel* label : statusBar()->findChildren<QLabel*>()) {
        const QVariant paneId = label->property(kControlId);
        if (paneId.isValid() && paneId.toInt() == id) return label;
    }
    return nullptr;
}

void CMainFrame::runBusy(const QString& text, const std::function<void()>& work) {
    // Updates come back on however work ends.
    struct Paused {
        QWidget* view;
        bool was;
        ~Paused() {
            if (view != nullptr) view->setUpdatesEnabled(was);
        }
    } paused{centralWidget(), centralWidget() == nullptr || centralWidget()->updatesEnabled()};
    // Updates are switched off only after paused exists, so its destructor restores them even if
    // the work throws.
    if (paused.view != nullptr) paused.view->setUpdatesEnabled(false);
    platform::runWithBusyDialog(this, text, work);
}

void CMainFrame::showInScript() {
    if (showsIdle_) showIdle();
    platform::refreshToolBarTips(*toolBar_);
}

void CMainFrame::setSaveTypeText(const QString& text) {
    QLabel* pane = statusPane(ids::kVariantIndicator);
    // setSaveTypeText dereferences the variant pane, so it relies on buildStatusBar having created
    // it.
    pane->setText(text);
    pane->setVisible(!text.isEmpty());
}

void CMainFrame::setMessageText(const QString& text) {
    idleTimer_.stop();
    // Dropping the covered text makes the new message show at once over a tip and stay when the
    // tip ends.
    coveredMessage_.reset();
    messagePane_->setText(text);
    showsIdle_ = false;
}

void CMainFrame::showIdle() {
    setMessageText(platform::shownText(strings::stringById(ids::kStrIdle)));
    // Set after setMessageText, which clears it.
    showsIdle_ = true;
}

QString CMainFrame::messageText() const { return messagePane_->text(); }

void CMainFrame::showTransientStatus(const QString& text) {
    setMessageText(text);
    // A second transient message before the timer fires restarts it, so the idle text comes a full
    // period after the last one.
    idleTimer_.start(shell_values::kTransientStatusMs);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Edits being typed are committed first, so the close guard sees them.
    CListCtrlEx::CommitEditsIn(this);
    if (closeGuard_ && !closeGuard_()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

namespace {

// The one local file a drop carries, or nothing: several files or a remote one are
// not a save to open.
std::optional<QString> droppedFile(const QMimeData* data) {
    // Anything other than exactly one URL is refused.
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return std::nullopt;
    const QUrl url = data->urls().front();
    if (!url.isLocalFile()) return std::nullopt;
    return url.toLocalFile();
}

}  // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // Without a drop handler or a single local file the drag is not accepted, so the drop never
    // arrives.
    if (dropHandler_ && droppedFile(event->mimeData())) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const std::optional<QString> file = droppedFile(event->mimeData());
    if (!dropHandler_ || !file) return;
    event->acceptProposedAction();
    // The handler gets the local file-name bytes, not the QString.
    dropHandler_(local_path::encode(*file));
}

void CMainFrame::fitOnScreen() {
    const QScreen* shown = screen();
    if (shown == nullptr) return;
    const QSize room =
        shown->availableGeometry().size() -
        QSize(shell_values::kFrameDecorationWidth, shell_values::kFrameDecorationHeight);
    // A screen smaller than the decoration allowance leaves the size as it is.
    if (room.isEmpty()) return;
    // boundedTo only shrinks; a frame that already fits is unchanged.
    resize(size().boundedTo(room));
}

void CMainFrame::loadPictures() {
    setWindowIcon(platform::windowIcon());
    platform::loadToolBarIcons(*toolBar_);
    // The work is taken out and cleared before it runs, so it runs at most once.
    if (afterFirstPaint_) std::exchange(afterFirstPaint_, {})();
}

bool CMainFrame::event(QEvent* event) {
    if (event->type() == QEvent::Paint && !picturesLoaded_) {
        // The pictures come right after the first paint: decoding them need not hold
        // up the first sight of the window.
        picturesLoaded_ = true;
        // A zero timer runs loadPictures after the current event is done; picturesLoaded_ keeps it
        // to the first paint.
        QTimer::singleShot(0, this, &CMainFrame::loadPictures);
    }
    if (event->type() != QEvent::StatusTip) return QMainWindow::event(event);
    // A button's help covers the message pane while the pointer is on it.
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    if (!tip.isEmpty()) {
        if (!coveredMessage_) coveredMessage_ = messagePane_->text();
        messagePane_->setText(tip);
    } else if (coveredMessage_) {
        messagePane_->setText(*coveredMessage_);
        coveredMessage_.reset();
    }
    // StatusTip events are consumed here and never reach QMainWindow.
    return true;
}

bool CMainFrame::OnCommand(int id) {
    // A command acts on what the lists show, so a cell still being typed counts.
    CListCtrlEx::CommitEditsIn(this);
    // The view, then the application, get the command first; the frame's own commands come last.
    if (view_ != nullptr && view_->OnCommand(id)) return true;
    if (application_.OnCommand(id)) return true;
    switch (id) {
        case ids::kViewToolBar:
            toolBar_->setHidden(!toolBar_->isHidden());
            return true;
        case ids::kViewStatusBar:
            statusBar()->setHidden(!statusBar()->isHidden());
            return true;
        case ids::kAppExit:
            close();
            return true;
        default:
            return false;
    }
}

void CMainFrame::OnUpdateCommand(int id, platform::CommandState& state) {
    if (view_ != nullptr) view_->OnUpdateCommand(id, state);
    application_.OnUpdateCommand(id, state);
    // The frame's checked state is set after the view's and the application's, so it wins for the
    // two bars.
    if (id == ids::kViewToolBar) state.checked = !toolBar_->isHidden();
    if (id == ids::kViewStatusBar) state.checked = !statusBar()->isHidden();
}
