// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recent_files.h"

#include <QSettings>
#include <algorithm>

#include "res/settings_keys.h"

namespace platform {
namespace {

constexpr const char* kGroup = "Recent File List";

QString keyOf(int index) { return QStringLiteral("File%1").arg(index + 1); }

}  // namespace

static_assert(RecentFiles::kDefaultCapacity == settings::kRecentFileCount);

RecentFiles::RecentFiles(QSettings& store, int capacity)
    : store_(store), capacity_(std::max(capacity, 1)) {
    load();
}

RecentFiles::~RecentFiles() { release(); }

void RecentFiles::release() {
    holdNext_ = false;
    if (changeHeld_) store();
}

namespace {

// One name per file where the text alone can tell: "." parts and doubled slashes
// go, ".." stays, since after a link it is the link target's parent.
QString sameFile(const QString& path) {
    const bool absolute = path.startsWith(QLatin1Char('/'));
    QStringList parts;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (part != QLatin1String(".")) parts << part;
    const QString joined = parts.join(QLatin1Char('/'));
    return absolute ? QLatin1Char('/') + joined : joined;
}

}  // namespace

void RecentFiles::add(const QString& given) {
    const QString path = sameFile(given);
    if (path.isEmpty()) return;
    entries_.removeAll(path);
    entries_.prepend(path);
    while (entries_.size() > capacity_) entries_.removeLast();
    store();
}

void RecentFiles::remove(const QString& path) {
    if (entries_.removeAll(sameFile(path)) > 0) store();
}

void RecentFiles::load() {
    entries_.clear();
    store_.beginGroup(QString::fromUtf8(kGroup));
    for (int i = 0; i < capacity_; ++i) {
        const QString path = store_.value(keyOf(i)).toString();
        if (!path.isEmpty() && !entries_.contains(path)) entries_.append(path);
    }
    store_.endGroup();
}

void RecentFiles::store() {
    // Not even set in the store: its own write would come on the next pass of the
    // event loop, still before the first paint.
    if (holdNext_) {
        holdNext_ = false;
        changeHeld_ = true;
        return;
    }
    changeHeld_ = false;
    store_.remove(QString::fromUtf8(kGroup));
    store_.beginGroup(QString::fromUtf8(kGroup));
    for (int i = 0; i < entries_.size(); ++i) store_.setValue(keyOf(i), entries_.at(i));
    store_.endGroup();
    store_.sync();
}

std::unique_ptr<QSettings> userSettings() {
    return std::make_unique<QSettings>(QString::fromUtf8(settings::kCompanyKey),
                                       QString::fromUtf8(settings::kApplicationName));
}

}  // namespace platform
