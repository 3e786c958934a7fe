#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/FakeFileSystem.h"
#include "Support/FakeMidiSystem.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Midi/MIDILogFormat.h"
#include "VeldrinCore/Midi/MidiEngine.h"

namespace veldrin::test::midi_log_tests {
namespace {

using Kind = MIDIMessage::Kind;

auto named(std::string part) {
    return [part](const std::string& name) { return name.find(part) != std::string::npos; };
}

// 2024-03-05 14:07:09 UTC.
constexpr double kStartDate = 1709647629.0;

class MidiLogTest : public ::testing::Test {
  protected:
    std::string lastLine(const std::string& path) const {
        std::string text = files.contents(path);
        text.pop_back();
        return text.substr(text.rfind('\n') + 1);
    }

    FakeMidiSystem midi;
    ManualScheduler scheduler{kStartDate};
    FakeFileSystem files;
    MidiEngine engine{midi, scheduler, scheduler, files};
};

TEST(MidiLogFormat, FileNameLineAndBytes) {
    EXPECT_EQ(midiLogFileName(kStartDate, 0), "Veldrin MIDI Log 2024-03-05 14.07.09.txt");
    EXPECT_EQ(midiLogFileName(kStartDate + 0.9, 3600), "Veldrin MIDI Log 2024-03-05 15.07.09.txt");
    EXPECT_EQ(midiLogFileName(kStartDate, -15 * 3600, 2),
              "Veldrin MIDI Log 2024-03-04 23.07.09 (2).txt");
    const std::uint8_t bytes[] = {0xB0, 0x03, 0x41};
    EXPECT_EQ(midiLogLine(3.14159, "in ", "Twister", bytes), "    3.142 in  Twister: B0 03 41\n");
    EXPECT_EQ(midiLogLine(123456.0, "out", "X", {}), "123456.000 out X: \n");
}

TEST_F(MidiLogTest, HeaderListsLinksEndpointsAndUnusedSources) {
    midi.addDevice("Twister", 1);
    midi.addVirtualSource("Veldrin Out");
    midi.addVirtualSource("Synth");
    ASSERT_FALSE(engine.start());
    engine.link("Twister", named("Twister"));
    engine.link("Keys", named("Keys"));

    const auto path = engine.startLog();
    ASSERT_EQ(path, "/home/user/Desktop/Veldrin MIDI Log 2024-03-05 14.07.09.txt");
    EXPECT_EQ(files.contents(*path),
              "Veldrin MIDI log\n"
              "Devices:\n"
              "  Twister: connected(input: Optional(\"Twister\"), output: Optional(\"Twister\"))\n"
              "  Keys: disconnected\n"
              "Other endpoints: Twister, Veldrin Out, Synth\n"
              "Also listening to (not used by Veldrin): Synth\n\n");
}

TEST_F(MidiLogTest, EmptySetupHeader) {
    ASSERT_FALSE(engine.start());
    const auto path = engine.startLog();
    ASSERT_TRUE(path);
    EXPECT_EQ(files.contents(*path),
              "Veldrin MIDI log\nDevices:\nOther endpoints: \n"
              "Also listening to (not used by Veldrin): none\n\n");
}

TEST_F(MidiLogTest, LinesCountFromTheEngineStartInBothDirections) {
    const auto twister = midi.addDevice("Twister", 1);
    ASSERT_FALSE(engine.start());
    auto link = engine.link("Twister", named("Twister"));
    scheduler.advance(3600);
    const auto path = *engine.startLog();

    midi.inject(midi.sourceOf(twister), {Kind::controlChange, 0, 3, 65});
    EXPECT_EQ(lastLine(path), " 3600.000 in  Twister: B0 03 41");
    midi.inject(midi.sourceOf(twister), {Kind::noteOn, 1, 60, 0});
    EXPECT_EQ(lastLine(path), " 3600.000 in  Twister: 81 3C 00");
    midi.injectSysEx(midi.sourceOf(twister), std::vector<std::uint8_t>{0x00, 0x01});
    EXPECT_EQ(lastLine(path), " 3600.000 in  Twister: F0 00 01 F7");

    scheduler.advance(0.25);
    link->sendControlChange(0x12, 0x83, 0xC1);
    EXPECT_EQ(lastLine(path), " 3600.250 out Twister: B2 03 41");
    link->sendSysEx({});
    EXPECT_EQ(lastLine(path), " 3600.250 out Twister: F0 F7");
    link->sendSysEx(std::vector<std::uint8_t>{0xFF});  // logged as passed, sent masked
    EXPECT_EQ(lastLine(path), " 3600.250 out Twister: F0 FF F7");
}

TEST_F(MidiLogTest, UnusedSourcesGetLogOnlyLinksWhileTheLogRuns) {
    const auto synth = midi.addVirtualSource("Synth");
    ASSERT_FALSE(engine.start());
    EXPECT_EQ(engine.unclaimedSourceNames(), std::vector<std::string>{"Synth"});

    const auto path = *engine.startLog();
    ASSERT_EQ(engine.links().size(), 1u);
    EXPECT_EQ(engine.links()[0]->label(), "(not used) Synth");
    EXPECT_TRUE(engine.unclaimedSourceNames().empty());
    midi.inject(synth, {Kind::controlChange, 0, 1, 2});
    EXPECT_EQ(lastLine(path), "    0.000 in  (not used) Synth: B0 01 02");

    EXPECT_EQ(engine.stopLog(), path);
    EXPECT_TRUE(engine.links().empty());
    EXPECT_FALSE(midi.connectedSources().contains(synth));
    EXPECT_EQ(engine.stopLog(), path);  // stopping again only answers the last path
}

TEST_F(MidiLogTest, LogsStartedInTheSameSecondGetTheirOwnFiles) {
    const auto first = engine.startLog();
    const auto second = engine.startLog();
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(*second, "/home/user/Desktop/Veldrin MIDI Log 2024-03-05 14.07.09 (2).txt");
    EXPECT_TRUE(files.exists(*first));

    files.failCreating = true;
    EXPECT_FALSE(engine.startLog());
    EXPECT_FALSE(engine.isLogging());
}

TEST_F(MidiLogTest, UnclaimedHardwareIsOneEntryPerFreeDevice) {
    const auto pads = midi.addDevice("Pads", 1, true, true, "Pads A");
    midi.addEntity(pads, "Pads B", true, false);
    const auto mixed = midi.addDevice("Mixer", 2, true, true, "Mixer Free");
    midi.addEntity(mixed, "Mixer Twister", true, false);  // taken by a link
    const auto bus = midi.addDevice("Bus", 3);
    midi.device(bus).driverOwner = "com.apple.AppleMIDIIACDriver";
    const auto session = midi.addDevice("Session", 4);
    midi.device(session).driverOwner = "Network session";
    midi.device(midi.addDevice("Cable", 5)).name.reset();  // falls back on the port's name
    midi.addVirtualSource("App");
    ASSERT_FALSE(engine.start());
    engine.link("Twister", named("Twister"));

    EXPECT_EQ(engine.unclaimedHardware(),
              (std::vector<MidiEngine::UnclaimedDevice>{{"Pads", "Pads A"}, {"Cable", "Cable"}}));
    EXPECT_EQ(engine.unclaimedSourceNames(),
              (std::vector<std::string>{"Pads A", "Pads B", "Mixer Free", "Bus", "Session", "Cable",
                                        "App"}));
}

TEST_F(MidiLogTest, DiagnosticSectionListsDevicesAndLinks) {
    const auto twister = midi.addDevice("Twister", 7);
    midi.device(twister).manufacturer = "DJ TechTools";
    const auto phone = midi.addDevice("Phone", std::nullopt);
    midi.device(phone).manufacturer = "Apple Inc.";
    midi.device(phone).model = "iPad Pro";
    midi.device(phone).offline = true;
    midi.addVirtualSource("App");
    ASSERT_FALSE(engine.start());
    auto link = engine.link("Twister", named("Twister"));
    link->preferredDevice = 9;
    engine.link("Keys", named("Keys"));

    EXPECT_EQ(engine.diagnosticReport(),
              "\u2022 Twister (DJ TechTools) \u2014 plugged in, ID 7\n"
              "    in: Twister   out: Twister\n"
              "\u2022 (an Apple device) (Apple Inc. \u00B7 iPad Pro) \u2014 not plugged in, ID ?\n"
              "\u2022 Other sources (apps, network): App\n"
              "\n"
              "Links (the app's controllers and what each has):\n"
              "\u2022 Twister: connected (in: Twister, out: Twister), device 7, remembers 9\n"
              "\u2022 Keys: disconnected");
}

}  // namespace
}  // namespace veldrin::test::midi_log_tests
