/*
 * Reads, creates and edits ZIP archives through libzip and turns its errors into exceptions.
 * Reading inflates entries in chunks and checks them against the bounds as they grow. Writing only
 * queues entries: libzip fetches their contents at zip_close, so buffers and source files must
 * stay in place until then. A source belongs to the archive once libzip has accepted it and to the
 * caller before that, and an archive written to memory needs one more reference to its buffer so
 * that it can be read back after the close.
 */
#include "shared/src/files/zip_archive.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "shared/src/files/zip_library.h"

namespace tessarel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The text is built first, because the message belongs to the error that zip_error_fini clears.
[[noreturn]] void failWith(const std::string& what, zip_error_t* error) {
  const std::string text = what + ": " + zip_error_strerror(error);
  zip_error_fini(error);
  throw ZipArchiveError(text);
}

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// What a closed archive wrote into its buffer source.
Bytes zipArchiveWrittenBytes(zip_source_t* buffer) {
  Bytes bytes;
  if (zip_source_open(buffer) != 0) throw ZipArchiveError("Cannot read the archive back");
  // The position at the end gives the size, and it must go back to the start before the read.
  zip_source_seek(buffer, 0, SEEK_END);
  bytes.resize(static_cast<std::size_t>(zip_source_tell(buffer)));
  zip_source_seek(buffer, 0, SEEK_SET);
  const zip_int64_t got = zip_source_read(buffer, bytes.data(), bytes.size());
  zip_source_close(buffer);
  // A short read and a failed one (-1) both differ from the size, so a partly filled buffer is
  // never returned.
  if (got != static_cast<zip_int64_t>(bytes.size())) throw ZipArchiveError("Cannot read the archive back");
  return bytes;
}

// Adds `entries` to the new `archive` and closes it, which writes it out; on any failure the archive is discarded
// and ZipArchiveError thrown.
void writeZipArchiveEntries(zip_t* archive, const std::vector<ZipArchiveEntry>& entries, std::time_t modified) {
  for (const ZipArchiveEntry& entry : entries) {
    zip_int64_t index = -1;
    zip_source_t* contents = nullptr;
    if (entry.isDirectory) {
      index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      // The 0 leaves the bytes in the caller's hands, so `entries` must live until zip_close below
      // has read them. The -1 takes the source file through to its end.
      contents = entry.sourceFile.empty() ? zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0)
                                          : zip_source_file(archive, entry.sourceFile.c_str(), 0, -1);
      // Success hands `contents` to the archive; on failure it is still ours, which is why the
      // branch below frees it. A source that could not be made leaves index at -1 and ends in that
      // branch too.
      if (contents) index = zip_file_add(archive, entry.name.c_str(), contents, ZIP_FL_ENC_UTF_8);
    }
    if (index < 0) {
      if (contents) zip_source_free(contents);
      // Copied before zip_discard, which frees the archive that the message belongs to.
      const std::string text = std::string("Cannot add \"") + entry.name + "\": " + zip_strerror(archive);
      zip_discard(archive);
      throw ZipArchiveError(text);
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (!entry.isDirectory) zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 0);
    zip_file_set_mtime(archive, at, modified, 0);
    // The Unix mode goes into the upper 16 bits of the external attributes: a file's 0100644 is
    // 0x81A4 and is stored as 0x81A40000.
    const zip_uint32_t mode = entry.isDirectory ? (S_IFDIR | 0755) : (S_IFREG | 0644);
    zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, mode << 16);
  }
  // A failed zip_close leaves the archive open, so it still has to be discarded.
  if (zip_close(archive) != 0) {
    const std::string text = std::string("Cannot write the archive: ") + zip_strerror(archive);
    zip_discard(archive);
    throw ZipArchiveError(text);
  }
}

}  // namespace

// Keeps libzip's handle out of the header. Discarding suits an archive opened only for reading, as
// there is nothing to write back. Being a finished member, it is also released when the reader's
// constructor throws after the open.
struct ZipArchiveReader::Archive {
  zip_t* zip = nullptr;
  ~Archive() {
    if (zip) zip_discard(zip);
  }
};

ZipArchiveReader::ZipArchiveReader(std::span<const std::uint8_t> bytes, const ZipArchiveBounds& bounds)
    : archive_(std::make_unique<Archive>()), bounds_(bounds) {
  // libzip takes no bytes for an empty archive; an upload of nothing is no archive at all.
  if (bytes.empty()) throw ZipArchiveError("Not a ZIP archive: the file is empty");
  zip_error_t error;
  zip_error_init(&error);
  // The 0 means that libzip neither copies nor frees the bytes, hence the rule that they outlive
  // the reader.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) failWith("Cannot read the archive", &error);
  archive_->zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive_->zip) {
    // Only a successful open takes the source over.
    zip_source_free(source);
    failWith("Not a ZIP archive", &error);
  }
  zip_error_fini(&error);
  const zip_int64_t count = zip_get_num_entries(archive_->zip, 0);
  // Checked before any name is read. With the default bounds 10'000 entries pass and 10'001 fail.
  if (count < 0 || static_cast<std::uint64_t>(count) > bounds_.maxEntries) {
    throw FileBoundError("The archive has more than " + std::to_string(bounds_.maxEntries) + " entries");
  }
  names_.reserve(static_cast<std::size_t>(count));
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
    // Names are kept in libzip's order, so a position in names_ is also the entry index that
    // readAt passes on.
    const char* name = zip_get_name(archive_->zip, index, ZIP_FL_ENC_GUESS);
    if (!name) throw ZipArchiveError(std::string("Damaged archive entry: ") + zip_strerror(archive_->zip));
    names_.emplace_back(name);
  }
}

// Defined here because the unique_ptr needs the complete Archive to delete it.
ZipArchiveReader::~ZipArchiveReader() = default;

std::optional<std::vector<std::uint8_t>> ZipArchiveReader::read(std::string_view name, std::uint64_t maxBytes) {
  for (std::size_t index = 0; index < names_.size(); ++index) {
    // When several entries have the same name, the first is read. A name ending in "/" is never
    // matched.
    if (names_[index] == name && !name.ends_with('/')) return readAt(index, maxBytes);
  }
  return std::nullopt;
}

// total_ lasts as long as the reader, so an entry read twice counts twice toward the bound on the
// whole archive.
Bytes ZipArchiveReader::readAt(std::size_t index, std::uint64_t maxBytes) {
  const std::string& name = names_[index];
  const std::uint64_t limit = std::min(maxBytes, bounds_.maxEntryBytes);
  const std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive_->zip, index, 0));
  if (!file) throw ZipArchiveError("Damaged archive entry \"" + name + "\": " + zip_strerror(archive_->zip));
  Bytes bytes;
  std::uint8_t chunk[64 * 1024];
  for (;;) {
    // Reads on until libzip reports the end, since it checks the CRC there. Returning sooner would
    // skip that check.
    const zip_int64_t got = zip_fread(file.get(), chunk, sizeof chunk);
    if (got < 0) {
      throw ZipArchiveError("Damaged archive entry \"" + name +
                            "\": " + zip_error_strerror(zip_file_get_error(file.get())));
    }
    if (got == 0) break;
    total_ += static_cast<std::uint64_t>(got);
    // Both bounds are checked before the chunk is appended, so `bytes` never grows past `limit`.
    // An entry of exactly `limit` bytes passes.
    if (bytes.size() + static_cast<std::size_t>(got) > limit) {
      throw FileBoundError("Archive entry \"" + name + "\" inflates past " + std::to_string(limit) + " bytes");
    }
    if (total_ > bounds_.maxTotalBytes) {
      throw FileBoundError("The archive inflates past " + std::to_string(bounds_.maxTotalBytes) + " bytes");
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return bytes;
}

std::vector<ZipArchiveEntry> ZipArchive::read(std::span<const std::uint8_t> bytes, const ZipArchiveBounds& bounds) {
  ZipArchiveReader reader(bytes, bounds);
  std::vector<ZipArchiveEntry> entries;
  entries.reserve(reader.names().size());
  for (std::size_t index = 0; index < reader.names().size(); ++index) {
    ZipArchiveEntry entry;
    entry.name = reader.names()[index];
    entry.isDirectory = !entry.name.empty() && entry.name.back() == '/';
    // Read by index and not by name, so that entries sharing a name each get their own contents.
    if (!entry.isDirectory) entry.bytes = reader.readAt(index, bounds.maxEntryBytes);
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<std::uint8_t> ZipArchive::encode(const std::vector<ZipArchiveEntry>& entries, std::time_t modified) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) failWith("Cannot create the archive", &error);
  // Frees one reference to the buffer on every way out. A successful open hands the first
  // reference to the archive, and the zip_source_keep below adds the one released here. If the
  // open fails, the first is still ours to free.
  const std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> holding(buffer, zip_source_free);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!archive) failWith("Cannot create the archive", &error);
  zip_error_fini(&error);
  zip_source_keep(buffer);  // read back after zip_close
  writeZipArchiveEntries(archive, entries, modified);
  return zipArchiveWrittenBytes(buffer);
}

void ZipArchive::encodeToFile(const std::vector<ZipArchiveEntry>& entries, std::time_t modified,
                              const std::string& destination) {
  int code = 0;
  // ZIP_EXCL refuses a name that exists, so the chmod and unlink below act on the file created
  // here and not on an older one.
  zip_t* archive = zip_open(destination.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
  if (!archive) {
    // zip_open reports a bare code, which is made into a zip_error_t so that failWith can word it.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    failWith("Cannot create " + destination, &error);
  }
  // libzip writes a temporary beside the name and renames it at the close, with the umask's mode: the close is the
  // only step that leaves a file, and the archive is narrowed to its owner at once.
  writeZipArchiveEntries(archive, entries, modified);
  if (::chmod(destination.c_str(), 0600) != 0) {
    // Taken before the unlink, which may change errno.
    const std::string reason = std::strerror(errno);
    ::unlink(destination.c_str());
    throw ZipArchiveError("Cannot write " + destination + ": " + reason);
  }
}

std::vector<std::uint8_t> ZipArchive::replace(std::span<const std::uint8_t> bytes, std::string_view name,
                                              std::span<const std::uint8_t> contents) {
  // Also keeps a size of 0 from malloc, which may answer it with null and so look like a lack of
  // memory.
  if (bytes.empty()) throw ZipArchiveError("Not a ZIP archive: the file is empty");
  zip_error_t error;
  zip_error_init(&error);
  // libzip writes the new archive over the buffer it was given and frees that one: it gets a copy of its own.
  void* copy = std::malloc(bytes.size());
  if (!copy) throw std::bad_alloc();
  std::memcpy(copy, bytes.data(), bytes.size());
  // The 1 makes libzip free `copy` along with the buffer, so it has to come from malloc. Until
  // this call succeeds the copy is still ours to free.
  zip_source_t* buffer = zip_source_buffer_create(copy, bytes.size(), 1, &error);
  if (!buffer) {
    std::free(copy);
    failWith("Cannot read the archive", &error);
  }
  // Holds the buffer's reference in the same way as encode does.
  const std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> holding(buffer, zip_source_free);
  zip_t* archive = zip_open_from_source(buffer, ZIP_CHECKCONS, &error);
  if (!archive) failWith("Not a ZIP archive", &error);
  zip_error_fini(&error);
  zip_source_keep(buffer);  // read back after zip_close
  // libzip needs a terminated string, which a string_view does not promise.
  const std::string wanted(name);
  const zip_int64_t index = zip_name_locate(archive, wanted.c_str(), ZIP_FL_ENC_GUESS);
  zip_source_t* replacement = index < 0 ? nullptr : zip_source_buffer(archive, contents.data(), contents.size(), 0);
  // Without such an entry `replacement` is null, and the test stops before -1 is cast to an index.
  // A successful replace takes the source over, but `contents` is read only at zip_close and must
  // stay valid until then.
  if (!replacement || zip_file_replace(archive, static_cast<zip_uint64_t>(index), replacement, 0) < 0) {
    if (replacement) zip_source_free(replacement);
    const std::string text =
        "Cannot replace \"" + wanted + "\": " + (index < 0 ? "no such entry" : zip_strerror(archive));
    zip_discard(archive);
    throw ZipArchiveError(text);
  }
  // The new archive is written into the buffer here; up to this point the entry was only marked as
  // replaced.
  if (zip_close(archive) != 0) {
    const std::string text = std::string("Cannot write the archive: ") + zip_strerror(archive);
    zip_discard(archive);
    throw ZipArchiveError(text);
  }
  return zipArchiveWrittenBytes(buffer);
}

}  // namespace tessarel
