// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/edit_history.h"

#include <utility>

#include "res/history_texts.h"

// Every enumerator has its text; the empty string after the switch is reached only by a value
// outside the enum.
const char* stepText(EditStep step) {
    switch (step) {
        case EditStep::Quantity:
            return history_texts::kQuantity;
        case EditStep::BasicPage:
            return history_texts::kBasicPage;
        case EditStep::HeaderWord:
            return history_texts::kHeaderWord;
        case EditStep::AddItem:
            return history_texts::kAddItem;
        case EditStep::ModifyItem:
            return history_texts::kModifyItem;
        case EditStep::PasteAttributes:
            return history_texts::kPasteAttributes;
        case EditStep::AddSoul:
            return history_texts::kAddSoul;
        case EditStep::ModifySoul:
            return history_texts::kModifySoul;
        case EditStep::SoulCount:
            return history_texts::kSoulCount;
        case EditStep::RemoveSouls:
            return history_texts::kRemoveSouls;
        case EditStep::RemoveItems:
            return history_texts::kRemoveItems;
        case EditStep::RestoreOriginal:
            return history_texts::kRestoreOriginal;
    }
    return "";
}

void EditHistory::push(EditStep name, SaveJournal&& changes) {
    // The steps after the current place can no longer be redone.
    while (steps_.size() > current_) {
        // Each dropped redo step gives back its bytes, so bytes_ stays the sum over the kept
        // steps.
        bytes_ -= steps_.back().bytes;
        steps_.pop_back();
    }
    // The file's state lay among them: no place reaches it any more.
    if (saved_ && *saved_ > current_) saved_.reset();
    // The journal is shrunk before it is measured, so the bound is checked against the size the
    // step is kept at.
    changes.shrink();
    const std::size_t bytes = changes.memory();
    // A single step over the bound empties the history and drops the saved place, so the save no
    // longer reads as matching the file until marked again.
    if (bytes > maxBytes_) {
        steps_.clear();
        bytes_ = 0;
        current_ = 0;
        saved_.reset();
        return;
    }
    steps_.push_back({name, std::move(changes), bytes});
    bytes_ += bytes;
    // The new step is never dropped by the loop below: it fits the bound alone, so dropping stops
    // while it remains.
    ++current_;
    while (bytes_ > maxBytes_) dropOldest();
}

// Dropping the front moves every place down by one: a saved place of 2 becomes 1, while a saved
// place of 0 can no longer be reached and is reset.
void EditHistory::dropOldest() {
    bytes_ -= steps_.front().bytes;
    steps_.pop_front();
    --current_;
    if (saved_) {
        if (*saved_ == 0) {
            saved_.reset();
        } else {
            --*saved_;
        }
    }
}

void EditHistory::clear() {
    steps_.clear();
    bytes_ = 0;
    current_ = 0;
    // Unlike the overflow in push, clearing marks place 0 as the file's state, so atSaved holds
    // right after.
    saved_ = 0;
}
