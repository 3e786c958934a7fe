#include "VeldrinCore/Targets/Mackie/MackieSurface.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Support/ManualScheduler.h"

namespace veldrin::mackie_surface_tests {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Strip = MackieSurface::Strip;
using Assignment = MackieSurface::Assignment;

struct SurfaceFixture {
    explicit SurfaceFixture(int index = 0) : surface(index, scheduler) {
        surface.send = [this](std::span<const std::uint8_t> bytes) {
            sent.emplace_back(bytes.begin(), bytes.end());
        };
        surface.onMeter = [this](int strip, double level) { meters.emplace_back(strip, level); };
    }
    void receive(Bytes message) { surface.received(message); }
    void sysEx(Bytes body) { surface.receivedSysEx(body); }
    const Strip& strip(int s) const { return (*surface.strips)[static_cast<std::size_t>(s)]; }
    // Display text at `offset` on the main unit.
    void write(std::uint8_t offset, const std::string& text) {
        Bytes body{0x00, 0x00, 0x66, 0x14, 0x12, offset};
        body.insert(body.end(), text.begin(), text.end());
        sysEx(body);
    }

    test::ManualScheduler scheduler;
    MackieSurface surface;
    std::vector<Bytes> sent;
    std::vector<std::pair<int, double>> meters;
};

TEST(MackieSurface, DecodesTheDAWsChannelMessages) {
    struct Case {
        const char* name;
        std::vector<Bytes> messages;
        std::function<void(const SurfaceFixture&)> check;
    };
    const std::vector<Case> cases{
        {"solo LED on", {{0x90, 0x08, 0x7F}}, [](auto& f) { EXPECT_TRUE(f.strip(0).isSoloed); }},
        {"blinking counts as on",
         {{0x90, 0x08, 0x01}},
         [](auto& f) { EXPECT_TRUE(f.strip(0).isSoloed); }},
        {"note-off changes nothing",
         {{0x90, 0x08, 0x7F}, {0x80, 0x08, 0x00}},
         [](auto& f) { EXPECT_TRUE(f.strip(0).isSoloed); }},
        {"velocity 0 turns off",
         {{0x90, 0x17, 0x7F}, {0x90, 0x17, 0x00}},
         [](auto& f) { EXPECT_FALSE(f.strip(7).isMuted); }},
        {"rec, mute, select",
         {{0x90, 0x02, 0x7F}, {0x90, 0x13, 0x7F}, {0x90, 0x1F, 0x7F}},
         [](auto& f) {
             EXPECT_TRUE(f.strip(2).isRecArmed);
             EXPECT_TRUE(f.strip(3).isMuted);
             EXPECT_TRUE(f.strip(7).isSelected);
         }},
        {"V-Pot press notes are ignored",
         {{0x90, 0x20, 0x7F}},
         [](auto& f) { EXPECT_EQ(f.strip(0), Strip{}); }},
        {"pan LED off leaves the plug-in assignment",
         {{0x90, 0x2B, 0x7F}, {0x90, 0x2A, 0x00}},
         [](auto& f) { EXPECT_EQ(*f.surface.assignment, Assignment::plugin); }},
        {"assignment LED off clears its own assignment",
         {{0x90, 0x2B, 0x7F}, {0x90, 0x2B, 0x00}},
         [](auto& f) { EXPECT_EQ(*f.surface.assignment, std::nullopt); }},
        {"Flip LED", {{0x90, 0x32, 0x7F}}, [](auto& f) { EXPECT_TRUE(*f.surface.isFlipped); }},
        {"assignment display P and C with the dot",
         {{0xB0, 75, 0x10}, {0xB0, 74, 0x43}},
         [](auto& f) {
             EXPECT_EQ(*f.surface.modeDisplay, "PC.");
             EXPECT_TRUE(f.surface.isEditingPlugin());
         }},
        {"assignment display digits",
         {{0xB0, 75, 0x31}, {0xB0, 74, 0x32}},
         [](auto& f) { EXPECT_EQ(*f.surface.modeDisplay, "12"); }},
        {"ring position 6, single dot",
         {{0xB0, 0x30, 0x16}},
         [](auto& f) {
             EXPECT_EQ(f.strip(0).vpot, 0.5);
             EXPECT_TRUE(f.strip(0).vpotCentred);
         }},
        {"dark ring in wrap mode",
         {{0xB0, 0x30, 0x20}},
         [](auto& f) {
             EXPECT_EQ(f.strip(0).vpot, std::nullopt);
             EXPECT_FALSE(f.strip(0).vpotCentred);
         }},
        {"full wrap ring with the centre LED",
         {{0xB0, 0x37, 0x6B}},
         [](auto& f) {
             EXPECT_EQ(f.strip(7).vpot, 1.0);
             EXPECT_FALSE(f.strip(7).vpotCentred);
         }},
        {"fader at the top",
         {{0xE3, 0x7F, 0x7F}},
         [](auto& f) { EXPECT_EQ(f.strip(3).fader, 1.0); }},
        {"master fader is ignored",
         {{0xE8, 0x00, 0x40}},
         [](auto& f) {
             for (int s = 0; s < 8; ++s) EXPECT_EQ(f.strip(s).fader, 0.0);
         }},
        {"meter at full",
         {{0xD0, 0x5C}},
         [](auto& f) {
             EXPECT_EQ(f.strip(5).meter, 1.0);
             EXPECT_EQ(f.meters, (std::vector<std::pair<int, double>>{{5, 1.0}}));
         }},
        {"overload nibble is ignored",
         {{0xD0, 0x5E}},
         [](auto& f) {
             EXPECT_EQ(f.strip(5).meter, 0.0);
             EXPECT_TRUE(f.meters.empty());
         }},
        {"short messages are ignored",
         {{0x90, 0x08}, {0xE0, 0x7F}, {0xD0}},
         [](auto& f) { EXPECT_EQ(f.strip(0), Strip{}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SurfaceFixture f;
        for (const auto& message : c.messages) f.receive(message);
        c.check(f);
        EXPECT_TRUE(f.sent.empty());
    }
}

TEST(MackieSurface, MetersDecayBy1Over36Every50MsUntilTheyReach0) {
    SurfaceFixture f;
    f.receive({0xD0, 0x0C});  // strip 0 full
    f.receive({0xD0, 0x16});  // strip 1 at 6/12
    f.meters.clear();
    f.scheduler.advance(0.05);
    EXPECT_NEAR(f.strip(0).meter, 35.0 / 36.0, 1e-9);
    EXPECT_NEAR(f.strip(1).meter, 0.5 - 1.0 / 36.0, 1e-9);
    ASSERT_EQ(f.meters.size(), 2u);
    f.scheduler.advance(0.05 * 35);
    EXPECT_EQ(f.strip(0).meter, 0.0);
    EXPECT_EQ(f.meters.back(), (std::pair<int, double>{0, 0.0}));
    // One idle tick stops the timer.
    f.scheduler.advance(0.05);
    EXPECT_EQ(f.scheduler.pendingCount(), 0u);
    const auto count = f.meters.size();
    f.scheduler.advance(1);
    EXPECT_EQ(f.meters.size(), count);
}

TEST(MackieSurface, DisplayTextWritesThe112CharactersAndRebuildsNamesAndValues) {
    SurfaceFixture f;
    EXPECT_FALSE(*f.surface.isOnline);
    f.write(0, "  Kick  Snare\x01\x02\x03\x04\x05\x06\x07");
    f.write(56, "  +35    <C>  ");
    EXPECT_TRUE(*f.surface.isOnline);
    EXPECT_EQ(f.strip(0).name, "Kick");
    EXPECT_EQ(f.strip(1).name, "Snare");
    EXPECT_EQ(f.strip(2).name, "");  // control codes show as spaces
    EXPECT_EQ(f.strip(0).valueText, "+35");
    EXPECT_EQ(f.strip(1).valueText, "<C>");
    EXPECT_EQ((*f.surface.displayLines)[0].size(), 56u);
    EXPECT_EQ((*f.surface.displayLines)[0].substr(0, 13), "  Kick  Snare");

    // Across the line boundary, and past the end.
    f.write(0x36, "ABCD");
    EXPECT_EQ((*f.surface.displayLines)[0].substr(54), "AB");
    EXPECT_EQ((*f.surface.displayLines)[1].substr(0, 2), "CD");
    f.write(110, "WXYZ!");
    EXPECT_EQ((*f.surface.displayLines)[1].substr(54), "WX");

    // No data: ignored, the online flag untouched.
    f.sysEx({0x00, 0x00, 0x66, 0x14, 0x0F});
    f.sysEx({0x00, 0x00, 0x66, 0x14, 0x12});
    EXPECT_FALSE(*f.surface.isOnline);
}

TEST(MackieSurface, CommandsSendWhatAHardwareUnitSends) {
    struct Case {
        const char* name;
        std::function<void(MackieSurface&)> command;
        std::vector<Bytes> expected;
    };
    const std::vector<Case> cases{
        {"mute on strip 7",
         [](auto& s) { s.press(MackieSurface::Button::mute, 7); },
         {{0x90, 0x17, 0x7F}, {0x90, 0x17, 0x00}}},
        {"strip 8 does nothing", [](auto& s) { s.press(MackieSurface::Button::mute, 8); }, {}},
        {"V-Pot press",
         [](auto& s) { s.press(MackieSurface::Button::vpotPush, 1); },
         {{0x90, 0x21, 0x7F}, {0x90, 0x21, 0x00}}},
        {"sends assignment",
         [](auto& s) { s.assign(Assignment::sends); },
         {{0x90, 41, 0x7F}, {0x90, 41, 0x00}}},
        {"bank right",
         [](auto& s) { s.navigate(MackieSurface::Navigation::bankRight); },
         {{0x90, 47, 0x7F}, {0x90, 47, 0x00}}},
        {"cursor right",
         [](auto& s) { s.cursor(MackieSurface::Cursor::right); },
         {{0x90, 99, 0x7F}, {0x90, 99, 0x00}}},
        {"flip", [](auto& s) { s.flip(); }, {{0x90, 50, 0x7F}, {0x90, 50, 0x00}}},
        {"name/value", [](auto& s) { s.nameValue(); }, {{0x90, 52, 0x7F}, {0x90, 52, 0x00}}},
        {"fader 2 to half",
         [](auto& s) { s.setFader(2, 0.5); },
         {{0x90, 0x6A, 0x7F}, {0xE2, 0x00, 0x40}, {0x90, 0x6A, 0x00}}},
        {"fader below 0",
         [](auto& s) { s.setFader(0, -1); },
         {{0x90, 0x68, 0x7F}, {0xE0, 0x00, 0x00}, {0x90, 0x68, 0x00}}},
        {"fader above 1",
         [](auto& s) { s.setFader(7, 3); },
         {{0x90, 0x6F, 0x7F}, {0xE7, 0x7F, 0x7F}, {0x90, 0x6F, 0x00}}},
        {"V-Pot 100 ticks back is capped at 63",
         [](auto& s) { s.turnVPot(1, -100); },
         {{0xB0, 0x11, 0x7F}}},
        {"V-Pot 3 ticks", [](auto& s) { s.turnVPot(1, 3); }, {{0xB0, 0x11, 0x03}}},
        {"V-Pot 0 ticks", [](auto& s) { s.turnVPot(1, 0); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SurfaceFixture f;
        c.command(f.surface);
        EXPECT_EQ(f.sent, c.expected);
    }
}

TEST(MackieSurface, AFaderMoveShowsAtOnceEvenWithoutAPort) {
    SurfaceFixture f;
    f.surface.send = nullptr;
    f.surface.setFader(2, 0.5);
    EXPECT_DOUBLE_EQ(f.strip(2).fader, 8192.0 / 16383.0);
    f.surface.press(MackieSurface::Button::mute, 0);  // dropped quietly
    EXPECT_TRUE(f.sent.empty());
}

TEST(MackieSurface, ListingPluginsIsAPluginOrInstrumentAssignmentWithoutTheDot) {
    SurfaceFixture f;
    f.receive({0x90, 0x2B, 0x7F});
    f.receive({0xB0, 75, 0x10});
    f.receive({0xB0, 74, 0x03});
    EXPECT_TRUE(f.surface.isChoosingPlugin());
    f.receive({0xB0, 74, 0x43});
    EXPECT_FALSE(f.surface.isChoosingPlugin());
    f.receive({0x90, 0x2D, 0x7F});
    f.receive({0xB0, 74, 0x03});
    EXPECT_TRUE(f.surface.isChoosingPlugin());
    f.receive({0x90, 0x2A, 0x7F});
    EXPECT_FALSE(f.surface.isChoosingPlugin());
}

}  // namespace
}  // namespace veldrin::mackie_surface_tests
