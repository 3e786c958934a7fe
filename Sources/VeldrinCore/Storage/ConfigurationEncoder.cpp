#include "VeldrinCore/Storage/ConfigurationEncoder.h"

#include "VeldrinCore/Foundation/Json.h"

namespace veldrin {

namespace {

std::string compact(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string ConfigurationEncoder::document(const AppConfig& config) {
    // Everything but the mappings, encoded as a whole; the mappings are put in its place.
    AppConfig settings = config;
    settings.mappings = MappingLayer();
    settings.shiftMappings = MappingLayer();
    const Json encoded = toJson(settings);

    // A compact dump: the keys in the object's (sorted) order, no spaces.
    std::string text = "{";
    for (const auto& [key, value] : encoded.items()) {
        if (text.size() > 1) text += ',';
        text += compact(Json(key));
        text += ':';
        if (key == "mappings") {
            appendLayer(text, config.mappings, mappings_);
        } else if (key == "shiftMappings") {
            appendLayer(text, config.shiftMappings, shiftMappings_);
        } else {
            text += compact(value);
        }
    }
    text += '}';
    return text;
}

void ConfigurationEncoder::appendLayer(std::string& text, const MappingLayer& layer,
                                       EncodedLayer& encoded) {
    encoded.texts.resize(layer.size());
    text += '[';
    for (std::size_t i = 0; i < layer.size(); ++i) {
        if (!layer.sharesEntry(encoded.layer, i)) encoded.texts[i] = compact(toJson(layer[i]));
        if (i > 0) text += ',';
        text += encoded.texts[i];
    }
    text += ']';
    // Holding the entries keeps them from being changed in place or their memory reused.
    encoded.layer = layer;
}

}  // namespace veldrin
