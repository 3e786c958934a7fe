#include "VeldrinCore/Targets/RadioRA2/XmlEventReader.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace veldrin {
namespace {

// Open elements deeper than this end the read: a document that nests without end can't
// grow the stack of names.
constexpr std::size_t kMaxDepth = 256;

bool isNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Expands the five predefined entities and character references; any other entity makes
// the value malformed (none), since nothing is ever looked up outside the document.
std::optional<std::string> expandEntities(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '<') return std::nullopt;
        if (c != '&') {
            out += c;
            continue;
        }
        const std::size_t end = raw.find(';', i);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view entity = raw.substr(i + 1, end - i - 1);
        if (entity == "lt") {
            out += '<';
        } else if (entity == "gt") {
            out += '>';
        } else if (entity == "amp") {
            out += '&';
        } else if (entity == "quot") {
            out += '"';
        } else if (entity == "apos") {
            out += '\'';
        } else if (entity.size() >= 2 && entity[0] == '#') {
            const bool hex = entity[1] == 'x';
            const std::string_view digits = entity.substr(hex ? 2 : 1);
            std::uint32_t code = 0;
            auto [ptr, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() ||
                code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
                return std::nullopt;
            }
            appendUtf8(out, code);
        } else {
            return std::nullopt;
        }
        i = end;
    }
    return out;
}

class Reader {
  public:
    Reader(std::string_view text, const XmlEventReader::Handlers& handlers)
        : text_(text), handlers_(handlers) {}

    bool run() {
        while (pos_ < text_.size()) {
            const std::size_t open = text_.find('<', pos_);
            if (open == std::string_view::npos) break;
            pos_ = open;
            if (!markup()) return false;
        }
        return open_.empty();
    }

  private:
    bool startsWith(std::string_view prefix) const {
        return text_.substr(pos_, prefix.size()) == prefix;
    }

    bool skipPast(std::string_view terminator) {
        const std::size_t end = text_.find(terminator, pos_);
        if (end == std::string_view::npos) return false;
        pos_ = end + terminator.size();
        return true;
    }

    void skipSpace() {
        while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
    }

    std::string_view name() {
        const std::size_t start = pos_;
        if (pos_ >= text_.size() || !isNameStart(text_[pos_])) return {};
        while (pos_ < text_.size() && isNameChar(text_[pos_])) ++pos_;
        return text_.substr(start, pos_ - start);
    }

    bool markup() {
        if (startsWith("<!--")) return skipPast("-->");
        if (startsWith("<![CDATA[")) return !open_.empty() && skipPast("]]>");
        if (startsWith("<?")) return skipPast("?>");
        if (startsWith("<!DOCTYPE")) return skipDoctype();
        if (startsWith("</")) return endTag();
        return startTag();
    }

    // Skips the declaration with any internal subset in brackets; its content is never used.
    bool skipDoctype() {
        if (sawElement_) return false;
        int brackets = 0;
        for (++pos_; pos_ < text_.size(); ++pos_) {
            const char c = text_[pos_];
            if (c == '[') ++brackets;
            if (c == ']') --brackets;
            if (c == '>' && brackets <= 0) {
                ++pos_;
                return true;
            }
        }
        return false;
    }

    bool endTag() {
        pos_ += 2;
        const std::string_view tag = name();
        skipSpace();
        if (tag.empty() || pos_ >= text_.size() || text_[pos_] != '>') return false;
        ++pos_;
        if (open_.empty() || open_.back() != tag) return false;
        open_.pop_back();
        if (handlers_.onEnd) handlers_.onEnd(tag);
        return true;
    }

    bool startTag() {
        ++pos_;
        if (open_.empty() && sawElement_) return false;  // a second root element
        const std::string_view tag = name();
        if (tag.empty()) return false;
        attributes_.clear();
        while (true) {
            const std::size_t before = pos_;
            skipSpace();
            if (pos_ >= text_.size()) return false;
            if (text_[pos_] == '>' || startsWith("/>")) break;
            if (pos_ == before) return false;  // attributes are separated by white space
            if (!attribute()) return false;
        }
        const bool empty = text_[pos_] == '/';
        pos_ += empty ? 2 : 1;
        if (open_.size() >= kMaxDepth) return false;
        sawElement_ = true;
        if (handlers_.onStart) handlers_.onStart(tag, attributes_);
        if (empty) {
            if (handlers_.onEnd) handlers_.onEnd(tag);
        } else {
            open_.push_back(tag);
        }
        return true;
    }

    bool attribute() {
        const std::string_view key = name();
        if (key.empty()) return false;
        skipSpace();
        if (pos_ >= text_.size() || text_[pos_] != '=') return false;
        ++pos_;
        skipSpace();
        if (pos_ >= text_.size() || (text_[pos_] != '"' && text_[pos_] != '\'')) return false;
        const char quote = text_[pos_++];
        const std::size_t end = text_.find(quote, pos_);
        if (end == std::string_view::npos) return false;
        auto value = expandEntities(text_.substr(pos_, end - pos_));
        pos_ = end + 1;
        if (!value) return false;
        for (const auto& existing : attributes_) {
            if (existing.first == key) return false;
        }
        attributes_.emplace_back(std::string(key), std::move(*value));
        return true;
    }

    std::string_view text_;
    const XmlEventReader::Handlers& handlers_;
    std::size_t pos_ = 0;
    std::vector<std::string_view> open_;
    XmlEventReader::Attributes attributes_;
    bool sawElement_ = false;
};

}  // namespace

bool XmlEventReader::read(std::string_view document, const Handlers& handlers) {
    return Reader(document, handlers).run();
}

const std::string* XmlEventReader::find(const Attributes& attributes, std::string_view name) {
    for (const auto& [key, value] : attributes) {
        if (key == name) return &value;
    }
    return nullptr;
}

}  // namespace veldrin
