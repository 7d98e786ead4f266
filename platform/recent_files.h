// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <memory>

class QSettings;

namespace platform {

// The per-user recent-file list: newest first, at most its capacity, kept in the
// settings store at every change. A path that fails to open is removed by the caller.
class RecentFiles {
  public:
    explicit RecentFiles(QSettings& store, int capacity = kDefaultCapacity);
    // A held change is stored when the hold ends, at the latest when the list goes.
    ~RecentFiles();
    RecentFiles(const RecentFiles&) = delete;
    RecentFiles& operator=(const RecentFiles&) = delete;

    // Puts path at the top; a path already listed moves up instead of appearing twice.
    void add(const QString& path);
    void remove(const QString& path);
    const QStringList& entries() const { return entries_; }
    int capacity() const { return capacity_; }

    // The next change shows in the list at once but reaches the store, and its flush
    // to the disk, only at release() or with the change after it: the start stores
    // the opened save's entry after the window's first paint instead of waiting on
    // the disk before it.
    void holdNextChange() { holdNext_ = true; }
    void release();

    static constexpr int kDefaultCapacity = 10;

  private:
    void load();
    void store();

    QSettings& store_;
    int capacity_;
    QStringList entries_;
    bool holdNext_ = false;
    bool changeHeld_ = false;
};

// The per-user settings store under the company key.
std::unique_ptr<QSettings> userSettings();

}  // namespace platform
