// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/script_text.h"

#include <gtest/gtest.h>

#include "edit/app_state.h"
#include "res/catalogue_texts.h"
#include "support/case_printer.h"

namespace {

using case_printer::PrintTo;

// The value stored in AppState::textScript, the input text, and the text scriptText must return.
struct ScriptCase {
    const char* name;
    int script;
    std::string text;
    std::string expected;
};

class ScriptTexts : public ::testing::TestWithParam<ScriptCase> {};

// scriptText takes the script from the state it is given, so each row sets only textScript on a
// fresh AppState.
TEST_P(ScriptTexts, Converts) {
    AppState state;
    state.textScript = GetParam().script;
    EXPECT_EQ(scriptText(state, GetParam().text), GetParam().expected);
}

// Script 0 leaves text as it is, and any non-zero value converts to traditional characters.
// Placeholders like %d and plain ASCII pass unchanged, and an empty text stays empty.
INSTANTIATE_TEST_SUITE_P(
    Texts, ScriptTexts,
    ::testing::Values(ScriptCase{"SimplifiedUnchanged", 0, "空属性槽", "空属性槽"},
                      ScriptCase{"Traditional", 1, "空属性槽", "空屬性槽"},
                      ScriptCase{"AnyNonZeroIsTraditional", 2, "未知类型%d,%d", "未知類型%d,%d"},
                      ScriptCase{"EmptySimplified", 0, "", ""},
                      ScriptCase{"EmptyTraditional", 1, "", ""},
                      ScriptCase{"AsciiPassesThrough", 1, "abc 12", "abc 12"}),
    [](const auto& info) { return std::string(info.param.name); });

// Changing textScript between calls on one state must change the result both ways, so a result
// remembered under one script is never returned for the other.
TEST(ScriptText, FollowsTheScriptAtEveryCall) {
    AppState state;
    EXPECT_EQ(scriptText(state, catalogue_texts::kEmptyAttributeSlot), "空属性槽");
    state.textScript = 1;
    EXPECT_EQ(scriptText(state, catalogue_texts::kEmptyAttributeSlot), "空屬性槽");
    state.textScript = 0;
    EXPECT_EQ(scriptText(state, catalogue_texts::kEmptyAttributeSlot), "空属性槽");
}

// Converted texts are remembered; many distinct texts, past what is remembered,
// must still come back converted, and a remembered one unchanged by the others.
TEST(ScriptText, ManyDistinctTextsAllConvert) {
    AppState state;
    state.textScript = 1;
    EXPECT_EQ(scriptText(state, "属性"), "屬性");
    // The number suffix makes each of the 1500 texts distinct. ASSERT stops at the first wrong one
    // instead of reporting hundreds.
    for (int i = 0; i < 1500; ++i) {
        const std::string number = std::to_string(i);
        ASSERT_EQ(scriptText(state, "类型" + number), "類型" + number);
    }
    // Asked again after all the others, the first text must still convert the same, whether or not
    // it is still remembered.
    EXPECT_EQ(scriptText(state, "属性"), "屬性");
}
}  // namespace
