#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"

namespace tessarel {

// A file the user chose: a path from the selection dialog, or bytes made from a drop (LocalPlatformFile). A cheap
// copyable value; bytes are shared between copies.
class PlatformFile {
 public:
  using Bytes = std::vector<std::uint8_t>;

  // A file on disk; its name is the path's last segment.
  explicit PlatformFile(std::string path);

  [[nodiscard]] const std::string& name() const { return name_; }
  // None for a file that lives in memory only.
  [[nodiscard]] const std::optional<std::string>& path() const { return path_; }

  // The byte count; for a file on disk read off the main loop.
  [[nodiscard]] platform::Future<std::int64_t> length() const;
  // The contents; for a file on disk read off the main loop.
  [[nodiscard]] platform::Future<Bytes> readAsBytes() const;
  // The contents as one buffer, not copied: the bytes a file in memory holds, or a file on disk read once off the
  // main loop into a new buffer, which a LocalPlatformFile made from it shares in turn.
  [[nodiscard]] platform::Future<std::shared_ptr<const Bytes>> sharedBytes() const;

 protected:
  PlatformFile(std::string name, std::shared_ptr<const Bytes> bytes);

  std::shared_ptr<const Bytes> bytes_;

 private:
  std::string name_;
  std::optional<std::string> path_;
};

// A dropped local file carried as its bytes, read when it was made, so that it goes wherever a picked file can.
// It has no file-system path: its URI is a data URI.
class LocalPlatformFile : public PlatformFile {
 public:
  LocalPlatformFile(std::string name, Bytes bytes);
  // Over a buffer that others (a preview) share.
  LocalPlatformFile(std::string name, std::shared_ptr<const Bytes> bytes);

  // Reads the file off the main loop; the name is the path's last segment.
  [[nodiscard]] static platform::Future<LocalPlatformFile> fromPath(std::string path);

  // "data:application/octet-stream;base64," and the bytes, made when asked for.
  [[nodiscard]] std::string uri() const;
  [[nodiscard]] const Bytes& bytes() const { return *bytes_; }
};

}  // namespace tessarel
