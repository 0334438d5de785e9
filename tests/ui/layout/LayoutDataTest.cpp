/*
 * Checks how layout data objects hold their values and when they report a change. The tests read
 * the defaults, then attach a spy for change events, call setters and compare the running total.
 * The spy is attached after construction, so the totals count setter calls alone.
 */
#include "ui/layout/AnchorLayoutData.h"
#include "ui/layout/HorizontalLayoutData.h"
#include "ui/layout/VerticalLayoutData.h"

#include "platform/lang/ClassInfo.h"
#include "support/ListenerSpy.h"
#include "ui/layout/LayoutTestKit.h"

#include <gtest/gtest.h>

namespace {

using namespace layout_test;
using ui::layout::AnchorLayoutData;
using ui::layout::HorizontalLayoutData;
using ui::layout::VerticalLayoutData;

TEST(LayoutData, PercentDataStoresConstructorValuesSilentlyAndAnnouncesChanges) {
    HorizontalLayoutData empty;
    EXPECT_TRUE(std::isnan(empty.percentWidth()));
    EXPECT_TRUE(std::isnan(empty.percentHeight()));
    auto data = std::make_shared<VerticalLayoutData>(50, 100);
    EXPECT_EQ(data->percentWidth(), 50);
    EXPECT_EQ(data->percentHeight(), 100);
    test::ListenerSpy spy;
    data->addEventListener("change", spy.listener("change"));
    // The stored 50 repeats and adds no event, 20 adds one, and both NaN calls add one each
    // because NaN compares unequal even to itself.
    data->setPercentWidth(50);
    data->setPercentHeight(20);
    data->setPercentWidth(NaN);
    data->setPercentWidth(NaN);
    EXPECT_EQ(spy.count("change"), 3u);
}

TEST(LayoutData, AnchorDataStoresAndAnnouncesEveryChange) {
    AnchorLayoutData fresh;
    for (double value : {fresh.percentWidth(), fresh.percentHeight(), fresh.top(), fresh.right(),
                         fresh.bottom(), fresh.left(), fresh.horizontalCenter(), fresh.verticalCenter()})
        EXPECT_TRUE(std::isnan(value));
    EXPECT_EQ(fresh.leftAnchorDisplayObject(), nullptr);
    EXPECT_EQ(fresh.verticalCenterAnchorDisplayObject(), nullptr);

    auto data = std::make_shared<AnchorLayoutData>(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(data->bottom(), 3);
    EXPECT_EQ(data->verticalCenter(), 6);
    test::ListenerSpy spy;
    data->addEventListener("change", spy.listener("change"));
    // Seven setter calls give five events: the second 10 and the second identical anchor are
    // silent, while the repeated NaN counts again.
    data->setTop(10);
    data->setTop(10);
    data->setLeft(NaN);
    data->setLeft(NaN);
    auto anchor = quad(1, 1);
    data->setLeftAnchorDisplayObject(anchor);
    data->setLeftAnchorDisplayObject(anchor);
    data->setPercentWidth(150); // stored unchecked
    EXPECT_EQ(spy.count("change"), 5u);
    EXPECT_EQ(data->percentWidth(), 150);
    auto& info = data->classInfo();
    // A write through the reflected property must announce like a direct setter call, so the total
    // goes from 5 to 6.
    info.findProperty("horizontalCenter")->set(*data, platform::lang::Value(-7.0));
    EXPECT_EQ(data->horizontalCenter(), -7);
    EXPECT_EQ(spy.count("change"), 6u);
}

} // namespace
