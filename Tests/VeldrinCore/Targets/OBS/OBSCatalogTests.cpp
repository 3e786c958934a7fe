#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OBSClientFixture.h"
#include "VeldrinCore/Targets/OBS/OBSCatalog.h"

namespace veldrin::test::o_b_s_catalog_tests {
namespace {

using Names = std::vector<std::string>;

class OBSCatalogLoads : public OBSClientFixture {
  protected:
    OBSCatalog catalog{client};
};

TEST_F(OBSCatalogLoads, InputsKeepOBSsOrderAndSkipElementsWithoutAName) {
    server.handlers["GetInputList"] = [](const Json&) -> std::optional<Json> {
        return Json{{"inputs",
                     {{{"inputName", "Mic "}, {"inputKind", "pulse_input_capture"}},
                      {{"inputKind", "browser_source"}},
                      {{"inputName", 7}},
                      "Desktop",
                      {{"inputName", "Desktop Audio"}},
                      {{"inputName", "Mic "}}}}};
    };
    connect();
    int told = 0;
    Connection observer = catalog.inputs().changed.connect([&](const Names&) { ++told; });

    catalog.loadInputs();
    server.pump();

    // Untrimmed, unsorted, duplicates kept.
    EXPECT_EQ(catalog.inputs().get(), (Names{"Mic ", "Desktop Audio", "Mic "}));
    EXPECT_EQ(told, 1);
    // An empty request-data object goes out as no data member at all.
    ASSERT_EQ(server.requestTypes().back(), "GetInputList");
    EXPECT_FALSE(server.requests.back().data.has_value());
}

TEST_F(OBSCatalogLoads, AReplyWithoutAListEmptiesItButNoReplyKeepsIt) {
    Json reply{{"inputs", {{{"inputName", "Mic"}}}}};
    server.handlers["GetInputList"] = [&](const Json&) -> std::optional<Json> { return reply; };
    connect();
    catalog.loadInputs();
    server.pump();
    ASSERT_EQ(catalog.inputs().get(), Names{"Mic"});

    // OBS refuses: the earlier list stays.
    server.handlers["GetInputList"] = [](const Json&) -> std::optional<Json> {
        return std::nullopt;
    };
    catalog.loadInputs();
    server.pump();
    EXPECT_EQ(catalog.inputs().get(), Names{"Mic"});

    // The connection drops before the reply: kept as well.
    server.unanswered.insert("GetInputList");
    catalog.loadInputs();
    server.pump();
    server.socket().serverCloses(1000, "");
    EXPECT_EQ(catalog.inputs().get(), Names{"Mic"});

    // Not connected: nothing is sent, nothing changes.
    const auto sent = server.requests.size();
    catalog.loadInputs();
    EXPECT_EQ(server.requests.size(), sent);
    EXPECT_EQ(catalog.inputs().get(), Names{"Mic"});

    // A list of the wrong shape, or none, stores an empty list.
    server.unanswered.clear();
    server.handlers["GetInputList"] = [](const Json&) -> std::optional<Json> {
        return Json{{"inputs", "Mic"}};
    };
    scheduler.advance(OBSClient::kRetryAfterLostConnection);
    server.accept();
    server.pump();
    ASSERT_TRUE(client.isConnected());
    catalog.loadInputs();
    server.pump();
    EXPECT_TRUE(catalog.inputs().get().empty());
}

TEST_F(OBSCatalogLoads, SceneItemsAndFiltersAreKeptPerNameAndReplacedOnlyForTheirOwn) {
    std::map<std::string, Names> scenes{{"A", {"Cam", "Mic"}}, {"B", {"Slides"}}};
    server.handlers["GetSceneItemList"] = [&](const Json& data) -> std::optional<Json> {
        Json items = Json::array();
        for (const auto& name : scenes[data.at("sceneName").get<std::string>()]) {
            items.push_back({{"sourceName", name}, {"sceneItemId", 1}});
        }
        return Json{{"sceneItems", items}};
    };
    server.handlers["GetSourceFilterList"] = [](const Json& data) -> std::optional<Json> {
        if (data.at("sourceName") != "Cam") return std::nullopt;
        return Json{{"filters", {{{"filterName", "Blur"}}, {{"filterEnabled", true}}}}};
    };
    connect();

    catalog.loadItems("A");
    catalog.loadItems("B");
    catalog.loadFilters("Cam");
    catalog.loadFilters("Mic");
    server.pump();
    EXPECT_EQ(catalog.sceneItems().get(),
              (std::map<std::string, Names>{{"A", {"Cam", "Mic"}}, {"B", {"Slides"}}}));
    EXPECT_EQ(server.lastData("GetSceneItemList"), Json({{"sceneName", "B"}}));
    // The refused source gets no entry.
    EXPECT_EQ(catalog.filters().get(), (std::map<std::string, Names>{{"Cam", {"Blur"}}}));

    scenes["A"] = {"Cam 2"};
    scenes["B"] = {};
    catalog.loadItems("A");
    server.pump();
    EXPECT_EQ(catalog.sceneItems().get(),
              (std::map<std::string, Names>{{"A", {"Cam 2"}}, {"B", {"Slides"}}}));

    // Losing OBS clears nothing.
    server.socket().serverCloses(1000, "");
    EXPECT_EQ(catalog.sceneItems().get().size(), 2u);
    EXPECT_EQ(catalog.filters().get().size(), 1u);
}

TEST_F(OBSCatalogLoads, AnEmptySceneOrSourceNameAsksNothing) {
    connect();
    const auto sent = server.requests.size();
    catalog.loadItems("");
    catalog.loadFilters("");
    server.pump();
    EXPECT_EQ(server.requests.size(), sent);
    EXPECT_TRUE(catalog.sceneItems().get().empty());
    EXPECT_TRUE(catalog.filters().get().empty());
}

// A caller chaining loads hears of each one's end once, after its list is stored, whether OBS
// answered, refused or was never asked.
TEST_F(OBSCatalogLoads, EachLoadTellsItsEndOnceAfterStoring) {
    server.handlers["GetInputList"] = [](const Json&) -> std::optional<Json> {
        return Json{{"inputs", {{{"inputName", "Mic"}}}}};
    };
    server.handlers["GetSourceFilterList"] = [](const Json&) -> std::optional<Json> {
        return std::nullopt;
    };
    connect();
    Names ends;
    catalog.loadInputs(
        [&] { ends.push_back("inputs " + std::to_string(catalog.inputs()->size())); });
    EXPECT_TRUE(ends.empty());
    server.pump();
    catalog.loadFilters("Mic", [&] { ends.push_back("filters"); });
    server.pump();
    catalog.loadItems("", [&] { ends.push_back("no scene"); });
    server.socket().serverCloses(1000, "");
    catalog.loadInputs([&] { ends.push_back("offline"); });
    EXPECT_EQ(ends, (Names{"inputs 1", "filters", "no scene", "offline"}));
}

TEST_F(OBSCatalogLoads, AReplyAfterTheCatalogueIsGoneIsDropped) {
    server.handlers["GetInputList"] = [](const Json&) -> std::optional<Json> {
        return Json{{"inputs", {{{"inputName", "Mic"}}}}};
    };
    connect();
    auto early = std::make_unique<OBSCatalog>(client);
    early->loadInputs();
    early.reset();
    server.pump();  // would write into the destroyed catalogue
    SUCCEED();
}

}  // namespace
}  // namespace veldrin::test::o_b_s_catalog_tests
