#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Support/ModelPrinting.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Model/MappingLayer.h"

namespace veldrin::test::mapping_layer_tests {
namespace {

std::vector<EncoderMapping> namedMappings(std::vector<std::string> names) {
    std::vector<EncoderMapping> mappings;
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto mapping = EncoderMapping::factoryDefault(static_cast<std::int64_t>(i));
        mapping.name = names[i];
        mappings.push_back(std::move(mapping));
    }
    return mappings;
}

std::vector<std::string> namesOf(const MappingLayer& layer) {
    std::vector<std::string> names;
    for (const auto& mapping : layer) names.push_back(mapping.name);
    return names;
}

TEST(MappingLayer, KeepsTheListItWasMadeFrom) {
    const auto list = namedMappings({"a", "b", "c"});
    const MappingLayer layer = list;
    EXPECT_EQ(layer.size(), 3u);
    EXPECT_FALSE(layer.empty());
    EXPECT_EQ(layer[1].name, "b");
    EXPECT_EQ(layer.toVector(), list);
    EXPECT_EQ(static_cast<std::vector<EncoderMapping>>(layer), list);
    EXPECT_TRUE(MappingLayer().empty());
    EXPECT_EQ(MappingLayer().begin(), MappingLayer().end());
}

// Every way of writing leaves the copies made before it as they were, and the copy that was
// written differs from them only where it was written.
TEST(MappingLayer, WritingOneCopyLeavesTheOthersAlone) {
    const MappingLayer original = namedMappings({"a", "b", "c"});
    const struct {
        const char* name;
        void (*write)(MappingLayer&);
        std::vector<std::string> expected;
    } cases[] = {
        {"set",
         [](MappingLayer& l) {
             l.set(1, namedMappings({"x", "x"})[1]);
         },
         {"a", "x", "c"}},
        {"subscript", [](MappingLayer& l) { l[2].name = "z"; }, {"a", "b", "z"}},
        {"iteration",
         [](MappingLayer& l) {
             for (auto& m : l) m.name += "!";
         },
         {"a!", "b!", "c!"}},
        {"algorithm",
         [](MappingLayer& l) {
             std::for_each(l.begin(), l.end(), [](EncoderMapping& m) { m.name = "same"; });
         },
         {"same", "same", "same"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MappingLayer copy = original;
        const MappingLayer untouched = copy;
        c.write(copy);
        EXPECT_EQ(namesOf(copy), c.expected);
        EXPECT_EQ(namesOf(original), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_EQ(namesOf(untouched), (std::vector<std::string>{"a", "b", "c"}));
        // Written again after a later copy: the later copy keeps what it saw.
        const MappingLayer later = copy;
        copy[0].name = "again";
        EXPECT_EQ(later[0].name, c.expected[0]);
    }
}

TEST(MappingLayer, CopiesShareTheEntriesNotWritten) {
    MappingLayer layer = namedMappings({"a", "b", "c"});
    const MappingLayer before = layer;
    layer.set(1, EncoderMapping::factoryDefault(1));
    EXPECT_TRUE(layer.sharesEntry(before, 0));
    EXPECT_FALSE(layer.sharesEntry(before, 1));
    EXPECT_TRUE(layer.sharesEntry(before, 2));
    EXPECT_FALSE(layer.sharesEntry(before, 3));  // past the end
    // Reading through a const layer never gives it entries of its own.
    const MappingLayer& reader = layer;
    EXPECT_EQ(reader[0].name, "a");
    EXPECT_TRUE(layer.sharesEntry(before, 0));
}

TEST(MappingLayer, ComparesEntryByEntryAsText) {
    const MappingLayer layer = namedMappings({"a", "Caf\u00E9"});
    EXPECT_EQ(layer, MappingLayer(namedMappings({"a", "Caf\u00E9"})));
    // Canonically equivalent names are one name.
    EXPECT_EQ(layer, MappingLayer(namedMappings({"a", "Cafe\u0301"})));
    EXPECT_NE(layer, MappingLayer(namedMappings({"a", "Cafe"})));
    EXPECT_NE(layer, MappingLayer(namedMappings({"a"})));
    EXPECT_NE(layer, MappingLayer());
}

TEST(AppConfig, CopiesShareTheMappingsAnEditLeavesAlone) {
    const AppConfig before = AppConfig::defaultConfig();
    AppConfig edited = before;
    auto mapping = edited.mapping(300);  // slot 44 on the Shift layer
    mapping.name = "Shifted";
    edited.setMapping(mapping);
    for (const std::int64_t id : {0, 44, 255, 256, 299, 511}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(edited.sharesMapping(before, id));
        EXPECT_EQ(edited.mapping(id), before.mapping(id));
    }
    EXPECT_FALSE(edited.sharesMapping(before, 300));
    EXPECT_EQ(before.mapping(300).name, "");
    // A Shift-layer mapping carries its main mapping's numbers: a change there is a change.
    AppConfig renumbered = before;
    renumbered.mappings[44].encoderCC = 99;
    EXPECT_FALSE(renumbered.sharesMapping(before, 300));
    EXPECT_NE(renumbered.mapping(300), before.mapping(300));
}

}  // namespace
}  // namespace veldrin::test::mapping_layer_tests
