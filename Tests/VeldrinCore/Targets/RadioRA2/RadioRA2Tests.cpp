#include "VeldrinCore/Targets/RadioRA2/RadioRA2.h"

#include <gtest/gtest.h>

#include "Support/CapturingLogSink.h"
#include "Support/FakeHttpClient.h"
#include "Support/FakeSocketFactory.h"
#include "Support/InMemorySecretStore.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Targets/RadioRA2/RadioRA2Address.h"
#include "VeldrinCore/Targets/RadioRA2/RadioRA2Catalog.h"

namespace veldrin::radio_ra2_tests {
namespace {

using test::FakeStreamSocket;
using Kind = RadioRA2::State::Kind;

class RadioRA2Tests : public ::testing::Test {
  protected:
    RadioRA2::Settings settings(std::string host, std::string user = "",
                                std::string password = "") {
        return {std::move(host), std::move(user), std::move(password)};
    }

    // Uses the client with `host` and returns the socket it opened.
    FakeStreamSocket* use(const std::string& host = "10.0.0.5") {
        client.setSettings(settings(host, client.settings().user, client.settings().password));
        client.retain();
        return sockets.lastConnection;
    }

    FakeStreamSocket* connectAndLogIn(const std::string& host = "10.0.0.5") {
        FakeStreamSocket* socket = use(host);
        socket->acceptConnection();
        socket->peerSends("login: ");
        socket->peerSends("password: ");
        socket->peerSends("\r\nGNET> ");
        EXPECT_EQ(client.state->kind, Kind::connected);
        socket->takeSent();
        return socket;
    }

    void answerCatalog(std::size_t index, const std::string& body) {
        http.respond(index, 200, body);
    }

    test::ManualScheduler scheduler;
    test::FakeSocketFactory sockets{scheduler};
    test::FakeHttpClient http{scheduler};
    RadioRA2 client{{sockets, http, scheduler, RadioRA2FactoryLogin{}, ""}};
};

TEST_F(RadioRA2Tests, HostTextsSplitIntoHostAndPort) {
    struct Case {
        const char* text;
        const char* host;
        int port;
    };
    const Case cases[] = {
        {" 10.0.0.5:2323 ", "10.0.0.5", 2323},
        {"10.0.0.5", "10.0.0.5", 23},
        {"repeater:abc", "repeater:abc", 23},
        {"repeater:", "repeater:", 23},
        {"repeater:70000", "repeater:70000", 23},
        {"[fe80::1]:2323", "fe80::1", 2323},
        {"[fe80::1]", "fe80::1", 23},
        {"fe80::1", "fe80::1", 23},
        {"2001:db8::23", "2001:db8::23", 23},
    };
    for (const auto& c : cases) {
        const auto address = RadioRA2Address::split(c.text);
        EXPECT_EQ(address.host, c.host) << c.text;
        EXPECT_EQ(address.port, c.port) << c.text;
    }
    EXPECT_EQ(RadioRA2Address::split("[fe80::1]:80").urlHost(), "[fe80::1]");
}

TEST_F(RadioRA2Tests, TypicalExchangeLogsInMonitorsAndQueriesOutputs) {
    test::CapturingLogSink log;
    FakeStreamSocket* socket = use(" 10.0.0.5:2323 ");
    EXPECT_EQ(sockets.connectAttempts, std::vector<std::string>{"10.0.0.5:2323"});
    EXPECT_EQ(client.state->kind, Kind::connecting);
    ASSERT_EQ(http.count(), 1u);
    EXPECT_EQ(http.exchange(0).request.url, "http://10.0.0.5/DbXmlInfo.xml");
    answerCatalog(0,
                  R"(<Project><Output IntegrationID="5"/><Output IntegrationID="6"/></Project>)");

    socket->acceptConnection();
    EXPECT_EQ(client.state->kind, Kind::loggingIn);
    socket->peerSends("Welcome\r\nLogin: ");  // prompts match whatever their case
    EXPECT_EQ(socket->takeSent(), "lutron\r\n");
    socket->peerSends("password: ");
    EXPECT_EQ(socket->takeSent(), "integration\r\n");
    socket->peerSends("\r\nGNET> ");
    EXPECT_EQ(client.state->kind, Kind::connected);
    EXPECT_EQ(socket->takeSent(),
              "#MONITORING,5,1\r\n#MONITORING,3,1\r\n#MONITORING,4,1\r\n"
              "?OUTPUT,5,1\r\n?OUTPUT,6,1\r\n");
    EXPECT_EQ(log.messages("radiora2"), std::vector<std::string>{"RadioRA 2: connected"});

    socket->peerSends("~OUTPUT,5,1,75.00\r\n~OUTPUT,6,1,0.00\r\nGNET> ");
    EXPECT_EQ(*client.levels, (std::map<std::int64_t, double>{{5, 75}, {6, 0}}));
    socket->peerSends("~DEVICE,12,2,3\r\n~DEVICE,12,2,4\r\n~DEVICE,12,82,9,1\r\n");
    EXPECT_EQ(*client.leds, (std::map<std::string, bool>{{"12:2", true}}));
}

TEST_F(RadioRA2Tests, TheUsersOwnLoginIsSentAndNeverLogged) {
    test::CapturingLogSink log;
    client.setSettings(settings("10.0.0.5", "admin", "s3cret-word"));
    client.retain();
    FakeStreamSocket* socket = sockets.lastConnection;
    socket->acceptConnection();
    socket->peerSends("banner text\r\nmore banner\r\npassword: ");
    EXPECT_EQ(socket->takeSent(), "s3cret-word\r\n");
    socket->peerSends("login: ");
    EXPECT_EQ(socket->takeSent(), "admin\r\n");
    socket->peerSends("login incorrect\r\nlogin: ");
    for (const auto& record : log.records()) {
        EXPECT_EQ(record.message.find("s3cret"), std::string::npos) << record.message;
        EXPECT_EQ(record.message.find("admin"), std::string::npos) << record.message;
    }
}

TEST_F(RadioRA2Tests, TheFactoryLoginIsASettingWithTheFactoryValueAsDefault) {
    test::InMemoryStore defaults;
    test::InMemorySecretStore secrets;
    EXPECT_EQ(RadioRA2FactoryLogin::load(defaults, secrets), RadioRA2FactoryLogin{});
    defaults.setString(RadioRA2FactoryLogin::kUserKey, "other");
    secrets.set(RadioRA2FactoryLogin::kPasswordAccount, "elsewhere");
    EXPECT_EQ(RadioRA2FactoryLogin::load(defaults, secrets),
              (RadioRA2FactoryLogin{"other", "elsewhere"}));
}

TEST_F(RadioRA2Tests, ARefusalWithANewPromptFailsInsteadOfResendingTheLogin) {
    test::CapturingLogSink log;
    FakeStreamSocket* socket = use();
    socket->acceptConnection();
    socket->peerSends("login: ");
    socket->peerSends("password: ");
    socket->takeSent();
    socket->peerSends("\r\nLogin incorrect\r\nlogin: ");
    EXPECT_EQ(socket->takeSent(), "");
    EXPECT_EQ(*client.state, RadioRA2::State::failed("The repeater refused the login"));
    EXPECT_TRUE(socket->closedLocally);
    EXPECT_EQ(log.messages("radiora2"),
              std::vector<std::string>{"RadioRA 2: The repeater refused the login"});

    scheduler.advance(9.9);
    EXPECT_EQ(sockets.connectAttempts.size(), 1u);
    scheduler.advance(0.1);
    EXPECT_EQ(sockets.connectAttempts.size(), 2u);
    EXPECT_EQ(client.state->kind, Kind::connecting);
}

TEST_F(RadioRA2Tests, CommandsWaitForTheLoginInsteadOfBeingTypedAsTheUserName) {
    FakeStreamSocket* socket = use();
    socket->acceptConnection();
    client.press(12, 3);
    client.setLevel(5, 40);
    scheduler.advance(0.2);
    EXPECT_EQ(socket->takeSent(), "");
    socket->peerSends("login: ");
    EXPECT_EQ(socket->takeSent(), "lutron\r\n");
}

TEST_F(RadioRA2Tests, TransportFailuresGiveTheirTextsAndRetryAfterTenSeconds) {
    FakeStreamSocket* socket = use();
    socket->fail(TransportError::Kind::refused, "Connection refused");
    EXPECT_EQ(*client.state,
              RadioRA2::State::failed("Can't reach the repeater: Connection refused"));

    scheduler.advance(10);
    socket = sockets.lastConnection;
    socket->acceptConnection();
    socket->peerShutsDownWrite();
    EXPECT_EQ(*client.state, RadioRA2::State::failed("The repeater closed the connection"));

    scheduler.advance(10);
    socket = sockets.lastConnection;
    socket->acceptConnection();
    socket->fail(TransportError::Kind::lost, "Connection reset");
    EXPECT_EQ(*client.state, RadioRA2::State::failed("The repeater closed the connection"));

    client.release();  // the last user leaving cancels the pending retry
    EXPECT_EQ(client.state->kind, Kind::idle);
    scheduler.advance(30);
    EXPECT_EQ(sockets.connectAttempts.size(), 3u);
}

TEST_F(RadioRA2Tests, AnEmptyHostFailsWithoutRetryUntilAHostIsWritten) {
    test::CapturingLogSink log;
    use("  ");
    EXPECT_EQ(*client.state, RadioRA2::State::failed("No repeater address"));
    EXPECT_TRUE(log.messages("radiora2").empty());
    EXPECT_EQ(http.count(), 0u);
    scheduler.advance(60);
    EXPECT_TRUE(sockets.connectAttempts.empty());

    client.setSettings(settings("10.0.0.5"));
    EXPECT_EQ(sockets.connectAttempts, std::vector<std::string>{"10.0.0.5:23"});
}

TEST_F(RadioRA2Tests, OnlyAChangedSettingReconnects) {
    use();
    client.setSettings(settings("10.0.0.5"));
    EXPECT_EQ(sockets.connectAttempts.size(), 1u);
    client.setSettings(settings("10.0.0.5", "", "new"));
    EXPECT_EQ(sockets.connectAttempts.size(), 2u);

    client.release();
    client.release();
    EXPECT_EQ(client.users(), 0);
    client.setSettings(settings("10.0.0.6"));
    EXPECT_EQ(sockets.connectAttempts.size(), 2u);
}

TEST_F(RadioRA2Tests, ReportsChangeLevelsAndLedsOnlyOnRealChanges) {
    FakeStreamSocket* socket = connectAndLogIn();
    int levelChanges = 0;
    Connection watch = client.levels.changed.connect([&](const auto&) { ++levelChanges; });
    socket->peerSends("~OUTPUT,5,1,75.00\r\n~OUTPUT,5,1,75\r\n");
    EXPECT_EQ(levelChanges, 1);

    struct Case {
        const char* line;
        std::int64_t id;
        std::optional<double> level;
    };
    const Case cases[] = {
        {"GNET> ~OUTPUT,5,1,20.00", 5, 20},     {"~OUTPUT,,7,1,30", 7, 30},
        {"~OUTPUT,8,2,30", 8, std::nullopt},    {"~OUTPUT,x,1,30", 9, std::nullopt},
        {"~OUTPUT,10,1,nan", 10, std::nullopt}, {"  ~OUTPUT,11,1,-5.5  ", 11, -5.5},
        {"OUTPUT,12,1,30", 12, std::nullopt},
    };
    for (const auto& c : cases) {
        socket->peerSends(std::string(c.line) + "\r\n");
        auto found = client.levels->find(c.id);
        std::optional<double> level;
        if (found != client.levels->end()) level = found->second;
        EXPECT_EQ(level, c.level) << c.line;
    }

    socket->peerSends("~DEVICE,12,81,9,1\r\n");
    EXPECT_EQ(client.leds->at("12:1"), true);
    socket->peerSends("~DEVICE,12,81,9,0\r\n");
    EXPECT_EQ(client.leds->at("12:1"), false);
    socket->peerSends("~DEVICE,12,1,9,1\r\n");
    EXPECT_EQ(client.leds->at("12:1"), true);
    socket->peerSends("~DEVICE,12,1,3\r\n~DEVICE,12,81,9\r\n~DEVICE,13,1,3,1\r\n");
    EXPECT_EQ(client.leds->size(), 1u);
}

TEST_F(RadioRA2Tests, PromptsAreTakenOutOfLinesOfAnyLength) {
    FakeStreamSocket* socket = connectAndLogIn();
    struct Case {
        std::string line;
        std::int64_t id;
    };
    std::string manyPrompts;
    for (int i = 0; i < 200000; ++i) manyPrompts += "GNET> ";
    const Case cases[] = {
        {"~OUTGNET> PUT,5,1,20", 5},
        {"GNGNET> ET> ~OUTPUT,6,GNET> 1,20", 6},
        // One read far past the buffer cap: handled in time that grows with its length only.
        {"~" + manyPrompts + "OUTPUT,7,1,20", 7},
    };
    for (const auto& c : cases) {
        socket->peerSends(c.line + "\r\n");
        EXPECT_EQ(client.levels->count(c.id), 1u) << c.line.substr(0, 40);
    }
}

TEST_F(RadioRA2Tests, LinesSplitAcrossReadsAndEveryKindOfBreakAreHandledOnce) {
    FakeStreamSocket* socket = connectAndLogIn();
    int levelChanges = 0;
    Connection watch = client.levels.changed.connect([&](const auto&) { ++levelChanges; });
    socket->peerSends("~OUTPUT,5,1,7");
    socket->peerSends("5.00\r");
    socket->peerSends("\n~OUTPUT,6,1,1\n~OUTPUT,7,1,2\v~OUTPUT,8,1,3\f");
    EXPECT_EQ(*client.levels, (std::map<std::int64_t, double>{{5, 75}, {6, 1}, {7, 2}, {8, 3}}));
    EXPECT_EQ(levelChanges, 4);

    socket->peerSends("~OUTPUT,9,1,\xC3\xA9\r\n");  // not ASCII: dropped whole
    EXPECT_EQ(client.levels->count(9), 0u);
}

TEST_F(RadioRA2Tests, ARunWithoutLineBreakIsDroppedPastTheBufferCap) {
    FakeStreamSocket* socket = connectAndLogIn();
    socket->peerSends("~OUTPUT,5,1,");
    socket->peerSends(std::string(RadioRA2::kMaxBufferBytes, '9'));
    socket->peerSends("\r\n~OUTPUT,6,1,50\r\n");
    EXPECT_EQ(client.levels->count(5), 0u);
    EXPECT_EQ(client.levels->at(6), 50);
}

TEST_F(RadioRA2Tests, LevelsAreClampedShownAtOnceAndCoalescedPerOutput) {
    FakeStreamSocket* socket = connectAndLogIn();
    client.setLevel(5, 10);
    client.setLevel(5, 20);
    client.setLevel(6, -3);
    client.setLevel(5, 150);
    EXPECT_EQ(*client.levels, (std::map<std::int64_t, double>{{5, 100}, {6, 0}}));
    scheduler.advance(0.11);
    EXPECT_EQ(socket->takeSent(), "");
    scheduler.advance(0.01);
    EXPECT_EQ(socket->takeSent(), "#OUTPUT,5,1,100.00,0\r\n#OUTPUT,6,1,0.00,0\r\n");

    client.setLevel(5, 42);
    scheduler.advance(0.12);
    EXPECT_EQ(socket->takeSent(), "#OUTPUT,5,1,42.00,0\r\n");
}

TEST_F(RadioRA2Tests, KeypadButtonsArePressedAndReleased) {
    FakeStreamSocket* socket = connectAndLogIn();
    client.press(12, 3);
    client.release(12, 3);
    EXPECT_EQ(socket->takeSent(), "#DEVICE,12,3,3\r\n#DEVICE,12,3,4\r\n");
}

TEST_F(RadioRA2Tests, ACatalogArrivingWhileLoggingInQueriesOnlyAfterTheLogin) {
    FakeStreamSocket* socket = use();
    socket->acceptConnection();
    answerCatalog(0, R"(<Project><Output IntegrationID="7"/></Project>)");
    EXPECT_EQ(socket->takeSent(), "");
    socket->peerSends("login: password: ");
    socket->takeSent();
    socket->peerSends("GNET> ");
    EXPECT_NE(socket->takeSent().find("?OUTPUT,7,1\r\n"), std::string::npos);
}

TEST_F(RadioRA2Tests, ACatalogLoadedWhileConnectedQueriesItsOutputs) {
    FakeStreamSocket* socket = connectAndLogIn();
    answerCatalog(0,
                  R"(<Project><Output IntegrationID="7"/><Output IntegrationID="3"/></Project>)");
    EXPECT_EQ(socket->takeSent(), "?OUTPUT,7,1\r\n?OUTPUT,3,1\r\n");
}

TEST_F(RadioRA2Tests, CatalogFailuresKeepOrEmptyTheListsAsTheyShould) {
    use("[fe80::1]:2323");
    EXPECT_EQ(http.exchange(0).request.url, "http://[fe80::1]/DbXmlInfo.xml");
    answerCatalog(0, R"(<P><Output IntegrationID="7" Name="Lamp"/></P>)");
    EXPECT_EQ(client.catalogError.get(), std::nullopt);
    ASSERT_EQ(client.outputs->size(), 1u);

    client.setSettings(settings("10.0.0.5"));
    http.fail(1, TransportError::Kind::timedOut, "The request timed out.");
    EXPECT_EQ(client.catalogError.get(),
              "Couldn't read the repeater's devices: The request timed out.");
    EXPECT_EQ(client.outputs->size(), 1u);

    client.setSettings(settings("10.0.0.6"));
    http.respond(2, 404, "<html><body>Not found</body></html>");
    EXPECT_EQ(client.catalogError.get(), "The repeater's project had no devices");
    EXPECT_TRUE(client.outputs->empty());

    client.setSettings(settings("10.0.0.7"));
    http.respond(3, 200, std::string(RadioRA2Catalog::kMaxBodyBytes + 1, ' '));
    EXPECT_EQ(client.catalogError.get(),
              "Couldn't read the repeater's devices: the project file is too large");

    client.setSettings(settings("evil.example/x?"));
    EXPECT_EQ(http.count(), 4u);
}

TEST_F(RadioRA2Tests, TheCatalogAddressCanPointElsewhereForTests) {
    RadioRA2 other{{sockets, http, scheduler, RadioRA2FactoryLogin{}, "http://127.0.0.1:8080"}};
    other.setSettings(settings("10.0.0.5"));
    other.retain();
    EXPECT_EQ(http.exchange(0).request.url, "http://127.0.0.1:8080/DbXmlInfo.xml");
}

}  // namespace
}  // namespace veldrin::radio_ra2_tests
