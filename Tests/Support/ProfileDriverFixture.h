#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Support/FakeFileSystem.h"
#include "Support/FakeMidiSystem.h"
#include "Support/FakeTwister.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "Support/RecordingHost.h"
#include "VeldrinCore/Devices/DeviceProfileCoding.h"
#include "VeldrinCore/Devices/ResolvedProfile.h"
#include "VeldrinCore/Drivers/Profile/ProfileDriver.h"
#include "VeldrinCore/Midi/MidiEngine.h"

namespace veldrin::test {

// A described controller on a running MIDI engine: the description is given as JSON, the
// device (a FakeTwister under another name, which sends what the test asks and records what it
// is sent) is plugged in, and the driver reports to a recording host.
class ProfileDriverFixture : public ::testing::Test {
  public:
    using Lines = std::vector<std::string>;

    static ResolvedProfile resolve(std::string_view json, bool paired = false) {
        return ResolvedProfile(deviceprofile::decode(json), paired);
    }

    // Makes, hosts and starts the driver of `json` with a device named `portName` plugged in;
    // the connection event and the bytes sent on connecting are taken.
    void connect(std::string_view json, const std::string& portName) {
        device = std::make_unique<FakeTwister>(midi, scheduler, portName, 9001);
        driver = std::make_unique<ProfileDriver>(resolve(json), 1, services());
        driver->setHost(&host);
        driver->start();
        ASSERT_FALSE(engine.start());
        ASSERT_EQ(host.takeEvents(), Lines{"connected"});
        connectBytes = device->takeReceivedHex();
    }

    ProfileDriverServices services() { return {engine, scheduler, scheduler, defaults}; }

    // The events of the messages the device sent, without the "message" lines.
    Lines takeEvents() {
        Lines kept;
        for (auto& line : host.takeEvents()) {
            if (!line.starts_with("message ")) kept.push_back(std::move(line));
        }
        return kept;
    }

    EncoderMapping mapping(int slot) const { return EncoderMapping::factoryDefault(slot); }

    FakeMidiSystem midi;
    ManualScheduler scheduler;
    FakeFileSystem files;
    InMemoryStore defaults;
    MidiEngine engine{midi, scheduler, scheduler, files};
    RecordingHost host;
    std::unique_ptr<FakeTwister> device;
    std::unique_ptr<ProfileDriver> driver;
    std::string connectBytes;
};

}  // namespace veldrin::test
