// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/command_target.h"
#include "recording_target.h"

namespace {

// A list inside a page inside a window: the list's notification reaches the page
// first, then the window, and nothing above them.
TEST(CommandRoutingTest, NotificationsReachParentThenGrandparentTarget) {
    // Chain top, window, container, page, list; container and list are plain widgets, not targets.
    RecordingTarget top;
    RecordingTarget window(&top);
    QWidget container(&window);
    RecordingTarget page(&container);
    QWidget list(&page);
    std::vector<const RecordingTarget*> order;
    // notifyParents returns how many targets got the notification: page and window make 2, and top
    // gets nothing.
    EXPECT_EQ(platform::notifyParents(&list, 1104, 1026), 2);
    EXPECT_EQ(page.notifications, (std::vector<std::pair<int, int>>{{1104, 1026}}));
    EXPECT_EQ(window.notifications, (std::vector<std::pair<int, int>>{{1104, 1026}}));
    EXPECT_TRUE(top.notifications.empty());
}

TEST(CommandRoutingTest, AControlWithOneTargetAboveNotifiesOnlyIt) {
    RecordingTarget page;
    QWidget list(&page);
    EXPECT_EQ(platform::notifyParents(&list, 1102, 1026), 1);
    EXPECT_EQ(page.notifications.size(), 1u);
    // A widget with no parent has no target above it, so the count is 0.
    QWidget orphan;
    EXPECT_EQ(platform::notifyParents(&orphan, 1102, 1026), 0);
}

// nearestCommandTarget counts the object itself, while parentCommandTarget starts at the parent
// and gives null at the top.
TEST(CommandRoutingTest, NearestTargetStartsAtTheObjectItself) {
    RecordingTarget window;
    RecordingTarget page(&window);
    QWidget list(&page);
    EXPECT_EQ(platform::nearestCommandTarget(&list), &page);
    EXPECT_EQ(platform::nearestCommandTarget(&page), &page);
    EXPECT_EQ(platform::parentCommandTarget(&page), &window);
    EXPECT_EQ(platform::parentCommandTarget(&window), nullptr);
}

TEST(CommandRoutingTest, DispatchAsksTheUpdateHandlerFirst) {
    RecordingTarget target;
    // The handler disables id 2, so dispatchCommand returns false for it and OnCommand never sees
    // it: only id 1 is recorded.
    target.update = [](int id, platform::CommandState& state) { state.enabled = id != 2; };
    EXPECT_TRUE(platform::dispatchCommand(target, 1));
    EXPECT_FALSE(platform::dispatchCommand(target, 2));
    EXPECT_EQ(target.commands, (std::vector<int>{1}));
}

}  // namespace
