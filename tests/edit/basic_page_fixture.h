// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/game_catalogue.h"
#include "edit/app_state.h"
#include "edit/save_editor.h"
#include "save/binary_access.h"
#include "save/save_layout.h"
#include "support/save_builder.h"
#include "support/temp_data_root.h"

namespace basic_page_test {

// Equipment skills of the catalogue, in catalogue order; 9 is deliberately absent.
inline const std::vector<std::int32_t> kEquipIds{4, 1, 3, 2};

// An editing model whose catalogue has both variants with a few skills and, unless
// told, four equipment skills.
struct CatalogueFixture {
    explicit CatalogueFixture(int variant = layout::kHalvet,
                              const std::vector<std::int32_t>& equipIds = kEquipIds)
        : state(editor.state()), catalogue(editor.catalogue()) {
        for (int v = 0; v < 2; ++v) {
            root.writeList(v, 0, "SkillDataList.dat",
                           "80 10 skill80 0 t 0 0\n"
                           "99 10 skill99 0 t 0 1\n"
                           "200 10 skill200 0 t 0 2\n"
                           "250 10 skill250 0 t 0 3\n"
                           "300 10 skill300 0 t 0 0\n");
            std::string equip;
            for (std::int32_t id : equipIds)
                equip += std::to_string(id) + " 100 equip" + std::to_string(id) + " 500 t 0 0\n";
            root.writeList(v, 0, "EquipSkillDataList.dat", equip);
        }
        catalogue.setDataRoot(root.path());
        useVariant(variant);
    }

    void useVariant(int variant) {
        state.currentVariant = variant;
        catalogue.load(variant, 0);
    }

    TempDataRoot root;
    SaveEditor editor;
    AppState& state;
    GameCatalogue& catalogue;
};

// The header block of a built image (its tail of one word included).
inline std::vector<unsigned char> headerOf(const SaveBuilder& builder) {
    auto image = builder.build();
    image.resize(layout::headerFixedSize(builder.shifts()) + 4);
    return image;
}

inline std::int32_t wordAt(const std::vector<unsigned char>& bytes, std::size_t offset) {
    std::int32_t value = 0;
    if (!binary::readInt32(bytes, offset, value)) throw std::out_of_range("word outside block");
    return value;
}

}  // namespace basic_page_test
