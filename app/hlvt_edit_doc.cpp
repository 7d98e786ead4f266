#include "app/hlvt_edit_doc.h"

#include <QFileInfo>
#include <filesystem>

#include "app/failure_reason.h"
#include "app/local_path.h"
#include "app/main_frame.h"
#include "catalogue/app_state.h"
#include "catalogue/game_catalogue.h"
#include "files/backup.h"
#include "files/file_lock.h"
#include "files/temporary_name.h"
#include "platform/busy_dialog.h"
#include "platform/message_box.h"
#include "platform/question_box.h"
#include "platform/shown_text.h"
#include "res/ids.h"
#include "res/shell_texts.h"
#include "res/strings.h"
#include "save/save_layout.h"

CHLVT_EditDoc::CHLVT_EditDoc(AppState& state, SaveFile& save)
    : state_(state),
      save_(save),
      title_(platform::shownText(strings::kUntitled)),
      busyThreshold_(shell_values::kBusyDialogBytes) {}

void CHLVT_EditDoc::runSized(std::int64_t bytes, const char* text, const std::string& path,
                             const std::function<void()>& work) {
    if (bytes <= busyThreshold_) {
        work();
        return;
    }
    const QString name = QFileInfo(local_path::decode(path)).fileName();
    const QString label = QString::fromUtf8(text).arg(name);
    if (frame_ != nullptr) {
        frame_->runBusy(label, work);
    } else {
        platform::runWithBusyDialog(nullptr, label, work);
    }
}

bool CHLVT_EditDoc::OnNewDocument() { return true; }

bool CHLVT_EditDoc::OnOpenDocument(const QString& path) {
    return OnOpenDocument(local_path::encode(path));
}

bool CHLVT_EditDoc::OnOpenDocument(const std::string& path) {
    // A size the file system cannot tell reads as small; the open then says why.
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    int read = 0;
    runSized(sizeError ? 0 : static_cast<std::int64_t>(size), strings::kOpeningFile, path,
             [&] { read = save_.ReadSaveFile(path); });
    if (read != 1) {
        platform::messageBox(frame_,
                             local_path::decode(path) + platform::shownText(strings::kOpenFailed),
                             platform::BoxKind::Warning, failure_reason::ofOpen(save_, read));
        return false;
    }
    stampPath_ = path;
    stamp_ = save_.readStamp();
    const QString name =
        QString::fromUtf8(state_.currentVariant != 0 ? strings::stringById(ids::kStrOstrel).data()
                                                     : strings::stringById(ids::kStrHalvet).data());
    if (frame_ != nullptr) {
        frame_->setWindowTitle(local_path::decode(path) + name);
        frame_->setMessageText(name);
        frame_->showTransientStatus(name);
    }
    tellSaveType(path);
    showListProblems();
    tellMissingLists();
    return true;
}

namespace {

QString variantName(int variant) {
    return QString::fromUtf8(
        strings::stringById(variant != 0 ? ids::kStrOstrel : ids::kStrHalvet).data());
}

}  // namespace

void CHLVT_EditDoc::tellSaveType(const std::string& path) {
    const QString name = variantName(save_.variant());
    const bool chosen =
        state_.saveTypeSetting == layout::kHalvet || state_.saveTypeSetting == layout::kOstrel;
    // What the automatic decision would have made of this file.
    const std::optional<std::int32_t> probe = save_.headerInt(layout::kProbeOffset);
    const int probed = probe ? layout::variantOfProbe(*probe) : -1;
    QString pane = name;
    if (chosen && probed == save_.variant())
        pane = platform::shownText(strings::kTypePaneChosen).arg(name);
    if (chosen && probed != save_.variant()) {
        const QString told =
            probed < 0 ? platform::shownText(strings::kTypePaneUnknown) : variantName(probed);
        pane = platform::shownText(strings::kTypePaneDisagrees).arg(name, told);
        const QString tells = probed < 0
                                  ? platform::shownText(strings::kProbeTellsNothing)
                                  : platform::shownText(strings::kProbeTellsVariant).arg(told);
        platform::messageBox(frame_,
                             platform::shownText(strings::kForcedTypeDisagrees)
                                 .arg(local_path::decode(path), name)
                                 .arg(probe.value_or(0))
                                 .arg(tells),
                             platform::BoxKind::Warning);
    }
    if (frame_ != nullptr) frame_->setSaveTypeText(pane);
}

void CHLVT_EditDoc::showListProblems() {
    if (frame_ == nullptr || state_.catalogueRef == nullptr) return;
    QStringList lines;
    using Kind = GameCatalogue::ListProblem::Kind;
    for (const GameCatalogue::ListProblem& problem : state_.catalogueRef->listProblems()) {
        const QString file = local_path::decode(problem.file);
        switch (problem.kind) {
            case Kind::Missing:
                lines << platform::shownText(strings::kListMissing) + file;
                break;
            case Kind::Cut:
                lines << platform::shownText(strings::kListCut).arg(problem.rowLimit) + file;
                break;
            case Kind::NotRegular:
                lines << platform::shownText(strings::kListNotRegular) + file;
                break;
            case Kind::TooLarge:
                lines << platform::shownText(strings::kListTooLarge) + file;
                break;
        }
    }
    if (!lines.isEmpty()) frame_->setMessageText(lines.join(QStringLiteral("; ")));
}

void CHLVT_EditDoc::tellMissingLists() {
    if (state_.catalogueRef == nullptr) return;
    QString folder;
    QStringList names;
    for (const GameCatalogue::ListProblem& problem : state_.catalogueRef->listProblems()) {
        if (problem.kind != GameCatalogue::ListProblem::Kind::Missing) continue;
        const std::filesystem::path file(problem.file);
        folder = local_path::decode(file.parent_path().string());
        names << local_path::decode(file.filename().string());
    }
    // Once for the same lists: every open would say it again otherwise.
    const QString missing = folder + QLatin1Char('\n') + names.join(QLatin1Char('\n'));
    if (names.isEmpty() || missing == toldMissing_) return;
    toldMissing_ = missing;
    platform::messageBox(frame_, platform::shownText(strings::kListsMissingBox),
                         platform::BoxKind::Warning,
                         platform::shownText(strings::kListsSearchedIn) + missing);
}

bool CHLVT_EditDoc::mayOverwrite(const std::string& path) {
    if (path != stampPath_ || !stamp_) return true;
    const std::optional<FileStamp> now = stampOf(path);
    if (!now || *now == *stamp_) return true;
    return platform::askYesNo(
        frame_, local_path::decode(path) + platform::shownText(strings::kChangedOnDisk));
}

bool CHLVT_EditDoc::OnSaveDocument(const QString& path) {
    return OnSaveDocument(local_path::encode(path));
}

bool CHLVT_EditDoc::OnSaveDocument(const std::string& path) {
    // Left by a write of ours that was killed; only files no write holds go.
    temporary_name::removeStale(std::filesystem::path(path).parent_path().string());
    FileLock lock;
    lock.acquire(path);
    if (!mayOverwrite(path)) return false;

    save_.setWriteOptions({.backup = keepBackup_});
    bool saved = false;
    runSized(static_cast<std::int64_t>(save_.JoinedSize()), strings::kSavingFile, path,
             [&] { saved = save_.WriteSaveFile(path) == 1; });
    lock.release();
    if (!saved) {
        const QString reason =
            failure_reason::ofWrite(save_.lastWrite(), local_path::decode(backup::pathFor(path)));
        platform::messageBox(frame_, platform::shownText(strings::kSaveFailed),
                             platform::BoxKind::Error, reason);
        if (frame_ != nullptr)
            frame_->setMessageText(platform::shownText(strings::kSaveFailedReason) + reason);
        return false;
    }
    platform::messageBox(frame_, platform::shownText(strings::kSaved));
    stampPath_ = path;
    stamp_ = save_.lastWrite().stamp;
    if (frame_ != nullptr && !save_.lastWrite().folderSynced)
        frame_->setMessageText(platform::shownText(strings::kFolderNotSynced));
    return true;
}

void CHLVT_EditDoc::SetPathName(const QString& path) { SetPathName(local_path::encode(path)); }

void CHLVT_EditDoc::SetPathName(const std::string& path) {
    localPath_ = path;
    path_ = local_path::decode(path);
    title_ = QFileInfo(path_).fileName();
}
