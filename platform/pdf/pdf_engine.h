#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/pdf/pdf_document.h"

namespace tessarel::platform {

// What a holder asks the engine for: bytes, and the source name under which they are shared. An empty name shares
// nothing: every open of it loads its own document.
struct PdfDocumentRef {
  std::string sourceName;
  std::shared_ptr<const PdfDocument::Bytes> bytes;
};

// The one PDF engine of the process, initialised once at start-up. References with one non-empty source name
// resolve to one loaded document, opened once while any holder keeps it (and while its open is under way); when
// the last holder lets go the next open loads it afresh. A failed open is not kept. Main loop only.
class PdfEngine {
 public:
  // Sets up the process's engine over the platform's temporary folder, below which its cache folder is made; a
  // second call keeps the first setting.
  static void initialise(std::filesystem::path temporaryDirectory);
  [[nodiscard]] static bool isInitialised();
  // The engine; initialises it with the system's temporary folder when start-up did not.
  [[nodiscard]] static PdfEngine& instance();

  // The shared document of `ref`; fails with PdfError as PdfDocument::open does.
  [[nodiscard]] Future<std::shared_ptr<PdfDocument>> open(PdfDocumentRef ref);

  // How many documents the engine has opened from bytes so far (successful or not).
  [[nodiscard]] std::size_t openedCount() const { return openedCount_; }
  // The engine's cache folder: a private directory of the process (mode 0700) below the temporary folder, made on
  // first use; empty when it cannot be made.
  [[nodiscard]] const std::filesystem::path& cacheDirectory();

 private:
  explicit PdfEngine(std::filesystem::path temporaryDirectory);

  [[nodiscard]] static Future<std::shared_ptr<PdfDocument>> openShared(PdfEngine* engine, PdfDocumentRef ref);

  std::filesystem::path temporaryDirectory_;
  std::filesystem::path cacheDirectory_;
  std::map<std::string, std::weak_ptr<PdfDocument>> loaded_;
  std::map<std::string, Future<std::shared_ptr<PdfDocument>>> opening_;
  std::size_t openedCount_ = 0;
};

}  // namespace tessarel::platform
