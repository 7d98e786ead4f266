// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/hlvt_edit_app.h"

#include <unistd.h>

#include <QDir>
#include <QSettings>
#include <algorithm>
#include <array>
#include <utility>

#include "app/about_dlg.h"
#include "app/failure_reason.h"
#include "app/hlvt_edit_doc.h"
#include "app/local_path.h"
#include "app/main_frame.h"
#include "catalogue/program_folder.h"
#include "catalogue/script_text.h"
#include "edit/restore_original.h"
#include "files/write_access.h"
#include "platform/appearance.h"
#include "platform/bar_style.h"
#include "platform/file_chooser.h"
#include "platform/first_paint_threads.h"
#include "platform/menu_builder.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "platform/qt_translation.h"
#include "platform/question_box.h"
#include "platform/recent_file_menu.h"
#include "platform/recent_files.h"
#include "platform/shown_text.h"
#include "platform/start_warm_up.h"
#include "res/history_texts.h"
#include "res/ids.h"
#include "res/menus.h"
#include "res/restore_texts.h"
#include "res/review_texts.h"
#include "res/settings_keys.h"
#include "res/strings.h"
#include "settings/settings_location.h"
#include "ui/basic_dialog.h"
#include "ui/list_ctrl_ex.h"
#include "ui/main_view.h"
#include "ui/review_dialog.h"

CHLVT_EditApp::CHLVT_EditApp() = default;

// The frame goes in the body, before any member is destroyed, so the view it owns never reads a
// session or document already gone.
CHLVT_EditApp::~CHLVT_EditApp() {
    // The converter reads this application's state: it must not outlive it.
    platform::setTextConverter({});
    session_.editor().removeHistoryListener(historyToken_);
    // The view reads the document's save until it goes.
    frame_.reset();
}

// The order matters. The command-line file is resolved before chdir moves the current folder.
// Settings are read before the translation and the converter use the script. The document exists
// before the frame that shows it. The catalogue is ready before the file is parsed. Only a refused
// command-line file returns false.
bool CHLVT_EditApp::InitInstance(const StartOptions& options) {
    // The session bus and the font list get ready on threads of their own while the
    // window is built; the bars' extension pictures wait until a bar shows one, and
    // the first paint draws without the thread pool's hand-overs.
    paintThreads_ = std::make_unique<platform::FirstPaintThreads>();
    // The warm-up is a local, so it lasts until InitInstance returns.
    const platform::StartWarmUp warmUp;
    platform::useBarStyle();
    // The file on the command line is taken against the folder the program was
    // started from, before the program folder becomes the current one.
    std::string file;
    const QString startingFolder =
        options.startingFolder.isEmpty() ? QDir::currentPath() : options.startingFolder;
    // The raw bytes are preferred, so a name that is not valid text still opens. An empty first
    // argument counts as no file.
    if (!options.rawArguments.empty() && !options.rawArguments.front().empty()) {
        file =
            local_path::absolute(options.rawArguments.front(), local_path::encode(startingFolder));
    } else if (!options.arguments.isEmpty() && !options.arguments.front().isEmpty()) {
        file = local_path::absolute(local_path::encode(options.arguments.front()),
                                    local_path::encode(startingFolder));
    }

    // A store given in options is only borrowed; otherwise ownStore_ owns the per-user store and
    // userStore_ points at it.
    if (options.userStore == nullptr) ownStore_ = platform::userSettings();
    userStore_ = options.userStore != nullptr ? options.userStore : ownStore_.get();
    recent_ = std::make_unique<platform::RecentFiles>(*userStore_, settings::kRecentFileCount);
    // A stored value out of range is clamped: 7 becomes 2 and -1 becomes 0.
    appearance_ = std::make_unique<platform::AppearanceFollower>(static_cast<platform::Appearance>(
        std::clamp(userStore_->value(settings::kAppearanceKey, 0).toInt(), 0, 2)));

    folder_ = options.programFolder.empty() ? programFolder() : options.programFolder;
    // A failed chdir is ignored and leaves the current folder as it was.
    if (!folder_.empty()) (void)chdir(folder_.c_str());
    settings_ = std::make_unique<SettingsFile>(settingsFolderFor(folder_));
    settings_->readInto(session_.state());
    platform::useQtTranslation(session_.state().textScript);
    // Built-in texts show in the script of the moment, wherever they are shown.
    platform::setTextConverter(
        [this](std::string_view text) { return scriptText(session_.state(), text); });

    document_ = std::make_unique<CHLVT_EditDoc>(session_);
    document_->setKeepBackup(
        userStore_->value(settings::kKeepBackupKey, settings::kKeepBackupDefault).toBool());
    frame_ = std::make_unique<CMainFrame>(*this);
    // The view is created bare and handed to the frame, which owns it from setView on.
    view_ = new CHLVT_EditView(session_.editor(), *settings_);
    view_->catalogue().setDataRoot(dataFolderFor(folder_));
    frame_->setView(view_);
    document_->setFrame(frame_.get());
    // The token is kept so the destructor can remove this listener.
    historyToken_ = session_.editor().addHistoryListener([this] { onHistory(); });
    QObject::connect(view_, &CHLVT_EditView::saveTypeChosen, frame_.get(),
                     [this] { offerReadAgain(); });
    QObject::connect(view_, &CHLVT_EditView::scriptChosen, frame_.get(),
                     [this] { showInScript(); });
    // The window closes only when SaveModified agrees, and only then is its geometry kept.
    frame_->setCloseGuard([this] {
        if (!SaveModified()) return false;
        keepWindowState();
        return true;
    });
    // The dropped file opens only when the current edits were saved or dropped; a refused open is
    // not reported here.
    frame_->setDropHandler([this](const std::string& path) {
        if (SaveModified()) OpenLocalFile(path);
    });
    // restoreGeometry fails when nothing was stored or the bytes are unusable; the window is then
    // fitted to the screen.
    if (!frame_->restoreGeometry(userStore_->value(settings::kWindowGeometryKey).toByteArray()))
        frame_->fitOnScreen();
    platform::attachRecentFiles(*frame_->fileMenu(), *recent_, *frame_);

    // The opened save's entry in the recent-file list is written after the first
    // paint: the write waits on the disk for its flush.
    if (!file.empty()) recent_->holdNextChange();
    frame_->setAfterFirstPaint([this] {
        recent_->release();
        paintThreads_.reset();
    });

    // The catalogue is reachable before the file is read, so the parse can use it.
    view_->OnInitialUpdate();
    document_->tellMissingLists();
    // With no file, the start makes a new document; a refused file ends the start.
    if (file.empty()) {
        OnFileNew();
    } else if (!OpenLocalFile(file)) {
        return false;
    }

    // The tab is chosen after the open, so the view already holds the loaded save.
    view_->setCurrentIndex(userStore_->value(settings::kActiveTabKey, 0).toInt());
    frame_->show();
    frame_->repaint();
    return true;
}

// sync() writes at once, because the program may end right after the close guard.
void CHLVT_EditApp::keepWindowState() {
    userStore_->setValue(settings::kWindowGeometryKey, frame_->saveGeometry());
    userStore_->setValue(settings::kActiveTabKey, view_->currentIndex());
    userStore_->sync();
}

// Without a path there is nothing on disk to read again. The question is asked only when edits
// would be lost.
void CHLVT_EditApp::OnFileReload() {
    const std::string path = document_->localPathName();
    if (path.empty()) return;
    if (hasUnsavedEdits() &&
        !platform::askYesNo(
            frame_.get(),
            platform::shownText(strings::kReloadDiscards).arg(document_->GetTitle()))) {
        return;
    }
    OpenLocalFile(path);
}

void CHLVT_EditApp::OnFileReview() { reviewChanges(true); }

// Open cells are committed and the basic page is offered for storing first. A cancel there stops
// the restore before the backup is read.
void CHLVT_EditApp::OnFileRestore() {
    CListCtrlEx::CommitEditsIn(frame_.get());
    if (!storeBasicPage()) return;
    const restore::Backup backup =
        restore::readBackup(session_.editor(), document_->localPathName());
    const QString name = local_path::decode(backup.path);
    const auto tell = [this, &name](const char* text, platform::BoxKind kind) {
        platform::messageBox(frame_.get(), platform::shownText(text).arg(name), kind);
    };
    using restore::Status;
    switch (backup.status) {
        // A file with no path and a path with no backup get the same warning.
        case Status::NoFile:
        case Status::NoBackup:
            tell(restore_texts::kNoBackup, platform::BoxKind::Warning);
            return;
        case Status::Unreadable:
            tell(restore_texts::kUnreadable, platform::BoxKind::Error);
            return;
        case Status::Damaged:
            tell(restore_texts::kDamaged, platform::BoxKind::Error);
            return;
        case Status::OtherVariant:
            tell(restore_texts::kOtherVariantOf, platform::BoxKind::Error);
            return;
        case Status::Same:
            tell(restore_texts::kSame, platform::BoxKind::Information);
            return;
        case Status::Ready:
            break;
    }
    // The file name fills %1 and the number of changes the restore undoes fills %2.
    if (!platform::askYesNo(
            frame_.get(),
            platform::shownText(restore_texts::kQuestion).arg(name).arg(backup.changes)))
        return;
    const EditResult result = restore::restoreBackup(session_.editor(), backup);
    if (result.reason != nullptr)
        platform::messageBox(frame_.get(), platform::shownText(result.reason),
                             platform::BoxKind::Warning);
}

// Returns the dialog's result so callers can tell a chosen place (kShowPlace) from a plain close.
// The view jumps only when a line was actually chosen.
int CHLVT_EditApp::reviewChanges(bool withSave) {
    // A number still in a cell editor is part of what the user changed.
    CListCtrlEx::CommitEditsIn(frame_.get());
    const review::Review review =
        review::reviewAgainst(session_.editor(), document_->localPathName());
    CReviewDialog dialog(review, session_.state(), document_->GetPathName(), frame_.get());
    dialog.offerSave(withSave);
    const int result = platform::execDialog(dialog);
    if (result == ids::kReviewSave) {
        OnFileSave();
    } else if (result == CReviewDialog::kShowPlace && dialog.chosenLine() != nullptr) {
        const review::Line& line = *dialog.chosenLine();
        view_->showPlace(line.tab, line.listId, line.row);
    }
    return result;
}

void CHLVT_EditApp::offerReadAgain() {
    // There is only something to read again when a file is loaded and its save has a header.
    if (document_->localPathName().empty() || !session_.save().hasHeader()) return;
    const int setting = session_.state().saveTypeSetting;
    // Setting 0 picks the Halvet entry, 1 the Ostrel entry, and any other value the automatic one.
    // Its menu label, without shortcut markers, names the type in the question.
    const menus::MenuEntry* choice =
        menus::findCommand(menus::mainMenu(), setting == 0   ? ids::kSaveTypeHalvet
                                              : setting == 1 ? ids::kSaveTypeOstrel
                                                             : ids::kSaveTypeAuto);
    const QString type =
        QString::fromUtf8(menus::splitMenuText(choice->text).label.data(),
                          static_cast<qsizetype>(menus::splitMenuText(choice->text).label.size()));
    if (!platform::askYesNo(
            frame_.get(),
            platform::shownText(strings::kReadAgainAs).arg(type, document_->GetTitle())))
        return;
    // The reload asks once more if unsaved edits would be lost.
    OnFileReload();
}

void CHLVT_EditApp::showInScript() {
    // The view has shown it already; the rest of the window follows.
    platform::showTextsInScript(*frame_);
    frame_->showInScript();
    if (document_->localPathName().empty())
        document_->SetTitle(platform::shownText(strings::kUntitled));
    updateCaption();
}

// For example, the title "a.sav" gives "a.sav[*] - " followed by the program's title.
void CHLVT_EditApp::updateCaption() {
    // "[*]" is where the desktop marks a modified document.
    frame_->setWindowTitle(document_->GetTitle() + QStringLiteral("[*] - ") +
                           platform::shownText(strings::stringById(ids::kStrAppTitle).data()));
    frame_->setWindowModified(document_->IsModified());
}

void CHLVT_EditApp::onHistory() {
    // History changes are ignored while there is no frame.
    if (!frame_) return;
    frame_->setWindowModified(document_->IsModified());
    // A disabled action takes no keys: the states follow the history, not only the
    // menu's showing.
    QList<QAction*> actions;
    // Collects the undo and redo actions among all the frame's actions, so both refresh together.
    for (const int id : {ids::kEditUndo, ids::kEditRedo}) {
        for (QAction* action : frame_->findChildren<QAction*>()) {
            if (platform::commandId(action) == id) actions << action;
        }
    }
    platform::refreshCommandStates(actions, *frame_);
}

void CHLVT_EditApp::undoOrRedo(bool undo) {
    // A cell still open is an edit of its own, taken first.
    CListCtrlEx::CommitEditsIn(frame_.get());
    if (undo) {
        session_.editor().undo();
    } else {
        session_.editor().redo();
    }
}

bool CHLVT_EditApp::pageEdited() {
    // A page never built holds nothing typed.
    return view_->isPageBuilt(CHLVT_EditView::kBasicTab) &&
           view_->basicDialog()->hasUnstoredEdits();
}

bool CHLVT_EditApp::hasUnsavedEdits() {
    CListCtrlEx::CommitEditsIn(frame_.get());
    return document_->IsModified() || pageEdited();
}

// The loop asks again after a review that ends without choosing a place. Yes stores the page, No
// keeps it unstored, and either lets the caller go on.
bool CHLVT_EditApp::storeBasicPage() {
    // The review shows what the save holds so far; the question comes back after it.
    while (pageEdited()) {
        switch (platform::askYesNoCancelOr(frame_.get(),
                                           platform::shownText(strings::kStoreBasicPage),
                                           platform::shownText(review_texts::kButton))) {
            case platform::Reply::Yes:
                view_->basicDialog()->ExchangeSave(true);
                return true;
            case platform::Reply::No:
                return true;
            case platform::Reply::Cancel:
                return false;
            case platform::Reply::Other:
                if (reviewChanges(false) == CReviewDialog::kShowPlace) return false;
                break;
        }
    }
    return true;
}

// After a review the question comes back only if edits remain, so a save made inside the review
// ends the loop.
bool CHLVT_EditApp::SaveModified() {
    while (hasUnsavedEdits()) {
        const QString question =
            platform::shownText(strings::kSaveChanges).arg(document_->GetTitle());
        switch (platform::askYesNoCancelOr(frame_.get(), question,
                                           platform::shownText(review_texts::kButton))) {
            case platform::Reply::Yes:
                // Saving the changes takes the page's values with them.
                if (pageEdited()) view_->basicDialog()->ExchangeSave(true);
                return OnFileSave();
            case platform::Reply::No:
                return true;
            case platform::Reply::Cancel:
                return false;
            case platform::Reply::Other:
                // A place asked for is shown instead of going on; a save from the
                // review ends the question.
                if (reviewChanges(true) == CReviewDialog::kShowPlace) return false;
                break;
        }
    }
    return true;
}

bool CHLVT_EditApp::OpenDocumentFile(const QString& path) {
    // A relative path starts from the current folder, which is the program folder once
    // InitInstance has run.
    return OpenLocalFile(local_path::absolute(path));
}

bool CHLVT_EditApp::OpenLocalFile(const std::string& path) {
    const std::string full = local_path::absolute(path, local_path::encode(QDir::currentPath()));
    // An accepted open tells the view that everything changed; a refused one left
    // the save as it was, edits and all.
    if (!document_->OnOpenDocument(full)) return false;
    // Path, recent list and caption change only after the document accepted the file.
    document_->SetPathName(full);
    recent_->add(document_->GetPathName());
    updateCaption();
    return true;
}

void CHLVT_EditApp::OnFileNew() {
    if (!SaveModified()) return;
    // The title is set before OnNewDocument, so anything it shows already has the new name.
    document_->SetTitle(platform::shownText(strings::kUntitled));
    document_->OnNewDocument();
    updateCaption();
}

void CHLVT_EditApp::OnFileOpen() {
    const QString path = platform::askOpenPath(frame_.get(), dialogFolder());
    if (path.isEmpty()) return;
    // The folder is remembered even if SaveModified then cancels the open.
    rememberFolderOf(path);
    if (SaveModified()) OpenDocumentFile(path);
}

QString CHLVT_EditApp::dialogFolder() const {
    if (!document_->GetPathName().isEmpty())
        return QFileInfo(document_->GetPathName()).absolutePath();
    // A remembered folder that no longer exists is passed over.
    QString last = userStore_->value(settings::kLastFolderKey).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    // Never the program's folder, which the program made the current one.
    return QDir::homePath();
}

void CHLVT_EditApp::rememberFolderOf(const QString& path) {
    userStore_->setValue(settings::kLastFolderKey, QFileInfo(path).absolutePath());
    userStore_->sync();
}

// An index outside the list does nothing. An entry that fails to open is removed from the list.
void CHLVT_EditApp::openRecent(int index) {
    if (index < 0 || index >= recent_->entries().size()) return;
    const QString path = recent_->entries().at(index);
    if (!SaveModified()) return;
    if (!OpenDocumentFile(path)) recent_->remove(path);
}

bool CHLVT_EditApp::OnFileSave() {
    // Values typed on the basic page are offered for storing before any write; a cancel means
    // nothing is saved.
    if (!storeBasicPage()) return false;
    const std::string& target = document_->localPathName();
    // A document without a path asks for a name; one whose file cannot be written
    // says why and offers another name.
    if (target.empty()) return saveUnderNewName();
    // writeAccessError gives an errno, or 0 when the target can be written.
    if (const int error = writeAccessError(target); error != 0) {
        const QString text = platform::shownText(strings::kCannotWriteOffer)
                                 .arg(document_->GetPathName(), failure_reason::ofError(error));
        if (!platform::askYesNo(frame_.get(), text)) return false;
        return saveUnderNewName();
    }
    return DoSave(target);
}

bool CHLVT_EditApp::OnFileSaveAs() {
    if (!storeBasicPage()) return false;
    return saveUnderNewName();
}

bool CHLVT_EditApp::saveUnderNewName() {
    // The current file, or no name in the folder the dialogs start in.
    const QString suggested = document_->GetPathName().isEmpty() ? dialogFolder() + QLatin1Char('/')
                                                                 : document_->GetPathName();
    const QString path = platform::askSavePath(frame_.get(), suggested);
    if (path.isEmpty()) return false;
    rememberFolderOf(path);
    return DoSave(local_path::absolute(path));
}

bool CHLVT_EditApp::DoSave(const std::string& path) {
    // Path, recent list and caption change only after a successful write.
    if (!document_->OnSaveDocument(path)) return false;
    document_->SetPathName(path);
    recent_->add(document_->GetPathName());
    updateCaption();
    return true;
}

void CHLVT_EditApp::toggleKeepBackup() {
    // The new choice is stored at once, so the next start reads it back with kKeepBackupDefault as
    // the fallback.
    const bool keep = !document_->keepBackup();
    document_->setKeepBackup(keep);
    userStore_->setValue(settings::kKeepBackupKey, keep);
    userStore_->sync();
}

namespace {

// One table serves both the commands and their check marks in OnUpdateCommand.
constexpr std::array<std::pair<int, platform::Appearance>, 3> kAppearanceCommands{{
    {ids::kAppearanceSystem, platform::Appearance::FollowSystem},
    {ids::kAppearanceLight, platform::Appearance::Light},
    {ids::kAppearanceDark, platform::Appearance::Dark},
}};

}  // namespace

// An id not in the table changes nothing. The choice is stored as its enum's integer, which
// InitInstance clamps to 0..2 on reading.
void CHLVT_EditApp::chooseAppearance(int commandId) {
    for (const auto& [id, look] : kAppearanceCommands) {
        if (id != commandId) continue;
        appearance_->setChoice(look);
        userStore_->setValue(settings::kAppearanceKey, static_cast<int>(look));
        userStore_->sync();
    }
}

void CHLVT_EditApp::OnAppAbout() {
    CAboutDlg about(frame_.get());
    platform::execDialog(about);
}

bool CHLVT_EditApp::OnCommand(int id) {
    // Recent-file ids are contiguous: kFileMruFirst + 2 opens entry 2, and ids at or past
    // kFileMruFirst + kRecentFileCount are not recent files.
    if (id >= ids::kFileMruFirst && id < ids::kFileMruFirst + settings::kRecentFileCount) {
        openRecent(id - ids::kFileMruFirst);
        return true;
    }
    switch (id) {
        case ids::kFileNew:
            OnFileNew();
            return true;
        case ids::kFileOpen:
            OnFileOpen();
            return true;
        case ids::kFileSave:
            OnFileSave();
            return true;
        case ids::kFileSaveAs:
            OnFileSaveAs();
            return true;
        case ids::kAppAbout:
            OnAppAbout();
            return true;
        case ids::kFileKeepBackup:
            toggleKeepBackup();
            return true;
        case ids::kFileReload:
            OnFileReload();
            return true;
        case ids::kFileReview:
            OnFileReview();
            return true;
        case ids::kFileRestore:
            OnFileRestore();
            return true;
        case ids::kEditUndo:
            undoOrRedo(true);
            return true;
        case ids::kEditRedo:
            undoOrRedo(false);
            return true;
        case ids::kAppearanceSystem:
        case ids::kAppearanceLight:
        case ids::kAppearanceDark:
            chooseAppearance(id);
            return true;
        // false leaves unknown ids to whoever else handles commands.
        default:
            return false;
    }
}

// Each branch sets only the fields of its own id; any other id leaves state untouched.
void CHLVT_EditApp::OnUpdateCommand(int id, platform::CommandState& state) {
    if (id == ids::kFileKeepBackup) state.checked = document_->keepBackup();
    if (id == ids::kFileReload) state.enabled = !document_->localPathName().empty();
    // Restore needs both a save with a header and a backup beside the current file.
    if (id == ids::kFileRestore)
        state.enabled =
            session_.save().hasHeader() && restore::backupExists(document_->localPathName());
    if (id == ids::kEditUndo || id == ids::kEditRedo) {
        // The entry names the step it would take back or make again.
        const EditHistory& history = session_.editor().history();
        const bool undo = id == ids::kEditUndo;
        state.enabled = undo ? history.canUndo() : history.canRedo();
        // A disabled entry shows the plain word. An enabled one puts the step's name into %1.
        // Either is turned into the current script at the end.
        std::string text = undo ? history_texts::kUndo : history_texts::kRedo;
        if (state.enabled) {
            text = QString::fromUtf8(undo ? history_texts::kUndoStep : history_texts::kRedoStep)
                       .arg(QString::fromUtf8(
                           stepText(undo ? history.undoName() : history.redoName())))
                       .toStdString();
        }
        state.text = QString::fromStdString(scriptText(session_.state(), text));
    }
    for (const auto& [command, look] : kAppearanceCommands)
        if (id == command) state.checked = appearance_->choice() == look;
}
