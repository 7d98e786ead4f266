// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fixed sizes and distances of the extended list control and its cell tip.
namespace list_values {

// Binding table: columns 1 to 3 of rows 0 to 999 can be bound to integers of a block.
constexpr int kBoundRowCapacity = 1000;
constexpr int kBoundColumnCount = 3;

// Rows CollectSelectedRows hands out at most; further selected rows are not collected.
constexpr int kSelectedRowCapacity = 2999;

// Columns 0 to 29 carry an editable flag; column 1 opens the editor from the start.
constexpr int kEditableColumnCount = 30;
constexpr int kDefaultEditableColumn = 1;

// A press this close to the left edge on a selected row keeps the selection, so that a
// drag can start from a multi-row selection.
constexpr int kKeepSelectionEdgePx = 20;

// A typed quantity that adds more records than this to the save is asked about first.
constexpr int kConfirmGrowthRecords = 5000;

// While a range drag holds the pointer above or below the rows, the list scrolls a
// row this often.
constexpr int kDragScrollMs = 50;

// The cell tip sits below and right of the pointer and closes itself after a while.
constexpr int kTipOffsetX = 5;
constexpr int kTipOffsetY = 20;
constexpr int kTipTimeoutMs = 2000;

// Room around a cell's text: above and below it for the row height, beside it for a
// column fitted to its texts.
constexpr int kRowTextPadding = 6;
constexpr int kColumnTextPadding = 12;

// Longest decimal text of an int32 ("-2147483648") plus the terminator.
constexpr int kNumberTextSize = 12;

}  // namespace list_values
