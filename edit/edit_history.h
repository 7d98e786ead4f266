// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "save/save_journal.h"

// The kinds of user action the history names its steps by.
enum class EditStep {
    Quantity,
    BasicPage,
    HeaderWord,
    AddItem,
    ModifyItem,
    PasteAttributes,
    AddSoul,
    ModifySoul,
    SoulCount,
    RemoveSouls,
    RemoveItems,
    RestoreOriginal,
};

// The text (res/history_texts.h) that names a step.
const char* stepText(EditStep step);

// The steps of undo and redo over one save, each what one user action changed
// (SaveJournal), and where the save stands among them. Bounded in memory: when the
// steps together keep more than the bound, the oldest go first. It also knows the
// place of the state last read or written, so that "modified" follows it.
class EditHistory {
  public:
    static constexpr std::size_t kMaxBytes = std::size_t{256} << 20;

    explicit EditHistory(std::size_t maxBytes = kMaxBytes) : maxBytes_(maxBytes) {}

    // A new step after the current place; the steps that could be redone go. A
    // step larger than the bound by itself clears the history (it cannot be undone).
    void push(EditStep name, SaveJournal&& changes);
    // No steps; the current state is the one read or written.
    void clear();
    // The current state is the one in the file now.
    void markSaved() { saved_ = current_; }
    // The save holds what the file holds: the current place is the one marked.
    bool atSaved() const { return saved_ && *saved_ == current_; }

    bool canUndo() const { return current_ > 0; }
    bool canRedo() const { return current_ < steps_.size(); }
    // The names of the next steps; only with canUndo / canRedo.
    EditStep undoName() const { return steps_[current_ - 1].name; }
    EditStep redoName() const { return steps_[current_].name; }
    // The step to play back, and the place moved past it.
    const SaveJournal& undoStep() const { return steps_[current_ - 1].changes; }
    const SaveJournal& redoStep() const { return steps_[current_].changes; }
    void undone() { --current_; }
    void redone() { ++current_; }

    std::size_t steps() const { return steps_.size(); }
    std::size_t memory() const { return bytes_; }

  private:
    struct Step {
        EditStep name;
        SaveJournal changes;
        std::size_t bytes;
    };
    void dropOldest();

    std::size_t maxBytes_;
    std::deque<Step> steps_;
    std::size_t current_ = 0;               // steps before the current state
    std::optional<std::size_t> saved_ = 0;  // place of the file's state; none when dropped
    std::size_t bytes_ = 0;
};
