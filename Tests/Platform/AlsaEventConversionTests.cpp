#include <gtest/gtest.h>

#include <vector>

#include "Platform/AlsaEventConversion.h"
#include "VeldrinCore/Midi/MidiEngine.h"
#include "VeldrinCore/Midi/UniversalMIDIPacket.h"

namespace veldrin::alsa {
namespace {

using Type = SequencerEventType;

SequencerEvent eventOfType(Type type) {
    SequencerEvent event;
    event.type = type;
    return event;
}

TEST(AlsaEventConversion, ChannelEventsBecomeWordsAndBack) {
    SequencerEvent noteOn = eventOfType(Type::noteOn);
    noteOn.channel = 2;
    noteOn.note = 60;
    EXPECT_EQ(wordFromEvent(noteOn), 0x20823C00u);  // velocity 0 is a note-off

    SequencerEvent control = eventOfType(Type::controller);
    control.param = 3;
    control.value = 65;
    EXPECT_EQ(wordFromEvent(control), controlChangeWord(0, 3, 65));
    control.param = 300;  // out of range from another client: clamped, never wrapped
    control.value = -4;
    EXPECT_EQ(wordFromEvent(control), controlChangeWord(0, 127, 0));

    SequencerEvent program = eventOfType(Type::programChange);
    program.channel = 1;
    program.value = 7;
    EXPECT_EQ(wordFromEvent(program), 0x20C10700u);

    SequencerEvent bend = eventOfType(Type::pitchBend);
    bend.value = 2147483647;  // the extreme a client can send: the top of the range
    EXPECT_EQ(wordFromEvent(bend), 0x20E07F7Fu);

    EXPECT_FALSE(wordFromEvent(eventOfType(Type::other)));

    for (const auto word : {controlChangeWord(5, 3, 65), noteOnWord(1, 60, 100), 0x20E12345u}) {
        const auto back = eventFromWord(word);
        ASSERT_TRUE(back) << std::hex << word;
        EXPECT_EQ(wordFromEvent(*back), word) << std::hex << word;
    }
    const auto back = eventFromWord(controlChangeWord(5, 3, 65));
    EXPECT_EQ(back->type, Type::controller);
    EXPECT_EQ(back->channel, 5);
    EXPECT_EQ(back->param, 3u);
    EXPECT_EQ(back->value, 65);
}

TEST(AlsaEventConversion, OutgoingSysExPacketsBecomeOneFramedMessage) {
    std::vector<std::uint8_t> body(13, 0x11);
    auto words = sysExPackets(body);
    words.insert(words.begin(), noteOnWord(0, 1, 2));
    const auto messages = outgoingMessages(words);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(std::get<SequencerEvent>(messages[0]).type, Type::noteOn);
    std::vector<std::uint8_t> framed{0xF0};
    framed.insert(framed.end(), body.begin(), body.end());
    framed.push_back(0xF7);
    EXPECT_EQ(std::get<std::vector<std::uint8_t>>(messages[1]), framed);
}

TEST(AlsaEventConversion, OnlyClientAndPortAnnouncementsNotify) {
    const std::vector<std::pair<Type, std::optional<MidiNotification>>> cases{
        {Type::clientStart, MidiNotification::objectAdded},
        {Type::portStart, MidiNotification::objectAdded},
        {Type::clientExit, MidiNotification::objectRemoved},
        {Type::portExit, MidiNotification::objectRemoved},
        {Type::clientChange, MidiNotification::setupChanged},
        {Type::portChange, MidiNotification::setupChanged},
        {Type::other, std::nullopt},
        {Type::controller, std::nullopt},
    };
    for (const auto& [type, expected] : cases) {
        EXPECT_EQ(notificationFromEvent(eventOfType(type)), expected) << int(type);
    }
}

TEST(AlsaEventConversion, ReferencesAndUsbIdentity) {
    const auto ref = endpointRef(24, 1);
    EXPECT_NE(ref, 0u);
    EXPECT_EQ(addressOf(ref).client, 24);
    EXPECT_EQ(addressOf(ref).port, 1);
    EXPECT_NE(clientRef(24), ref);

    EXPECT_EQ(uniqueIDFromUsb("2580:0007", "ABC123", "1-2"),
              nameHashIdentity("usb:2580:0007:ABC123"));
    EXPECT_EQ(uniqueIDFromUsb("2580:0007", std::nullopt, "1-2"), nameHashIdentity("usb-path:1-2"));
    EXPECT_FALSE(uniqueIDFromUsb("2580:0007", std::nullopt, std::nullopt));
}

}  // namespace
}  // namespace veldrin::alsa
