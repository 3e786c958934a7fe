#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace veldrin {

// Files of user data written so that a crash or a power loss leaves either the old or the new
// contents, never a mix: a private temporary file beside the target is written, flushed to
// the disk and renamed over it.
namespace AtomicFile {

// Writes `contents` to `path` through a 0600 temporary file in the same folder that is
// flushed and renamed over the target, creating the folder (0700) first. `beforeRename` (for
// tests) runs after the flush; returning false stops there, as a crash would, leaving the old
// file whole. On failure errno tells why.
bool write(const std::string& path, std::string_view contents,
           const std::function<bool()>& beforeRename = {});

// Writes all of `contents` to the open file `fd`, resuming after interruptions.
bool writeAll(int fd, std::string_view contents);

// Creates `folder` and its parents and makes it private to the user (0700).
bool makePrivateFolder(const std::string& folder);

// Flushes a folder's entries (the names renamed into it) to the disk.
bool syncFolder(int folderFD);

}  // namespace AtomicFile

}  // namespace veldrin
