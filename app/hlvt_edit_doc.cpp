#include "app/hlvt_edit_doc.h"

#include <QFileInfo>

#include "app/main_frame.h"
#include "catalogue/app_state.h"
#include "platform/message_box.h"
#include "res/ids.h"
#include "res/strings.h"

CHLVT_EditDoc::CHLVT_EditDoc(AppState& state)
    : state_(state), save_(state), title_(QString::fromUtf8(strings::kUntitled)) {}

bool CHLVT_EditDoc::OnNewDocument() { return true; }

bool CHLVT_EditDoc::OnOpenDocument(const QString& path) {
    if (save_.ReadSaveFile(path.toStdString()) != 1) {
        platform::messageBox(frame_, path + QString::fromUtf8(strings::kOpenFailed));
        return false;
    }
    const QString name =
        QString::fromUtf8(state_.currentVariant != 0 ? strings::stringById(ids::kStrOstrel).data()
                                                     : strings::stringById(ids::kStrHalvet).data());
    if (frame_ != nullptr) {
        frame_->setWindowTitle(path + name);
        frame_->setMessageText(name);
        frame_->showTransientStatus(name);
    }
    return true;
}

bool CHLVT_EditDoc::OnSaveDocument(const QString& path) {
    const bool saved = save_.WriteSaveFile(path.toStdString()) == 1;
    platform::messageBox(frame_, QString::fromUtf8(saved ? strings::kSaved : strings::kSaveFailed));
    return saved;
}

void CHLVT_EditDoc::SetPathName(const QString& path) {
    path_ = path;
    title_ = QFileInfo(path).fileName();
}
