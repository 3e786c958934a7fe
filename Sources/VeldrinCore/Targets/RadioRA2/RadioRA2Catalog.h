#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "VeldrinCore/Targets/RadioRA2/RadioRA2Button.h"
#include "VeldrinCore/Targets/RadioRA2/RadioRA2Output.h"
#include "VeldrinCore/Targets/RadioRA2/XmlEventReader.h"

namespace veldrin {

// Reads the outputs and keypad buttons out of the repeater's project file ("DbXmlInfo.xml").
class RadioRA2Catalog {
  public:
    // Project files larger than this are not read.
    static constexpr std::size_t kMaxBodyBytes = 8 * 1024 * 1024;

    struct Contents {
        std::vector<RadioRA2Output> outputs;
        std::vector<RadioRA2Button> buttons;
        bool operator==(const Contents&) const = default;
    };

    // Collects outputs and buttons from element events, for one parse.
    class Delegate {
      public:
        void elementStarted(std::string_view name, const XmlEventReader::Attributes& attributes);
        void elementEnded(std::string_view name);

        Contents contents;

      private:
        struct OpenDevice {
            std::int64_t id = 0;
            std::string name;
        };
        void addButton(const XmlEventReader::Attributes& attributes);
        std::string innermostArea() const { return areas_.empty() ? "" : areas_.back(); }

        std::vector<std::string> areas_;
        std::optional<OpenDevice> device_;
        std::optional<std::int64_t> component_;
    };

    // What the document holds up to its first malformed spot, in document order.
    static Contents parse(std::string_view document);
};

// A plain decimal integer with an optional sign and nothing else; none otherwise.
std::optional<std::int64_t> parseRadioRA2Integer(std::string_view text);

}  // namespace veldrin
