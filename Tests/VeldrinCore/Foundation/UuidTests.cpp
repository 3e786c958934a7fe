#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <unordered_set>

#include "Support/JsonTesting.h"
#include "VeldrinCore/Foundation/Uuid.h"

namespace veldrin::test::uuid_tests {
namespace {

constexpr Uuid::Bytes kSampleBytes{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0,
                                   0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
constexpr const char* kSampleText = "12345678-9ABC-DEF0-0123-456789ABCDEF";

TEST(Uuid, WritesItsBytesInOrderAsUpperCaseText) {
    EXPECT_EQ(Uuid(kSampleBytes).uuidString(), kSampleText);
    EXPECT_EQ(Uuid().uuidString(), "00000000-0000-0000-0000-000000000000");
}

TEST(Uuid, ReadsTheStandardFormInEitherCase) {
    for (const char* text :
         {"12345678-9ABC-DEF0-0123-456789ABCDEF", "12345678-9abc-def0-0123-456789abcdef",
          "12345678-9aBc-DeF0-0123-456789AbCdEf"}) {
        SCOPED_TRACE(text);
        auto uuid = Uuid::fromString(text);
        ASSERT_TRUE(uuid.has_value());
        EXPECT_EQ(uuid->bytes(), kSampleBytes);
        EXPECT_EQ(uuid->uuidString(), kSampleText);
    }
}

TEST(Uuid, RejectsEveryOtherText) {
    for (const char* text : {
             "",
             "12345678-9ABC-DEF0-0123-456789ABCDE",      // one digit short
             "12345678-9ABC-DEF0-0123-456789ABCDEF0",    // one digit over
             "123456789ABCDEF0123456789ABCDEF0",         // no hyphens
             "1234567-89ABC-DEF0-0123-456789ABCDEF",     // hyphen one place early
             "12345678-9ABC-DEF0-0123-456789ABCDE-",     // hyphen in place of a digit
             "12345678-9ABC-DEF0-0123+456789ABCDEF",     // other separator
             "12345678-9ABC-DEF0-0123-456789ABCDEG",     // not hexadecimal
             "{2345678-9ABC-DEF0-0123-456789ABCDE}",     // braces
             " 2345678-9ABC-DEF0-0123-456789ABCDEF",     // space
             "12345678-9ABC-DEF0-0123-456789ABCDE\xC3",  // a byte beyond ASCII
         }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Uuid::fromString(text).has_value());
    }
}

TEST(Uuid, ComparesAndHashesByItsBytes) {
    const auto upper = *Uuid::fromString(kSampleText);
    const auto lower = *Uuid::fromString("12345678-9abc-def0-0123-456789abcdef");
    auto otherBytes = kSampleBytes;
    otherBytes[15] = 0xFF;
    const Uuid other(otherBytes);

    EXPECT_EQ(upper, lower);
    EXPECT_EQ(std::hash<Uuid>{}(upper), std::hash<Uuid>{}(lower));
    EXPECT_NE(upper, other);
    EXPECT_LT(upper, other);
    EXPECT_LT(Uuid(), upper);
    EXPECT_EQ((std::unordered_set<Uuid>{upper, lower, other}.size()), 2u);
    EXPECT_EQ((std::set<Uuid>{upper, lower, other}.size()), 2u);
}

TEST(Uuid, RandomIdentifiersComeFromTheGivenGeneratorWithVersionFourBits) {
    std::mt19937 generator(42);
    std::mt19937 sameSeed(42);
    const auto first = Uuid::random(generator);
    const auto second = Uuid::random(generator);

    EXPECT_NE(first, second);
    EXPECT_EQ(Uuid::random(sameSeed), first);
    for (const auto& uuid : {first, second}) {
        const auto text = uuid.uuidString();
        SCOPED_TRACE(text);
        EXPECT_EQ(text[14], '4');                                          // version 4
        EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos);  // variant 10xx
        EXPECT_EQ(Uuid::fromString(text), uuid);
    }
}

TEST(Uuid, JsonIsTheUpperCaseTextAndAnUnreadableTextIsCorruptData) {
    const auto uuid = *Uuid::fromString("12345678-9abc-def0-0123-456789abcdef");
    EXPECT_EQ(toJson(uuid), Json(kSampleText));
    EXPECT_EQ(fromJson<Uuid>(Json("12345678-9abc-def0-0123-456789abcdef")), uuid);

    auto unreadable = decodingFailure<Uuid>(R"("12345678-9ABC-DEF0-0123")");
    ASSERT_TRUE(unreadable.has_value());
    EXPECT_EQ(unreadable->kind(), DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(unreadable->description(), "Attempted to decode UUID from invalid UUID string.");

    auto notText = decodingFailure<Uuid>("12");
    ASSERT_TRUE(notText.has_value());
    EXPECT_EQ(notText->kind(), DecodingError::Kind::typeMismatch);
}

}  // namespace
}  // namespace veldrin::test::uuid_tests
