#pragma once

#include <cstdint>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/files/file_bound_error.h"

namespace tessarel {

// A ZIP archive that cannot be read or written; the text says why. One past the reader's bounds is a FileBoundError.
class ZipArchiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One entry of an archive in memory: its "/"-separated path, whether it is a directory, and its inflated bytes.
// For writing only, `sourceFile` names a file whose contents stand in for `bytes`: they are read as the archive is
// written, never held whole in memory.
struct ZipArchiveEntry {
  std::string name;
  bool isDirectory = false;
  std::vector<std::uint8_t> bytes;
  std::string sourceFile;
};

// How much of an uploaded archive is read at most: the number of entries and the inflated size of one entry and of
// all of them. A ZIP bomb or a flood of entries fails at the bound instead of filling the memory.
struct ZipArchiveBounds {
  std::size_t maxEntries = 10'000;
  std::uint64_t maxEntryBytes = 256ULL << 20;
  std::uint64_t maxTotalBytes = 512ULL << 20;
};

// An archive in memory opened for reading the entries a caller asks for, one at a time, so that what it does not
// need (the pictures of a document, say) is never inflated. The bytes are borrowed: they must outlive the reader.
// Not thread-safe; one reader per thread.
class ZipArchiveReader {
 public:
  // Throws ZipArchiveError for bytes that are not a ZIP archive, FileBoundError past the bounds' entry count.
  explicit ZipArchiveReader(std::span<const std::uint8_t> bytes, const ZipArchiveBounds& bounds = {});
  ~ZipArchiveReader();
  ZipArchiveReader(const ZipArchiveReader&) = delete;
  ZipArchiveReader& operator=(const ZipArchiveReader&) = delete;

  // The entries' "/"-separated paths in archive order, directories ending in "/".
  [[nodiscard]] const std::vector<std::string>& names() const { return names_; }

  // The file entry named exactly `name`, inflated and CRC-checked, or none when the archive has no such file. The
  // sizes that the archive states are not trusted: the entry is read up to the smaller of `maxBytes` and the bounds'
  // entry size, and every read counts toward the bounds' total. Throws FileBoundError the moment inflating passes
  // a bound, ZipArchiveError for a damaged entry.
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> read(
      std::string_view name, std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max());

 private:
  std::vector<std::uint8_t> readAt(std::size_t index, std::uint64_t maxBytes);

  struct Archive;
  std::unique_ptr<Archive> archive_;
  ZipArchiveBounds bounds_;
  std::vector<std::string> names_;
  std::uint64_t total_ = 0;

  friend class ZipArchive;
};

// The one reader and writer of ZIP archives in memory (libzip). Pure and thread-safe: run them on the worker pool.
class ZipArchive {
 public:
  // Every entry of `bytes` in archive order, inflated and CRC-checked, as ZipArchiveReader reads them. Throws
  // ZipArchiveError for bytes that are not a ZIP archive or a damaged entry, FileBoundError for a bound passed.
  [[nodiscard]] static std::vector<ZipArchiveEntry> read(std::span<const std::uint8_t> bytes,
                                                         const ZipArchiveBounds& bounds = {});

  // `bytes` with the file entry `name` holding `contents`, every other entry copied over as it is stored (never
  // inflated). Throws ZipArchiveError for bytes that are no archive or have no such entry.
  [[nodiscard]] static std::vector<std::uint8_t> replace(std::span<const std::uint8_t> bytes, std::string_view name,
                                                         std::span<const std::uint8_t> contents);

  // A new archive of `entries` in their order, files deflated, with `modified` as every entry's time and plain
  // Unix file modes. Throws ZipArchiveError when an entry cannot be added (a repeated name, say).
  [[nodiscard]] static std::vector<std::uint8_t> encode(const std::vector<ZipArchiveEntry>& entries,
                                                        std::time_t modified);

  // As encode, but the archive goes to the new file `destination` (which must not exist) with mode 0600, so that
  // neither it nor a large entry given by its source file is held in memory. Nothing is left under that name when
  // it throws. Blocking: on a worker.
  static void encodeToFile(const std::vector<ZipArchiveEntry>& entries, std::time_t modified,
                           const std::string& destination);
};

}  // namespace tessarel
