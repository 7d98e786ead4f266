// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/dialog_templates.h"

#include <array>

#include "res/icons.h"
#include "res/ids.h"
#include "res/picker_item_texts.h"
#include "res/review_texts.h"
#include "res/strings.h"

namespace dialogs {
namespace {

using K = ControlKind;
// The font face name used by every template except the about box.
constexpr const char* kSongTi = "宋体";
// Unnamed controls such as static texts and the icon share this id, so findControl refuses to look
// it up.
constexpr int kNone = ids::kNoControlId;

// About box: the program icon at the left, two lines of text beside it.
constexpr std::array kAboutControls{
    ControlTemplate{K::Icon, kNone, 14, 14, 21, 20, icons::kProgram, kStyleNone},
    ControlTemplate{K::StaticText, kNone, 42, 14, 114, 8, strings::kAboutVersion, kNoPrefix},
    ControlTemplate{K::StaticText, kNone, 42, 26, 114, 8, strings::kAboutSecondLine, kStyleNone},
    ControlTemplate{K::DefaultPushButton, ids::kOk, 113, 41, 50, 14, strings::kOkButton, kTabStop},
};

// The form of the main view; the view stretches the tab control over its client area.
constexpr std::array kFormControls{
    ControlTemplate{K::TabControl, ids::kTabControl, 7, 7, 258, 159, nullptr, kTabStop},
};

// Three report-view lists side by side, with the buttons and the difficulty choice beneath them.
// The value list spans x 7 to 116, the skill list 127 to 284 and the equipment-skill list 290 to
// 447, all inside the page's width of 491. The buttons show the OK and Cancel labels but carry
// their own ids, kBasicApply and kBasicReload, rather than kOk and kCancel.
constexpr std::array kBasicControls{
    ControlTemplate{K::ListControl, ids::kValueList, 7, 7, 109, 178, nullptr,
                    kReportView | kTabStop},
    ControlTemplate{K::ListControl, ids::kSkillList, 127, 7, 157, 178, nullptr,
                    kReportView | kTabStop},
    ControlTemplate{K::ListControl, ids::kEquipSkillList, 290, 7, 157, 178, nullptr,
                    kReportView | kTabStop},
    ControlTemplate{K::PushButton, ids::kBasicApply, 169, 199, 50, 14, strings::kOkButton,
                    kTabStop},
    ControlTemplate{K::PushButton, ids::kBasicReload, 226, 199, 50, 14, strings::kCancelButton,
                    kTabStop},
    ControlTemplate{K::StaticText, kNone, 7, 203, 17, 8, strings::kDifficultyLabel, kStyleNone},
    ControlTemplate{K::DropDownList, ids::kDifficultyCombo, 29, 201, 48, 30, nullptr, kTabStop},
};

// Two drop-downs sit at the top with their labels to the left (labels at x 11, drop-downs at x
// 31). The attribute list lies below them, and the OK and Cancel buttons sit under the list at y
// 209.
constexpr std::array kItemControls{
    ControlTemplate{K::DefaultPushButton, ids::kOk, 15, 209, 50, 14, strings::kOkButton, kTabStop},
    ControlTemplate{K::PushButton, ids::kCancel, 69, 209, 50, 14, strings::kCancelButton, kTabStop},
    ControlTemplate{K::ListControl, ids::kAttributeList, 7, 47, 122, 158, nullptr,
                    kReportView | kTabStop},
    ControlTemplate{K::DropDownList, ids::kItemKindCombo, 31, 7, 98, 133, nullptr, kTabStop},
    ControlTemplate{K::StaticText, kNone, 11, 9, 17, 9, strings::kItemLabel, kStyleNone},
    ControlTemplate{K::DropDownList, ids::kSoulCombo, 31, 27, 98, 133, nullptr, kTabStop},
    ControlTemplate{K::StaticText, kNone, 11, 29, 17, 9, strings::kSoulLabel, kStyleNone},
};

// The filter box comes first, so typing starts there as the dialog opens.
constexpr std::array kComboControls{
    ControlTemplate{K::Edit, ids::kPickerFilter, 7, 7, 105, 14, nullptr, kAutoHScroll | kTabStop},
    ControlTemplate{K::DropDownList, ids::kEntryCombo, 7, 27, 105, 126, nullptr, kTabStop},
    ControlTemplate{K::Edit, ids::kNumberEdit, 119, 27, 31, 14, nullptr, kAutoHScroll | kTabStop},
    ControlTemplate{K::DropDownList, ids::kCategoryCombo, 7, 49, 53, 75, nullptr, kTabStop},
    ControlTemplate{K::DefaultPushButton, ids::kOk, 76, 49, 36, 14, strings::kOkButton, kTabStop},
    ControlTemplate{K::PushButton, ids::kCancel, 114, 49, 36, 14, strings::kCancelButton, kTabStop},
};

// The review of changes: what is compared, the changes, then save and close.
constexpr std::array kReviewControls{
    ControlTemplate{K::StaticText, ids::kReviewSummary, 7, 7, 356, 9, nullptr, kNoPrefix},
    ControlTemplate{K::ListControl, ids::kReviewList, 7, 19, 356, 178, nullptr,
                    kReportView | kTabStop},
    ControlTemplate{K::PushButton, ids::kReviewSave, 259, 203, 50, 14, review_texts::kSave,
                    kTabStop},
    ControlTemplate{K::DefaultPushButton, ids::kCancel, 313, 203, 50, 14, review_texts::kClose,
                    kTabStop},
};

// One number for many rows: what it is for, the number, OK and Cancel.
constexpr std::array kNumberControls{
    ControlTemplate{K::StaticText, ids::kNumberPrompt, 7, 7, 186, 18, nullptr, kNoPrefix},
    ControlTemplate{K::Edit, ids::kNumberEdit, 7, 28, 80, 14, nullptr, kAutoHScroll | kTabStop},
    ControlTemplate{K::DefaultPushButton, ids::kOk, 89, 49, 50, 14, strings::kOkButton, kTabStop},
    ControlTemplate{K::PushButton, ids::kCancel, 143, 49, 50, 14, strings::kCancelButton, kTabStop},
};

// The only template in the about box's own font face. Its OK button ends at x 163 (113 + 50),
// inside the box's width of 170.
constexpr DialogTemplate kAbout{
    ids::kAboutDialog,  strings::kAboutCaption, "MS Shell Dlg", 9, 170, 62,
    DialogFrame::Modal, kAboutControls};
// The form and the basic page have no caption and a child frame: they are embedded in the main
// view rather than run as modal dialogs.
constexpr DialogTemplate kForm{ids::kFormView,     nullptr,      kSongTi, 9, 320, 200,
                               DialogFrame::Child, kFormControls};
constexpr DialogTemplate kBasic{ids::kBasicDialog,  nullptr,       kSongTi, 9, 491, 220,
                                DialogFrame::Child, kBasicControls};
constexpr DialogTemplate kItem{
    ids::kItemDialog, picker_item_texts::kItemCaption, kSongTi, 9, 136, 230, DialogFrame::Modal,
    kItemControls};
constexpr DialogTemplate kCombo{
    ids::kComboDialog, picker_item_texts::kPickerCaption, kSongTi, 9, 157, 70, DialogFrame::Modal,
    kComboControls};

constexpr DialogTemplate kReview{ids::kReviewDialog, review_texts::kCaption, kSongTi, 9, 370, 224,
                                 DialogFrame::Modal, kReviewControls};

constexpr DialogTemplate kNumber{ids::kNumberDialog, strings::kNumberCaption, kSongTi, 9, 200, 70,
                                 DialogFrame::Modal, kNumberControls};

// The table templateById searches. A new template must also be listed here, and the count kept in
// step, or it can be reached only through its accessor.
constexpr std::array<const DialogTemplate*, 7> kAll{&kAbout, &kForm,   &kBasic, &kItem,
                                                    &kCombo, &kReview, &kNumber};

}  // namespace

// Each accessor returns a reference to a constant-initialised object in static storage, valid for
// the whole program.
const DialogTemplate& aboutDialog() { return kAbout; }
const DialogTemplate& formView() { return kForm; }
const DialogTemplate& basicDialog() { return kBasic; }
const DialogTemplate& itemDialog() { return kItem; }
const DialogTemplate& comboDialog() { return kCombo; }
const DialogTemplate& reviewDialog() { return kReview; }
const DialogTemplate& numberDialog() { return kNumber; }

// A linear search in kAll's order; the first template with the id wins, and an unknown id gives
// nullptr.
const DialogTemplate* templateById(int id) {
    for (const DialogTemplate* dialog : kAll) {
        if (dialog->id == id) return dialog;
    }
    return nullptr;
}

const ControlTemplate* findControl(const DialogTemplate& dialog, int id) {
    // Without this check, asking for the shared id would return whichever unnamed control came
    // first; otherwise the first control with the id is returned, or nullptr.
    if (id == ids::kNoControlId) return nullptr;
    for (const ControlTemplate& control : dialog.controls) {
        if (control.id == id) return &control;
    }
    return nullptr;
}

}  // namespace dialogs
