#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {

class AssessmentFile;
class AssessmentImage;
class HttpClientWrapper;

// An assessment's photos and documents, each in reply order.
struct AssessmentFilesData {
  [[nodiscard]] bool isEmpty() const { return images.empty() && files.empty(); }

  std::vector<std::shared_ptr<AssessmentImage>> images;
  std::vector<std::shared_ptr<AssessmentFile>> files;
};

// An assessment's documents. Holds only the HTTP client; calls under way do not need the object. Main loop only.
class AssessmentFilesApi {
 public:
  explicit AssessmentFilesApi(std::shared_ptr<HttpClientWrapper> client);

  // The one call that gives both the photos and the documents.
  [[nodiscard]] platform::Future<AssessmentFilesData> listAssessmentFiles(std::string assessmentId);
  [[nodiscard]] platform::Future<AssessmentFile> create(std::string assessmentId, Json body);
  // Links files of the user's library to the assessment, in the given order.
  [[nodiscard]] platform::Future<void> attachExistingFiles(std::string assessmentId, std::vector<std::string> fileIds);
  [[nodiscard]] platform::Future<AssessmentFile> getFile(std::string fileId);
  // `thumbnailId` is the id of an already stored image's S3Object.
  [[nodiscard]] platform::Future<AssessmentFile> updateThumbnail(std::string fileId, std::string thumbnailId);
  // Removes the file from the assessment; any 2xx, 204 without content included, is a success.
  [[nodiscard]] platform::Future<void> deleteFile(std::string assessmentId, std::string fileId);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
