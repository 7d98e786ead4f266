// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

// Dialog templates as data: positions and sizes in dialog units of the template's
// font, as the windows are laid out. platform/ turns them into widgets.
namespace dialogs {

enum class ControlKind {
    PushButton,
    DefaultPushButton,
    StaticText,
    Edit,
    DropDownList,  // drop-down list combo box; its height includes the open list
    ListControl,   // report-view list; the caller supplies the widget
    Icon,
    TabControl,
};

// Control styles that change how a control is built.
enum ControlStyle : unsigned {
    kStyleNone = 0,
    kAutoHScroll = 1u << 0,  // edit box scrolls horizontally
    kNoPrefix = 1u << 1,     // static text shows & literally
    kSorted = 1u << 2,       // combo box sorts its entries
    kReportView = 1u << 3,
    kTabStop = 1u << 4,
};

struct ControlTemplate {
    ControlKind kind;
    int id;  // ids::kNoControlId for static texts and icons nothing addresses
    int x, y, width, height;
    const char* text;  // for an icon: its resource path
    unsigned style;
};

enum class DialogFrame {
    Modal,  // modal frame with caption and system menu; fixed size
    Child,  // child window without caption, placed by its parent
};

struct DialogTemplate {
    int id;
    const char* caption;
    const char* fontName;
    int fontPointSize;
    int width, height;
    DialogFrame frame;
    std::span<const ControlTemplate> controls;
};

const DialogTemplate& aboutDialog();   // 100
const DialogTemplate& formView();      // 101
const DialogTemplate& basicDialog();   // 130
const DialogTemplate& itemDialog();    // 133
const DialogTemplate& comboDialog();   // 134
const DialogTemplate& reviewDialog();  // 135
const DialogTemplate& numberDialog();  // 136

// The template with that id, or null.
const DialogTemplate* templateById(int id);

// The control with that id in the template, or null.
const ControlTemplate* findControl(const DialogTemplate& dialog, int id);

}  // namespace dialogs
