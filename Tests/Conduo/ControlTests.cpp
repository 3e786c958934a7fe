#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Conduo/Control.h"
#include "Conduo/Limits.h"
#include "Conduo/Update.h"
#include "ConduoPrinting.h"
#include "Support/JsonTesting.h"

namespace conduo::control_tests {
namespace {

Control level(std::string id, std::optional<double> value = std::nullopt) {
    return Control::make(std::move(id), std::nullopt, Control::Kind::level(), value);
}

std::vector<std::string> ids(const std::vector<Control>& controls) {
    std::vector<std::string> result;
    for (const auto& control : controls) result.push_back(control.id);
    return result;
}

TEST(ConduoLimits, CleanDropsControlsAndDirectionMarksAndCutsByScalars) {
    const struct {
        const char* name;
        std::string text;
        std::size_t max;
        std::string cleaned;
    } cases[] = {
        {"tab, line feed, NEL, RLM and RLO go", "a\tb\nc\u0085d\u200Fe\u202Ef", 256, "abcdef"},
        {"delete, C1, ALM and isolates go",
         "\x7F"
         "x\u009F\u061C\u2066\u2069y",
         256, "xy"},
        {"only controls give empty text", "\x01\x02\r\n", 256, ""},
        {"spaces at the ends stay", "  a b  ", 256, "  a b  "},
        {"cut after max scalars", std::string(300, 'a'), 256, std::string(256, 'a')},
        {"multi-byte scalars count once", "\u00e9\u00e9\u00e9", 2, "\u00e9\u00e9"},
        {"the cut may split a combining sequence", "e\u0301e\u0301", 3, "e\u0301e"},
        {"dropped scalars don't count",
         "\x01\x01"
         "ab",
         2, "ab"},
        {"ill-formed bytes are repaired",
         "a\xFF"
         "b",
         256, "a\uFFFDb"},
        {"empty stays empty", "", 256, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Limits::clean(c.text, c.max), c.cleaned) << c.name;
    }
}

TEST(ConduoLimits, TidyKeepsTheFirstOfEachCleanIdAndNamesByTheId) {
    Control blankName = level("b");
    blankName.name = "\u200E";
    const auto tidied = Limits::tidy(
        {level("a"), level("a"), level("\x01\x02"), level("\tb"), blankName, level("c\n")});
    EXPECT_EQ(ids(tidied), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(tidied[1].name, "b");  // cleaned like the id
    EXPECT_EQ(tidied[2].name, "c");
}

TEST(ConduoLimits, TidyLimitsValuesChannelsAndTexts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        double given;
        double tidied;
    } values[] = {{-0.2, 0},  {0, 0},      {0.12345, 0.123}, {0.0005, 0.001},
                  {1.7, 1},   {nan, 0},    {infinity, 0},    {-infinity, 0},
                  {1e300, 1}, {0.9995, 1}, {0.5, 0.5}};
    for (const auto& v : values) {
        EXPECT_EQ(Limits::tidy({level("x", v.given)})[0].value, v.tidied) << v.given;
    }
    EXPECT_EQ(Limits::tidy({level("x")})[0].value, std::nullopt);

    const struct {
        const char* name;
        Control::Kind kind;
        std::optional<int> channels;
        std::optional<int> tidied;
    } meters[] = {
        {"meter with 2", Control::Kind::meter(), 2, 2},
        {"meter with 3", Control::Kind::meter(), 3, 1},
        {"meter with 0", Control::Kind::meter(), 0, 1},
        {"meter with none", Control::Kind::meter(), std::nullopt, 1},
        {"level with 2", Control::Kind::level(), 2, std::nullopt},
        {"meter kind after cleaning", Control::Kind("me\u200Eter"), 2, 2},
    };
    for (const auto& m : meters) {
        EXPECT_EQ(
            Limits::tidy({Control::make("m", "M", m.kind, {}, {}, {}, {}, m.channels)})[0].channels,
            m.tidied)
            << m.name;
    }

    Control texts = Control::make("t", "T", Control::Kind("\x01"), {}, std::string(2000, 'x'), true,
                                  "\x01", {}, true);
    const Control tidied = Limits::tidy({texts})[0];
    EXPECT_EQ(tidied.text, std::string(1024, 'x'));
    EXPECT_EQ(tidied.group, "");  // emptied, still present
    EXPECT_EQ(tidied.kind, Control::Kind(""));
    EXPECT_EQ(tidied.on, true);
    EXPECT_TRUE(tidied.readOnly);
}

TEST(ConduoLimits, TidyTakesAtMost512ControlsReachingPastDuplicates) {
    std::vector<Control> unique;
    for (int i = 0; i < 700; ++i) unique.push_back(level("c" + std::to_string(i)));
    const auto first = Limits::tidy(unique);
    ASSERT_EQ(first.size(), Limits::maxControls);
    EXPECT_EQ(first.back().id, "c511");

    // 100 of the first 512 repeat the id before them, so the list reaches 100 further.
    std::vector<Control> withDuplicates = unique;
    for (std::size_t i = 0; i < 100; ++i) withDuplicates[i * 2 + 1].id = withDuplicates[i * 2].id;
    const auto reaching = Limits::tidy(withDuplicates);
    ASSERT_EQ(reaching.size(), Limits::maxControls);
    EXPECT_EQ(reaching.back().id, "c611");
}

TEST(ConduoControls, ApplyChangesValueTextStateAndOnlyUsableNames) {
    Control control = Control::make("g", "Gain", Control::Kind::level(), 0.5, "x", false);
    control.apply(Update{"g", 2.0, Update::ClearText{}, true, ""});
    EXPECT_EQ(control, Control::make("g", "Gain", Control::Kind::level(), 1.0, std::nullopt, true));

    control.apply(
        Update{"g", 0.12345, std::string("a\nb") + std::string(2000, 'c'), {}, "\x01\x02"});
    EXPECT_EQ(control.value, 0.123);
    EXPECT_EQ(control.text, "ab" + std::string(1022, 'c'));
    EXPECT_EQ(control.name, "Gain");
    EXPECT_EQ(control.on, true);

    control.apply(Update{"g", {}, Update::LeaveText{}, {}, "New\u202E"});
    EXPECT_EQ(control.name, "New");
    EXPECT_EQ(control.value, 0.123);
    EXPECT_TRUE(control.text.has_value());
}

TEST(ConduoControls, UpdateTextStatesStayApart) {
    EXPECT_TRUE(Update{"x"}.isEmpty());
    EXPECT_FALSE((Update{"x", {}, Update::ClearText{}}.isEmpty()));
    EXPECT_FALSE((Update{"x", {}, std::string()}.isEmpty()));
    EXPECT_NE((Update{"x", {}, Update::ClearText{}}), (Update{"x", {}, Update::LeaveText{}}));
    EXPECT_NE((Update{"x", {}, Update::ClearText{}}), (Update{"x", {}, std::string()}));
}

TEST(ConduoControls, KindsAreOpenAndOnlyKnownKindsTurnOrPress) {
    const struct {
        Control::Kind kind;
        bool known, turns, presses;
    } cases[] = {
        {Control::Kind::level(), true, true, true},
        {Control::Kind::steps(), true, true, true},
        {Control::Kind::toggle(), true, false, true},
        {Control::Kind::button(), true, false, true},
        {Control::Kind::meter(), true, false, false},
        {Control::Kind("slider"), false, false, false},
        {Control::Kind("Level"), false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.kind.isKnown(), c.known) << c.kind.rawValue();
        EXPECT_EQ(c.kind.turns(), c.turns) << c.kind.rawValue();
        EXPECT_EQ(c.kind.presses(), c.presses) << c.kind.rawValue();
    }
    Control readOnlyLevel = level("r");
    readOnlyLevel.readOnly = true;
    EXPECT_TRUE(readOnlyLevel.kind.turns());
    EXPECT_FALSE(readOnlyLevel.isTurnable());
    EXPECT_TRUE(level("w").isTurnable());
    EXPECT_EQ(Control::make("a", "A", Control::Kind::level(), 0.5, "t", true, "g").definition(),
              Control::make("a", "A", Control::Kind::level(), {}, {}, {}, "g"));
}

TEST(ConduoControls, StoredCodingWritesEveryFieldAndReadsLeniently) {
    const Control full =
        Control::make("m", "Meter", Control::Kind("slider"), 0.25, "t", true, "g", 2, true);
    EXPECT_EQ(veldrin::toJson(full).dump(),
              "{\"channels\":2,\"group\":\"g\",\"id\":\"m\",\"kind\":\"slider\",\"name\":\"Meter\","
              "\"on\":true,\"readOnly\":true,\"text\":\"t\",\"value\":0.25}");
    EXPECT_EQ(veldrin::fromJson<Control>(veldrin::toJson(full)), full);
    EXPECT_EQ(veldrin::toJson(Control::make("b", "B", Control::Kind::button())).dump(),
              "{\"id\":\"b\",\"kind\":\"button\",\"name\":\"B\",\"readOnly\":false}");

    EXPECT_EQ(veldrin::fromJson<Control>(veldrin::Json::parse(
                  "{\"id\":\"x\",\"value\":\"0.5\",\"on\":1,\"channels\":\"2\",\"readOnly\":2}")),
              Control::make("x", "x", Control::Kind::button()));
    for (const char* refused : {"{\"name\":\"n\"}", "{\"id\":\"x\",\"kind\":3}",
                                "{\"id\":\"x\",\"name\":false}", "{\"id\":4}"}) {
        EXPECT_TRUE(veldrin::test::decodingFailure<Control>(refused).has_value()) << refused;
    }
}

}  // namespace
}  // namespace conduo::control_tests
