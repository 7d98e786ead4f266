// SPDX-License-Identifier: GPL-3.0-or-later
// Window figures of the editor under the offscreen platform. Run by hand, never in CTest;
// it prints figures and judges none.
//
//   ui_bench open [RUNS]     open-to-first-paint of the demo save in the editor against
//                            a bare main window with a label, each a process of its own,
//                            started in turn; whole-process wall times and their ratio
//   ui_bench scroll [PAINTS] paints of a 200 000-item list at its top and at its bottom
//   ui_bench quantity SAVE [EDITS]
//                            one goods quantity raised and lowered by 1 in turn, EDITS
//                            times (default 20), on a large save: the model's edit and
//                            the repaint of the row, each timed on its own
//
// "first-paint-editor SAVE" and "first-paint-minimal" are the two programs "open" starts:
// each ends on the first pass of its event loop after a paint of its main window.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/hlvt_edit_app.h"
#include "catalogue/catalogue_kind.h"
#include "catalogue/game_catalogue.h"
#include "catalogue/program_folder.h"
#include "edit/app_state.h"
#include "edit/save_editor.h"
#include "edit/save_session.h"
#include "platform/resource_icons.h"
#include "res/build_config.h"
#include "res/settings_keys.h"
#include "save/save_file.h"
#include "save/save_layout.h"
#include "settings/settings_file.h"
#include "support/save_builder.h"
#include "tools/demo_save/demo_save_maker.h"
#include "ui/list_ctrl_ex.h"
#include "ui/main_view.h"

extern char** environ;

namespace {

constexpr int kDefaultRuns = 10;
constexpr int kDefaultPaints = 200;
constexpr int kRounds = 5;
constexpr int kListItems = 200000;
constexpr int kAttributesPerItem = 4;
constexpr int kItemTab = 1;
constexpr int kDefaultEdits = 20;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void printSpread(const char* name, const std::vector<double>& ms) {
    std::printf("%-22s min %8.2f  median %8.2f  max %8.2f ms\n", name,
                *std::min_element(ms.begin(), ms.end()), median(ms),
                *std::max_element(ms.begin(), ms.end()));
}

// ---- The two programs timed by "open" ----------------------------------------------

// Ends the process on the event loop's next pass once a widget of a main window has
// painted. Without destructors: both programs are timed up to their first picture.
class ExitAfterFirstPaint : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            qobject_cast<QMainWindow*>(static_cast<QWidget*>(watched)->window()) != nullptr) {
            painted_ = true;
            QTimer::singleShot(0, [] { std::_Exit(0); });
        }
        return false;
    }

  private:
    bool painted_ = false;
};

// What main does before the application starts: the names, the desktop file name
// and the window icon, so the start timed is the real one.
void setUpAsMainDoes() {
    QCoreApplication::setOrganizationName(QString::fromUtf8(settings::kCompanyKey));
    QCoreApplication::setApplicationName(QString::fromUtf8(settings::kApplicationName));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(build_config::kVersion));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(build_config::kAppId));
    QApplication::setWindowIcon(platform::programIcon());
}

int firstPaintEditor(int argc, char** argv, const char* save) {
    QApplication qt(argc, argv);
    setUpAsMainDoes();
    ExitAfterFirstPaint watcher;
    qt.installEventFilter(&watcher);
    QTemporaryDir userDir;  // keeps the recent-file list of the runs out of the user's own
    QSettings userStore(userDir.filePath("user.ini"), QSettings::IniFormat);
    StartOptions options;
    options.arguments = {QString::fromLocal8Bit(save)};
    options.userStore = &userStore;
    CHLVT_EditApp app;
    if (!app.InitInstance(options)) return 1;
    return QApplication::exec();
}

int firstPaintMinimal(int argc, char** argv) {
    QApplication qt(argc, argv);
    ExitAfterFirstPaint watcher;
    qt.installEventFilter(&watcher);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Corvane")));
    window.show();
    return QApplication::exec();
}

// ---- open ---------------------------------------------------------------------------

// Wall milliseconds from the start of a child to its end; negative when it failed.
double timeChild(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

int benchOpen(int runs) {
    const std::string self = programFolder() + "/ui_bench";
    QTemporaryDir dir;
    const std::string save = dir.filePath(kDemoHalvetFile).toStdString();
    const std::vector<unsigned char> image = makeDemoSave(0, programFolder());
    if (image.empty()) {
        std::fprintf(stderr, "ui_bench: no data lists beside the program\n");
        return 1;
    }
    std::ofstream(save, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));

    const std::vector<std::string> editor{self, "first-paint-editor", save};
    const std::vector<std::string> minimal{self, "first-paint-minimal"};
    // One warm-up of each, not counted: the first start pays for the page cache.
    if (timeChild(editor) < 0 || timeChild(minimal) < 0) {
        std::fprintf(stderr, "ui_bench: a first-paint program failed\n");
        return 1;
    }
    std::vector<double> editorMs, minimalMs, ratios;
    for (int i = 0; i < runs; ++i) {
        const double e = timeChild(editor);
        const double m = timeChild(minimal);
        if (e < 0 || m < 0) return 1;
        editorMs.push_back(e);
        minimalMs.push_back(m);
        ratios.push_back(e / m);
    }
    std::printf("open to first paint, %d runs each, whole process, demo save of %zu bytes\n", runs,
                image.size());
    printSpread("editor on demo save", editorMs);
    printSpread("bare main window", minimalMs);
    const auto [least, most] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("ratio editor/bare      median %.2f (pair by pair; min %.2f, max %.2f)\n",
                median(ratios), *least, *most);
    return 0;
}

// ---- scroll -------------------------------------------------------------------------

std::vector<unsigned char> longItemList(const GameCatalogue& catalogue) {
    std::int32_t kind = -1;
    for (int row = 0; row < catalogue.count(kKindItem) && kind < 0; ++row) {
        if (!isStackableCategory(catalogue.item(row).category)) kind = catalogue.item(row).id;
    }
    std::vector<std::int32_t> attributes;
    for (int row = 0; row < catalogue.count(kKindItemSkill) && row < kAttributesPerItem; ++row)
        attributes.push_back(row);
    SaveBuilder builder;
    for (int i = 0; i < kListItems; ++i) {
        CItem item = CItem::fresh(i + 1, kind);
        for (std::size_t k = 0; k < attributes.size(); ++k) {
            const ItemSkillData& skill = catalogue.itemSkill(attributes[k]);
            item.attrSlots[k] = {skill.type, skill.id, i % 100, 0, 0};
        }
        item.slotCount = static_cast<std::int32_t>(attributes.size());
        builder.item(item).itemRef({kind, item.id});
    }
    return builder.build();
}

// Milliseconds per paint of the list's viewport, over n paints.
double paintMs(CListCtrlEx& list, int n) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < n; ++i) list.viewport()->repaint();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6 / n;
}

double scrollMs(CListCtrlEx& list, bool toBottom) {
    QElapsedTimer timer;
    timer.start();
    if (toBottom) {
        list.scrollToBottom();
    } else {
        list.scrollToTop();
    }
    QApplication::processEvents();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

int benchScroll(int argc, char** argv, int paints) {
    QApplication qt(argc, argv);
    QTemporaryDir settingsDir;
    SaveEditor editor;
    SettingsFile settings(settingsDir.path().toStdString());
    CHLVT_EditView view(editor, settings);
    view.catalogue().setDataRoot(programFolder());
    view.resize(900, 600);
    view.OnInitialUpdate();
    const std::vector<unsigned char> image = longItemList(view.catalogue());
    if (editor.parse(image) != 1) {
        std::fprintf(stderr, "ui_bench: the long save was refused\n");
        return 1;
    }
    view.show();
    view.setCurrentIndex(kItemTab);
    QApplication::processEvents();
    CListCtrlEx& list = *view.itemList();
    if (list.rowCount() != kListItems) {
        std::fprintf(stderr, "ui_bench: the list shows %d rows, not %d\n", list.rowCount(),
                     kListItems);
        return 1;
    }

    std::vector<double> top, bottom, toTop, toBottom;
    int topRow = -1;
    int bottomRow = -1;
    for (int round = 0; round < kRounds; ++round) {
        toTop.push_back(scrollMs(list, false));
        topRow = list.rowAt(0);
        top.push_back(paintMs(list, paints));
        toBottom.push_back(scrollMs(list, true));
        bottomRow = list.rowAt(0);
        bottom.push_back(paintMs(list, paints));
    }
    const QScrollBar* bar = list.verticalScrollBar();
    std::printf("item list of %d rows, %d paints a round, %d rounds (medians)\n", list.rowCount(),
                paints, kRounds);
    std::printf("paint at the top        %.4f ms   (rows from %d)\n", median(top), topRow);
    std::printf("paint at the bottom     %.4f ms   (rows from %d; scroll bar %d of %d)\n",
                median(bottom), bottomRow, bar->value(), bar->maximum());
    std::printf("ratio bottom/top        %.2f\n", median(bottom) / median(top));
    std::printf("scrollToTop             %.4f ms\n", median(toTop));
    std::printf("scrollToBottom          %.4f ms\n", median(toBottom));
    std::printf("ratio bottom/top        %.2f\n", median(toBottom) / median(toTop));
    list.setRowCount(0);
    return 0;
}

// ---- quantity -----------------------------------------------------------------------

int benchQuantity(int argc, char** argv, const char* path, int edits) {
    QApplication qt(argc, argv);
    QTemporaryDir settingsDir;
    SaveSession session;  // the window's own: the edits keep their undo steps
    SaveEditor& editor = session.editor();
    const SaveFile& save = editor.save();
    SettingsFile settings(settingsDir.path().toStdString());
    CHLVT_EditView view(editor, settings);
    view.catalogue().setDataRoot(programFolder());
    view.resize(900, 600);
    view.OnInitialUpdate();
    if (session.open(path) != 1) {
        std::fprintf(stderr, "ui_bench: %s was refused\n", path);
        return 1;
    }
    view.OnInitialUpdate();
    view.show();
    view.setCurrentIndex(CHLVT_EditView::kConsumableTab);
    QApplication::processEvents();
    // The goods the save holds most units of: lowering it frees a unit in earnest.
    int entry = -1;
    for (int i = 0; i < save.itemList().size(); ++i)
        if (entry < 0 || save.itemList().ListAt(i).y > save.itemList().ListAt(entry).y) entry = i;
    if (entry < 0 || save.itemList().ListAt(entry).y == 0) {
        std::fprintf(stderr, "ui_bench: the save holds no goods the catalogue knows\n");
        return 1;
    }
    CListCtrlEx& list = *view.consumableList();
    list.scrollTo(list.model()->index(entry, 0));
    QApplication::processEvents();
    std::vector<double> model, paint, both;
    const std::int32_t start = save.itemList().ListAt(entry).y;
    for (int i = 0; i < edits; ++i) {
        const std::int32_t wanted = start + (i % 2 == 0 ? 1 : 0);
        QElapsedTimer timer;
        timer.start();
        if (!editor.setGoodsQuantity(entry, wanted).isDone()) {
            std::fprintf(stderr, "ui_bench: the quantity was refused\n");
            return 1;
        }
        const double edited = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        QApplication::processEvents();  // the row's repaint the edit asked for
        const double total = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        model.push_back(edited);
        paint.push_back(total - edited);
        both.push_back(total);
    }
    if (save.itemList().ListAt(entry).y != start) return 1;
    std::printf("one goods quantity +1 then -1 in turn, %d edits, save of %d records\n", edits,
                save.TableCount(layout::kItemTable));
    printSpread("model edit", model);
    printSpread("row repaint", paint);
    printSpread("edit and repaint", both);
    return 0;
}

int usage() {
    std::fprintf(stderr, "usage: ui_bench open [RUNS] | scroll [PAINTS] | quantity SAVE [EDITS]\n");
    return 2;
}

int countArgument(int argc, char** argv, int fallback) {
    if (argc < 3) return fallback;
    const int n = std::atoi(argv[2]);
    return n > 0 ? n : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        const std::string dir = QDir::tempPath().toStdString() + "/crvn-bench-runtime";
        mkdir(dir.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    if (argc < 2) return usage();
    const std::string mode = argv[1];
    if (mode == "first-paint-editor" && argc == 3) return firstPaintEditor(argc, argv, argv[2]);
    if (mode == "first-paint-minimal") return firstPaintMinimal(argc, argv);
    if (mode == "open") return benchOpen(countArgument(argc, argv, kDefaultRuns));
    if (mode == "scroll") return benchScroll(argc, argv, countArgument(argc, argv, kDefaultPaints));
    if (mode == "quantity" && argc >= 3) {
        const int edits = argc > 3 && std::atoi(argv[3]) > 0 ? std::atoi(argv[3]) : kDefaultEdits;
        return benchQuantity(argc, argv, argv[2], edits);
    }
    return usage();
}
