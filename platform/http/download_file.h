#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/async/future.h"

typedef struct _GFile GFile;
typedef struct _GFileOutputStream GFileOutputStream;

namespace tessarel::platform {

// A download's file could not be written (a full disk, a missing folder, no permission); the final name is left as
// it was. what() names the file and the system's reason.
class FileWriteError : public std::runtime_error {
 public:
  FileWriteError(const std::filesystem::path& path, const std::string& reason)
      : std::runtime_error("Could not write " + path.string() + ": " + reason) {}
};

// The file a download goes into as it arrives: written to a new temporary beside the final name and renamed onto
// it by commit(), so that a cut or failed download never leaves a partial file under that name (one already there
// stays as it was). Destroyed uncommitted, the temporary is removed. Main loop only, apart from commit's worker.
class DownloadFile {
 public:
  // Creates the temporary; throws FileWriteError when it cannot.
  explicit DownloadFile(std::filesystem::path destination);
  ~DownloadFile();
  DownloadFile(const DownloadFile&) = delete;
  DownloadFile& operator=(const DownloadFile&) = delete;

  // Appends `chunk` without blocking the loop; fails with FileWriteError. One write at a time.
  [[nodiscard]] static Future<void> write(std::shared_ptr<DownloadFile> file, std::string chunk);
  // Closes the temporary and moves it onto the final name on a worker: a rename over an existing file may wait for
  // the file system to flush the new one, which would stall the loop. Fails with FileWriteError. After the last
  // write; nothing else may touch the file meanwhile.
  [[nodiscard]] static Future<void> commit(std::shared_ptr<DownloadFile> file);

  [[nodiscard]] const std::filesystem::path& destination() const { return destination_; }
  [[nodiscard]] std::uint64_t bytesWritten() const { return written_; }

 private:
  void discard() noexcept;

  std::filesystem::path destination_;
  std::filesystem::path temporary_;
  GFile* file_ = nullptr;
  GFileOutputStream* out_ = nullptr;
  std::uint64_t written_ = 0;
};

}  // namespace tessarel::platform
