#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/ModelPrinting.h"
#include "VeldrinCore/Devices/DeviceProfileCoding.h"
#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Foundation/Text.h"
#include "VeldrinCore/Sharing/InternetDate.h"
#include "VeldrinCore/Sharing/SharedFile.h"

namespace veldrin {

inline void PrintTo(const SharedFile& file, std::ostream* os) {
    *os << file.encoded();
}

namespace test::shared_file_tests {
namespace {

// 2026-12-13T21:25:20Z
constexpr std::int64_t kCreated = 1797197120;

constexpr const char* kDescription =
    R"({"name": "Pad/Box", "shortName": "PadBox", "match": ["PadBox"],
        "controls": [{"type": "pad", "count": 8, "note": 36}]})";

SharedFile setupFile() {
    SharedFile file;
    file.kind = SharedFile::Kind::setup;
    file.controller = "PadBox";
    file.controllerName = "Pad/Box";
    file.device = deviceprofile::decode(kDescription);
    file.setupName = "Live";
    file.bankNames = std::vector<std::string>{"Drums", ""};
    SharedControl control;
    control.bank = 1;
    control.control = 3;
    control.isShiftLayer = true;
    control.mapping = EncoderMapping::factoryDefault(19);
    control.mapping.id = 19 + 256;
    control.mapping.kind = TargetKind::hueLight;
    control.mapping.parameter = "group:4";
    control.mapping.longPress = GestureAction::runCommand("say hi");
    control.names = SharedControl::Names{{"hue", "Kitchen"}, {"hueKind", "room"}};
    SharedControl plain;
    plain.mapping = EncoderMapping::factoryDefault(0);
    plain.mapping.kind = TargetKind::systemVolume;
    file.controls = std::vector<SharedControl>{control, plain};
    file.createdAt = kCreated;
    file.appVersion = "0.1.0";
    return file;
}

// The keys of every object in `json`, at every level, in document order.
void expectSortedKeys(const std::string& document) {
    // Read keys in the order the text has them (nlohmann's own objects would sort them).
    std::vector<std::vector<std::string>> stack;
    const auto sax = Json::parser_callback_t([&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) stack.emplace_back();
        if (event == Json::parse_event_t::key) {
            auto& keys = stack.back();
            const auto key = parsed.get<std::string>();
            EXPECT_TRUE(keys.empty() || keys.back() < key) << key << " after " << keys.back();
            keys.push_back(key);
        }
        if (event == Json::parse_event_t::object_end) stack.pop_back();
        return true;
    });
    const Json parsed = Json::parse(document, sax);
    EXPECT_TRUE(parsed.is_object());
}

TEST(SharedFile, WritesSortedKeysWithoutNullsAndReadsBackTheSameFile) {
    const SharedFile file = setupFile();
    const std::string document = file.encoded();

    expectSortedKeys(document);
    EXPECT_EQ(document.find("null"), std::string::npos);
    const Json json = Json::parse(document);
    EXPECT_EQ(json.at("createdAt"), "2026-12-13T21:25:20Z");
    EXPECT_EQ(json.at("format"), "veldrin");
    EXPECT_EQ(json.at("kind"), "setup");
    EXPECT_FALSE(json.at("controls").at(1).contains("names"));

    const auto read = SharedFile::decode(document, 0);
    ASSERT_TRUE(std::holds_alternative<SharedFile>(read))
        << std::get<SharedFile::ReadError>(read).description;
    EXPECT_EQ(std::get<SharedFile>(read), file);
}

TEST(SharedFile, LeavesOutAbsentOptionalsOfAControllerFile) {
    SharedFile file;
    file.controller = "PadBox";
    file.controllerName = "Pad/Box";
    file.device = deviceprofile::decode(kDescription);
    const Json json = Json::parse(file.encoded());
    for (const char* key : {"setupName", "bankNames", "controls", "appVersion"}) {
        EXPECT_FALSE(json.contains(key)) << key;
    }
    EXPECT_EQ(std::get<SharedFile>(SharedFile::decode(file.encoded(), 0)), file);
}

TEST(SharedFile, AcceptsAnyVersionAndIgnoresUnknownKeys) {
    Json json = Json::parse(setupFile().encoded());
    json["version"] = 2;
    json["comesFrom"] = "the future";
    const auto read = SharedFile::decode(json.dump(), 0);
    ASSERT_TRUE(std::holds_alternative<SharedFile>(read));
    EXPECT_EQ(std::get<SharedFile>(read).version, 2);
}

TEST(SharedFile, ReadsABareDescriptionAsAControllerFileMadeNow) {
    const double now = kCreated + 0.75;
    const auto withShortName = SharedFile::decode(kDescription, now);
    ASSERT_TRUE(std::holds_alternative<SharedFile>(withShortName));
    const auto& file = std::get<SharedFile>(withShortName);
    EXPECT_EQ(file.kind, SharedFile::Kind::controller);
    EXPECT_EQ(file.controller, "PadBox");
    EXPECT_EQ(file.controllerName, "Pad/Box");
    EXPECT_EQ(file.device, deviceprofile::decode(kDescription));
    EXPECT_EQ(file.createdAt, kCreated);
    EXPECT_FALSE(file.appVersion || file.setupName || file.bankNames || file.controls);

    const auto withoutShortName = SharedFile::decode(
        R"({"name": "Knobs", "match": ["Knobs"], "controls": [{"type": "knob", "cc": 1}]})", now);
    ASSERT_TRUE(std::holds_alternative<SharedFile>(withoutShortName));
    EXPECT_EQ(std::get<SharedFile>(withoutShortName).controller, "Knobs");
}

// Documents that are not usable shared files are read as descriptions, and the failure shown is
// the description's.
TEST(SharedFile, RefusesWhatIsNeitherASharedFileNorAValidDescription) {
    const auto edited = [](const char* key, Json value) {
        Json json = Json::parse(setupFile().encoded());
        json[key] = std::move(value);
        return json.dump();
    };
    const struct {
        const char* name;
        std::string document;
        const char* failure;
    } cases[] = {
        {"not JSON", "{\"format\": ", "The given data was not valid JSON."},
        {"another kind", edited("kind", "scene"), "No value associated with key \"name\"."},
        {"another format", edited("format", "other"), "No value associated with key \"name\"."},
        {"fractional seconds", edited("createdAt", "2026-12-13T21:25:20.5Z"),
         "No value associated with key \"name\"."},
        {"an offset", edited("createdAt", "2026-12-13T22:25:20+01:00"),
         "No value associated with key \"name\"."},
        {"a control without a mapping", edited("controls", Json::parse(R"([{"bank": 0,
             "control": 0, "isShiftLayer": false}])")),
         "No value associated with key \"name\"."},
        {"a description that fails validation",
         R"({"name": "Empty", "match": ["Empty"], "controls": []})", "no controls"},
    };
    for (const auto& c : cases) {
        const auto read = SharedFile::decode(c.document, 0);
        ASSERT_TRUE(std::holds_alternative<SharedFile::ReadError>(read)) << c.name;
        EXPECT_NE(std::get<SharedFile::ReadError>(read).description.find(c.failure),
                  std::string::npos)
            << c.name << ": " << std::get<SharedFile::ReadError>(read).description;
    }
}

TEST(SharedFile, SuggestsASafeFileName) {
    const struct {
        std::string controllerName;
        std::optional<std::string> setupName;
        std::string expected;
    } cases[] = {
        {"A/B", "Live", "A-B \u2013 Live.veldrin"},
        {"A/B", std::nullopt, "A-B.veldrin"},
        {"../../.ssh/authorized_keys", std::nullopt, "-..-.ssh-authorized_keys.veldrin"},
        {"..", std::nullopt, "Shared.veldrin"},
        {".hidden", "x", "hidden \u2013 x.veldrin"},
        {"Line\nbreak\x01", "Tab\there", "Line-break- \u2013 Tab-here.veldrin"},
        {"bad \xFF byte", std::nullopt, "bad \uFFFD byte.veldrin"},
        {"", std::nullopt, "Shared.veldrin"},
    };
    for (const auto& c : cases) {
        SharedFile file;
        file.controllerName = c.controllerName;
        file.setupName = c.setupName;
        EXPECT_EQ(file.suggestedFileName(), c.expected) << c.controllerName;
    }
}

TEST(SharedFile, CutsALongFileNameOnACharacterBoundary) {
    SharedFile file;
    file.controllerName = std::string(150, 'a');
    file.setupName = std::string(100, 'e') + "\u00E9\u00E9";
    const std::string name = file.suggestedFileName();
    const std::string stem = name.substr(0, name.size() - std::string(".veldrin").size());
    EXPECT_LE(stem.size(), SharedFile::kMaxFileNameBytes);
    EXPECT_TRUE(name.ends_with(".veldrin"));
    EXPECT_EQ(text::repairedUtf8(stem), stem);
}

TEST(SharedControl, HueKeyGroupsByKindRoomAndName) {
    using Names = SharedControl::Names;
    EXPECT_EQ(SharedControl::hueKey(Names{{"hue", "Lamp"}}), "light//Lamp");
    EXPECT_EQ(
        SharedControl::hueKey(Names{{"hue", "Desk"}, {"hueKind", "light"}, {"hueRoom", "Office"}}),
        "light/Office/Desk");
    EXPECT_EQ(SharedControl::hueKey(Names{{"hue", "Up"}, {"hueKind", "zone"}}), "zone//Up");
    EXPECT_EQ(SharedControl::hueKey(Names{{"ua", "Vocal"}}), std::nullopt);
    EXPECT_EQ(SharedControl::hueKey(std::nullopt), std::nullopt);
}

TEST(InternetDate, WritesAndReadsWholeSecondsInUTC) {
    EXPECT_EQ(internetdate::format(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(internetdate::format(kCreated), "2026-12-13T21:25:20Z");
    EXPECT_EQ(internetdate::format(951782400), "2000-02-29T00:00:00Z");
    EXPECT_EQ(internetdate::parse("2000-02-29T00:00:00Z"), 951782400);
    EXPECT_EQ(internetdate::parse("1969-12-31T23:59:59Z"), -1);
    EXPECT_EQ(internetdate::format(-1'000'000'000'000), "0000-01-01T00:00:00Z");
    EXPECT_EQ(internetdate::parse(internetdate::format(-1'000'000'000'000)), -62167219200);
}

TEST(InternetDate, RefusesAnyOtherForm) {
    for (const char* text :
         {"2026-12-13T21:25:20", "2026-12-13t21:25:20z", "2026-12-13 21:25:20Z",
          "2026-12-13T21:25:20.000Z", "2026-12-13T21:25:20+00:00", "2026-2-13T21:25:20Z",
          "2026-02-30T00:00:00Z", "2026-13-01T00:00:00Z", "2026-12-13T24:00:00Z",
          "2026-12-13T23:60:00Z", "2026-12-31T23:59:60Z", "+026-12-13T21:25:20Z", ""}) {
        EXPECT_EQ(internetdate::parse(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace test::shared_file_tests
}  // namespace veldrin
