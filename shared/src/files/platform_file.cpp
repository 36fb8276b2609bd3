/*
 * Holds a chosen file either as a buffer in `bytes_` or as a path, and answers requests for its
 * length and contents from whichever is there. The reading methods test `bytes_` first: a buffer
 * yields a future that is ready at once, and a path hands a blocking helper to a worker.
 * LocalPlatformFile fills the buffer when it is made, so it never reaches the path branch.
 */
#include "shared/src/files/platform_file.h"

#include <glib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/async/worker.h"

namespace tessarel {
namespace {

// "/tmp/a.pdf" gives "a.pdf"; a path ending in "/" gives an empty name.
std::string lastSegment(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

PlatformFile::Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::system_error(errno, std::generic_category(), "Cannot read \"" + path + "\"");
  return PlatformFile::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::shared_ptr<const PlatformFile::Bytes> platformFileReadShared(const std::string& path) {
  return std::make_shared<const PlatformFile::Bytes>(readFile(path));
}

std::int64_t fileSize(const std::string& path) { return static_cast<std::int64_t>(std::filesystem::file_size(path)); }

platform::Future<LocalPlatformFile> localFileOf(std::string path) {
  // `path` is copied here, not moved, because the name is still taken from it after the wait.
  platform::Future<PlatformFile::Bytes> reading = platform::runOnWorker(&readFile, path);
  PlatformFile::Bytes bytes = co_await reading;
  co_return LocalPlatformFile(lastSegment(path), std::move(bytes));
}

}  // namespace

// `name_` is declared before `path_`, so it is initialised while `path` still holds its text;
// swapping the members would take the name from a moved-from string.
PlatformFile::PlatformFile(std::string path) : name_(lastSegment(path)), path_(std::move(path)) {}

// `bytes` must not be null: `path_` stays empty here, and the reading methods dereference it when
// there is no buffer.
PlatformFile::PlatformFile(std::string name, std::shared_ptr<const Bytes> bytes)
    : bytes_(std::move(bytes)), name_(std::move(name)) {}

platform::Future<std::int64_t> PlatformFile::length() const {
  if (bytes_) return platform::Future<std::int64_t>::ready(static_cast<std::int64_t>(bytes_->size()));
  return platform::runOnWorker(&fileSize, *path_);
}

platform::Future<PlatformFile::Bytes> PlatformFile::readAsBytes() const {
  // Copies the whole buffer; sharedBytes() hands out the pointer instead.
  if (bytes_) return platform::Future<Bytes>::ready(*bytes_);
  return platform::runOnWorker(&readFile, *path_);
}

platform::Future<std::shared_ptr<const PlatformFile::Bytes>> PlatformFile::sharedBytes() const {
  if (bytes_) return platform::Future<std::shared_ptr<const Bytes>>::ready(bytes_);
  return platform::runOnWorker(&platformFileReadShared, *path_);
}

LocalPlatformFile::LocalPlatformFile(std::string name, Bytes bytes)
    : PlatformFile(std::move(name), std::make_shared<const Bytes>(std::move(bytes))) {}

LocalPlatformFile::LocalPlatformFile(std::string name, std::shared_ptr<const Bytes> bytes)
    : PlatformFile(std::move(name), std::move(bytes)) {}

platform::Future<LocalPlatformFile> LocalPlatformFile::fromPath(std::string path) {
  return localFileOf(std::move(path));
}

std::string LocalPlatformFile::uri() const {
  // GLib allocates the text, hence g_free below. Base64 turns each started group of 3 bytes into 4
  // characters, so 4 bytes become 8.
  gchar* encoded = g_base64_encode(bytes_->data(), bytes_->size());
  std::string uri = std::string("data:application/octet-stream;base64,") + encoded;
  g_free(encoded);
  return uri;
}

}  // namespace tessarel
