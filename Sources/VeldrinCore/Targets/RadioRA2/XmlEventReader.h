#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veldrin {

// A small non-validating XML reader that reports element starts (with their attributes) and
// element ends, in document order. Text, comments, processing instructions and CDATA are
// passed over; a document type declaration is skipped whole, so no external entity or DTD is
// ever fetched, and only the predefined entities and character references are expanded in
// attribute values. Names are taken as written (no namespace processing).
class XmlEventReader {
  public:
    using Attributes = std::vector<std::pair<std::string, std::string>>;

    struct Handlers {
        std::function<void(std::string_view name, const Attributes& attributes)> onStart;
        std::function<void(std::string_view name)> onEnd;
    };

    // Reads `document`, calling the handlers as it goes, and stops at the first malformed
    // spot. True when the whole document was well formed as far as this reader checks
    // (matching tags, quoted attributes, known entities).
    static bool read(std::string_view document, const Handlers& handlers);

    // The value of attribute `name`, or none.
    static const std::string* find(const Attributes& attributes, std::string_view name);
};

}  // namespace veldrin
