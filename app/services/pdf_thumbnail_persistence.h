#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"

namespace tessarel {

class AssessmentFile;
class S3Object;

// The picture of page 1 for a PDF, or for a drawing that carries a PDF rendition, whose record has no stored
// thumbnail: rendered here, uploaded content-addressed and attached to the file, so that later listings carry it.
// Main loop only.
class PdfThumbnailPersistence {
 public:
  using Bytes = std::vector<std::uint8_t>;

  struct Result {
    // The rendered page as PNG; none when it could not be rendered.
    std::shared_ptr<const Bytes> rendered;
    // The thumbnail the file now has; none when it was not uploaded and attached here.
    std::shared_ptr<S3Object> persisted;
  };

  // The document whose first page pictures the file: a PDF's stored object, a drawing's PDF rendition, else none.
  [[nodiscard]] static std::shared_ptr<S3Object> renderableDocument(const AssessmentFile& file);

  // Renders page 1 of the document, at most three at once in the process; a page that rendered is then uploaded and
  // attached to the file, unless the id is empty, another view is doing that for the same file right now or it was
  // attached here before, and the result comes once that has ended. It runs to its end whoever waits for it. An
  // upload or attach that fails is logged as a warning, never thrown.
  [[nodiscard]] static platform::Future<Result> renderAndPersist(std::string fileId,
                                                                 std::shared_ptr<S3Object> document);

  // Whether the file is being uploaded and attached now.
  [[nodiscard]] static bool isPersisting(const std::string& fileId);
  // Tests only: forgets which files were attached here, as a new process would.
  static void forgetAttachedFiles();

 private:
  [[nodiscard]] static platform::Future<std::shared_ptr<S3Object>> persist(std::string fileId,
                                                                           std::shared_ptr<const Bytes> png);
};

}  // namespace tessarel
