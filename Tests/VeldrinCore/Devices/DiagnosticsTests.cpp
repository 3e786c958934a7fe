#include <gtest/gtest.h>

#include "Support/DeviceManagerFixture.h"
#include "Support/FakeSystemInfo.h"
#include "VeldrinCore/Devices/Diagnostics.h"
#include "VeldrinCore/Drivers/Twister/TwisterSettings.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Engine/EngineSetups.h"
#include "VeldrinCore/Foundation/LogRing.h"

namespace veldrin::test::diagnostics_tests {
namespace {

class DiagnosticsTest : public ::testing::Test {
  protected:
    DiagnosticsTest() {
        f.scheduler.setSecondsFromUTC(3600);
        f.make();
    }

    Diagnostics::Sources sources() {
        Diagnostics::Sources s{f.scheduler, system, f.files, f.midi, f.defaults};
        s.log = &log;
        s.appVersion = "1.2";
        return s;
    }
    std::string report(const std::vector<std::string>& extras = {}) {
        return Diagnostics::report(*f.manager, extras, sources());
    }
    // The lines of the report from the one equal to `first` up to the next empty line.
    std::vector<std::string> section(const std::string& text, const std::string& first) {
        std::vector<std::string> lines;
        std::size_t at = text.find("\n" + first + "\n");
        if (at == std::string::npos) return lines;
        at += 1;
        while (at < text.size()) {
            const auto end = text.find('\n', at);
            const std::string line = text.substr(at, end == std::string::npos ? end : end - at);
            if (line.empty()) break;
            lines.push_back(line);
            if (end == std::string::npos) break;
            at = end + 1;
        }
        return lines;
    }
    void logLine(double secondsAgo, std::string message, std::string subsystem = "VeldrinCore") {
        log.write(LogRecord{f.scheduler.date() - secondsAgo, LogLevel::info, std::move(subsystem),
                            "config", std::move(message)});
    }

    DeviceManagerFixture f;
    FakeSystemInfo system;
    LogRing log;
};

TEST_F(DiagnosticsTest, AnUntouchedSetupGivesEveryLineInOrder) {
    const std::string engineLines = "    16 controls a bank × 4; assigned per bank: 0, 0, 0, 0\n";
    const std::string expected =
        "Veldrin diagnostic report\n"
        "Created: 2026-05-09 07:13:20\n"
        "App: 1.2 (build ?)\n"
        "OS: Debian GNU/Linux 12 (bookworm), Linux 6.1.0\n"
        "Computer: LENOVO 20XW\n"
        "\n== MIDI devices\n" +
        f.midi.diagnosticReport() +
        "\n"
        "\n== Controllers\n"
        "• Twister controller [Twister]: disconnected\n" +
        engineLines +
        "    Twister settings: not read (idle)\n"
        "• KK controller [KK]: disconnected\n" +
        engineLines + "• Plugin controller [Plugin]: disconnected\n" + engineLines +
        "• Web controller [Web]: disconnected\n" + engineLines +
        "\n== Your device description files\n"
        "(none in ~/.local/share/Veldrin/Devices)\n"
        "\n== Integrations\n"
        "Ableton Live script: missing; Live connected: false\n"
        "Mackie Control: extenders 0, online: false\n"
        "OBS: idle\n"
        "App meters (Spotify, Music, System Volume): off; System Audio Recording: unknown\n"
        "UA Console: connected false, 0 channels\n"
        "first extra\n"
        "second extra\n"
        "\n== Recent log (15 minutes)\n"
        "(nothing logged)";
    EXPECT_EQ(report({"first extra", "second extra"}), expected);
}

TEST_F(DiagnosticsTest, AnEngineListsItsUnitMappingsLayersAndState) {
    f.defaults.setInteger("VeldrinCore.device.Twister.instances", 2);
    f.make();
    ControlEngine& unit = f.engine("Twister 2");
    unit.modifyConfig([](AppConfig& c) {
        EncoderMapping daw = c.mapping(0);
        daw.kind = TargetKind::daw;
        daw.dawStrip = 3;
        c.setMapping(daw);
        EncoderMapping shifted = c.mapping(256);
        shifted.kind = TargetKind::obs;
        c.setMapping(shifted);
        EncoderMapping locked = c.mapping(1);
        locked.isLocked = true;
        c.setMapping(locked);
        EncoderMapping lockedObs = c.mapping(2);
        lockedObs.kind = TargetKind::obs;
        lockedObs.isLocked = true;
        c.setMapping(lockedObs);
        EncoderMapping second = c.mapping(16);  // bank 2, first control
        second.kind = TargetKind::systemVolume;
        c.setMapping(second);
    });
    unit.banks().setMeterView(true);
    unit.setups().addSetup("", unit.config());
    unit.setups().saveSetup("Mixing");  // made active
    TwisterSettings settings;
    settings.knobs.resize(64);
    const TwisterSettings::Knob knob{
        .hasDetent = false,
        .sensitivity = 64,
        .switchAction = TwisterSettings::SwitchAction::midi(PushMode::ccHold),
        .switchChannel = 2,
        .switchNumber = 0,
        .encoderChannel = 1,
        .encoderNumber = 0,
        .encoderType = TwisterEncoderType::Plain::cc,
        .activeColor = 64,
        .inactiveColor = 0,
        .detentColor = 63,
        .ringStyle = RingStyle::blendedBar,
        .isSuperKnob = false,
        .shiftChannel = std::nullopt,
    };
    settings.knobs[0] = knob;
    settings.knobs[5] = knob;
    settings.readAt = 800000000 - 60;  // a minute before now
    // The unit read these settings once; a later reading got no reply.
    unit.controllerDidSend(
        ControllerEvent::SettingsRead{std::make_shared<const TwisterSettings>(settings), 0});
    unit.controllerDidSend(ControllerEvent::SettingsReadFailed{"no reply"});
    unit.controllerDidSend(ControllerEvent::Note{std::string("Firmware 2 is old")});

    const std::string text = report();
    const std::vector<std::string> expected{
        "• Twister controller 2 [Twister 2] (instance 2): disconnected",
        "    16 controls a bank × 4; assigned per bank: 1, 1, 0, 0",
        "    bank 1 Knob 1: daw (turn volume, press mute, strip 3)",
        "    bank 1 Knob 1 (Shift): obs (turn volume, press mute)",
        "    bank 1 Knob 2: locked",
        "    bank 1 Knob 3: locked",
        "    bank 2 Knob 1: systemVolume",
        "    meter view: on",
        "    setups: 2, in use: Mixing",
        "    Twister settings: read 2026-05-09 07:12, 2 of 64 knobs (failed(\"no reply\"))",
        "    note: Firmware 2 is old",
    };
    EXPECT_EQ(section(text, expected.front()), expected);
    // The first unit has no instance mark.
    EXPECT_NE(text.find("• Twister controller [Twister]: disconnected\n"), std::string::npos);
}

TEST(DiagnosticsDescribe, OneLinePerMapping) {
    struct Case {
        std::function<void(EncoderMapping&)> edit;
        const char* text;
    };
    const std::vector<Case> cases{
        {[](EncoderMapping& m) { m.kind = TargetKind::uaConsole; }, "uaConsole (turn –, press –)"},
        {[](EncoderMapping& m) {
             m.kind = TargetKind::uaConsole;
             m.uaTurn = "Gain";
             m.uaPush = "Mute";
         },
         "uaConsole (turn Gain, press Mute)"},
        {[](EncoderMapping& m) {
             m.kind = TargetKind::hueLight;
             m.hueControl = HueControl::color;
         },
         "hueLight (color)"},
        {[](EncoderMapping& m) {
             m.kind = TargetKind::wheel;
             m.wheelSource = WheelSource::setups;
         },
         "wheel (setups)"},
        {[](EncoderMapping& m) {
             m.kind = TargetKind::midi;
             m.midiTurn = MIDITurnMode::relative;
             m.midiPush = MIDIPushKind::cc;
         },
         "midi (turn relative, press cc)"},
        {[](EncoderMapping& m) {
             m.kind = TargetKind::live;
             m.liveTrack = -2;
         },
         "live (turn parameter, press none, track -2)"},
        {[](EncoderMapping& m) {
             m.kind = TargetKind::app;
             m.appPress = AppPress::nextScene;
             m.appTurn = AppTurn::scenes;
         },
         "app (press nextScene, turn scenes)"},
        {[](EncoderMapping& m) { m.kind = TargetKind::command; }, "command"},
        {[](EncoderMapping& m) {
             m.kind = TargetKind::daw;
             m.isLocked = true;
         },
         "locked"},
    };
    for (const auto& c : cases) {
        EncoderMapping mapping;
        c.edit(mapping);
        EXPECT_EQ(Diagnostics::describe(mapping), c.text);
    }
}

TEST_F(DiagnosticsTest, DescriptionFilesAreSortedByNameWithTheirContent) {
    const std::string folder = "/home/user/.local/share/Veldrin/Devices";
    f.files.write(folder + "/b.json", "{\"b\": 1}");
    f.files.write(folder + "/a.json", "{\"a\": 1}");
    f.files.write(folder + "/B.json", "{\"B\": 1}");
    f.files.write(folder + "/notes.txt", "not a description");
    f.files.write(folder + "/c.JSON", "not exactly json");
    f.files.write(folder + "/d.json", "");
    f.files.unreadable.insert(folder + "/d.json");
    auto s = sources();
    s.descriptionProblems = {"x.json: no controls"};

    const std::string text = Diagnostics::report(*f.manager, {}, s);
    const std::vector<std::string> expected{
        "== Your device description files",
        "--- B.json",
        "{\"B\": 1}",
        "--- a.json",
        "{\"a\": 1}",
        "--- b.json",
        "{\"b\": 1}",
        "--- d.json",
        "(unreadable)",
        "Skipped (couldn't be read):",
        "• x.json: no controls",
    };
    EXPECT_EQ(section(text, expected.front()), expected);
}

TEST_F(DiagnosticsTest, TheLogPartHoldsTheNewest400EngineLinesOfTheLast15Minutes) {
    auto s = sources();
    EXPECT_EQ(Diagnostics::recentLog(s), "(nothing logged)");
    s.log = nullptr;
    EXPECT_EQ(Diagnostics::recentLog(s), "(the log isn't available)");

    logLine(16 * 60, "too old");
    logLine(60, "another program's line", "Conduo");
    for (int i = 0; i < 405; ++i) logLine(405 - i, "line " + std::to_string(i));
    const std::string recent = Diagnostics::recentLog(sources());
    std::vector<std::string> lines;
    for (std::size_t at = 0; at <= recent.size();) {
        const auto end = std::min(recent.find('\n', at), recent.size());
        lines.push_back(recent.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(lines.size(), 400u);
    // Now is 07:13:20 local time; line 5 was written 400 s before.
    EXPECT_EQ(lines.front(), "07:06:40 [config] line 5");
    EXPECT_EQ(lines.back(), "07:13:19 [config] line 404");
}

TEST_F(DiagnosticsTest, NoSecretAppearsInAnyForm) {
    const std::string hueKey = "HUE-KEY-4711";
    const std::string obsPassword = "pa\"ss\\word";
    const std::string ra2Password = "ra2-pw-0815";
    f.manager->main().modifyConfig([&](AppConfig& c) {
        c.network.hueAppKey = hueKey;
        c.network.obsPassword = obsPassword;
        c.network.radioRA2Password = ra2Password;
    });
    f.scheduler.runDue();
    // Places a secret could slip in: a log line, a description file (as JSON text), a note and
    // an extra line.
    logLine(10, "connected with key " + hueKey);
    f.files.write("/home/user/.local/share/Veldrin/Devices/mine.json",
                  "{\"password\": \"pa\\\"ss\\\\word\"}");
    f.engine("KK").controllerDidSend(ControllerEvent::Note{"radio " + ra2Password});

    const std::string text = report({"obs " + obsPassword});
    for (const auto& secret : {hueKey, obsPassword, ra2Password, std::string("pa\\\"ss\\\\word")}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
    EXPECT_NE(text.find("connected with key <redacted>"), std::string::npos);
    EXPECT_NE(text.find("{\"password\": \"<redacted>\"}"), std::string::npos);
    EXPECT_NE(text.find("obs <redacted>"), std::string::npos);
}

TEST_F(DiagnosticsTest, ASecretThatIsNotUtf8IsRedactedWithoutFailing) {
    const std::string hueKey = "KEY-\xFF\xC3-4711";
    f.manager->main().modifyConfig([&](AppConfig& c) { c.network.hueAppKey = hueKey; });
    f.scheduler.runDue();
    logLine(10, "connected with key " + hueKey);

    std::string text;
    ASSERT_NO_THROW(text = report());
    EXPECT_EQ(text.find(hueKey), std::string::npos);
    EXPECT_NE(text.find("connected with key <redacted>"), std::string::npos);
}

}  // namespace
}  // namespace veldrin::test::diagnostics_tests
