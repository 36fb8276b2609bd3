#pragma once

#include <cstdint>
#include <ctime>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessarel {

// A ZIP archive that cannot be read or written, or one past the reader's bounds; the text says which.
class ZipArchiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One entry of an archive in memory: its "/"-separated path, whether it is a directory, and its inflated bytes.
struct ZipArchiveEntry {
  std::string name;
  bool isDirectory = false;
  std::vector<std::uint8_t> bytes;
};

// How much of an uploaded archive is read at most: the number of entries and the inflated size of one entry and of
// all of them. A ZIP bomb or a flood of entries fails at the bound instead of filling the memory.
struct ZipArchiveBounds {
  std::size_t maxEntries = 10'000;
  std::uint64_t maxEntryBytes = 256ULL << 20;
  std::uint64_t maxTotalBytes = 512ULL << 20;
};

// The one reader and writer of ZIP archives in memory (libzip). Pure and thread-safe: run them on the worker pool.
class ZipArchive {
 public:
  // Every entry of `bytes` in archive order, inflated and CRC-checked. The sizes that the archive states are not
  // trusted: each entry is read up to its bound. Throws ZipArchiveError for bytes that are not a ZIP archive, a
  // damaged entry, or a bound passed.
  [[nodiscard]] static std::vector<ZipArchiveEntry> read(std::span<const std::uint8_t> bytes,
                                                         const ZipArchiveBounds& bounds = {});

  // A new archive of `entries` in their order, files deflated, with `modified` as every entry's time and plain
  // Unix file modes. Throws ZipArchiveError when an entry cannot be added (a repeated name, say).
  [[nodiscard]] static std::vector<std::uint8_t> encode(const std::vector<ZipArchiveEntry>& entries,
                                                        std::time_t modified);
};

}  // namespace tessarel
