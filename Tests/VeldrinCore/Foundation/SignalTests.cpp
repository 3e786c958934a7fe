#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin::signal_tests {
namespace {

TEST(Signal, CallsSlotsInConnectionOrderUntilTheirConnectionsEnd) {
    Signal<int> signal;
    std::vector<std::string> calls;
    Connection first =
        signal.connect([&](int v) { calls.push_back("first " + std::to_string(v)); });
    {
        Connection second =
            signal.connect([&](int v) { calls.push_back("second " + std::to_string(v)); });
        signal.notify(1);
    }
    signal.notify(2);
    first.disconnect();
    signal.notify(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "first 2"}));
    EXPECT_EQ(signal.connectionCount(), 0u);
}

TEST(Signal, SlotsMayDisconnectOthersOrConnectNewOnesWhileItEmits) {
    Signal<> signal;
    std::vector<std::string> calls;
    Connection late;
    Connection victim;
    Connection killer = signal.connect([&] {
        calls.push_back("killer");
        victim.disconnect();
        late = signal.connect([&] { calls.push_back("late"); });
    });
    victim = signal.connect([&] { calls.push_back("victim"); });

    signal.notify();  // the victim is gone before its turn; the late slot waits
    EXPECT_EQ(calls, (std::vector<std::string>{"killer"}));
    calls.clear();
    killer.disconnect();
    signal.notify();
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST(Signal, ConnectionsMayOutliveTheirSignal) {
    Connection connection;
    {
        Signal<> signal;
        connection = signal.connect([] {});
    }
    connection.disconnect();  // must not touch the destroyed signal
    EXPECT_FALSE(connection.isConnected());
}

TEST(ConnectionMaker, CancelsOnceWhileItsOwnerLivesAndNeverAfter) {
    std::vector<std::string> cancelled;
    Connection early;
    Connection late;
    {
        ConnectionMaker maker;
        early = maker.make([&] { cancelled.push_back("early"); });
        late = maker.make([&] { cancelled.push_back("late"); });
        early.disconnect();
        early.disconnect();
    }
    late.disconnect();  // its owner is gone: the cancel must not run
    EXPECT_EQ(cancelled, std::vector<std::string>{"early"});
    EXPECT_FALSE(late.isConnected());
}

TEST(Published, AnnouncesOnlyRealChangesAfterTheValueIsSet) {
    Published<int> value(1);
    std::vector<int> seen;
    Connection c = value.changed.connect([&](const int& v) { seen.push_back(v * 10 + *value); });
    value = 1;
    value = 2;
    value.modify([](int& v) { v = 3; });
    EXPECT_EQ(seen, (std::vector<int>{22, 33}));
}

}  // namespace
}  // namespace veldrin::signal_tests
