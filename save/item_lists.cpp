// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/item_lists.h"

#include <stdexcept>

#include "save/save_file.h"

namespace {

void checkIndex(int i, std::size_t size) {
    if (i < 0 || static_cast<std::size_t>(i) >= size) throw std::out_of_range("list index");
}

}  // namespace

const ItemCount& SItemList::ListAt(int i) const {
    checkIndex(i, kinds_.size());
    return (*counts_)[static_cast<std::size_t>(kinds_[static_cast<std::size_t>(i)])];
}

int SItemList::kindAt(int i) const {
    checkIndex(i, kinds_.size());
    return kinds_[static_cast<std::size_t>(i)];
}

CItem EquipItem::get() const { return save_->itemAt(row_); }

void EquipItem::set(const CItem& item) const { save_->setItemAt(row_, item); }

int SEquipItemList::rowAt(int i) const {
    checkIndex(i, rows_.size());
    return rows_[static_cast<std::size_t>(i)];
}

EquipItem SEquipItemList::ListAt(int i) const { return EquipItem(*save_, rowAt(i)); }
