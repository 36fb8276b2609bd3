/*
 * Creates one temporary directory per process on first use, gives out unique names in it and
 * writes files readable by their owner alone. privateTemporaryName() goes through
 * privateTempDirectory(), so asking for a name may create the directory or throw.
 * writePrivateFile() works on whatever directory it is given and removes a file whose writing
 * fails.
 */
#include "shared/src/files/private_temp_directory.h"

#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace tessarel {
namespace {

std::filesystem::path& madeDirectory() {
  static std::filesystem::path directory;
  return directory;
}

void removeAtExit() {
  std::error_code ignored;
  std::filesystem::remove_all(madeDirectory(), ignored);
}

}  // namespace

const std::filesystem::path& privateTempDirectory() {
  // The static's initialiser runs once even when threads race here; if it throws, the next call
  // tries again.
  static const std::filesystem::path& directory = []() -> const std::filesystem::path& {
    GError* error = nullptr;
    gchar* made = g_dir_make_tmp("tessarel-XXXXXX", &error);
    if (!made) {
      const std::string text = error ? error->message : "unknown error";
      g_clear_error(&error);
      throw std::runtime_error("Cannot make a private temporary directory: " + text);
    }
    madeDirectory() = made;
    g_free(made);
    // Registered after madeDirectory() built its static path: exit work runs in reverse order, so
    // the path still exists when removeAtExit() reads it.
    std::atexit(&removeAtExit);
    return madeDirectory();
  }();
  return directory;
}

std::filesystem::path privateTemporaryName(std::string_view prefix, std::string_view extension) {
  // The increment is atomic and comes first, so "page-" and ".png" give "page-1.png", then
  // "page-2.png".
  static std::atomic<unsigned> next{0};
  std::string name(prefix);
  name += std::to_string(++next);
  name += extension;
  return privateTempDirectory() / name;
}

std::filesystem::path writePrivateFile(const std::filesystem::path& directory, const std::string& name,
                                       std::span<const std::uint8_t> bytes) {
  // A separator or ".." could lead out of `directory`, and a NUL would cut the name short in the
  // system calls.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos) {
    throw std::runtime_error("Not a plain file name: " + name.substr(0, 80));
  }
  const std::filesystem::path path = directory / name;
  // Unlinking drops a link itself, not its target; a missing file is the usual case.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    throw std::runtime_error("Cannot replace " + path.string() + ": " + std::strerror(errno));
  }
  // O_EXCL makes the call fail if something took the name again since the unlink.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("Cannot create " + path.string() + ": " + std::strerror(errno));
  std::size_t written = 0;
  // write() may take fewer bytes than offered, so the loop goes on from `written`; empty input
  // leaves an empty file.
  while (written < bytes.size()) {
    const ssize_t done = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      // Saved first, since close() and unlink() may change errno.
      const std::string reason = std::strerror(errno);
      ::close(fd);
      ::unlink(path.c_str());
      throw std::runtime_error("Cannot write " + path.string() + ": " + reason);
    }
    written += static_cast<std::size_t>(done);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    ::unlink(path.c_str());
    throw std::runtime_error("Cannot write " + path.string() + ": " + std::strerror(errno));
  }
  return path;
}

}  // namespace tessarel
