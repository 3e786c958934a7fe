#include "VeldrinCore/Targets/Live/AbletonLive.h"

#include <gtest/gtest.h>

#include "Support/CapturingLogSink.h"
#include "Support/FakeSocketFactory.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin::ableton_live_tests {
namespace {

using test::FakeDatagramSocket;

// Keeps every datagram socket the link binds, in order, with its port.
class RecordingSockets : public test::FakeSocketFactory {
  public:
    using FakeSocketFactory::FakeSocketFactory;
    DatagramResult bindDatagram(BindScope scope, int port) override {
        auto result = FakeSocketFactory::bindDatagram(scope, port);
        if (std::holds_alternative<std::unique_ptr<DatagramSocket>>(result)) {
            bound.push_back({lastDatagramSocket, port, scope});
        }
        return result;
    }
    struct Bound {
        FakeDatagramSocket* socket;
        int port;
        BindScope scope;
    };
    std::vector<Bound> bound;
};

std::string base64(std::string_view bytes) {
    static const char* alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int k = 3; k >= 0; --k) out += alphabet[(v >> (6 * k)) & 63];
    }
    if (i + 1 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string part(std::int64_t id, std::int64_t i, std::int64_t of, std::string_view bytes) {
    return Json{{"type", "part"}, {"id", id}, {"i", i}, {"of", of}, {"data", base64(bytes)}}.dump();
}

class AbletonLiveTests : public ::testing::Test {
  protected:
    FakeDatagramSocket* listener() { return sockets.bound.at(0).socket; }
    FakeDatagramSocket* sender() { return sockets.bound.back().socket; }

    // Messages sent by the current sending socket since the last call, parsed.
    std::vector<Json> takeSent() {
        std::vector<Json> out;
        for (const auto& datagram : std::exchange(sender()->sentDatagrams, {})) {
            EXPECT_EQ(datagram.host, "127.0.0.1");
            EXPECT_EQ(datagram.port, 9031);
            out.push_back(Json::parse(datagram.bytes));
        }
        return out;
    }

    void scriptSends(const Json& message) {
        listener()->deliver(message.dump(), {"127.0.0.1", 5555});
    }

    void connect() {
        live.retain();
        scriptSends(Json{{"type", "transport"}});
        takeSent();
    }

    test::ManualScheduler scheduler;
    RecordingSockets sockets{scheduler};
    AbletonLive live{{sockets, scheduler, scheduler}};
};

const Json kHello = Json{{"cmd", "hello"}};

TEST_F(AbletonLiveTests, TheFirstUserStartsTheLinkAndHelloRepeatsUntilLiveAnswers) {
    live.retain();
    live.retain();
    ASSERT_EQ(sockets.bound.size(), 2u);
    EXPECT_EQ(sockets.bound[0].port, 9032);
    EXPECT_EQ(sockets.bound[0].scope, BindScope::loopback);
    EXPECT_EQ(sockets.bound[1].port, 0);
    EXPECT_EQ(takeSent(), std::vector<Json>{kHello});
    scheduler.advance(1.9);
    EXPECT_TRUE(takeSent().empty());
    scheduler.advance(0.1);
    EXPECT_EQ(takeSent(), std::vector<Json>{kHello});

    live.release();
    EXPECT_EQ(live.users(), 1);
    live.release();
    live.release();
    EXPECT_EQ(live.users(), 0);
    EXPECT_FALSE(*live.isConnected);
    scheduler.advance(10);
    EXPECT_EQ(sockets.bound.size(), 2u);
}

TEST_F(AbletonLiveTests, TheFirstMessageConnectsReopensTheSenderAndAnnouncesTheBox) {
    test::CapturingLogSink log;
    live.retain();
    takeSent();
    scriptSends(Json{{"type", "tracks"}, {"tracks", Json::array()}});
    EXPECT_TRUE(*live.isConnected);
    EXPECT_EQ(log.messages("live"), std::vector<std::string>{"Live is connected"});
    ASSERT_EQ(sockets.bound.size(), 3u);
    EXPECT_EQ(takeSent(), (std::vector<Json>{{{"cmd", "showBox"}, {"on", false}}}));
    scheduler.advance(2);
    EXPECT_TRUE(takeSent().empty());  // no hello while connected
}

TEST_F(AbletonLiveTests, ByeAndUnknownTypesAndSilence) {
    live.retain();
    scheduler.advance(0.5);
    scriptSends(Json{{"type", "bye"}});
    EXPECT_FALSE(*live.isConnected);
    scriptSends(Json{{"type", "somethingNew"}});
    EXPECT_TRUE(*live.isConnected);
    scriptSends(Json{{"type", "bye"}});
    EXPECT_FALSE(*live.isConnected);
    scriptSends(Json{{"kind", "tracks"}});
    scriptSends(Json{{"type", 3}});
    listener()->deliver("[1,2]", {});
    listener()->deliver("{not json", {});
    EXPECT_FALSE(*live.isConnected);

    scriptSends(Json{{"type", "master"}});  // heard at 0.5
    takeSent();
    scheduler.advance(5.5);  // ticks at 2, 4 and 6: at most 5.5 s of silence
    EXPECT_TRUE(*live.isConnected);
    EXPECT_TRUE(takeSent().empty());
    scheduler.advance(2);  // the tick at 8 sees 7.5 s
    EXPECT_FALSE(*live.isConnected);
    EXPECT_EQ(takeSent(), std::vector<Json>{kHello});
}

TEST_F(AbletonLiveTests, WithoutItsPortTheLinkLogsAndStillSendsHello) {
    test::CapturingLogSink log;
    sockets.nextBindError = TransportError{TransportError::Kind::failed, "Address in use"};
    live.retain();
    EXPECT_EQ(log.messages("live"),
              std::vector<std::string>{"Can't listen for Live: Address in use"});
    ASSERT_EQ(sockets.bound.size(), 1u);
    EXPECT_EQ(takeSent(), std::vector<Json>{kHello});
    scheduler.advance(2);
    EXPECT_EQ(takeSent(), std::vector<Json>{kHello});
}

TEST_F(AbletonLiveTests, AFailedSendReopensTheSenderForTheNextMessage) {
    connect();
    const std::size_t before = sockets.bound.size();
    sender()->failed(TransportError{TransportError::Kind::refused, "Connection refused"});
    live.transport(AbletonLive::Transport::play);
    EXPECT_EQ(sockets.bound.size(), before + 1);
    EXPECT_EQ(takeSent(), (std::vector<Json>{{{"cmd", "transport"}, {"what", "play"}}}));
}

TEST_F(AbletonLiveTests, MalformedFragmentsStartNothing) {
    struct Case {
        const char* name;
        std::string datagram;
    };
    const Case cases[] = {
        {"of 0", part(1, 0, 0, "x")},
        {"negative i", part(1, -1, 2, "x")},
        {"i equal to of", part(1, 2, 2, "x")},
        {"of beyond the cap", part(1, 0, 4'000'000'000, "x")},
        {"of not an integer",
         Json{{"type", "part"}, {"id", 1}, {"i", 0}, {"of", 2.0}, {"data", "eA=="}}.dump()},
        {"i missing", Json{{"type", "part"}, {"id", 1}, {"of", 2}, {"data", "eA=="}}.dump()},
        {"data not Base64",
         Json{{"type", "part"}, {"id", 1}, {"i", 0}, {"of", 2}, {"data", "%%%"}}.dump()},
        {"data not a string",
         Json{{"type", "part"}, {"id", 1}, {"i", 0}, {"of", 2}, {"data", 5}}.dump()},
    };
    for (const auto& c : cases) {
        LiveFragmentAssembler assembler;
        EXPECT_EQ(assembler.add(Json::parse(c.datagram)), std::nullopt) << c.name;
        EXPECT_FALSE(assembler.isAssembling()) << c.name;
    }
}

TEST_F(AbletonLiveTests, FragmentsAreJoinedInIndexOrderAndTheWholeConnects) {
    live.retain();
    const std::string tracks =
        Json{{"type", "tracks"}, {"tracks", Json::array({Json{{"name", "Bass"}}})}}.dump();
    listener()->deliver(part(7, 1, 2, tracks.substr(10)), {});
    EXPECT_FALSE(*live.isConnected);  // fragments are no sign of life
    listener()->deliver(part(7, 0, 2, tracks.substr(0, 10)), {});
    EXPECT_TRUE(*live.isConnected);
    ASSERT_EQ(live.tracks->size(), 1u);
    EXPECT_EQ(live.tracks->at(0).name, "Bass");
}

TEST_F(AbletonLiveTests, ANewIdDiscardsAnUnfinishedSetAndPartsMayNest) {
    live.retain();
    const std::string box = Json{{"type", "box"}, {"tracks", {4, 5}}}.dump();
    listener()->deliver(part(1, 0, 3, box.substr(0, 5)), {});
    listener()->deliver(part(1, 2, 3, box.substr(8)), {});
    listener()->deliver(part(2, 0, 1, "{\"type\":\"bye\"}"), {});
    listener()->deliver(part(1, 1, 3, box.substr(5, 3)), {});
    EXPECT_TRUE(live.boxTracks->empty());

    const std::string inner = part(9, 0, 1, box);
    listener()->deliver(part(3, 0, 1, inner), {});
    EXPECT_EQ(*live.boxTracks, (std::vector<std::int64_t>{4, 5}));
}

TEST_F(AbletonLiveTests, TheReassembledSizeIsCapped) {
    LiveFragmentAssembler assembler;
    const std::string big(LiveFragmentAssembler::kMaxMessageBytes / 2 + 1, 'x');
    EXPECT_FALSE(assembler.add(Json::parse(part(1, 0, 3, big))));
    EXPECT_FALSE(assembler.add(Json::parse(part(1, 1, 3, big))));
    EXPECT_FALSE(assembler.isAssembling());
    EXPECT_FALSE(
        assembler.add(Json::parse(part(1, 2, LiveFragmentAssembler::kMaxFragments + 1, "x"))));
    EXPECT_FALSE(assembler.isAssembling());
}

TEST_F(AbletonLiveTests, Base64IsDecodedStrictly) {
    EXPECT_EQ(decodeBase64("aGVsbG8="), "hello");
    EXPECT_EQ(decodeBase64("aGk="), "hi");
    EXPECT_EQ(decodeBase64(""), "");
    for (const char* bad : {"aGk", "a=Gk", "aG=k", "aGk=aGk=", "aG k"}) {
        EXPECT_EQ(decodeBase64(bad), std::nullopt) << bad;
    }
}

TEST_F(AbletonLiveTests, MessagesFillTheSessionWithDefaultsForMissingMembers) {
    connect();
    scriptSends(Json::parse(
        R"({"type":"tracks","tracks":[{"name":"Drums"}],"returns":["A","B"],"selected":-1})"));
    ASSERT_EQ(live.tracks->size(), 1u);
    AbletonLive::Track drums;
    drums.name = "Drums";
    EXPECT_EQ(live.tracks->at(0), drums);
    EXPECT_EQ(live.tracks->at(0).pan, 0.5);
    EXPECT_EQ(*live.returnNames, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(*live.selectedTrack, std::nullopt);

    scriptSends(Json::parse(R"({"type":"tracks","tracks":[{"name":"Keys","color":16711680,
        "volume":0.8,"arm":true,"sends":[{"value":0.25,"text":"-12 dB"}]}],"selected":0})"));
    EXPECT_EQ(live.tracks->at(0).color, 0xFF0000);
    EXPECT_EQ(live.tracks->at(0).isArmed, true);
    EXPECT_EQ(live.tracks->at(0).sends, (std::vector<AbletonLive::Track::Send>{{0.25, "-12 dB"}}));
    EXPECT_EQ(*live.selectedTrack, 0);

    scriptSends(Json::parse(R"({"type":"tracks","tracks":[3]})"));
    EXPECT_TRUE(live.tracks->empty());

    scriptSends(Json::parse(R"({"type":"device","name":"EQ Eight","params":[{"name":"Gain",
        "value":0.5,"quantized":true}],"bankParams":[{"name":"Freq"},null],"on":true,"bank":"x"})"));
    EXPECT_EQ(*live.deviceName, "EQ Eight");
    EXPECT_EQ(*live.parameters, (std::vector<AbletonLive::Parameter>{{"Gain", 0.5, "", true}}));
    ASSERT_EQ(live.pageParameters->size(), 2u);
    EXPECT_EQ(live.pageParameters->at(0)->name, "Freq");
    EXPECT_EQ(live.pageParameters->at(1), std::nullopt);
    EXPECT_EQ(*live.isDeviceOn, true);
    EXPECT_EQ(*live.page, 0);
    scriptSends(Json{{"type", "device"}});
    EXPECT_EQ(*live.isDeviceOn, std::nullopt);
    EXPECT_TRUE(live.pageParameters->empty());

    scriptSends(Json::parse(R"({"type":"master","volume":0.85,"volumeText":"0.0 dB","cue":0.5})"));
    EXPECT_EQ(*live.master, (AbletonLive::Master{0.85, "0.0 dB", 0.5, ""}));
}

TEST_F(AbletonLiveTests, RepeatedReportsWakeNoObserverButMetersAlwaysCallSubscribers) {
    connect();
    int wakes = 0;
    Connection watch = live.isPlaying.changed.connect([&](bool) { ++wakes; });
    const Json transport = Json::parse(R"({"type":"transport","playing":true,"tempo":120})");
    scriptSends(transport);
    scriptSends(transport);
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(*live.tempo, 120);

    std::vector<double> selected;
    std::vector<double> second;
    Connection selectedMeter =
        live.subscribeMeter(0, [&](double level) { selected.push_back(level); });
    Connection secondMeter = live.subscribeMeter(2, [&](double level) { second.push_back(level); });
    const Json meters = Json::parse(R"({"type":"meters","levels":[0.1,0.2]})");
    scriptSends(meters);
    scriptSends(meters);
    EXPECT_EQ(selected, (std::vector<double>{0, 0}));  // no selected track
    EXPECT_EQ(second, (std::vector<double>{0.2, 0.2}));
}

TEST_F(AbletonLiveTests, TrackNumbersResolveThroughSelectionAndBox) {
    connect();
    scriptSends(Json::parse(R"({"type":"box","tracks":[4,5]})"));
    struct Case {
        std::int64_t number;
        std::optional<std::int64_t> index;
    };
    for (const Case& c : {Case{-1, 4}, Case{-2, 5}, Case{-3, std::nullopt}, Case{3, 2},
                          Case{0, std::nullopt}, Case{INT64_MIN, std::nullopt}}) {
        EXPECT_EQ(live.trackIndex(c.number), c.index) << c.number;
    }
    live.setVolume(-3, 0.5);
    EXPECT_TRUE(takeSent().empty());
    live.setVolume(0, 1.5);
    live.setSend(1, -2, -0.5);
    live.toggle(AbletonLive::Toggle::solo, 1);
    live.select(2);
    EXPECT_EQ(takeSent(), (std::vector<Json>{
                              {{"cmd", "volume"}, {"t", -1}, {"v", 1}},
                              {{"cmd", "send"}, {"t", 5}, {"s", 1}, {"v", 0}},
                              {{"cmd", "toggle"}, {"t", 0}, {"what", "solo"}},
                              {{"cmd", "select"}, {"t", 1}},
                          }));
    EXPECT_EQ(live.track(1), std::nullopt);
}

TEST_F(AbletonLiveTests, TheBoxIsShownWhileAnyRequesterWantsIt) {
    connect();
    int first = 0;
    int second = 0;
    live.setBoxWanted(true, &first);
    live.setBoxWanted(true, &second);
    live.setBoxWanted(true, &second);
    live.setBoxWanted(false, &first);
    EXPECT_EQ(takeSent(), (std::vector<Json>{{{"cmd", "showBox"}, {"on", true}}}));
    live.setBoxWanted(false, &second);
    EXPECT_EQ(takeSent(), (std::vector<Json>{{{"cmd", "showBox"}, {"on", false}}}));
}

TEST_F(AbletonLiveTests, MeterSubscriptionsAreUsersOfTheLink) {
    Connection a = live.subscribeMeter(1, [](double) {});
    Connection b = live.subscribeMeter(2, [](double) {});
    EXPECT_EQ(live.users(), 2);
    a.disconnect();
    a.disconnect();
    EXPECT_EQ(live.users(), 1);
    b = Connection();
    EXPECT_EQ(live.users(), 0);
}

TEST_F(AbletonLiveTests, AMappingNeedsTheBoxForBoxPressesOrTrackActionsOnBoxPlaces) {
    EncoderMapping mapping;
    mapping.kind = TargetKind::live;
    mapping.livePush = LivePush::boxLeft;
    EXPECT_TRUE(usesLiveBox(mapping));
    mapping.livePush = LivePush::none;
    mapping.liveTurn = LiveTurn::volume;
    EXPECT_FALSE(usesLiveBox(mapping));
    mapping.liveTrack = -1;
    EXPECT_TRUE(usesLiveBox(mapping));
    mapping.liveTurn = LiveTurn::parameter;
    EXPECT_FALSE(usesLiveBox(mapping));
    mapping.livePush = LivePush::mute;
    EXPECT_TRUE(usesLiveBox(mapping));
    mapping.kind = TargetKind::daw;
    EXPECT_FALSE(usesLiveBox(mapping));
}

}  // namespace
}  // namespace veldrin::ableton_live_tests
