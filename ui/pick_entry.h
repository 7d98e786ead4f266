// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>

class GameCatalogue;
class QWidget;

// What the picker (CComboDialog) is asked for.
struct PickerRequest {
    int mode = 0;             // a catalogue kind: 2 souls, 3 skills, 10 attribute types
    std::int32_t value = -1;  // the entry to preselect
    std::int32_t number = 0;  // the number shown at the start
    // A counted id list (count, then ids) whose skills are not offered; the span is
    // as many words as may be read there, the count included.
    std::span<const std::int32_t> excluded;
};

// The entry chosen and the number typed.
struct PickerChoice {
    std::int32_t value = -1;
    std::int32_t number = 0;
    bool operator==(const PickerChoice&) const = default;
};

// Runs the picker over parent; absent when it was cancelled or the entry chosen is
// -1, the picker's "none".
std::optional<PickerChoice> pickEntry(const GameCatalogue& catalogue, QWidget* parent,
                                      const PickerRequest& request);
