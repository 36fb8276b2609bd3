#pragma once

#include <cstdint>
#include <filesystem>

typedef struct _GInputStream GInputStream;

namespace tessarel::platform {

// A stream of `length` bytes of the file from `offset` on, read from the disk as it is consumed, so that a request
// body of any size costs a few buffers of memory. Seekable within the range, so that libsoup can send it again on a
// new connection. Reads may run on GIO's worker threads; the stream is used by one reader at a time. A file shorter
// than the range ends the stream early. Throws std::system_error when the file cannot be opened. The caller owns
// the returned reference.
[[nodiscard]] GInputStream* openFileRangeStream(const std::filesystem::path& path, std::uint64_t offset,
                                                std::uint64_t length);

}  // namespace tessarel::platform
