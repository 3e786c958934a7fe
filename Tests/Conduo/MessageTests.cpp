#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Conduo/JsonWriter.h"
#include "Conduo/Message.h"
#include "ConduoPrinting.h"

namespace conduo::message_tests {
namespace {

// The message a line decodes to; fails the test when it doesn't decode.
Message decoded(std::string_view line) {
    auto result = Message::decode(line);
    if (auto* message = std::get_if<Message>(&result)) return *message;
    ADD_FAILURE() << "did not decode: " << line;
    return Message{Message::Unknown{"<failed>"}};
}

// The error text a line is refused with, or "<decoded>" / "<unparsable>".
std::string refusal(std::string_view line) {
    auto result = Message::decode(line);
    if (auto* error = std::get_if<Message::DecodeError>(&result)) return error->description;
    return std::holds_alternative<Message>(result) ? "<decoded>" : "<unparsable>";
}

TEST(ConduoMessageWriting, GoldenLinesByteForByte) {
    Control readOnlyMeter = Control::make("out", "Output", Control::Kind::meter());
    readOnlyMeter.channels = 2;
    readOnlyMeter.readOnly = true;
    const struct {
        const char* name;
        Message message;
        std::string line;
    } cases[] = {
        {"press", Message{Message::Press{"mute", true}},
         "{\"down\":true,\"id\":\"mute\",\"type\":\"press\"}\n"},
        {"hello with everything", Message{Hello{"com.example.mixer", "Mixer/2", "1.0", 3, "00ff"}},
         "{\"app\":\"com.example.mixer\",\"key\":\"00ff\",\"name\":\"Mixer/2\",\"protocol\":3,"
         "\"type\":\"hello\",\"version\":\"1.0\"}\n"},
        {"hello without optionals", Message{Hello{"a", "b", {}, {}, {}}},
         "{\"app\":\"a\",\"name\":\"b\",\"type\":\"hello\"}\n"},
        {"controls, writable and read-only",
         Message{
             Message::Controls{{Control::make("gain", std::nullopt, Control::Kind::level(), 0.1,
                                              "-6 dB", true, "Main"),
                                readOnlyMeter, Control::make("x", "X", Control::Kind("slider"))}}},
         "{\"controls\":[{\"group\":\"Main\",\"id\":\"gain\",\"kind\":\"level\",\"name\":\"gain\","
         "\"on\":true,\"text\":\"-6 dB\",\"value\":0.1},{\"channels\":2,\"id\":\"out\",\"kind\":"
         "\"meter\",\"name\":\"Output\",\"readOnly\":true},{\"id\":\"x\",\"kind\":\"slider\","
         "\"name\":\"X\"}],\"type\":\"controls\"}\n"},
        {"update clearing the text", Message{Update{"gain", 0.5, Update::ClearText{}, false, "G"}},
         "{\"id\":\"gain\",\"name\":\"G\",\"on\":false,\"text\":null,\"type\":\"update\","
         "\"value\":0.5}\n"},
        {"update leaving the text", Message{Update{"gain", {}, Update::LeaveText{}, {}, {}}},
         "{\"id\":\"gain\",\"type\":\"update\"}\n"},
        {"update setting the text", Message{Update{"gain", {}, std::string("a/b"), {}, {}}},
         "{\"id\":\"gain\",\"text\":\"a/b\",\"type\":\"update\"}\n"},
        {"meter with a non-finite level",
         Message{Message::Meter{"out", {-23.5, std::numeric_limits<double>::infinity()}}},
         "{\"id\":\"out\",\"levels\":[-23.5,0],\"type\":\"meter\"}\n"},
        {"turn with value and steps", Message{Message::Turn{"pan", 1.0, -3}},
         "{\"id\":\"pan\",\"steps\":-3,\"type\":\"turn\",\"value\":1}\n"},
        {"meterSubscribe", Message{Message::MeterSubscribe{"out", false}},
         "{\"id\":\"out\",\"on\":false,\"type\":\"meterSubscribe\"}\n"},
        {"error with quotes and a line feed", Message{Message::Error{"say \"hi\"\n"}},
         "{\"message\":\"say \\\"hi\\\"\\n\",\"type\":\"error\"}\n"},
        {"unknown writes only its type", Message{Message::Unknown{"Hello"}},
         "{\"type\":\"Hello\"}\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.message.encoded(), c.line) << c.name;
    }
}

TEST(ConduoMessageWriting, NumbersAreShortestRoundTripInPlainDecimal) {
    const struct {
        double value;
        std::string text;
    } cases[] = {
        {0.1, "0.1"},
        {0.125, "0.125"},
        {-23.5, "-23.5"},
        {1.0, "1"},
        {0.00001, "0.00001"},
        {1e-7, "0.0000001"},
        {123456789.0, "123456789"},
        {1e21, "1000000000000000000000"},
        {1.5e300, "15" + std::string(299, '0')},
        {0.1 + 0.2, "0.30000000000000004"},
        {5e-324, "0." + std::string(323, '0') + "5"},
        {0.0, "0"},
        {std::nan(""), "0"},
        {-std::numeric_limits<double>::infinity(), "0"},
    };
    for (const auto& c : cases) {
        const std::string written = JsonWriter::number(c.value);
        EXPECT_EQ(written, c.text) << "for " << c.value;
        EXPECT_EQ(written.find_first_of("eE"), std::string::npos) << written;
        if (std::isfinite(c.value)) {
            EXPECT_EQ(std::strtod(written.c_str(), nullptr), c.value) << written;
        }
    }
}

TEST(ConduoMessageReading, EveryRefusalHasItsText) {
    const struct {
        const char* line;
        const char* text;
    } cases[] = {
        {"[1,2]", "Each line must be a JSON object with a \"type\""},
        {"{\"id\":\"x\"}", "Each line must be a JSON object with a \"type\""},
        {"{\"type\":5}", "Each line must be a JSON object with a \"type\""},
        {"{\"type\":\"hello\"}", "hello needs \"app\": your bundle identifier"},
        {"{\"type\":\"hello\",\"app\":\" \\t\\n \"}",
         "hello needs \"app\": your bundle identifier"},
        {"{\"type\":\"controls\",\"controls\":{}}", "controls needs a \"controls\" array"},
        {"{\"type\":\"meter\",\"levels\":[\"-3\",true,4]}", "meter needs \"levels\""},
        {"{\"type\":\"meter\",\"levels\":[1]}", "meter needs an \"id\""},
        {"{\"type\":\"meter\"}", "meter needs \"levels\""},
        {"{\"type\":\"turn\",\"steps\":\"3\",\"id\":\"a\"}", "turn needs \"value\" or \"steps\""},
        {"{\"type\":\"turn\",\"value\":1e999}", "<unparsable>"},
        {"{\"type\":\"turn\",\"steps\":1}", "turn needs an \"id\""},
        {"{\"type\":\"update\",\"id\":\"\\u0001\\u0002\"}", "update needs an \"id\""},
        {"{\"type\":\"press\",\"id\":5}", "press needs an \"id\""},
        {"{\"type\":\"meterSubscribe\"}", "meterSubscribe needs an \"id\""},
        {"\"hello\"", "<unparsable>"},
        {"42", "<unparsable>"},
        {"{\"type\":", "<unparsable>"},
        {"\x0B", "<unparsable>"},
        {"{\"type\":\"press\",\"id\":\"\xFF\"}", "<unparsable>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusal(c.line), c.text) << c.line;
    }
}

TEST(ConduoMessageReading, MembersOfTheWrongTypeCountAsMissing) {
    const struct {
        std::string line;
        Message message;
    } cases[] = {
        {"{\"type\":\"press\",\"id\":\"m\"}", Message{Message::Press{"m", true}}},
        {"{\"type\":\"press\",\"id\":\"m\",\"down\":0}", Message{Message::Press{"m", true}}},
        {"{\"type\":\"press\",\"id\":\"m\",\"down\":false}", Message{Message::Press{"m", false}}},
        {"{\"type\":\"meterSubscribe\",\"id\":\"m\",\"on\":\"no\"}",
         Message{Message::MeterSubscribe{"m", true}}},
        {"{\"type\":\"turn\",\"id\":\"k\",\"steps\":2.5}", Message{Message::Turn{"k", {}, 3}}},
        {"{\"type\":\"turn\",\"id\":\"k\",\"steps\":-2.5}", Message{Message::Turn{"k", {}, -3}}},
        {"{\"type\":\"turn\",\"id\":\"k\",\"steps\":50000}",
         Message{Message::Turn{"k", {}, 10000}}},
        {"{\"type\":\"turn\",\"id\":\"k\",\"steps\":1e300,\"value\":0.5}",
         Message{Message::Turn{"k", 0.5, {}}}},
        {"{\"type\":\"turn\",\"id\":\"k\",\"steps\":2,\"value\":7}",
         Message{Message::Turn{"k", 7.0, 2}}},
        {"{\"type\":\"meter\",\"id\":\"v\",\"levels\":[-200,30,5]}",
         Message{Message::Meter{"v", {-160, 24}}}},
        {"{\"type\":\"meter\",\"id\":\"v\",\"levels\":[-3.14]}",
         Message{Message::Meter{"v", {-3.1}}}},
        {"{\"type\":\"meter\",\"id\":\"v\",\"levels\":[true,-0.25]}",
         Message{Message::Meter{"v", {-0.3}}}},
        {"{\"type\":\"update\",\"id\":\"u\",\"text\":null}",
         Message{Update{"u", {}, Update::ClearText{}, {}, {}}}},
        {"{\"type\":\"update\",\"id\":\"u\",\"text\":5}",
         Message{Update{"u", {}, Update::ClearText{}, {}, {}}}},
        {"{\"type\":\"update\",\"id\":\"u\"}",
         Message{Update{"u", {}, Update::LeaveText{}, {}, {}}}},
        {"{\"type\":\"update\",\"id\":\"u\",\"value\":\"1\",\"on\":1,\"name\":\"\\u0007N\"}",
         Message{Update{"u", {}, Update::LeaveText{}, {}, "\aN"}}},
        {"{\"type\":\"hello\",\"app\":\" com.a\\n\",\"name\":\"\\u200f\"}",
         Message{Hello{"com.a", "com.a", {}, {}, {}}}},
        {"{\"type\":\"hello\",\"app\":\"com.a\",\"version\":\"\\t\",\"protocol\":2.6,\"key\":"
         "\"k\"}",
         Message{Hello{"com.a", "com.a", "", 3, "k"}}},
        {"{\"type\":\"hello\",\"app\":\"com.a \\u007f\"}",
         Message{Hello{"com.a", "com.a", {}, {}, {}}}},
        {"{\"type\":\"hello\",\"app\":\"com.a" + std::string(300, ' ') + "x\"}",
         Message{Hello{"com.a", "com.a", {}, {}, {}}}},
        {"{\"type\":\"hello\",\"app\":\"com.a\",\"protocol\":1e12}",
         Message{Hello{"com.a", "com.a", {}, {}, {}}}},
        {"{\"type\":\"hello\",\"app\":\"com.a\",\"protocol\":\"3\"}",
         Message{Hello{"com.a", "com.a", {}, {}, {}}}},
        {"{\"type\":\"error\"}", Message{Message::Error{""}}},
        {"{\"type\":\"error\",\"message\":\"bad\\u202eline\"}", Message{Message::Error{"badline"}}},
        {"{\"type\":\"Hello\",\"app\":\"x\"}", Message{Message::Unknown{"Hello"}}},
        {"{\"type\":\"\"}", Message{Message::Unknown{""}}},
        {"{\"type\":\"press\",\"id\":\"a/b\"}\r", Message{Message::Press{"a/b", true}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decoded(c.line), c.message) << c.line;
    }
}

TEST(ConduoMessageReading, ControlsSkipUnusableElementsAndKeepUnknownKinds) {
    const Message message = decoded(
        "{\"type\":\"controls\",\"controls\":["
        "{\"id\":\"a\",\"kind\":\"level\",\"value\":0.25,\"readOnly\":1},"
        "{\"id\":\"nokind\"},"
        "{\"id\":\"\",\"kind\":\"button\"},"
        "7,"
        "{\"id\":\"m\",\"kind\":\"meter\",\"channels\":2.4,\"name\":\"Meter\",\"on\":false,"
        "\"text\":\"t\",\"group\":\"g\",\"readOnly\":true},"
        "{\"id\":\"s\",\"kind\":\"slider\",\"name\":3}]}");
    const std::vector<Control> expected{
        Control::make("a", std::nullopt, Control::Kind::level(), 0.25),
        Control::make("m", "Meter", Control::Kind::meter(), std::nullopt, "t", false, "g", 2, true),
        Control::make("s", std::nullopt, Control::Kind("slider")),
    };
    EXPECT_EQ(std::get<Message::Controls>(message.payload).controls, expected);
}

TEST(ConduoMessageReading, CleanMessagesReadBackEqual) {
    const Message messages[] = {
        Message{Hello{"com.example.app", "App", "2.1", 3, "0123456789abcdef"}},
        Message{Message::Controls{
            {Control::make("gain", "Gain", Control::Kind::level(), 0.125, "x", true, "G"),
             Control::make("m", "M", Control::Kind::meter(), {}, {}, {}, {}, 1, true)}}},
        Message{Update{"gain", 0.3, Update::ClearText{}, true, "Gain"}},
        Message{Update{"gain", {}, std::string("-3 dB"), {}, {}}},
        Message{Message::Meter{"m", {-12.3, 0}}},
        Message{Message::Turn{"gain", 0.00001, 10000}},
        Message{Message::Press{"mute", false}},
        Message{Message::MeterSubscribe{"m", true}},
        Message{Message::Error{"Send hello first"}},
    };
    for (const Message& message : messages) {
        std::string line = message.encoded();
        ASSERT_EQ(line.back(), '\n');
        line.pop_back();
        EXPECT_EQ(decoded(line), message) << line;
    }
}

}  // namespace
}  // namespace conduo::message_tests
