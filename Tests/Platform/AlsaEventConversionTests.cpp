#include <gtest/gtest.h>

#include <vector>

#include "Platform/AlsaEventConversion.h"
#include "VeldrinCore/Midi/MidiEngine.h"
#include "VeldrinCore/Midi/UniversalMIDIPacket.h"

namespace veldrin::alsa {
namespace {

snd_seq_event_t eventOfType(snd_seq_event_type_t type) {
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    event.type = type;
    return event;
}

TEST(AlsaEventConversion, ChannelEventsBecomeWordsAndBack) {
    snd_seq_event_t noteOn;
    snd_seq_ev_clear(&noteOn);
    snd_seq_ev_set_noteon(&noteOn, 2, 60, 0);
    EXPECT_EQ(wordFromEvent(noteOn), 0x20823C00u);  // velocity 0 is a note-off

    snd_seq_event_t control;
    snd_seq_ev_clear(&control);
    snd_seq_ev_set_controller(&control, 0, 3, 65);
    EXPECT_EQ(wordFromEvent(control), controlChangeWord(0, 3, 65));

    snd_seq_event_t program;
    snd_seq_ev_clear(&program);
    snd_seq_ev_set_pgmchange(&program, 1, 7);
    EXPECT_EQ(wordFromEvent(program), 0x20C10700u);

    EXPECT_FALSE(wordFromEvent(eventOfType(SND_SEQ_EVENT_CLOCK)));

    const auto back = eventFromWord(controlChangeWord(5, 3, 65));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type, SND_SEQ_EVENT_CONTROLLER);
    EXPECT_EQ(back->data.control.channel, 5);
    EXPECT_EQ(back->data.control.param, 3u);
    EXPECT_EQ(back->data.control.value, 65);
}

TEST(AlsaEventConversion, OutgoingSysExPacketsBecomeOneFramedMessage) {
    std::vector<std::uint8_t> body(13, 0x11);
    auto words = sysExPackets(body);
    words.insert(words.begin(), noteOnWord(0, 1, 2));
    const auto messages = outgoingMessages(words);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(std::get<snd_seq_event_t>(messages[0]).type, SND_SEQ_EVENT_NOTEON);
    std::vector<std::uint8_t> framed{0xF0};
    framed.insert(framed.end(), body.begin(), body.end());
    framed.push_back(0xF7);
    EXPECT_EQ(std::get<std::vector<std::uint8_t>>(messages[1]), framed);
}

TEST(AlsaEventConversion, OnlyClientAndPortAnnouncementsNotify) {
    const std::vector<std::pair<snd_seq_event_type_t, std::optional<MidiNotification>>> cases{
        {SND_SEQ_EVENT_CLIENT_START, MidiNotification::objectAdded},
        {SND_SEQ_EVENT_PORT_START, MidiNotification::objectAdded},
        {SND_SEQ_EVENT_CLIENT_EXIT, MidiNotification::objectRemoved},
        {SND_SEQ_EVENT_PORT_EXIT, MidiNotification::objectRemoved},
        {SND_SEQ_EVENT_CLIENT_CHANGE, MidiNotification::setupChanged},
        {SND_SEQ_EVENT_PORT_CHANGE, MidiNotification::setupChanged},
        {SND_SEQ_EVENT_PORT_SUBSCRIBED, std::nullopt},
        {SND_SEQ_EVENT_PORT_UNSUBSCRIBED, std::nullopt},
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
