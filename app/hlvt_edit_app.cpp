#include "app/hlvt_edit_app.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "app/about_dlg.h"
#include "app/hlvt_edit_doc.h"
#include "app/local_path.h"
#include "app/main_frame.h"
#include "catalogue/program_folder.h"
#include "catalogue/script_text.h"
#include "files/write_access.h"
#include "platform/file_chooser.h"
#include "platform/menu_builder.h"
#include "platform/modal_dialog.h"
#include "platform/qt_translation.h"
#include "platform/question_box.h"
#include "platform/recent_file_menu.h"
#include "platform/recent_files.h"
#include "res/history_texts.h"
#include "res/ids.h"
#include "res/settings_keys.h"
#include "res/strings.h"
#include "settings/settings_location.h"
#include "ui/basic_dialog.h"
#include "ui/list_ctrl_ex.h"
#include "ui/main_view.h"

CHLVT_EditApp::CHLVT_EditApp() = default;

CHLVT_EditApp::~CHLVT_EditApp() {
    session_.editor().removeHistoryListener(historyToken_);
    // The view reads the document's save until it goes.
    frame_.reset();
}

bool CHLVT_EditApp::InitInstance(const StartOptions& options) {
    // The file on the command line is taken against the folder the program was
    // started from, before the program folder becomes the current one.
    std::string file;
    const QString startingFolder =
        options.startingFolder.isEmpty() ? QDir::currentPath() : options.startingFolder;
    if (!options.rawArguments.empty() && !options.rawArguments.front().empty()) {
        file =
            local_path::absolute(options.rawArguments.front(), local_path::encode(startingFolder));
    } else if (!options.arguments.isEmpty() && !options.arguments.front().isEmpty()) {
        file = local_path::encode(
            QDir::cleanPath(QDir(startingFolder).absoluteFilePath(options.arguments.front())));
    }

    if (options.userStore == nullptr) ownStore_ = platform::userSettings();
    userStore_ = options.userStore != nullptr ? options.userStore : ownStore_.get();
    recent_ = std::make_unique<platform::RecentFiles>(*userStore_, settings::kRecentFileCount);

    folder_ = options.programFolder.empty() ? programFolder() : options.programFolder;
    if (!folder_.empty()) (void)chdir(folder_.c_str());
    settings_ = std::make_unique<SettingsFile>(settingsFolderFor(folder_));
    settings_->readInto(session_.state());
    platform::useQtTranslation(session_.state().textScript);

    document_ = std::make_unique<CHLVT_EditDoc>(session_);
    document_->setKeepBackup(
        userStore_->value(settings::kKeepBackupKey, settings::kKeepBackupDefault).toBool());
    frame_ = std::make_unique<CMainFrame>(*this);
    view_ = new CHLVT_EditView(session_.editor(), *settings_);
    view_->catalogue().setDataRoot(dataFolderFor(folder_));
    frame_->setView(view_);
    document_->setFrame(frame_.get());
    historyToken_ = session_.editor().addHistoryListener([this] { onHistory(); });
    frame_->setCloseGuard([this] {
        if (!SaveModified()) return false;
        keepWindowState();
        return true;
    });
    frame_->setDropHandler([this](const std::string& path) {
        if (SaveModified()) OpenLocalFile(path);
    });
    frame_->restoreGeometry(userStore_->value(settings::kWindowGeometryKey).toByteArray());
    platform::attachRecentFiles(*frame_->fileMenu(), *recent_, *frame_);

    // The catalogue is reachable before the file is read, so the parse can use it.
    view_->OnInitialUpdate();
    document_->tellMissingLists();
    if (file.empty()) {
        OnFileNew();
    } else if (!OpenLocalFile(file)) {
        return false;
    }

    view_->setCurrentIndex(userStore_->value(settings::kActiveTabKey, 0).toInt());
    frame_->show();
    frame_->repaint();
    return true;
}

void CHLVT_EditApp::keepWindowState() {
    userStore_->setValue(settings::kWindowGeometryKey, frame_->saveGeometry());
    userStore_->setValue(settings::kActiveTabKey, view_->currentIndex());
    userStore_->sync();
}

void CHLVT_EditApp::OnFileReload() {
    const std::string path = document_->localPathName();
    if (path.empty()) return;
    if (hasUnsavedEdits() &&
        !platform::askYesNo(
            frame_.get(), QString::fromUtf8(strings::kReloadDiscards).arg(document_->GetTitle()))) {
        return;
    }
    OpenLocalFile(path);
}

void CHLVT_EditApp::updateCaption() {
    // "[*]" is where the desktop marks a modified document.
    frame_->setWindowTitle(document_->GetTitle() + QStringLiteral("[*] - ") +
                           QString::fromUtf8(strings::stringById(ids::kStrAppTitle).data()));
    frame_->setWindowModified(document_->IsModified());
}

void CHLVT_EditApp::onHistory() {
    if (!frame_) return;
    frame_->setWindowModified(document_->IsModified());
    // A disabled action takes no keys: the states follow the history, not only the
    // menu's showing.
    QList<QAction*> actions;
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

bool CHLVT_EditApp::storeBasicPage() {
    if (!pageEdited()) return true;
    switch (platform::askYesNoCancel(frame_.get(), QString::fromUtf8(strings::kStoreBasicPage))) {
        case platform::Reply::Yes:
            view_->basicDialog()->ExchangeSave(true);
            return true;
        case platform::Reply::No:
            return true;
        case platform::Reply::Cancel:
            break;
    }
    return false;
}

bool CHLVT_EditApp::SaveModified() {
    if (!hasUnsavedEdits()) return true;
    const QString question = QString::fromUtf8(strings::kSaveChanges).arg(document_->GetTitle());
    switch (platform::askYesNoCancel(frame_.get(), question)) {
        case platform::Reply::Yes:
            // Saving the changes takes the page's values with them.
            if (pageEdited()) view_->basicDialog()->ExchangeSave(true);
            return OnFileSave();
        case platform::Reply::No:
            return true;
        case platform::Reply::Cancel:
            break;
    }
    return false;
}

bool CHLVT_EditApp::OpenDocumentFile(const QString& path) {
    return OpenLocalFile(local_path::encode(QDir::cleanPath(QFileInfo(path).absoluteFilePath())));
}

bool CHLVT_EditApp::OpenLocalFile(const std::string& path) {
    const std::string full = local_path::absolute(path, local_path::encode(QDir::currentPath()));
    // An accepted open tells the view that everything changed; a refused one left
    // the save as it was, edits and all.
    if (!document_->OnOpenDocument(full)) return false;
    document_->SetPathName(full);
    recent_->add(document_->GetPathName());
    updateCaption();
    return true;
}

void CHLVT_EditApp::OnFileNew() {
    if (!SaveModified()) return;
    document_->SetTitle(QString::fromUtf8(strings::kUntitled));
    document_->OnNewDocument();
    updateCaption();
}

void CHLVT_EditApp::OnFileOpen() {
    const QString path = platform::askOpenPath(frame_.get());
    if (!path.isEmpty() && SaveModified()) OpenDocumentFile(path);
}

void CHLVT_EditApp::openRecent(int index) {
    if (index < 0 || index >= recent_->entries().size()) return;
    const QString path = recent_->entries().at(index);
    if (!SaveModified()) return;
    if (!OpenDocumentFile(path)) recent_->remove(path);
}

bool CHLVT_EditApp::OnFileSave() {
    if (!storeBasicPage()) return false;
    const std::string& target = document_->localPathName();
    // A document without a path, or whose file cannot be written, asks for a name.
    if (target.empty() || writeAccess(target) != WriteAccess::Writable) return saveUnderNewName();
    return DoSave(target);
}

bool CHLVT_EditApp::OnFileSaveAs() {
    if (!storeBasicPage()) return false;
    return saveUnderNewName();
}

bool CHLVT_EditApp::saveUnderNewName() {
    const QString suggested = document_->GetPathName().isEmpty()
                                  ? QString::fromUtf8(strings::kNewFileName)
                                  : document_->GetPathName();
    const QString path = platform::askSavePath(frame_.get(), suggested);
    if (path.isEmpty()) return false;
    return DoSave(local_path::encode(QDir::cleanPath(QFileInfo(path).absoluteFilePath())));
}

bool CHLVT_EditApp::DoSave(const std::string& path) {
    if (!document_->OnSaveDocument(path)) return false;
    document_->SetPathName(path);
    recent_->add(document_->GetPathName());
    updateCaption();
    return true;
}

void CHLVT_EditApp::toggleKeepBackup() {
    const bool keep = !document_->keepBackup();
    document_->setKeepBackup(keep);
    userStore_->setValue(settings::kKeepBackupKey, keep);
    userStore_->sync();
}

void CHLVT_EditApp::OnAppAbout() {
    CAboutDlg about(frame_.get());
    platform::execDialog(about);
}

bool CHLVT_EditApp::OnCommand(int id) {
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
        case ids::kEditUndo:
            undoOrRedo(true);
            return true;
        case ids::kEditRedo:
            undoOrRedo(false);
            return true;
        default:
            return false;
    }
}

void CHLVT_EditApp::OnUpdateCommand(int id, platform::CommandState& state) {
    if (id == ids::kFileKeepBackup) state.checked = document_->keepBackup();
    if (id == ids::kFileReload) state.enabled = !document_->localPathName().empty();
    if (id == ids::kEditUndo || id == ids::kEditRedo) {
        // The entry names the step it would take back or make again.
        const EditHistory& history = session_.editor().history();
        const bool undo = id == ids::kEditUndo;
        state.enabled = undo ? history.canUndo() : history.canRedo();
        std::string text = undo ? history_texts::kUndo : history_texts::kRedo;
        if (state.enabled) {
            text = QString::fromUtf8(undo ? history_texts::kUndoStep : history_texts::kRedoStep)
                       .arg(QString::fromUtf8(
                           stepText(undo ? history.undoName() : history.redoName())))
                       .toStdString();
        }
        state.text = QString::fromStdString(scriptText(session_.state(), text));
    }
}
