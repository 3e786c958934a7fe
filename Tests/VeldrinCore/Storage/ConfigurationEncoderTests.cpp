#include "VeldrinCore/Storage/ConfigurationEncoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Support/ModelPrinting.h"
#include "VeldrinCore/Foundation/Json.h"

namespace veldrin::test::configuration_encoder_tests {
namespace {

std::string plainDocument(const AppConfig& config) {
    return toJson(config).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// One encoder follows a run of edits, each starting from the configuration before it as the
// engine's do (sharing the untouched mappings), and some that share nothing; every document
// is the plain encoding of its configuration and reads back as it.
TEST(ConfigurationEncoder, EveryDocumentIsThePlainEncodingOfItsConfiguration) {
    const auto rename = [](int id, std::string name) {
        return [id, name](AppConfig& c) {
            EncoderMapping mapping = c.mapping(id);
            mapping.name = name;
            c.setMapping(mapping);
        };
    };
    const struct {
        const char* name;
        std::function<void(AppConfig&)> edit;
    } edits[] = {
        {"nothing", [](AppConfig&) {}},
        {"a main mapping", rename(3, "Mic")},
        {"the same mapping again", rename(3, "Mic 2")},
        {"a Shift mapping", rename(300, "Shifted")},
        {"the first and the last",
         [&](AppConfig& c) {
             rename(0, "First")(c);
             rename(511, "Last")(c);
         }},
        {"a setting, no mapping", [](AppConfig& c) { c.bankNames[1] = "FX \"quoted\""; }},
        {"a kind and its options",
         [](AppConfig& c) {
             c.mappings[9].kind = TargetKind::obs;
             c.mappings[9].obsInput = "Desktop";
         }},
        {"every mapping, shared with nothing",
         [](AppConfig& c) { c = fromJson<AppConfig>(toJson(c)); }},
        {"back to the defaults", [](AppConfig& c) { c = AppConfig(); }},
        {"a mapping after the reset", rename(5, "Again")},
        {"text that is not UTF-8", rename(4, "bad \xff byte")},
    };
    ConfigurationEncoder encoder;
    AppConfig config;
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.name);
        AppConfig next = config;
        edit.edit(next);
        const std::string document = encoder.document(next);
        EXPECT_EQ(document, plainDocument(next));
        EXPECT_EQ(fromJson<AppConfig>(Json::parse(document)), next);
        config = next;
    }
}

}  // namespace
}  // namespace veldrin::test::configuration_encoder_tests
