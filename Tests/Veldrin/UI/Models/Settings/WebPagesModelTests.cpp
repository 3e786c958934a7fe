#include "Veldrin/UI/Models/Settings/WebPagesModel.h"

#include <gtest/gtest.h>

#include "Support/DeviceManagerFixture.h"
#include "Support/FakeWebListener.h"
#include "Support/SequentialRandomSource.h"
#include "VeldrinCore/Web/WebServer.h"

namespace veldrin::test::web_pages_model_tests {
namespace {

using Link = WebPagesModel::Link;

struct WebPagesFixture : DeviceManagerFixture {
    FakeWebListener listener;
    SequentialRandomSource random;
    std::string hostName = "studio";
    std::unique_ptr<WebServer> web;

    WebPagesFixture() {
        make();
        web = std::make_unique<WebServer>(
            *manager, WebServer::Services{defaults, secrets, scheduler, scheduler, random, listener,
                                          [this] { return hostName; }});
    }
};

TEST(WebPagesModel, ShowsTheLinksOfWhatIsServedAndToWhom) {
    WebPagesFixture f;
    WebPagesModel model(*f.web);
    int redraws = 0;
    const auto watches = model.observe([&] { ++redraws; });
    EXPECT_EQ(model.shown(), WebPagesModel::Shown{});

    model.setEnabled(true);
    const std::vector<Link> local{{"OBS overlay", "http://localhost:9033/overlay"},
                                  {"Companion screen", "http://localhost:9033/panel"}};
    EXPECT_EQ(model.shown().links, local);
    EXPECT_FALSE(model.shown().code);

    model.setAllowsNetwork(true);
    const std::string code = f.web->code();
    std::vector<Link> all = local;
    all.push_back({"On another device", "http://studio.local:9033/panel?code=" + code});
    EXPECT_EQ(model.shown().links, all);
    EXPECT_EQ(model.shown().code, code);
    f.hostName = "Studio.LOCAL";
    EXPECT_EQ(model.shown().links.back().address, "http://Studio.LOCAL:9033/panel?code=" + code);
    EXPECT_GE(redraws, 2);

    // Off: nothing but the switch, the network choice kept for next time.
    model.setEnabled(false);
    EXPECT_TRUE(model.shown().links.empty());
    EXPECT_FALSE(model.shown().code);
    EXPECT_EQ(f.defaults.boolValue(WebServer::kNetworkKey), true);
}

}  // namespace
}  // namespace veldrin::test::web_pages_model_tests
