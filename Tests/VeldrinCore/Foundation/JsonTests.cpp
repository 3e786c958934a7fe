#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "VeldrinCore/Foundation/Json.h"

namespace veldrin::json_tests {
namespace {

DecodingError decodingErrorOf(auto&& decode) {
    try {
        decode();
    } catch (const DecodingError& error) {
        return error;
    }
    ADD_FAILURE() << "decoding did not fail";
    return DecodingError(DecodingError::Kind::dataCorrupted, "", "");
}

TEST(JsonCoding, IntegersMustBeWholeNumbersThatFit) {
    struct Case {
        const char* json;
        std::optional<int> asInt;
        std::optional<std::uint8_t> asByte;
    };
    const Case cases[] = {
        {"7", 7, 7},
        {"-1", -1, std::nullopt},
        {"256", 256, std::nullopt},
        {"3.0", 3, 3},
        {"3.5", std::nullopt, std::nullopt},
        {"\"3\"", std::nullopt, std::nullopt},
        {"1e300", std::nullopt, std::nullopt},
        {"4294967296", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const Json json = Json::parse(c.json);
        EXPECT_EQ(tryFromJson<int>(json), c.asInt) << c.json;
        EXPECT_EQ(tryFromJson<std::uint8_t>(json), c.asByte) << c.json;
    }
}

// A double's rounding must not let the first value past a 64-bit range through (2^63 as a
// floating number is exactly double(INT64_MAX)).
TEST(JsonCoding, SixtyFourBitIntegersRefuseTheFirstValuePastTheirRange) {
    struct Case {
        const char* json;
        std::optional<std::int64_t> asInt64;
        std::optional<std::uint64_t> asUInt64;
    };
    const Case cases[] = {
        {"9.223372036854775807e18", std::nullopt, 9223372036854775808ull},
        {"9223372036854775807", INT64_MAX, 9223372036854775807ull},
        {"-9.223372036854775808e18", INT64_MIN, std::nullopt},
        {"-9.3e18", std::nullopt, std::nullopt},
        {"1.8446744073709551615e19", std::nullopt, std::nullopt},
        {"1.8446744073709550e19", std::nullopt, 18446744073709549568ull},
        {"-0.0", 0, 0},
    };
    for (const auto& c : cases) {
        const Json json = Json::parse(c.json);
        EXPECT_EQ(tryFromJson<std::int64_t>(json), c.asInt64) << c.json;
        EXPECT_EQ(tryFromJson<std::uint64_t>(json), c.asUInt64) << c.json;
    }
}

TEST(ParseJson, RefusesDocumentsNestedTooDeep) {
    const auto nested = [](std::size_t depth) {
        return std::string(depth, '[') + std::string(depth, ']');
    };
    EXPECT_FALSE(parseJson(nested(kMaxJsonDepth)).is_discarded());
    EXPECT_TRUE(parseJson(nested(kMaxJsonDepth + 1)).is_discarded());
    EXPECT_TRUE(parseJson("{\"a\": " + nested(40000) + "}").is_discarded());
    // Brackets inside texts are not nesting.
    const std::string inText = "[\"" + nested(kMaxJsonDepth + 1) + "\\\"{\"]";
    EXPECT_EQ(parseJson(inText), Json::array({nested(kMaxJsonDepth + 1) + "\"{"}));
    EXPECT_TRUE(parseJson("{not json").is_discarded());
}

TEST(JsonObjectReader, StrictErrorsNameTheKeyPathAndLenientReadsFallBack) {
    const Json json = Json::parse(R"({"a": {"b": "text", "n": null, "items": [1, "x"]}})");
    const JsonObjectReader outer(json);
    const JsonObjectReader inner(json["a"], outer.pathOf("a"));

    EXPECT_EQ(decodingErrorOf([&] { inner.required<int>("b"); }).path(), "a.b");
    EXPECT_EQ(decodingErrorOf([&] { inner.required<int>("missing"); }).kind(),
              DecodingError::Kind::keyNotFound);
    EXPECT_EQ(decodingErrorOf([&] { inner.required<int>("n"); }).kind(),
              DecodingError::Kind::valueNotFound);
    EXPECT_EQ(decodingErrorOf([&] { inner.required<std::vector<int>>("items"); }).path(),
              "a.items.1");

    EXPECT_EQ(inner.lenient<int>("b", 5), 5);
    EXPECT_EQ(inner.lenient<int>("missing", 6), 6);
    EXPECT_EQ(inner.lenient<std::string>("b", ""), "text");
    EXPECT_EQ(inner.optional<int>("n"), std::nullopt);
    EXPECT_EQ(inner.lenientOptional<int>("b", 9), 9);
    EXPECT_EQ(inner.lenientOptional<int>("n", 9), std::nullopt);
}

TEST(JsonObjectWriter, LeavesAbsentOptionalsOut) {
    Json json = JsonObjectWriter()
                    .set("present", std::optional<int>(3))
                    .set("absent", std::optional<int>())
                    .set("name", std::string("x"))
                    .take();
    EXPECT_EQ(json, Json::parse(R"({"present": 3, "name": "x"})"));
}

TEST(EnumerationWithPayload, NeedsExactlyOneKnownCaseKey) {
    const std::vector<std::string_view> cases{"alpha", "beta"};
    EXPECT_EQ(encodeCase("alpha"), Json::parse(R"({"alpha": {}})"));
    EXPECT_EQ(encodeCase("beta", 0.5), Json::parse(R"({"beta": {"_0": 0.5}})"));

    const auto decoded = decodeCase(Json::parse(R"({"beta": {"_0": 2}, "other": 1})"), cases);
    EXPECT_EQ(decoded.name, "beta");
    EXPECT_EQ(decoded.payload(), 2);

    for (const char* text : {R"({})", R"({"other": {}})", R"({"alpha": {}, "beta": {}})"}) {
        const auto error = decodingErrorOf([&] { decodeCase(Json::parse(text), cases); });
        EXPECT_EQ(error.description(), kInvalidCaseKeyCount) << text;
        EXPECT_EQ(error.kind(), DecodingError::Kind::typeMismatch) << text;
    }
    EXPECT_EQ(decodingErrorOf([&] {
                  decodeCase(Json::parse(R"({"alpha": {}})"), cases).payload();
              }).kind(),
              DecodingError::Kind::keyNotFound);
    EXPECT_EQ(decodingErrorOf([&] { decodeCase(Json::parse(R"({"alpha": 1})"), cases); }).path(),
              "alpha");
}

}  // namespace
}  // namespace veldrin::json_tests
