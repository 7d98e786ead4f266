#include "save/save_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "catalogue/game_catalogue.h"
#include "save/binary_access.h"

using layout::kRecordSize;
using layout::kTableCount;

SaveFile::SaveFile(AppState& state)
    : state_(state), idRowMap_(kIdMapSize, kNoRow), itemList_(itemCounts_), equipList_(*this) {}

int SaveFile::ReadSaveFile(const std::string& path) {
    lastRead_ = SaveRead{};
    if (path.empty()) return 0;
    // Kept absolute: the catalogue reload during the parse changes folder, and a
    // later save without a path must still land on this file.
    std::error_code error;
    const std::string absolute = std::filesystem::absolute(path, error).string();
    if (error) return 0;
    lastRead_ = readSaveBytes(absolute, layout::kMaxSaveSize, reader_);
    const std::vector<unsigned char> bytes = std::move(lastRead_.bytes);
    lastRead_.bytes.clear();
    if (lastRead_.status != SaveRead::Status::Ok) return 0;
    const int result = ParseSave(bytes);
    if (result == 1) {
        lastPath_ = absolute;
        readStamp_ = lastRead_.stamp;
    }
    return result;
}

std::int64_t SaveFile::HeaderSize(std::span<const unsigned char> image, layout::Shifts shifts) {
    std::int32_t words = 0;
    if (!binary::readInt32(image, layout::tailWordCountOffset(shifts), words)) return -1;
    return static_cast<std::int64_t>(layout::headerFixedSize(shifts)) +
           4 * static_cast<std::int64_t>(words);
}

int SaveFile::ParseSave(std::span<const unsigned char> image) {
    damage_ = {};
    if (image.size() < layout::kMinSaveSize) return 0;

    // Decide and measure everything before touching any state.
    int variant = layout::kHalvet;
    if (state_.saveTypeSetting == layout::kHalvet || state_.saveTypeSetting == layout::kOstrel) {
        variant = state_.saveTypeSetting;
    } else {
        std::int32_t probe = 0;
        binary::readInt32(image, layout::kProbeOffset, probe);
        if (probe > layout::kOstrelMaxProbe) return 0;
        variant = probe > layout::kHalvetMaxProbe ? layout::kOstrel : layout::kHalvet;
    }
    const layout::Shifts shifts = shiftsFor(variant);

    const std::int64_t length = static_cast<std::int64_t>(image.size());
    const std::int64_t headerSize = HeaderSize(image, shifts);
    const auto damaged = [this](Damage part, int table, std::int64_t value) {
        damage_ = {part, table, value};
        return -1;
    };
    if (headerSize < 0) return damaged(Damage::kHeaderPastEnd, -1, length);
    if (headerSize < static_cast<std::int64_t>(layout::headerFixedSize(shifts)))
        return damaged(
            Damage::kNegativeTailWords, -1,
            (headerSize - static_cast<std::int64_t>(layout::headerFixedSize(shifts))) / 4);
    if (headerSize > length)
        return damaged(
            Damage::kTailPastEnd, -1,
            (headerSize - static_cast<std::int64_t>(layout::headerFixedSize(shifts))) / 4);
    std::array<std::int64_t, kTableCount> counts{};
    std::int64_t end = headerSize;
    for (int t = 0; t < kTableCount; ++t) {
        std::int32_t count = 0;
        binary::readInt32(image, layout::tableCountOffset(shifts, t), count);
        if (count < 0) return damaged(Damage::kNegativeCount, t, count);
        counts[t] = count;
        // Each term is below 2^41, so the sum cannot overflow 64 bits.
        end += counts[t] * static_cast<std::int64_t>(kRecordSize[t]);
        if (end > length) return damaged(Damage::kTablePastEnd, t, count);
    }

    // Every check has passed: from here only an allocation failure can stop the
    // copy, and that leaves the save empty rather than half replaced. The blocks
    // go into the arrays already held, so reopening a save reuses their memory.
    loaded_ = false;
    header_.assign(image.begin(), image.begin() + headerSize);
    std::int64_t pos = headerSize;
    for (int t = 0; t < kTableCount; ++t) {
        const std::int64_t bytes = counts[t] * static_cast<std::int64_t>(kRecordSize[t]);
        tables_[t].bytes.assign(image.begin() + pos, image.begin() + pos + bytes);
        tables_[t].capacity = static_cast<int>(counts[t]);
        pos += bytes;
    }
    trailing_.assign(image.begin() + pos, image.end());
    loaded_ = true;
    variant_ = variant;
    shifts_ = shifts;
    freeItemRows_.clear();
    freeRefRows_.clear();

    state_.currentVariant = variant;
    if (state_.catalogueRef != nullptr) state_.catalogueRef->load(variant, state_.textScript);
    // The offsets in force match the loaded save, with or without a catalogue.
    state_.variantOffsets[0] = shifts.a;
    state_.variantOffsets[1] = shifts.b;
    state_.variantOffsets[2] = shifts.c;
    state_.variantOffsets[3] = shifts.d;

    RebuildLists();
    return 1;
}

std::size_t SaveFile::JoinedSize() const {
    if (!loaded_) return 0;
    std::size_t size = header_.size() + trailing_.size();
    for (int t = 0; t < kTableCount; ++t)
        size += static_cast<std::size_t>(TableCount(t)) * kRecordSize[t];
    return size;
}

std::size_t SaveFile::JoinSave(std::span<unsigned char> buffer) const {
    const std::size_t size = JoinedSize();
    if (!loaded_ || buffer.size() < size) return 0;
    unsigned char* out = buffer.data();
    const auto put = [&out](const unsigned char* data, std::size_t length) {
        if (length > 0) std::memcpy(out, data, length);
        out += length;
    };
    put(header_.data(), header_.size());
    for (int t = 0; t < kTableCount; ++t)
        put(tables_[t].bytes.data(), static_cast<std::size_t>(TableCount(t)) * kRecordSize[t]);
    put(trailing_.data(), trailing_.size());
    return size;
}

std::vector<unsigned char> SaveFile::JoinSave() const {
    std::vector<unsigned char> image(JoinedSize());
    JoinSave(image);
    return image;
}

int SaveFile::WriteSaveFile(const std::string& path) {
    lastWrite_ = WriteOutcome{};
    lastWrite_.failure = WriteOutcome::Failure::System;
    if (!loaded_) return 0;
    const std::string& target = path.empty() ? lastPath_ : path;
    if (target.empty()) return 0;
    const std::vector<unsigned char> image = JoinSave();
    if (image.size() < layout::kMinSaveSize) return 0;
    lastWrite_ = safeWrite(target, image, writer_, writeOptions_);
    return lastWrite_.written ? 1 : 0;
}

// --- Header -----------------------------------------------------------------------

std::optional<std::int32_t> SaveFile::headerInt(std::size_t offset) const {
    std::int32_t value = 0;
    if (!loaded_ || !binary::readInt32(header_, offset, value)) return std::nullopt;
    return value;
}

int SaveFile::setHeaderInt(std::size_t offset, std::int32_t value) {
    if (!loaded_ || !binary::fits(header_.size(), offset, 4)) return 0;
    const auto overlaps = [offset](std::size_t begin, std::size_t length) {
        return offset < begin + length && begin < offset + 4;
    };
    if (overlaps(layout::tableCountOffset(shifts_, 0), 4 * kTableCount) ||
        overlaps(layout::tailWordCountOffset(shifts_), 4)) {
        return 0;
    }
    binary::writeInt32(header_, offset, value);
    return 1;
}

BagSlot SaveFile::bagSlot(int slot) const {
    if (!loaded_ || slot < 0 || slot >= layout::kBagSlots) throw std::out_of_range("bag slot");
    return binary::decodeRecord<BagSlot>(header_, layout::bagSlotOffset(shifts_, slot));
}

void SaveFile::setBagSlot(int slot, const BagSlot& value) {
    if (!loaded_ || slot < 0 || slot >= layout::kBagSlots) throw std::out_of_range("bag slot");
    binary::encodeRecord(header_, layout::bagSlotOffset(shifts_, slot), value);
}

void SaveFile::writeBagSlotCount() {
    binary::writeInt32(header_, layout::bagSlotCountOffset(shifts_), layout::kBagSlotCountValue);
}

// --- Tables -----------------------------------------------------------------------

int SaveFile::TableCount(int t) const {
    std::int32_t count = 0;
    if (!loaded_ || t < 0 || t >= kTableCount) return 0;
    binary::readInt32(header_, layout::tableCountOffset(shifts_, t), count);
    return count;
}

void SaveFile::setTableCount(int t, int count) {
    binary::writeInt32(header_, layout::tableCountOffset(shifts_, t), count);
}

int SaveFile::capacity(int t) const {
    if (t < 0 || t >= kTableCount) return 0;
    return tables_[t].capacity;
}

std::span<const unsigned char> SaveFile::rowSpan(int t, int row) const {
    if (t < 0 || t >= kTableCount || row < 0 || row >= TableCount(t))
        throw std::out_of_range("table row");
    const std::size_t size = kRecordSize[t];
    return std::span<const unsigned char>(tables_[t].bytes)
        .subspan(static_cast<std::size_t>(row) * size, size);
}

std::span<unsigned char> SaveFile::rowSpan(int t, int row) {
    if (t < 0 || t >= kTableCount || row < 0 || row >= TableCount(t))
        throw std::out_of_range("table row");
    const std::size_t size = kRecordSize[t];
    return std::span<unsigned char>(tables_[t].bytes)
        .subspan(static_cast<std::size_t>(row) * size, size);
}

std::int32_t SaveFile::field(int t, int row, std::size_t offset) const {
    std::int32_t value = 0;
    binary::readInt32(rowSpan(t, row), offset, value);
    return value;
}

void SaveFile::setField(int t, int row, std::size_t offset, std::int32_t value) {
    binary::writeInt32(rowSpan(t, row), offset, value);
}

CItem SaveFile::itemAt(int row) const {
    return binary::decodeRecord<CItem>(rowSpan(layout::kItemTable, row), 0);
}
void SaveFile::setItemAt(int row, const CItem& item) {
    binary::encodeRecord(rowSpan(layout::kItemTable, row), 0, item);
}
ItemRef SaveFile::itemRefAt(int row) const {
    return binary::decodeRecord<ItemRef>(rowSpan(layout::kItemRefTable, row), 0);
}
void SaveFile::setItemRefAt(int row, const ItemRef& ref) {
    binary::encodeRecord(rowSpan(layout::kItemRefTable, row), 0, ref);
}
SoulEntry SaveFile::soulAt(int row) const {
    return binary::decodeRecord<SoulEntry>(rowSpan(layout::kSoulTable, row), 0);
}
void SaveFile::setSoulAt(int row, const SoulEntry& soul) {
    binary::encodeRecord(rowSpan(layout::kSoulTable, row), 0, soul);
}
std::span<const unsigned char> SaveFile::recordBytes(int t, int row) const {
    return rowSpan(t, row);
}
