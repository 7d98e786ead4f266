// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "edit/app_state.h"
#include "edit/save_editor.h"
#include "save/save_file.h"
#include "settings/settings_file.h"
#include "ui/list_ctrl_ex.h"
#include "ui/main_view.h"

// The view on its own, as the application holds it: a state, a save, the settings
// and a private data root, shown in a window of its own.
struct ViewHost {
    TempDataRoot root;
    QTemporaryDir settingsDir;
    SaveEditor editor;
    AppState& state = editor.state();
    const SaveFile& save = editor.save();
    SettingsFile settings{settingsDir.path().toStdString()};
    CHLVT_EditView view{editor, settings};

    explicit ViewHost(int script = 0) {
        shell_fixture::writeLists(root);
        state.textScript = script;
        view.catalogue().setDataRoot(root.path());
        view.resize(700, 420);
        view.OnInitialUpdate();
        view.show();
        (void)QTest::qWaitForWindowExposed(&view);
    }
    ~ViewHost() { view.close(); }

    // Reads an image the way an open does: the view hears that everything changed.
    int open(const std::vector<unsigned char>& image) { return editor.parse(image); }

    // Asking for a list builds its page, so this is not const.
    CListCtrlEx& list(int id) { return *view.listById(id); }
    void showTab(int index) {
        view.setCurrentIndex(index);
        QApplication::processEvents();
    }
    QPoint cellCentre(int id, int row, int column) {
        CListCtrlEx& l = list(id);
        return l.visualRect(l.model()->index(row, column)).center();
    }
    void click(int id, int row, int column, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(list(id).viewport(), button, modifiers, cellCentre(id, row, column));
    }
    void doubleClick(int id, int row, int column) {
        QTest::mouseDClick(list(id).viewport(), Qt::LeftButton, Qt::NoModifier,
                           cellCentre(id, row, column));
    }
    // Types text into a cell's editor and commits it with a press on the row's name.
    void type(int id, int row, int column, const QString& text) {
        click(id, row, column);
        auto* editor = const_cast<QLineEdit*>(list(id).cellEditor());
        editor->selectAll();
        QTest::keyClicks(editor, text);
        click(id, row, 0);
        QApplication::processEvents();
    }
    std::string cell(int id, int row, int column) { return list(id).cellText(row, column); }
};
