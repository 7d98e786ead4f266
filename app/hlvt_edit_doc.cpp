// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/hlvt_edit_doc.h"

#include <QFileInfo>
#include <filesystem>

#include "app/failure_reason.h"
#include "app/local_path.h"
#include "app/main_frame.h"
#include "catalogue/game_catalogue.h"
#include "edit/app_state.h"
#include "edit/save_session.h"
#include "files/backup.h"
#include "platform/busy_dialog.h"
#include "platform/lock_wait_box.h"
#include "platform/message_box.h"
#include "platform/question_box.h"
#include "platform/shown_text.h"
#include "res/ids.h"
#include "res/shell_texts.h"
#include "res/strings.h"
#include "save/save_file.h"
#include "save/save_layout.h"

// The runner captures this and reads busyThreshold_ and frame_ on every call, so setBusyThreshold
// and setFrame made after construction still take effect for later opens and saves.
CHLVT_EditDoc::CHLVT_EditDoc(SaveSession& session)
    : session_(session),
      state_(session.state()),
      title_(platform::shownText(strings::kUntitled)),
      busyThreshold_(shell_values::kBusyDialogBytes) {
    session_.setRunner([this](SaveSession::Work work, std::int64_t bytes, const std::string& path,
                              const std::function<void()>& body) {
        // At or under the threshold the work runs inline with no dialog; a work of exactly
        // busyThreshold_ bytes is still inline.
        if (bytes <= busyThreshold_) {
            body();
            return;
        }
        // Any work other than Open is labelled as saving.
        const char* text =
            work == SaveSession::Work::Open ? strings::kOpeningFile : strings::kSavingFile;
        // Only the file's name goes into the label, decoded from the file system's bytes.
        const QString name = QFileInfo(local_path::decode(path)).fileName();
        const QString label = QString::fromUtf8(text).arg(name);
        if (frame_ != nullptr) {
            frame_->runBusy(label, body);
        } else {
            // Without a frame the dialog has no parent, and the view's painting is not paused as
            // runBusy does.
            platform::runWithBusyDialog(nullptr, label, body);
        }
    });
}

const SaveFile& CHLVT_EditDoc::saveFile() const { return session_.save(); }

void CHLVT_EditDoc::setKeepBackup(bool keep) { session_.setKeepBackup(keep); }
bool CHLVT_EditDoc::keepBackup() const { return session_.keepBackup(); }
bool CHLVT_EditDoc::IsModified() const { return session_.modified(); }

bool CHLVT_EditDoc::OnNewDocument() {
    session_.newDocument();
    // A new document cannot fail.
    return true;
}

bool CHLVT_EditDoc::OnOpenDocument(const QString& path) {
    // The QString form is turned into the local file-name bytes before the byte overload does the
    // work.
    return OnOpenDocument(local_path::encode(path));
}

bool CHLVT_EditDoc::OnOpenDocument(const std::string& path) {
    // Only a result of 1 is success; any other value goes to failure_reason::ofOpen with the save
    // to choose the reason text shown under the warning.
    const int read = session_.open(path);
    if (read != 1) {
        platform::messageBox(
            frame_, local_path::decode(path) + platform::shownText(strings::kOpenFailed),
            platform::BoxKind::Warning, failure_reason::ofOpen(session_.save(), read));
        return false;
    }
    // A nonzero currentVariant is named with the Ostrel string and zero with the Halvet string,
    // the same mapping as variantName.
    const QString name =
        QString::fromUtf8(state_.currentVariant != 0 ? strings::stringById(ids::kStrOstrel).data()
                                                     : strings::stringById(ids::kStrHalvet).data());
    if (frame_ != nullptr) {
        frame_->setWindowTitle(local_path::decode(path) + name);
        // showTransientStatus replaces this text at once and starts the idle timer;
        // showListProblems may then replace it again, and because setMessageText stops that timer,
        // the list problems stay on the pane instead of going back to idle.
        frame_->setMessageText(name);
        frame_->showTransientStatus(name);
    }
    // These run only after a successful open, in this order, so the list problems overwrite the
    // variant name in the message pane.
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

// Three cases: with no forced type (setting neither kHalvet nor kOstrel) the pane shows only the
// name; forced and agreeing with the probe, the pane marks it as chosen; forced and disagreeing,
// the pane shows both and a warning box opens.
void CHLVT_EditDoc::tellSaveType(const std::string& path) {
    const SaveFile& save = session_.save();
    const QString name = variantName(save.variant());
    const bool chosen =
        state_.saveTypeSetting == layout::kHalvet || state_.saveTypeSetting == layout::kOstrel;
    // What the automatic decision would have made of this file.
    const std::optional<std::int32_t> probe = save.headerInt(layout::kProbeOffset);
    // probed is -1 when the header holds no integer at the probe offset; it is then told as
    // unknown.
    const int probed = probe ? layout::variantOfProbe(*probe) : -1;
    QString pane = name;
    if (chosen && probed == save.variant())
        pane = platform::shownText(strings::kTypePaneChosen).arg(name);
    if (chosen && probed != save.variant()) {
        const QString told =
            probed < 0 ? platform::shownText(strings::kTypePaneUnknown) : variantName(probed);
        pane = platform::shownText(strings::kTypePaneDisagrees).arg(name, told);
        const QString tells = probed < 0
                                  ? platform::shownText(strings::kProbeTellsNothing)
                                  : platform::shownText(strings::kProbeTellsVariant).arg(told);
        // The box shows the raw probe value, or 0 when the header had none.
        platform::messageBox(frame_,
                             platform::shownText(strings::kForcedTypeDisagrees)
                                 .arg(local_path::decode(path), name)
                                 .arg(probe.value_or(0))
                                 .arg(tells),
                             platform::BoxKind::Warning);
    }
    // Without a frame the pane is not set, but the warning box above still shows with no parent.
    if (frame_ != nullptr) frame_->setSaveTypeText(pane);
}

void CHLVT_EditDoc::showListProblems() {
    // The list problems go only to the status line, so nothing is shown without a frame.
    if (frame_ == nullptr) return;
    QStringList lines;
    using Kind = GameCatalogue::ListProblem::Kind;
    for (const GameCatalogue::ListProblem& problem : session_.catalogue().listProblems()) {
        const QString file = local_path::decode(problem.file);
        switch (problem.kind) {
            case Kind::Missing:
                lines << platform::shownText(strings::kListMissing) + file;
                break;
            case Kind::Cut:
                // A cut list also names the row limit it was cut at.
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
    // With no problems the message pane keeps whatever it showed before.
    if (!lines.isEmpty()) frame_->setMessageText(lines.join(QStringLiteral("; ")));
}

void CHLVT_EditDoc::tellMissingLists() {
    QString folder;
    QStringList names;
    // Only Missing problems count; folder keeps the parent folder of the last one found.
    for (const GameCatalogue::ListProblem& problem : session_.catalogue().listProblems()) {
        if (problem.kind != GameCatalogue::ListProblem::Kind::Missing) continue;
        const std::filesystem::path file(problem.file);
        folder = local_path::decode(file.parent_path().string());
        names << local_path::decode(file.filename().string());
    }
    // Once for the same lists: every open would say it again otherwise.
    const QString missing = folder + QLatin1Char('\n') + names.join(QLatin1Char('\n'));
    // The key is folder, newline, then the names, e.g. "/d\na.txt\nb.txt"; an open with nothing
    // missing returns early and leaves toldMissing_ alone, so the same lists missing again on a
    // later open stay untold.
    if (names.isEmpty() || missing == toldMissing_) return;
    toldMissing_ = missing;
    platform::messageBox(frame_, platform::shownText(strings::kListsMissingBox),
                         platform::BoxKind::Warning,
                         platform::shownText(strings::kListsSearchedIn) + missing);
}

bool CHLVT_EditDoc::OnSaveDocument(const QString& path) {
    return OnSaveDocument(local_path::encode(path));
}

bool CHLVT_EditDoc::OnSaveDocument(const std::string& path) {
    // path is captured by reference, so this question is only valid during the write call below.
    const auto overwriteChanged = [this, &path] {
        return platform::askYesNo(
            frame_, local_path::decode(path) + platform::shownText(strings::kChangedOnDisk));
    };
    // The lock is never waited for inside the kernel: while another program
    // writes, a box says so and tries again; Cancel leaves the save unwritten and
    // still modified.
    session_.setLockWaiter([this](const std::string& held, const std::function<bool()>& tryNow) {
        return platform::waitForLock(
            frame_, local_path::decode(held) + QString::fromUtf8(strings::kLockHeld), tryNow);
    });
    // The lock waiter is replaced on every save, so it always uses the current frame_.
    switch (session_.write(path, overwriteChanged)) {
        case SaveSession::WriteResult::Written:
            break;
        case SaveSession::WriteResult::Declined:
        // A declined overwrite or a busy file returns false with no message.
        case SaveSession::WriteResult::Busy:
            return false;
        case SaveSession::WriteResult::ReadOnly:
        case SaveSession::WriteResult::Failed: {
            // The reason is built from the last write's record and the backup path for this file.
            const QString reason = failure_reason::ofWrite(
                session_.lastWrite(), local_path::decode(backup::pathFor(path)));
            platform::messageBox(frame_, platform::shownText(strings::kSaveFailed),
                                 platform::BoxKind::Error, reason);
            // The status line names the reason for a while, or says nothing of one it lacks.
            if (frame_ != nullptr && !reason.isEmpty())
                frame_->showTransientStatus(platform::shownText(strings::kSaveFailedReason) +
                                            reason);
            return false;
        }
    }
    platform::messageBox(
        frame_, platform::shownText(strings::kSaved), platform::BoxKind::Information,
        failure_reason::ofSaved(session_.lastWrite(), local_path::decode(backup::pathFor(path))));
    // The note that the folder was not synced follows the success box and shows only with a frame.
    if (frame_ != nullptr && !session_.lastWrite().folderSynced)
        frame_->showTransientStatus(platform::shownText(strings::kFolderNotSynced));
    return true;
}

void CHLVT_EditDoc::SetPathName(const QString& path) { SetPathName(local_path::encode(path)); }

void CHLVT_EditDoc::SetPathName(const std::string& path) {
    // The bytes are kept for file calls, the decoded form for showing; e.g. "/saves/a.sav" gives
    // the title "a.sav".
    localPath_ = path;
    path_ = local_path::decode(path);
    title_ = QFileInfo(path_).fileName();
}
