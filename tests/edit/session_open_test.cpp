// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/save_session.h"
#include "save/save_layout.h"
#include "support/file_helpers.h"
#include "support/save_builder.h"
#include "support/temp_data_root.h"

namespace {

using Image = std::vector<unsigned char>;

// Kind 40 is equipment in Halvet's lists and goods in Ostrel's, so the lists of an
// opened save tell which variant's catalogue they were derived by.
void writeLists(TempDataRoot& root) {
    for (int script : {0, 1}) {
        root.writeList(layout::kHalvet, script, "ItemDataList.dat", "40 a x 0 x 0 x 4\n");
        root.writeList(layout::kOstrel, script, "ItemDataList.dat", "40 b x 0 x 0 x 0\n");
    }
}

// Two units of kind 40 under a probe; the layout is the variant's.
Image saveOf(int variant, std::int32_t probe) {
    return SaveBuilder(variant).probe(probe).unit(1, 40).unit(2, 40).build();
}

struct OpenCase {
    const char* name;
    int layoutVariant;
    std::int32_t probe;
    int setting;  // the save-type setting in force at the open
    int result;
    int variant;  // the variant in force after it
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class SessionOpen : public testing::TestWithParam<OpenCase> {};

// The session opens a save of the other variant first, so the catalogue holds the
// other lists when the save of the case comes.
TEST_P(SessionOpen, TheStateAndTheListsFollowTheOpenedSave) {
    const OpenCase& c = GetParam();
    TempDataRoot root;
    writeLists(root);
    SaveSession session;
    session.catalogue().setDataRoot(root.path());
    session.state().textScript = 1;

    const int other = c.variant == layout::kOstrel ? layout::kHalvet : layout::kOstrel;
    const std::string first = root.path() + "/first.sav";
    writeBytes(first, saveOf(other, other == layout::kOstrel ? 150 : 50));
    ASSERT_EQ(session.open(first), 1);
    ASSERT_EQ(session.catalogue().loadedVariant(), other);

    session.state().saveTypeSetting = c.setting;
    const std::string path = root.path() + "/game.sav";
    writeBytes(path, saveOf(c.layoutVariant, c.probe));
    ASSERT_EQ(session.open(path), c.result);

    // A refused open leaves the save, the state and the catalogue of the first.
    const int expected = c.result == 1 ? c.variant : other;
    EXPECT_EQ(session.save().variant(), expected);
    EXPECT_EQ(session.state().currentVariant, expected);
    EXPECT_EQ(session.catalogue().loadedVariant(), expected);
    EXPECT_EQ(session.catalogue().loadedScript(), 1) << "read in the state's script";
    EXPECT_EQ(session.state().saveTypeSetting, c.setting) << "the open leaves the setting";
    const bool goods = expected == layout::kOstrel;
    EXPECT_EQ(session.save().equipList().size(), goods ? 0 : 2);
    EXPECT_EQ(session.save().itemList().size(), goods ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SessionOpen,
    testing::Values(
        OpenCase{"AutomaticHalvet", layout::kHalvet, 50, layout::kAutomatic, 1, layout::kHalvet},
        OpenCase{"AutomaticOstrel", layout::kOstrel, 150, layout::kAutomatic, 1, layout::kOstrel},
        // The probe tells Halvet, the setting says Ostrel: the setting wins.
        OpenCase{"ForcedOstrelOverAHalvetProbe", layout::kOstrel, 50, layout::kOstrel, 1,
                 layout::kOstrel},
        OpenCase{"ForcedHalvetOverAnOstrelProbe", layout::kHalvet, 150, layout::kHalvet, 1,
                 layout::kHalvet},
        // A probe no variant has is refused only when the setting asks the probe.
        OpenCase{"ForcedOstrelOverAProbeOfNone", layout::kOstrel, 201, layout::kOstrel, 1,
                 layout::kOstrel},
        OpenCase{"AutomaticRefusesAProbeOfNone", layout::kOstrel, 201, layout::kAutomatic, 0,
                 layout::kOstrel}),
    [](const auto& info) { return std::string(info.param.name); });

// The tool's streamed commands take the same setting and leave the same state.
TEST(SessionOpenStream, TakesTheSettingAndLoadsTheSavesLists) {
    TempDataRoot root;
    writeLists(root);
    SaveSession session;
    session.catalogue().setDataRoot(root.path());
    const std::string path = root.path() + "/game.sav";
    writeBytes(path, saveOf(layout::kOstrel, 50));

    SaveStream probed(session.state().saveTypeSetting, path);
    ASSERT_EQ(session.openStream(probed), 1);
    EXPECT_EQ(probed.variant(), layout::kHalvet) << "the probe says Halvet";
    EXPECT_EQ(session.catalogue().loadedVariant(), layout::kHalvet);

    session.state().saveTypeSetting = layout::kOstrel;
    SaveStream forced(session.state().saveTypeSetting, path);
    ASSERT_EQ(session.openStream(forced), 1);
    EXPECT_EQ(forced.variant(), layout::kOstrel);
    EXPECT_EQ(session.state().currentVariant, layout::kOstrel);
    EXPECT_EQ(session.catalogue().loadedVariant(), layout::kOstrel);
}

}  // namespace
