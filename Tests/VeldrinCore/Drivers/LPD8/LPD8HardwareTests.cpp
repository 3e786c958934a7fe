#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Support/FakeTwister.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Drivers/LPD8/LPD8Hardware.h"

namespace veldrin::test::lpd8_hardware_tests {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The 58 data bytes of a program: its number, channel (0–15), the given toggle pads, and
// filler bytes that must come back unchanged.
Bytes programData(int number, int channel, const std::set<int>& togglePads = {}) {
    Bytes data(LPD8Hardware::kDataBytes);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i + 40);
    data[0] = static_cast<std::uint8_t>(number);
    data[1] = static_cast<std::uint8_t>(channel);
    for (int pad = 1; pad <= 8; ++pad) data[5 + 4 * (pad - 1)] = togglePads.contains(pad) ? 1 : 0;
    return data;
}

Bytes dump(const Bytes& data) {
    Bytes payload{0x47, 0x7F, 0x75, 0x63, 0x00, 0x3A};
    payload.insert(payload.end(), data.begin(), data.end());
    return payload;
}

// An LPD8 at the other end of `send`: it answers read requests after a short delay with the
// programs it holds, and stores writes when it takes them.
class FakeLPD8 {
  public:
    FakeLPD8(LPD8Hardware& hardware, Scheduler& scheduler)
        : hardware_(hardware), scheduler_(scheduler) {
        hardware.send = [this](std::span<const std::uint8_t> payload) {
            heard(Bytes(payload.begin(), payload.end()));
        };
    }

    std::map<int, Bytes> programs;
    std::set<int> silent;  // programs it does not answer
    bool takesWrites = true;
    std::vector<std::string> requests;

  private:
    void heard(Bytes payload) {
        if (payload.size() == 7 && payload[3] == 0x63) {
            const int number = payload[6];
            requests.push_back("read " + std::to_string(number));
            if (silent.contains(number) || !programs.contains(number)) return;
            replies_.push_back(scheduler_.after(
                0.01, [this, number] { hardware_.received(dump(programs[number])); }));
        } else if (payload.size() == 64 && payload[3] == 0x61) {
            const Bytes data(payload.begin() + 6, payload.end());
            requests.push_back("write " + std::to_string(data[0]));
            if (takesWrites) programs[data[0]] = data;
        }
    }

    LPD8Hardware& hardware_;
    Scheduler& scheduler_;
    std::vector<Task> replies_;
};

class LPD8HardwareTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int n = 1; n <= 4; ++n) lpd8.programs[n] = programData(n, n - 1);
    }
    // Runs virtual time until the run ends.
    void finish() {
        for (int i = 0; i < 100 && *hardware.isBusy; ++i) scheduler.advance(0.1);
        ASSERT_FALSE(*hardware.isBusy);
    }

    ManualScheduler scheduler;
    LPD8Hardware hardware{scheduler};
    FakeLPD8 lpd8{hardware, scheduler};
};

TEST(LPD8Program, ChannelAndTogglePadsComeFromTheirBytes) {
    LPD8Hardware::Program program{1, programData(1, 9)};
    EXPECT_EQ(program.channel(), 10);
    EXPECT_EQ(program.togglePads(), std::vector<int>{});
    program.bytes[9] = 1;
    program.bytes[33] = 7;
    EXPECT_EQ(program.togglePads(), (std::vector<int>{2, 8}));
}

TEST(LPD8Requests, ReadAndWriteBytesAreTheLPD8s) {
    EXPECT_EQ(FakeTwister::hex(LPD8Hardware::readRequest(3)), "47 7F 75 63 00 01 03");
    const Bytes data = programData(2, 0);
    const Bytes write = LPD8Hardware::writeRequest(data);
    ASSERT_EQ(write.size(), 64u);
    EXPECT_EQ(FakeTwister::hex(Bytes(write.begin(), write.begin() + 8)), "47 7F 75 61 00 3A 02 00");
}

TEST_F(LPD8HardwareTest, OnlyWellFormedDumpsAreKeptAlsoUnasked) {
    Bytes shortDump = dump(programData(1, 0));
    shortDump.pop_back();
    Bytes wrongCommand = dump(programData(2, 0));
    wrongCommand[3] = 0x62;
    Bytes wrongLength = dump(programData(3, 0));
    wrongLength[5] = 0x39;
    Bytes otherFifth = dump(programData(4, 5));
    otherFifth[4] = 0x11;
    for (const auto& payload : {shortDump, wrongCommand, wrongLength, otherFifth}) {
        hardware.received(payload);
    }
    ASSERT_EQ(hardware.programs->size(), 1u);
    EXPECT_EQ(hardware.programs->at(4).channel(), 6);
    EXPECT_EQ(hardware.programs->at(4).bytes, programData(4, 5));
}

TEST_F(LPD8HardwareTest, ReadAllAsksForEveryProgramAndClearsTheStatus) {
    hardware.status = std::optional<std::string>("old");
    ASSERT_TRUE(hardware.readAll());
    EXPECT_TRUE(*hardware.isBusy);
    finish();
    EXPECT_EQ(lpd8.requests, (std::vector<std::string>{"read 1", "read 2", "read 3", "read 4"}));
    EXPECT_EQ(hardware.programs->size(), 4u);
    EXPECT_EQ(*hardware.status, std::nullopt);
}

TEST_F(LPD8HardwareTest, ReadAllGoesOnPastAMissingAnswerAndReportsIt) {
    lpd8.silent = {2};
    bool done = false;
    hardware.readAll([&] { done = true; });
    scheduler.advance(1.4);
    EXPECT_EQ(lpd8.requests, (std::vector<std::string>{"read 1", "read 2"}));
    finish();
    EXPECT_TRUE(done);
    EXPECT_EQ(lpd8.requests, (std::vector<std::string>{"read 1", "read 2", "read 3", "read 4"}));
    EXPECT_EQ(*hardware.status, std::string(LPD8Hardware::kNoAnswer));
}

TEST_F(LPD8HardwareTest, WithoutASenderEveryReadTimesOut) {
    hardware.send = nullptr;
    hardware.readAll();
    scheduler.advance(4 * 1.5 - 0.01);
    EXPECT_TRUE(*hardware.isBusy);
    scheduler.advance(0.02);
    EXPECT_FALSE(*hardware.isBusy);
    EXPECT_EQ(*hardware.status, std::string(LPD8Hardware::kNoAnswer));
}

TEST_F(LPD8HardwareTest, MomentaryProgramsAreLeftAlone) {
    hardware.makeAllPadsMomentary();
    finish();
    EXPECT_EQ(lpd8.requests, (std::vector<std::string>{"read 1", "read 2", "read 3", "read 4"}));
    EXPECT_EQ(*hardware.status, std::string("Every pad was already momentary."));
}

TEST_F(LPD8HardwareTest, ToggleProgramsAreRewrittenCheckedAndCounted) {
    lpd8.programs[2] = programData(2, 1, {1, 8});
    hardware.makeAllPadsMomentary();
    finish();
    EXPECT_EQ(lpd8.requests, (std::vector<std::string>{"read 1", "read 2", "write 2", "read 2",
                                                       "read 3", "read 4"}));
    // Only the toggle bytes changed.
    EXPECT_EQ(lpd8.programs[2], programData(2, 1));
    EXPECT_EQ(hardware.programs->at(2).togglePads(), std::vector<int>{});
    EXPECT_EQ(*hardware.status,
              std::string("Done: every pad is momentary now (1 program changed)."));

    lpd8.programs[1] = programData(1, 0, {3});
    lpd8.programs[4] = programData(4, 3, {4});
    hardware.makeAllPadsMomentary();
    finish();
    EXPECT_EQ(*hardware.status,
              std::string("Done: every pad is momentary now (2 programs changed)."));
}

TEST_F(LPD8HardwareTest, AWriteTheLPD8IgnoresStopsTheRun) {
    lpd8.programs[3] = programData(3, 2, {5});
    lpd8.takesWrites = false;
    hardware.makeAllPadsMomentary();
    finish();
    EXPECT_EQ(lpd8.requests.back(), "read 3");
    EXPECT_EQ(*hardware.status,
              std::string("Program 3 didn't change: the LPD8 may not take settings over MIDI"));
}

TEST_F(LPD8HardwareTest, NoAnswerStopsTheRewriteAtOnce) {
    lpd8.silent = {1};
    hardware.makeAllPadsMomentary();
    finish();
    EXPECT_EQ(lpd8.requests, std::vector<std::string>{"read 1"});
    EXPECT_EQ(*hardware.status, std::string(LPD8Hardware::kNoAnswer));
}

TEST_F(LPD8HardwareTest, ASecondRunIsRefusedWhileOneGoes) {
    lpd8.programs[1] = programData(1, 0, {2});
    ASSERT_TRUE(hardware.makeAllPadsMomentary());
    EXPECT_FALSE(hardware.readAll());
    EXPECT_FALSE(hardware.makeAllPadsMomentary());
    EXPECT_EQ(*hardware.status, std::string(LPD8Hardware::kBusy));
    EXPECT_TRUE(*hardware.isBusy);
    finish();
    EXPECT_EQ(*hardware.status,
              std::string("Done: every pad is momentary now (1 program changed)."));
    EXPECT_TRUE(hardware.readAll());
    finish();
}

TEST_F(LPD8HardwareTest, DestroyingTheObjectSilencesItsPendingJobs) {
    auto owned = std::make_unique<LPD8Hardware>(scheduler);
    owned->readAll();
    owned.reset();
    scheduler.advance(10);
}

}  // namespace
}  // namespace veldrin::test::lpd8_hardware_tests
