#include "Veldrin/UI/Models/Dashboard/FaceZoom.h"

#include <gtest/gtest.h>

#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "Veldrin/UI/Models/Dashboard/ControlAttention.h"
#include "VeldrinCore/Foundation/Json.h"

namespace veldrin::face_zoom_tests {
namespace {

using test::InMemoryStore;

Json stored(const InMemoryStore& defaults) {
    return Json::parse(defaults.documentValue(FaceZoom::kKey).value_or("null"));
}

TEST(FaceZoom, ChangesStayWithinHalfAndTwoAndAHalf) {
    InMemoryStore defaults;
    FaceZoom zoom(defaults);
    EXPECT_EQ(zoom.zoom("Twister"), 1.0);
    EXPECT_EQ(FaceZoom::kSmaller, 0.8695652173913044);

    for (int i = 0; i < 7; ++i) zoom.change("Twister", FaceZoom::kBigger);  // 1.15^6 > 2.4
    EXPECT_EQ(zoom.zoom("Twister"), 2.5);
    for (int i = 0; i < 12; ++i) zoom.change("Twister", FaceZoom::kSmaller);
    EXPECT_EQ(zoom.zoom("Twister"), 0.5);
    EXPECT_EQ(stored(defaults), Json::parse(R"({"Twister":0.5})"));

    zoom.change("Twister", std::nullopt);
    EXPECT_EQ(zoom.zoom("Twister"), 1.0);
    EXPECT_TRUE(zoom.zooms->empty());
    EXPECT_EQ(stored(defaults), Json::object());
}

TEST(FaceZoom, BiggerThenSmallerComesBackToExactlyOne) {
    InMemoryStore defaults;
    FaceZoom zoom(defaults);
    int writes = defaults.writeCount;
    zoom.change("Launch", FaceZoom::kBigger);
    zoom.change("Launch", FaceZoom::kBigger);
    EXPECT_EQ(zoom.zoom("Launch"), 1.3224999999999998);
    zoom.change("Launch", FaceZoom::kSmaller);
    EXPECT_EQ(zoom.zoom("Launch"), 1.15);
    zoom.change("Launch", FaceZoom::kSmaller);
    EXPECT_EQ(zoom.zoom("Launch"), 1.0);
    EXPECT_FALSE(zoom.zooms->contains("Launch"));
    EXPECT_EQ(defaults.writeCount - writes, 4);  // every change is stored
}

TEST(FaceZoom, StoredZoomsAreCheckedOnLoading) {
    struct Case {
        const char* name;
        const char* json;
        std::map<std::string, double> zooms;
    };
    const Case cases[] = {
        {"in range", R"({"Twister":1.3,"Launch":0.7})", {{"Twister", 1.3}, {"Launch", 0.7}}},
        {"too big and too small",
         R"({"Twister":1e300,"Launch":0.01})",
         {{"Twister", 2.5}, {"Launch", 0.5}}},
        {"an overflowing number makes the document unreadable",
         R"({"Twister":1e999,"Launch":2})",
         {}},
        {"a value that is not a number", R"({"Twister":1.3,"Launch":"big"})", {}},
        {"not an object", R"([1.3])", {}},
        {"not JSON", "zoom", {}},
    };
    for (const Case& c : cases) {
        InMemoryStore defaults;
        defaults.setString(FaceZoom::kKey, c.json);
        FaceZoom zoom(defaults);
        EXPECT_EQ(*zoom.zooms, c.zooms) << c.name;
    }
    InMemoryStore wrongType;
    wrongType.setDouble(FaceZoom::kKey, 2.0);
    EXPECT_TRUE(FaceZoom(wrongType).zooms->empty());
}

TEST(InspectorAttention, ClearsThreeSecondsAfterTheLastFlag) {
    test::ManualScheduler scheduler;
    InspectorAttention attention(scheduler);
    attention.flag(5);
    EXPECT_EQ(attention.slot.get(), 5);
    scheduler.advance(2.0);
    attention.flag(5);
    scheduler.advance(2.9);
    EXPECT_EQ(attention.slot.get(), 5);
    scheduler.advance(0.1);
    EXPECT_EQ(attention.slot.get(), std::nullopt);

    attention.flag(5);
    attention.flag(300);
    EXPECT_EQ(attention.slot.get(), 300);
    scheduler.advance(3.0);
    EXPECT_EQ(attention.slot.get(), std::nullopt);
}

TEST(InspectorAttention, AClearAfterTheObjectIsGoneDoesNothing) {
    test::ManualScheduler scheduler;
    {
        InspectorAttention attention(scheduler);
        attention.flag(1);
    }
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    scheduler.advance(5.0);
}

}  // namespace
}  // namespace veldrin::face_zoom_tests
