#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Support/CapturingLogSink.h"
#include "Support/DeviceManagerFixture.h"
#include "Support/FakeFileSystem.h"
#include "Support/FakeSystemInfo.h"
#include "VeldrinCore/Devices/DeviceProfileCoding.h"
#include "VeldrinCore/Devices/DeviceProfiles.h"
#include "VeldrinCore/Devices/Diagnostics.h"

namespace veldrin::test::device_profiles_tests {
namespace {

constexpr const char* kBuiltIn = "/app/share/veldrin/Devices";
constexpr const char* kUser = "/home/user/.local/share/Veldrin/Devices";

std::string description(const std::string& name, const std::string& shortName = "") {
    std::string json = R"({"name": ")" + name + R"(", "match": [")" + name + R"("], )";
    if (!shortName.empty()) json += R"("shortName": ")" + shortName + R"(", )";
    return json + R"("controls": [{"type": "knob", "count": 2, "cc": 1}]})";
}

DeviceProfile profileNamed(const std::string& name, std::optional<std::string> shortName = {}) {
    auto profile = deviceprofile::decode(description(name));
    profile.shortName = std::move(shortName);
    return profile;
}

class DeviceProfilesTest : public ::testing::Test {
  protected:
    std::string builtIn(const std::string& name) const {
        return std::string(kBuiltIn) + "/" + name;
    }
    std::string user(const std::string& name) const { return std::string(kUser) + "/" + name; }

    std::vector<std::string> shortNames(const std::vector<ResolvedProfile>& loaded) const {
        std::vector<std::string> names;
        for (const auto& profile : loaded) names.push_back(profile.layout.shortName);
        return names;
    }

    FakeFileSystem files;
    DeviceProfiles profiles{files, std::string(kBuiltIn)};
    CapturingLogSink log;
};

TEST_F(DeviceProfilesTest, LoadsBuiltInsThenNewUserDescriptionsInScalarOrder) {
    files.write(builtIn("b.json"), description("Bee"));
    files.write(builtIn("B.json"), description("Big"));
    files.write(builtIn("a.json"), description("Ant"));
    files.write(user("z.json"), description("Zed"));
    files.write(user("Y.json"), description("Yak"));

    const auto loaded = profiles.load();
    EXPECT_EQ(shortNames(loaded), (std::vector<std::string>{"Big", "Ant", "Bee", "Yak", "Zed"}));
    EXPECT_EQ(loaded[0].file, builtIn("B.json"));
    EXPECT_EQ(loaded[4].file, user("z.json"));
    EXPECT_TRUE(profiles.problems().empty());
    EXPECT_TRUE(log.messages("devices").empty());
}

TEST_F(DeviceProfilesTest, OnlyLowerCaseJsonFilesAreRead) {
    files.write(builtIn("one.json"), description("One"));
    files.write(builtIn("two.JSON"), "not even JSON");
    files.write(builtIn("README.md"), "# hello");
    files.write(builtIn("notes.txt"), "text");
    files.write(builtIn(".json"), "{}");
    EXPECT_EQ(shortNames(profiles.load()), std::vector<std::string>{"One"});
    EXPECT_TRUE(profiles.problems().empty());
}

TEST_F(DeviceProfilesTest, WithoutAUserFolderOnlyBuiltInsLoad) {
    files.write(builtIn("one.json"), description("One"));
    EXPECT_EQ(shortNames(profiles.load()), std::vector<std::string>{"One"});
    EXPECT_TRUE(profiles.problems().empty());
    EXPECT_FALSE(files.folderExists(kUser)) << "loading never creates the user's folder";
}

TEST_F(DeviceProfilesTest, AUserDescriptionReplacesTheBuiltInOneInItsPlace) {
    files.write(builtIn("a.json"), description("Alpha", "A"));
    files.write(builtIn("b.json"), description("Beta", "B"));
    files.write(user("mine.json"), description("My Alpha", "A"));

    const auto loaded = profiles.load();
    ASSERT_EQ(shortNames(loaded), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(loaded[0].profile.name, "My Alpha");
    EXPECT_EQ(loaded[0].file, user("mine.json"));
    EXPECT_EQ(loaded[0].replacesBuiltIn, builtIn("a.json"));
    EXPECT_FALSE(loaded[1].replacesBuiltIn);
    EXPECT_EQ(log.messages("devices"),
              std::vector<std::string>{"mine.json replaces the built-in a.json"});
    EXPECT_EQ(log.records().at(0).level, LogLevel::info);
}

TEST_F(DeviceProfilesTest, WithinOneFolderTheLaterFileWinsQuietlyAtTheFirstPosition) {
    files.write(user("1.json"), description("First", "Same"));
    files.write(user("2.json"), description("Other"));
    files.write(user("3.json"), description("Second", "Same"));
    const auto loaded = profiles.load();
    ASSERT_EQ(shortNames(loaded), (std::vector<std::string>{"Same", "Other"}));
    EXPECT_EQ(loaded[0].profile.name, "Second");
    EXPECT_FALSE(loaded[0].replacesBuiltIn);
    EXPECT_TRUE(log.messages("devices").empty());
}

TEST_F(DeviceProfilesTest, FilesThatFailAreSkippedListedAndLogged) {
    files.write(builtIn("good.json"), description("Good", "Twin"));
    files.write(user("bad.json"),
                R"({"name": "Bad", "match": ["Bad"], "shortName": "Twin", "channel": 20,
        "controls": [{"type": "pad"}]})");
    files.write(user("broken.json"), R"({"name": "Broken",})");
    files.write(user("untyped.json"), R"({"name": "U", "match": [], "controls": [{"cc": 1}]})");
    files.write(user("folder.json/inside"), "a folder whose name ends in .json");

    const auto loaded = profiles.load();
    ASSERT_EQ(shortNames(loaded), std::vector<std::string>{"Twin"});
    EXPECT_EQ(loaded[0].profile.name, "Good") << "a broken user file leaves the built-in in use";
    const auto& problems = profiles.problems();
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_EQ(problems[0], "bad.json: channel 20 isn't 1…16");
    EXPECT_TRUE(problems[1].starts_with("broken.json: ")) << problems[1];
    EXPECT_TRUE(problems[2].starts_with("folder.json: ")) << problems[2];
    EXPECT_EQ(problems[3], "untyped.json: controls.0.type: No value associated with key \"type\".");
    const auto lines = log.messages("devices");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Skipped bad.json: channel 20 isn't 1…16");
    EXPECT_EQ(log.records().at(0).level, LogLevel::error);

    files.write(user("bad.json"), description("Bad"));
    profiles.load();
    EXPECT_EQ(profiles.problems().size(), 3u) << "each load starts a new list";
}

TEST_F(DeviceProfilesTest, AnUnreadableFolderAddsNothing) {
    files.write(user("one.json"), description("One"));
    files.unreadable.insert(kUser);
    EXPECT_TRUE(profiles.load().empty());
    EXPECT_TRUE(profiles.problems().empty());
}

TEST_F(DeviceProfilesTest, KnownNamesLeaveTheReportedProblemsAndTheLogAlone) {
    files.write(builtIn("one.json"), description("One"));
    files.write(user("two.json"), description("Two", "2"));
    files.write(user("bad.json"), "[]");
    profiles.load();
    ASSERT_EQ(profiles.problems().size(), 1u);
    files.write(user("worse.json"), "{");
    log.clear();

    EXPECT_EQ(profiles.knownNames(), (std::set<std::string>{"One", "2"}));
    EXPECT_EQ(profiles.problems().size(), 1u);
    EXPECT_TRUE(log.messages("devices").empty());
}

TEST_F(DeviceProfilesTest, InstallWritesTheDescriptionAndOverwritesOnReinstall) {
    const auto profile = profileNamed("AC/DC Box");
    const auto path = profiles.install(profile);
    EXPECT_EQ(path, user("ac-dc-box.json"));
    EXPECT_TRUE(files.folderExists(kUser));
    EXPECT_EQ(deviceprofile::decode(files.contents(path)), profile);

    auto changed = profile;
    changed.match = {"Other"};
    EXPECT_EQ(profiles.install(changed), path);
    EXPECT_EQ(deviceprofile::decode(files.contents(path)), changed);

    EXPECT_EQ(profiles.install(profileNamed("Long Name", "Short")), user("short.json"));
    EXPECT_EQ(shortNames(profiles.load()), (std::vector<std::string>{"AC/DC Box", "Short"}));
}

// Fault mended: a description installed under one file name while an earlier copy of the same
// short name sits under another left both to load, and the earlier one could win.
TEST_F(DeviceProfilesTest, InstallRemovesEveryOtherUserFileOfTheSameShortName) {
    files.write(user("Keys 49.json"), description("Keys 49"));
    files.write(user("zz old keys.json"), description("Something", "Keys 49"));
    files.write(user("other.json"), description("Other"));
    files.write(user("broken.json"), R"({"name": "Keys 49", "match": ["Keys 49"]})");
    files.write(builtIn("keys.json"), description("Builtin Keys", "Keys 49"));
    auto changed = profileNamed("Keys 49");
    changed.match = {"Keys 49 MIDI"};

    const auto path = profiles.install(changed);
    EXPECT_EQ(path, user("keys-49.json"));
    EXPECT_FALSE(files.exists(user("Keys 49.json")));
    EXPECT_FALSE(files.exists(user("zz old keys.json")));
    EXPECT_TRUE(files.exists(user("other.json")));
    EXPECT_TRUE(files.exists(user("broken.json"))) << "a file that doesn't load is left alone";
    EXPECT_TRUE(files.exists(builtIn("keys.json"))) << "built-in files are never touched";
    const auto loaded = profiles.load();
    ASSERT_EQ(shortNames(loaded), (std::vector<std::string>{"Keys 49", "Other"}));
    EXPECT_EQ(loaded[0].profile, changed);
    EXPECT_EQ(loaded[0].file, path);

    // Written to a file of its own choosing, the same rule holds.
    EXPECT_EQ(profiles.install(profileNamed("Keys 49"), user("Edited.json")), user("Edited.json"));
    EXPECT_FALSE(files.exists(path));
}

TEST_F(DeviceProfilesTest, InstallRefusesAnInvalidDescriptionBeforeTouchingAnything) {
    auto invalid = profileNamed("Broken");
    invalid.channel = 0;
    EXPECT_THROW(profiles.install(invalid), ResolvedProfile::Problem);
    EXPECT_FALSE(files.folderExists(kUser));
    EXPECT_FALSE(files.entryNames(kUser));
}

TEST_F(DeviceProfilesTest, AFailedInstallKeepsTheEarlierFile) {
    const auto path = profiles.install(profileNamed("Box"));
    const std::string before = files.contents(path);
    files.failReplacing = true;
    auto changed = profileNamed("Box");
    changed.match = {"Changed"};
    EXPECT_THROW(profiles.install(changed), DeviceProfiles::InstallError);
    EXPECT_EQ(files.contents(path), before);

    files.failCreatingFolders = true;
    EXPECT_THROW(profiles.install(profileNamed("Other")), DeviceProfiles::InstallError);
}

// Fault mended: a received short name must not steer the file out of the folder, hide it or
// exceed file-name limits.
TEST(DeviceProfilesFileName, ReceivedNamesAreMadeSafe) {
    struct Case {
        const char* name;
        std::string shortName;
        std::string file;
    };
    const Case cases[] = {
        {"slash", "A/B", "a-b.json"},
        {"parent folder", "../../etc/x", "etc-x.json"},
        {"dots only", "..", "controller.json"},
        {"hidden", ".hidden", "hidden.json"},
        {"control characters", std::string("a\nb\tc\x7F", 6), "a-b-c.json"},
        {"NUL", std::string("a\0b", 3), "a-b.json"},
        {"blank", "   ", "controller.json"},
        {"punctuation only", "!?*", "controller.json"},
        {"words and brackets", "My Controller (2)", "my-controller-2.json"},
        {"letters and digits of any script kept", "Pädchen ٣ 🎛", "pädchen-٣.json"},
        {"decomposed accent", "Cafe\u0301 Box", "café-box.json"},
        {"over-long", std::string(300, 'x'), std::string(200, 'x') + ".json"},
        {"over-long multibyte", std::string(199, 'x') + "é", std::string(199, 'x') + ".json"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceProfiles::fileName(profileNamed("Name", c.shortName)), c.file) << c.name;
    }
    EXPECT_EQ(DeviceProfiles::fileName(profileNamed("Plain")), "plain.json");
}

TEST(DeviceProfilesReport, TheDiagnosticReportListsTheFilesTheLoadSkipped) {
    DeviceManagerFixture f;
    f.make();
    const std::string folder = f.files.appDataFolder() + "/Devices";
    f.files.write(folder + "/empty.json", R"({"name": "Empty", "match": ["E"]})");
    f.files.write(folder + "/fine.json", description("Fine"));
    DeviceProfiles profiles(f.files, std::nullopt);
    profiles.load();

    FakeSystemInfo system;
    Diagnostics::Sources sources{f.scheduler, system, f.files, f.midi, f.defaults};
    sources.descriptionProblems = profiles.problems();
    const std::string report = Diagnostics::report(*f.manager, {}, sources);
    EXPECT_NE(report.find("Skipped (couldn't be read):\n• empty.json: has no controls"),
              std::string::npos)
        << report;
}

// Every description shipped in the source tree's Devices folder loads and validates.
TEST(BuiltInDeviceDescriptions, EveryOneLoadsAndValidates) {
    const std::filesystem::path folder(VELDRIN_SOURCE_DEVICES_DIR);
    FakeFileSystem files;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const auto name = entry.path().filename().string();
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        files.write("/builtin/" + name, text.str());
        if (name.ends_with(".json")) names.push_back(name);
    }
    ASSERT_FALSE(names.empty());
    DeviceProfiles profiles(files, std::string("/builtin"));
    const auto loaded = profiles.load();
    EXPECT_EQ(profiles.problems(), std::vector<std::string>{});
    EXPECT_EQ(loaded.size(), names.size()) << "short names are unique";
    for (const auto& profile : loaded) {
        if (profile.profile.pairs) {
            EXPECT_NO_THROW(ResolvedProfile(profile.profile, true)) << *profile.file;
        }
    }
}

}  // namespace
}  // namespace veldrin::test::device_profiles_tests
