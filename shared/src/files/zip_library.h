#pragma once

// Only for zip_archive.cpp (kept out of unity batches): libzip, and the libcrypto it brings for encrypted archives,
// cost the first screen thousands of relocations and megabytes of resident pages, and the first screen opens no
// archive, so the library is not linked but opened with dlopen when the first archive is read or written. Each
// function is looked up once; the macros below send the calls through that table, so the code reads as plain libzip
// calls.

#include <zip.h>

#define TESSAREL_ZIP_FUNCTIONS(X)     \
  X(zip_close)                        \
  X(zip_dir_add)                      \
  X(zip_discard)                      \
  X(zip_error_fini)                   \
  X(zip_error_init)                   \
  X(zip_error_init_with_code)         \
  X(zip_error_strerror)               \
  X(zip_fclose)                       \
  X(zip_file_add)                     \
  X(zip_file_get_error)               \
  X(zip_file_replace)                 \
  X(zip_file_set_external_attributes) \
  X(zip_file_set_mtime)               \
  X(zip_fopen_index)                  \
  X(zip_fread)                        \
  X(zip_get_name)                     \
  X(zip_get_num_entries)              \
  X(zip_name_locate)                  \
  X(zip_open)                         \
  X(zip_open_from_source)             \
  X(zip_set_file_compression)         \
  X(zip_source_buffer)                \
  X(zip_source_buffer_create)         \
  X(zip_source_close)                 \
  X(zip_source_file)                  \
  X(zip_source_free)                  \
  X(zip_source_keep)                  \
  X(zip_source_open)                  \
  X(zip_source_read)                  \
  X(zip_source_seek)                  \
  X(zip_source_tell)                  \
  X(zip_strerror)

namespace tessarel {

struct ZipLibrary {
#define TESSAREL_ZIP_POINTER(name) decltype(&::name) name = nullptr;
  TESSAREL_ZIP_FUNCTIONS(TESSAREL_ZIP_POINTER)
#undef TESSAREL_ZIP_POINTER

  // The library's file name, as its package installs it.
  static constexpr const char* kFileName = "libzip.so.4";
};

// Opens the library on the first call and answers its functions; throws ZipArchiveError naming the library or the
// function when it does not open or lacks one. Safe from any thread: the first call opens it once.
[[nodiscard]] const ZipLibrary& zipLibrary();

}  // namespace tessarel

#ifndef TESSAREL_ZIP_NO_REDIRECTS
#define TESSAREL_ZIP_REDIRECT(name) ::tessarel::zipLibrary().name
#define zip_close TESSAREL_ZIP_REDIRECT(zip_close)
#define zip_dir_add TESSAREL_ZIP_REDIRECT(zip_dir_add)
#define zip_discard TESSAREL_ZIP_REDIRECT(zip_discard)
#define zip_error_fini TESSAREL_ZIP_REDIRECT(zip_error_fini)
#define zip_error_init TESSAREL_ZIP_REDIRECT(zip_error_init)
#define zip_error_init_with_code TESSAREL_ZIP_REDIRECT(zip_error_init_with_code)
#define zip_error_strerror TESSAREL_ZIP_REDIRECT(zip_error_strerror)
#define zip_fclose TESSAREL_ZIP_REDIRECT(zip_fclose)
#define zip_file_add TESSAREL_ZIP_REDIRECT(zip_file_add)
#define zip_file_get_error TESSAREL_ZIP_REDIRECT(zip_file_get_error)
#define zip_file_replace TESSAREL_ZIP_REDIRECT(zip_file_replace)
#define zip_file_set_external_attributes TESSAREL_ZIP_REDIRECT(zip_file_set_external_attributes)
#define zip_file_set_mtime TESSAREL_ZIP_REDIRECT(zip_file_set_mtime)
#define zip_fopen_index TESSAREL_ZIP_REDIRECT(zip_fopen_index)
#define zip_fread TESSAREL_ZIP_REDIRECT(zip_fread)
#define zip_get_name TESSAREL_ZIP_REDIRECT(zip_get_name)
#define zip_get_num_entries TESSAREL_ZIP_REDIRECT(zip_get_num_entries)
#define zip_name_locate TESSAREL_ZIP_REDIRECT(zip_name_locate)
#define zip_open TESSAREL_ZIP_REDIRECT(zip_open)
#define zip_open_from_source TESSAREL_ZIP_REDIRECT(zip_open_from_source)
#define zip_set_file_compression TESSAREL_ZIP_REDIRECT(zip_set_file_compression)
#define zip_source_buffer TESSAREL_ZIP_REDIRECT(zip_source_buffer)
#define zip_source_buffer_create TESSAREL_ZIP_REDIRECT(zip_source_buffer_create)
#define zip_source_close TESSAREL_ZIP_REDIRECT(zip_source_close)
#define zip_source_file TESSAREL_ZIP_REDIRECT(zip_source_file)
#define zip_source_free TESSAREL_ZIP_REDIRECT(zip_source_free)
#define zip_source_keep TESSAREL_ZIP_REDIRECT(zip_source_keep)
#define zip_source_open TESSAREL_ZIP_REDIRECT(zip_source_open)
#define zip_source_read TESSAREL_ZIP_REDIRECT(zip_source_read)
#define zip_source_seek TESSAREL_ZIP_REDIRECT(zip_source_seek)
#define zip_source_tell TESSAREL_ZIP_REDIRECT(zip_source_tell)
#define zip_strerror TESSAREL_ZIP_REDIRECT(zip_strerror)
#endif
