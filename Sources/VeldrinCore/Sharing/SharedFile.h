#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "VeldrinCore/Devices/DeviceProfile.h"
#include "VeldrinCore/Foundation/EnumTable.h"
#include "VeldrinCore/Foundation/JsonFwd.h"
#include "VeldrinCore/Model/SharedExportOptions.h"
#include "VeldrinCore/Sharing/SharedControl.h"

namespace veldrin {

// A shared controller or setup file: one JSON document that moves a controller (its device
// description) or a controller with what its controls do (a setup) to another computer.
//
// A controller file has a "device" and no setup name, bank names or controls; a setup file has
// a setup name, one bank name per bank and its controls (possibly none), and a "device" when
// the controller is a described one. Nothing in the document is a secret: mappings carry no
// connection settings, and the privacy pass (`applying`) takes out what the user asks.
struct SharedFile {
    enum class Kind { controller, setup };

    // The "format" of every shared file, and the extension of its file name (without the dot).
    static constexpr std::string_view kFormat = "veldrin";
    static constexpr std::string_view fileExtension = "veldrin";
    // The longest file-name stem, in bytes, that `suggestedFileName` gives before the extension.
    static constexpr std::size_t kMaxFileNameBytes = 200;

    std::string format = std::string(kFormat);
    std::int64_t version = 1;
    Kind kind = Kind::controller;
    std::string controller;      // the controller model's short name
    std::string controllerName;  // its display name
    std::optional<DeviceProfile> device;
    std::optional<std::string> setupName;
    std::optional<std::vector<std::string>> bankNames;
    std::optional<std::vector<SharedControl>> controls;
    std::int64_t createdAt = 0;  // whole seconds since 1970-01-01 00:00:00 UTC
    std::optional<std::string> appVersion;

    // Why an opened file cannot be used: the sentence the import screens show.
    struct ReadError {
        std::string description;
        friend bool operator==(const ReadError&, const ReadError&) = default;
    };
    using ReadResult = std::variant<SharedFile, ReadError>;

    // Reads any file the user opens: a shared file, else a bare device description, which
    // becomes a controller file made at `now` (seconds since 1970). A document that is not a
    // usable shared file is tried as a description, and the failure reported is the
    // description's decoding or validation problem.
    static ReadResult decode(std::string_view bytes, double now);

    // The document: pretty-printed JSON with every object's keys in ascending order, optional
    // fields that hold nothing left out. Text that is not valid UTF-8 is written with U+FFFD.
    std::string encoded() const;

    // "<controller name> – <setup name>.veldrin" (the setup part only when there is one), made
    // safe as a file name: "/" and control characters become "-", surrounding whitespace and
    // leading dots go, invalid UTF-8 is repaired, and the stem is cut to kMaxFileNameBytes.
    std::string suggestedFileName() const;

    // The privacy pass: a copy of a setup file with Hue and OBS names made generic and shell
    // commands left out as `options` say; `obsScenes` are OBS's scene names now, in OBS's order.
    // A controller file, or one without controls, comes back unchanged.
    SharedFile applying(const SharedExportOptions& options,
                        const std::vector<std::string>& obsScenes) const;

    friend bool operator==(const SharedFile&, const SharedFile&) = default;
};

template <>
struct EnumTable<SharedFile::Kind> {
    static constexpr std::array<EnumEntry<SharedFile::Kind>, 2> entries{{
        {SharedFile::Kind::controller, "controller", "Controller"},
        {SharedFile::Kind::setup, "setup", "Setup"},
    }};
};
static_assert(isInDeclarationOrder<SharedFile::Kind>());

// Strict: "format", "version", "kind", "controller", "controllerName" and "createdAt" (in
// exactly the form of internetdate::format) are required; the other keys are optional, and
// whatever is present must decode.
template <>
struct JsonCoding<SharedFile> {
    static Json encode(const SharedFile& file);
    static SharedFile decode(const Json& json, const std::string& path);
};

}  // namespace veldrin
