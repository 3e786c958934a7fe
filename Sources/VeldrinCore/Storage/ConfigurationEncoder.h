#pragma once

#include <string>
#include <vector>

#include "VeldrinCore/Model/AppConfig.h"

namespace veldrin {

// Encodes one controller's successive configurations into their stored document (compact
// JSON), encoding again only the mappings that changed since the previous document. A
// configuration and the one it was edited from share every mapping entry the edit left alone
// (`MappingLayer`), so a save after a one-mapping edit encodes that one mapping; the text of
// every other entry is kept from the last document.
class ConfigurationEncoder {
  public:
    // The same text as the compact dump of `toJson(config)`, with text that is not valid
    // UTF-8 repaired.
    std::string document(const AppConfig& config);

  private:
    // The entries of a layer last encoded and their texts, kept in step.
    struct EncodedLayer {
        MappingLayer layer;
        std::vector<std::string> texts;
    };

    static void appendLayer(std::string& text, const MappingLayer& layer, EncodedLayer& encoded);

    EncodedLayer mappings_;
    EncodedLayer shiftMappings_;
};

}  // namespace veldrin
