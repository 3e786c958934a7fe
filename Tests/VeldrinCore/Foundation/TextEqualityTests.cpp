#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unordered_set>

#include "VeldrinCore/Foundation/TextEquality.h"
#include "VeldrinCore/Model/GestureAction.h"
#include "VeldrinCore/Model/KeyCombo.h"

namespace veldrin::test::text_equality_tests {
namespace {

TEST(TextEquality, CanonicallyEquivalentTextsAreEqualAndHashAlike) {
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"", "", true},
        {"Knob", "Knob", true},
        {"Knob", "knob", false},
        {"Knob", "Knob ", false},
        {"Caf\u00E9", "Cafe\u0301", true},
        {"\u00C5ngstr\u00F6m", "A\u030Angstro\u0308m", true},
        {"\u212B", "\u00C5", true},  // the Angstrom sign is canonically Å
        {"Caf\u00E9", "Cafe", false},
        {"\uFB01", "fi", false},  // compatibility forms stay distinct
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(text::equal(c.a, c.b), c.equal);
        EXPECT_EQ(text::equal(c.b, c.a), c.equal);
        if (c.equal) {
            EXPECT_EQ(text::hash(c.a), text::hash(c.b));
        }
    }
}

TEST(TextEquality, KeyNamesAndGesturePayloadsCompareAsText) {
    const KeyCombo composed{40, KeyModifiers{KeyModifiers::command}, "\u00C9"};
    const KeyCombo decomposed{40, KeyModifiers{KeyModifiers::command}, "E\u0301"};
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(std::hash<KeyCombo>{}(composed), std::hash<KeyCombo>{}(decomposed));
    EXPECT_NE(composed, (KeyCombo{41, KeyModifiers{KeyModifiers::command}, "\u00C9"}));

    const std::pair<GestureAction, GestureAction> pairs[] = {
        {GestureAction::uaToggle("Caf\u00E9"), GestureAction::uaToggle("Cafe\u0301")},
        {GestureAction::runShortcut("Caf\u00E9"), GestureAction::runShortcut("Cafe\u0301")},
        {GestureAction::openApp("Caf\u00E9"), GestureAction::openApp("Cafe\u0301")},
        {GestureAction::runCommand("Caf\u00E9"), GestureAction::runCommand("Cafe\u0301")},
        {GestureAction::setOutputDevice("Caf\u00E9"), GestureAction::setOutputDevice("Cafe\u0301")},
        {GestureAction::obsScene("Caf\u00E9"), GestureAction::obsScene("Cafe\u0301")},
        {GestureAction::pressKeys(KeyAction::combo(composed)),
         GestureAction::pressKeys(KeyAction::combo(decomposed))},
    };
    std::unordered_set<GestureAction> set;
    for (const auto& [a, b] : pairs) {
        EXPECT_EQ(a, b);
        EXPECT_EQ(std::hash<GestureAction>{}(a), std::hash<GestureAction>{}(b));
        set.insert(a);
        set.insert(b);
    }
    EXPECT_EQ(set.size(), std::size(pairs));
    EXPECT_NE(GestureAction::obsScene("Caf\u00E9"), GestureAction::runShortcut("Caf\u00E9"));
}

}  // namespace
}  // namespace veldrin::test::text_equality_tests
