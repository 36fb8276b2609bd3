#include "shared/src/files/zip_archive.h"

#include <sys/stat.h>
#include <zip.h>

#include <memory>

namespace tessarel {
namespace {

using Bytes = std::vector<std::uint8_t>;

[[noreturn]] void failWith(const std::string& what, zip_error_t* error) {
  const std::string text = what + ": " + zip_error_strerror(error);
  zip_error_fini(error);
  throw ZipArchiveError(text);
}

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

std::vector<ZipArchiveEntry> ZipArchive::read(std::span<const std::uint8_t> bytes, const ZipArchiveBounds& bounds) {
  // libzip takes no bytes for an empty archive; an upload of nothing is no archive at all.
  if (bytes.empty()) throw ZipArchiveError("Not a ZIP archive: the file is empty");
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) failWith("Cannot read the archive", &error);
  zip_t* opened = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!opened) {
    zip_source_free(source);
    failWith("Not a ZIP archive", &error);
  }
  zip_error_fini(&error);
  const std::unique_ptr<zip_t, ArchiveCloser> archive(opened);
  const zip_int64_t count = zip_get_num_entries(opened, 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > bounds.maxEntries) {
    throw ZipArchiveError("The archive has more than " + std::to_string(bounds.maxEntries) + " entries");
  }
  std::vector<ZipArchiveEntry> entries;
  entries.reserve(static_cast<std::size_t>(count));
  std::uint64_t total = 0;
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
    const char* name = zip_get_name(opened, index, ZIP_FL_ENC_GUESS);
    if (!name) throw ZipArchiveError(std::string("Damaged archive entry: ") + zip_strerror(opened));
    ZipArchiveEntry entry;
    entry.name = name;
    entry.isDirectory = !entry.name.empty() && entry.name.back() == '/';
    if (!entry.isDirectory) {
      const std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(opened, index, 0));
      if (!file) throw ZipArchiveError("Damaged archive entry \"" + entry.name + "\": " + zip_strerror(opened));
      std::uint8_t chunk[64 * 1024];
      for (;;) {
        const zip_int64_t got = zip_fread(file.get(), chunk, sizeof chunk);
        if (got < 0) {
          throw ZipArchiveError("Damaged archive entry \"" + entry.name +
                                "\": " + zip_error_strerror(zip_file_get_error(file.get())));
        }
        if (got == 0) break;
        total += static_cast<std::uint64_t>(got);
        if (entry.bytes.size() + static_cast<std::size_t>(got) > bounds.maxEntryBytes) {
          throw ZipArchiveError("Archive entry \"" + entry.name + "\" inflates past " +
                                std::to_string(bounds.maxEntryBytes) + " bytes");
        }
        if (total > bounds.maxTotalBytes) {
          throw ZipArchiveError("The archive inflates past " + std::to_string(bounds.maxTotalBytes) + " bytes");
        }
        entry.bytes.insert(entry.bytes.end(), chunk, chunk + got);
      }
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<std::uint8_t> ZipArchive::encode(const std::vector<ZipArchiveEntry>& entries, std::time_t modified) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) failWith("Cannot create the archive", &error);
  const std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> holding(buffer, &zip_source_free);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!archive) failWith("Cannot create the archive", &error);
  zip_error_fini(&error);
  zip_source_keep(buffer);  // read back after zip_close
  for (const ZipArchiveEntry& entry : entries) {
    zip_int64_t index = -1;
    zip_source_t* contents = nullptr;
    if (entry.isDirectory) {
      index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      contents = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
      if (contents) index = zip_file_add(archive, entry.name.c_str(), contents, ZIP_FL_ENC_UTF_8);
    }
    if (index < 0) {
      if (contents) zip_source_free(contents);
      const std::string text = std::string("Cannot add \"") + entry.name + "\": " + zip_strerror(archive);
      zip_discard(archive);
      throw ZipArchiveError(text);
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (!entry.isDirectory) zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 0);
    zip_file_set_mtime(archive, at, modified, 0);
    const zip_uint32_t mode = entry.isDirectory ? (S_IFDIR | 0755) : (S_IFREG | 0644);
    zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, mode << 16);
  }
  if (zip_close(archive) != 0) {
    const std::string text = std::string("Cannot write the archive: ") + zip_strerror(archive);
    zip_discard(archive);
    throw ZipArchiveError(text);
  }
  Bytes bytes;
  if (zip_source_open(buffer) != 0) throw ZipArchiveError("Cannot read the archive back");
  zip_source_seek(buffer, 0, SEEK_END);
  bytes.resize(static_cast<std::size_t>(zip_source_tell(buffer)));
  zip_source_seek(buffer, 0, SEEK_SET);
  const zip_int64_t got = zip_source_read(buffer, bytes.data(), bytes.size());
  zip_source_close(buffer);
  if (got != static_cast<zip_int64_t>(bytes.size())) throw ZipArchiveError("Cannot read the archive back");
  return bytes;
}

}  // namespace tessarel
