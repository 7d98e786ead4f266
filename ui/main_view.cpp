#include "ui/main_view.h"

#include <QHeaderView>
#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

#include "catalogue/app_state.h"
#include "catalogue/script_text.h"
#include "edit/list_texts.h"
#include "edit/save_editor.h"
#include "platform/context_menu.h"
#include "res/ids.h"
#include "res/shell_texts.h"
#include "res/strings.h"
#include "res/view_layout.h"
#include "save/save_file.h"
#include "settings/state_commands.h"
#include "ui/basic_dialog.h"
#include "ui/find_bar.h"
#include "ui/list_ctrl_ex.h"

CHLVT_EditView::CHLVT_EditView(SaveEditor& editor, const SettingsFile& settings, QWidget* parent)
    : QTabWidget(parent),
      editor_(editor),
      state_(editor.state()),
      save_(editor.save()),
      settings_(settings),
      catalogue_(editor.catalogue()) {
    setObjectName(QStringLiteral("view"));
    setProperty("controlId", ids::kTabControl);
    addTabKeys();
    listenerToken_ = editor_.addListener([this](const EditChange& change) { onEdit(change); });
}

GameCatalogue& CHLVT_EditView::catalogue() { return catalogue_; }

void CHLVT_EditView::onEdit(const EditChange& change) {
    if (!isBuilt()) return;
    CListCtrlEx* list = nullptr;
    switch (change.part) {
        case EditPart::Everything:
            refreshRowCounts();
            refreshBasicPage();
            return;
        case EditPart::Header:
            break;
        case EditPart::Equipment:
            list = itemList_;
            break;
        case EditPart::Goods:
            list = consumableList_;
            break;
        case EditPart::Souls:
            list = soulList_;
            break;
    }
    if (list != nullptr) {
        if (change.rowsMoved) {
            list->setRowCount(change.rowCount);
        } else {
            list->rowsChanged(change.firstRow, change.lastRow, change.rowCount);
        }
    }
    if (change.saveChanged) emit edited();
}

void CHLVT_EditView::addTabKeys() {
    const auto bind = [this](const char* keys, int step) {
        auto* shortcut = new QShortcut(QKeySequence(QString::fromUtf8(keys)), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step] {
            if (count() > 0) setCurrentIndex((currentIndex() + step + count()) % count());
        });
    };
    for (const char* keys : shell_values::kNextTabKeys) bind(keys, 1);
    for (const char* keys : shell_values::kPreviousTabKeys) bind(keys, -1);
}

CHLVT_EditView::~CHLVT_EditView() {
    // The lists ask for texts while they go; give them nothing to draw first.
    for (CListCtrlEx* list : {itemList_, consumableList_, soulList_}) {
        if (list != nullptr) list->setRowCount(0);
    }
    editor_.removeListener(listenerToken_);
}

CListCtrlEx* CHLVT_EditView::listById(int id) const {
    switch (id) {
        case ids::kItemList:
            return itemList_;
        case ids::kConsumableList:
            return consumableList_;
        case ids::kSoulList:
            return soulList_;
        default:
            return nullptr;
    }
}

void CHLVT_EditView::OnInitialUpdate() {
    if (!isBuilt()) {
        catalogue_.load(state_.currentVariant, state_.textScript);
        buildPages();
        return;
    }
    // The parse rebuilt the lists; a refused open or New left them as they were.
    refreshRowCounts();
    refreshBasicPage();
}

void CHLVT_EditView::buildPages() {
    basicPage_ = makeBasicPage();
    addTab(basicPage_, QString::fromStdString(scriptText(state_, strings::kTabBasic)));
    itemList_ = makeList(ids::kItemList, false);
    addListTab(itemList_, strings::kTabItems);
    consumableList_ = makeList(ids::kConsumableList, true);
    addListTab(consumableList_, strings::kTabConsumables);
    soulList_ = makeList(ids::kSoulList, true);
    addListTab(soulList_, strings::kTabSouls);
    setCurrentIndex(0);

    connect(itemList_, &CListCtrlEx::cellRightClicked, this,
            [this](int, int, QPoint at) { platform::ShowContextMenu(this, ids::kPopupItems, at); });
    connect(itemList_, &CListCtrlEx::cellDoubleClicked, this,
            [this](int, int) { platform::dispatchCommand(*this, ids::kItemModify); });
    connect(soulList_, &CListCtrlEx::cellRightClicked, this, [this](int, int, QPoint at) {
        platform::ShowContextMenu(this, ids::kPopupAttributes, at);
    });
    connect(soulList_, &CListCtrlEx::cellDoubleClicked, this,
            [this](int, int) { platform::dispatchCommand(*this, ids::kAttrModify); });
    // A cell still open on the page left behind is taken before the next one shows.
    connect(this, &QTabWidget::currentChanged, this, [this] { CListCtrlEx::CommitEditsIn(this); });
}

CListCtrlEx* CHLVT_EditView::makeList(int id, bool withEditor) {
    auto* list = new CListCtrlEx(this, id);
    list->setObjectName(QStringLiteral("list%1").arg(id));
    if (withEditor) list->CreateCellEditor();
    for (const list_texts::ColumnSpec& column : list_texts::columnsOf(id, state_)) {
        list->insertColumn(column.title, column.width);
    }
    list->SetRowHeight(view_layout::kListRowHeight);
    // A row the save no longer has gets an empty text: a message box from inside
    // painting would re-enter the paint it interrupts.
    list->setOwnerData([this, id](int row, int column) {
        return list_texts::cellText(id, save_, catalogue_, row, column);
    });
    return list;
}

void CHLVT_EditView::addListTab(CListCtrlEx* list, const char* title) {
    const QString text = QString::fromStdString(scriptText(state_, title));
    list->setAccessibleName(text);
    addTab(pageWithFindBar(*list), text);
}

QWidget* CHLVT_EditView::pageWithFindBar(CListCtrlEx& list) {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("page%1").arg(list.controlId()));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    list.setParent(page);
    column->addWidget(&list, 1);
    column->addWidget(new FindBar(list, list_texts::nameColumnOf(list.controlId()), state_, page));
    return page;
}

void CHLVT_EditView::refreshRowCounts() {
    itemList_->setRowCount(save_.equipList().size());
    consumableList_->setRowCount(save_.itemList().size());
    soulList_->setRowCount(save_.TableCount(layout::kSoulTable));
}

QWidget* CHLVT_EditView::makeBasicPage() {
    basicDialog_ = new CBasicDialog(catalogue_, this);
    basicDialog_->setObjectName(QStringLiteral("basicPage"));
    return basicDialog_;
}

void CHLVT_EditView::refreshBasicPage() { basicDialog_->SetSaveHeader(&editor_); }
