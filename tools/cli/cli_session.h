// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <string_view>

#include "catalogue/game_catalogue.h"
#include "edit/app_state.h"
#include "edit/basic_page_logic.h"
#include "edit/save_editor.h"
#include "edit/save_session.h"
#include "save/save_file.h"
#include "save/save_stream.h"

namespace cli_values {
// A wait for another program's lock is told once it has gone on this long.
inline constexpr std::chrono::milliseconds kTellWaitingAfter{1000};
// How often a held lock is tried again.
inline constexpr std::chrono::milliseconds kLockRetry{100};
}  // namespace cli_values

// What every command shares: the settings of the common options.
struct CliOptions {
    int saveType = AppState::kAutomatic;  // -1 automatic, 0 Halvet, 1 Ostrel
    int script = 0;                       // 0 simplified, 1 traditional
    std::string dataDir;                  // empty: the program's data folder (dataFolder())
    bool backup = true;                   // keep SAVE.bak before the first overwrite
    RawWriter writer;                     // the low-level write; empty: the system's
    // How long an edit waits for another program to finish with a file it writes.
    int waitSeconds = kDefaultWaitSeconds;
    static constexpr int kDefaultWaitSeconds = 30;
    static constexpr int kMaxWaitSeconds = 86400;
};

// The files a command works on; paths are absolute.
struct CliFiles {
    std::string save;
    std::string output;  // empty: over the save
};

// "crvn-cli: FILE: reason" on one line, the file name printable.
void reportError(std::ostream& err, std::string_view file, std::string_view reason);

// What a refused parse found wrong, as the error line says it.
std::string damageReason(const SaveFile::DamageReport& damage);

// The error line and exit code for an edit that did not fit (no item id left,
// or the save would outgrow the largest one).
int reportNoRoom(std::ostream& err, std::string_view file, const EditResult& result);

// The tool's face of a SaveSession: its error lines. The session keeps the lock
// from an open for editing to the end and refuses a file the user may not write.
class CliSession {
  public:
    explicit CliSession(const CliOptions& options);
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    // 1 loaded; 0 after an error line naming the file. Data lists that were
    // refused or cut get a warning line each.
    int open(const std::string& path, std::ostream& err);
    // open of files.save for a read-modify-write: first takes the locks of the
    // save and of files.output, held until the session ends, so a concurrent edit
    // of either is never lost. While another program holds one it waits, says so
    // after about a second, and gives up after the options' waitSeconds.
    int openForEditing(const CliFiles& files, std::ostream& err);
    // The same for an edit of table t alone: only the header and that table are
    // held, and write passes the rest from the save to the written file again
    // (refused as changed on disk when the save is no longer the file read).
    int openTableForEditing(const CliFiles& files, int t, std::ostream& err);
    // The safe write to target (empty: the opened file), refused for a file the
    // user may not write, or one that changed on disk since it was read (or, for
    // the output, since it was locked). Stale temporaries of ours in its folder go
    // first. 1 written, with a line for a hard-linked file or a backup that could
    // not be kept; 0 after an error line.
    int write(const std::string& target, std::ostream& err);

    // For a command that does not edit the tables: the save's header read and
    // checked as open would, the rest left to pass through stream piece by piece.
    // The state and the catalogue follow the save's variant as after open. 1 read;
    // 0 after an error line.
    int openStream(SaveStream& stream, std::ostream& err,
                   SaveSession::Lists lists = SaveSession::Lists::Load);
    // The same after the locks of files.save (stream's file) and files.output, as
    // openForEditing takes them, for a header edit written through: it shows no
    // name, so the data lists are not read.
    int openStreamForEditing(SaveStream& stream, const CliFiles& files, std::ostream& err);
    // The error line of a stream that ended without all its bytes (result() not 1).
    void reportStreamFailure(const SaveStream& stream, std::ostream& err);
    // The header of stream and everything after it to target (empty: the opened
    // file), as write writes. 1 written; 0 after an error line.
    int writeStream(SaveStream& stream, const std::string& target, std::ostream& err);
    // The basic page's rules over a streamed header.
    BasicPageLogic pageLogic(const SaveStream& stream) const {
        return {catalogue(), {stream.variant(), stream.shifts()}};
    }

    // The editing model the commands edit through, as the window does.
    SaveEditor& editor() { return session_.editor(); }
    const SaveEditor& editor() const { return session_.editor(); }
    AppState& state() { return session_.state(); }
    const AppState& state() const { return session_.state(); }
    GameCatalogue& catalogue() { return session_.catalogue(); }
    const GameCatalogue& catalogue() const { return session_.catalogue(); }
    const SaveFile& save() const { return session_.save(); }
    const std::string& path() const { return path_; }
    // The basic page's rules over the opened save's header, as it was measured.
    BasicPageLogic pageLogic() const { return {catalogue(), basic_page::layoutOf(save())}; }

  private:
    // The session's wait for a lock another program holds, told on err.
    void waitOn(std::ostream& err);
    // The locks of files.save and files.output, after the wait; 1 held, 0 after an error line.
    int lockForEditing(const CliFiles& files, std::ostream& err);
    // What an open (whole or streamed) answers: a line for each data list that was
    // refused or cut, then 1 read, or 0 after the line saying why not.
    int answerOpen(int result, const SaveRead& read, const SaveFile::DamageReport& damage,
                   std::ostream& err);
    void reportOpenFailure(int result, const SaveRead& read, const SaveFile::DamageReport& damage,
                           std::ostream& err);
    int reportWrite(SaveSession::WriteResult result, const WriteOutcome& outcome,
                    const std::string& to, std::ostream& err);

    SaveSession session_;
    std::string path_;
    int waitSeconds_ = CliOptions::kDefaultWaitSeconds;
};
