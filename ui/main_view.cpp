// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_view.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include "catalogue/script_text.h"
#include "edit/app_state.h"
#include "edit/list_table.h"
#include "edit/list_texts.h"
#include "edit/save_editor.h"
#include "platform/context_menu.h"
#include "platform/dialog_builder.h"
#include "platform/dialog_units.h"
#include "platform/key_sequences.h"
#include "platform/shown_text.h"
#include "res/dialog_templates.h"
#include "res/ids.h"
#include "res/key_bindings.h"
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
    FindBar::bindFindKeys(*this, [this] { return currentFindBar(); });
    listenerToken_ = editor_.addListener([this](const EditChange& change) { onEdit(change); });
}

GameCatalogue& CHLVT_EditView::catalogue() { return catalogue_; }

const CHLVT_EditView::ListPage* CHLVT_EditView::listPageOfTab(int tab) {
    static const ListPage kPages[] = {
        {kItemTab, ids::kItemList, false, ids::kPopupItems, ids::kItemModify, ids::kItemDelete,
         &CHLVT_EditView::itemList_},
        {kConsumableTab, ids::kConsumableList, true, ids::kPopupGoods, 0, 0,
         &CHLVT_EditView::consumableList_},
        {kSoulTab, ids::kSoulList, true, ids::kPopupAttributes, ids::kAttrModify, ids::kAttrDelete,
         &CHLVT_EditView::soulList_},
    };
    for (const ListPage& page : kPages) {
        if (page.tab == tab) return &page;
    }
    return nullptr;
}

const CHLVT_EditView::ListPage* CHLVT_EditView::listPageOfId(int listId) {
    for (int tab = kItemTab; tab <= kSoulTab; ++tab) {
        const ListPage* page = listPageOfTab(tab);
        if (page->listId == listId) return page;
    }
    return nullptr;
}

void CHLVT_EditView::onEdit(const EditChange& change) {
    if (!isBuilt()) return;
    CListCtrlEx* list = nullptr;
    switch (change.part) {
        case EditPart::Everything:
            refreshScript_ = state_.textScript;
            refreshRowCounts();
            refreshBasicPage();
            startListsAtTop();
            return;
        case EditPart::Header:
            // The page keeps its own copy of the header, taken again when a step put
            // back words under it.
            if (change.restored) refreshBasicPage();
            break;
        case EditPart::Equipment:
        case EditPart::Goods:
        case EditPart::Souls:
            // The list that shows the part, as the edit layer's table of lists says; a
            // page not built yet shows it when it is.
            if (const ListTable* table = listOfPart(change.part)) {
                if (const ListPage* page = listPageOfId(table->listId)) list = this->*page->list;
            }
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
    const auto bind = [this](const QKeySequence& keys, int step) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step] {
            if (count() > 0) setCurrentIndex((currentIndex() + step + count()) % count());
        });
    };
    using key_bindings::KeyId;
    for (const QKeySequence& keys :
         platform::keySequences(key_bindings::binding(KeyId::NextTab).keys))
        bind(keys, 1);
    for (const QKeySequence& keys :
         platform::keySequences(key_bindings::binding(KeyId::PreviousTab).keys))
        bind(keys, -1);
}

CHLVT_EditView::~CHLVT_EditView() {
    // The lists ask for texts while they go; give them nothing to draw first.
    for (CListCtrlEx* list : {itemList_, consumableList_, soulList_}) {
        if (list != nullptr) list->setRowCount(0);
    }
    editor_.removeListener(listenerToken_);
}

CListCtrlEx* CHLVT_EditView::listById(int id) {
    const ListPage* page = listPageOfId(id);
    if (page == nullptr) return nullptr;
    buildPage(page->tab);
    return this->*page->list;
}

CBasicDialog* CHLVT_EditView::basicDialog() {
    buildPage(kBasicTab);
    return basicDialog_;
}

bool CHLVT_EditView::isPageBuilt(int index) const {
    if (index == kBasicTab) return basicDialog_ != nullptr;
    const ListPage* page = listPageOfTab(index);
    return page != nullptr && this->*page->list != nullptr;
}

void CHLVT_EditView::buildPageFor(int commandId) {
    switch (commandId) {
        case ids::kItemAdd:
        case ids::kItemModify:
        case ids::kItemCopyAttrs:
        case ids::kItemPasteAttrs:
        case ids::kItemDelete:
            buildPage(kItemTab);
            break;
        case ids::kAttrAdd:
        case ids::kAttrDelete:
        case ids::kAttrModify:
        case ids::kSoulSetCount:
        case ids::kSoulSetAll:
            buildPage(kSoulTab);
            break;
        case ids::kGoodsSetQuantity:
        case ids::kGoodsSetAll:
            buildPage(kConsumableTab);
            break;
        default:
            break;
    }
}

void CHLVT_EditView::showPlace(int tab, int listId, int row) {
    if (tab < 0 || tab >= count()) return;
    buildPage(tab);
    setCurrentIndex(tab);
    QWidget* target = nullptr;
    CListCtrlEx* list = nullptr;
    if (tab == kBasicTab) {
        CBasicDialog* page = basicDialog();
        if (page == nullptr) return;
        for (CListCtrlEx* candidate :
             {page->valueList(), page->skillList(), page->equipSkillList()}) {
            if (candidate != nullptr && candidate->controlId() == listId) list = candidate;
        }
        if (list == nullptr) target = platform::findControl(*page, listId);
    } else {
        list = listById(listId);
    }
    if (list != nullptr && row >= 0 && row < list->rowCount()) {
        list->clearSelection();
        list->selectRow(row);
        list->scrollTo(list->model()->index(row, 0));
        target = list;
    }
    if (target != nullptr) target->setFocus(Qt::OtherFocusReason);
}

void CHLVT_EditView::OnInitialUpdate() {
    refreshScript_ = state_.textScript;
    if (!isBuilt()) {
        catalogue_.load(state_.currentVariant, state_.textScript);
        addTabs();
        return;
    }
    // The parse rebuilt the lists; a refused open or New left them as they were.
    refreshRowCounts();
    refreshBasicPage();
}

void CHLVT_EditView::setVisible(bool visible) {
    // The page that shows first is built before it shows, so the first picture has it.
    if (visible && isBuilt()) buildPage(currentIndex());
    QTabWidget::setVisible(visible);
}

namespace {

constexpr std::array<std::pair<int, const char*>, 4> kTabTitles{
    {{CHLVT_EditView::kBasicTab, strings::kTabBasic},
     {CHLVT_EditView::kItemTab, strings::kTabItems},
     {CHLVT_EditView::kConsumableTab, strings::kTabConsumables},
     {CHLVT_EditView::kSoulTab, strings::kTabSouls}}};

}  // namespace

void CHLVT_EditView::showInScript() {
    if (!isBuilt()) return;
    tabScript_ = state_.textScript;
    refreshScript_ = state_.textScript;
    for (const auto& [index, title] : kTabTitles)
        setTabText(index, QString::fromStdString(scriptText(state_, title)));
    // The names of the new script's lists, for the loaded save's variant.
    catalogue_.load(save_.hasHeader() ? save_.variant() : state_.currentVariant, state_.textScript);
    for (int tab = kItemTab; tab <= kSoulTab; ++tab) {
        const ListPage* page = listPageOfTab(tab);
        CListCtrlEx* list = this->*page->list;
        if (list == nullptr) continue;
        const auto columns = list_texts::columnsOf(page->listId, state_);
        for (std::size_t c = 0; c < columns.size(); ++c)
            list->setColumnTitle(static_cast<int>(c), columns[c].title);
        list->setAccessibleName(tabText(tab));
        platform::showTextsInScript(*list->parentWidget());
        list->viewport()->update();
    }
    if (basicDialog_ != nullptr) basicDialog_->showInScript();
    for (int tab = 0; tab < count(); ++tab) {
        for (FindBar* bar : widget(tab)->findChildren<FindBar*>()) bar->showInScript(state_);
    }
}

void CHLVT_EditView::addTabs() {
    tabScript_ = state_.textScript;
    for (const auto& [index, title] : kTabTitles) {
        auto* tab = new QWidget(this);
        if (const ListPage* page = listPageOfTab(index))
            tab->setObjectName(QStringLiteral("page%1").arg(page->listId));
        auto* column = new QVBoxLayout(tab);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        addTab(tab, QString::fromStdString(scriptText(state_, title)));
    }
    setCurrentIndex(kBasicTab);
    connect(this, &QTabWidget::currentChanged, this, &CHLVT_EditView::onCurrentChanged);
}

void CHLVT_EditView::onCurrentChanged(int index) {
    // A cell still open on the page left behind is taken before the next one shows.
    CListCtrlEx::CommitEditsIn(this);
    QWidget* tab = widget(index);
    if (tab == nullptr || isPageBuilt(index)) return;
    // The tab showed empty and took the focus from the page left behind; it goes on to
    // the page's first control, as it would have if the page had been there.
    const bool focusOnTab = tab->hasFocus();
    buildPage(index);
    if (!focusOnTab) return;
    for (QWidget* next = tab->nextInFocusChain(); next != tab; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && next->focusProxy() == nullptr &&
            next->isVisibleTo(next) && next->isEnabled() && tab->isAncestorOf(next)) {
            next->setFocus();
            break;
        }
    }
}

void CHLVT_EditView::buildPage(int index) {
    QWidget* tab = widget(index);
    if (tab == nullptr || isPageBuilt(index)) return;
    // Titles and fixed texts in the script the tabs were made in.
    AppState texts = state_;
    texts.textScript = tabScript_;
    QWidget* content = nullptr;
    if (index == kBasicTab) {
        makeBasicPage(*tab, tabScript_);
        content = basicDialog_;
    } else if (const ListPage* page = listPageOfTab(index)) {
        CListCtrlEx* list = makeList(*tab, page->listId, page->withEditor, texts);
        this->*page->list = list;
        connectListCommands(*list, *page);
        content = list;
    }
    // Then filled from the save as the last refresh would have filled it.
    if (index == kBasicTab) {
        refreshBasicPage();
    } else {
        refreshRowCounts();
    }
    // A tab already on screen shows what is added to it only when told.
    if (content != nullptr && tab->isVisible()) content->show();
}

CListCtrlEx* CHLVT_EditView::makeList(QWidget& tab, int id, bool withEditor,
                                      const AppState& texts) {
    auto* list = new CListCtrlEx(&tab, id);
    list->setObjectName(QStringLiteral("list%1").arg(id));
    if (withEditor) list->CreateCellEditor();
    for (const list_texts::ColumnSpec& column : list_texts::columnsOf(id, texts)) {
        list->insertColumn(column.title, column.width);
    }
    list->SetRowHeight(view_layout::kListRowHeight);
    // A row the save no longer has gets an empty text: a message box from inside
    // painting would re-enter the paint it interrupts.
    list->setOwnerData([this, id](int row, int column) {
        return list_texts::cellText(id, save_, catalogue_, row, column);
    });
    list->setAccessibleName(tabText(indexOf(&tab)));
    // The list over its find bar.
    auto* column = static_cast<QVBoxLayout*>(tab.layout());
    column->addWidget(list, 1);
    column->addWidget(new FindBar(*list, list_texts::nameColumnOf(id), texts, &tab));
    return list;
}

void CHLVT_EditView::refreshRowCounts() {
    if (itemList_ != nullptr) itemList_->setRowCount(save_.equipList().size());
    if (consumableList_ != nullptr) consumableList_->setRowCount(save_.itemList().size());
    if (soulList_ != nullptr) soulList_->setRowCount(save_.TableCount(layout::kSoulTable));
}

void CHLVT_EditView::startListsAtTop() {
    // Another save: no row or scroll position of the last one means anything in it.
    for (CListCtrlEx* list : findChildren<CListCtrlEx*>()) {
        list->selectionModel()->clear();
        list->scrollToTop();
        list->horizontalScrollBar()->setValue(0);
    }
}

void CHLVT_EditView::connectListCommands(CListCtrlEx& list, const ListPage& page) {
    const int popupId = page.popupId;
    const int modifyCommand = page.modifyCommand;
    const int deleteCommand = page.deleteCommand;
    if (popupId != 0) {
        connect(&list, &CListCtrlEx::cellRightClicked, this, [this, popupId](int, int, QPoint at) {
            platform::ShowContextMenu(this, popupId, at);
        });
    }
    if (modifyCommand != 0) {
        const auto modify = [this, modifyCommand] {
            platform::dispatchCommand(*this, modifyCommand);
        };
        connect(&list, &CListCtrlEx::cellDoubleClicked, this, modify);
        connect(&list, &CListCtrlEx::rowEntered, this, modify);
    }
    if (deleteCommand != 0) {
        connect(&list, &CListCtrlEx::deleteKeyPressed, this,
                [this, deleteCommand] { platform::dispatchCommand(*this, deleteCommand); });
    }
}

void CHLVT_EditView::makeBasicPage(QWidget& tab, int script) {
    // Below its template's size the page scrolls rather than hold the window open.
    auto* scroller = new QScrollArea(&tab);
    scroller->setObjectName(QStringLiteral("basicPageScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidgetResizable(true);
    // buildPage fills it from the save right after.
    basicDialog_ =
        new CBasicDialog(catalogue_, script, nullptr, CBasicDialog::Start::ForSaveHeader);
    basicDialog_->setObjectName(QStringLiteral("basicPage"));
    scroller->setWidget(basicDialog_);
    scroller->viewport()->setAutoFillBackground(false);
    tab.layout()->addWidget(scroller);
    // One bar for the two skill lists: it searches the one last used.
    CBasicDialog* page = basicDialog_;
    AppState texts = state_;
    texts.textScript = script;
    tab.layout()->addWidget(
        new FindBar([page]() -> CListCtrlEx& { return page->searchedList(); }, 0, texts, &tab));
}

FindBar* CHLVT_EditView::currentFindBar() {
    buildPage(currentIndex());
    QWidget* tab = currentWidget();
    return tab == nullptr ? nullptr : tab->findChild<FindBar*>();
}

void CHLVT_EditView::refreshBasicPage() {
    // Its labels in the script of the last refresh, as if it had been filled then.
    if (basicDialog_ != nullptr) basicDialog_->SetSaveHeader(&editor_, refreshScript_);
}
