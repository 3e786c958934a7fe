// A RadioRA 2 repeater's project file. The reader reports balanced element starts and ends up
// to its first malformed spot, and reading the catalog from it never crashes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "VeldrinCore/Targets/RadioRA2/RadioRA2Catalog.h"
#include "VeldrinCore/Targets/RadioRA2/XmlEventReader.h"

using namespace veldrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view document(reinterpret_cast<const char*>(data), size);

    std::vector<std::string> open;
    bool balanced = true;
    XmlEventReader::Handlers handlers;
    handlers.onStart = [&](std::string_view name, const XmlEventReader::Attributes& attributes) {
        FUZZ_CHECK(!name.empty());
        for (const auto& [key, value] : attributes) {
            FUZZ_CHECK(!key.empty());
            FUZZ_CHECK(XmlEventReader::find(attributes, key) != nullptr);
        }
        open.emplace_back(name);
    };
    handlers.onEnd = [&](std::string_view name) {
        if (open.empty() || open.back() != name) {
            balanced = false;
            return;
        }
        open.pop_back();
    };
    const bool wellFormed = XmlEventReader::read(document, handlers);
    FUZZ_CHECK(balanced);  // an end always closes the innermost open element
    if (wellFormed) FUZZ_CHECK(open.empty());

    const auto contents = RadioRA2Catalog::parse(document);
    for (const auto& button : contents.buttons) {
        FUZZ_CHECK(button.id() ==
                   std::to_string(button.device) + ":" + std::to_string(button.component));
    }

    (void)parseRadioRA2Integer(document.substr(0, 32));
    return 0;
}
