#pragma once

#include <memory>

namespace tessarel {

class AssessmentFile;

// What the file preview shows. Until the files screens bring their own item, the file itself.
struct FileViewerItem {
  std::shared_ptr<AssessmentFile> file;

  [[nodiscard]] static std::shared_ptr<FileViewerItem> fromAssessmentFile(std::shared_ptr<AssessmentFile> file) {
    return std::make_shared<FileViewerItem>(FileViewerItem{std::move(file)});
  }
};

}  // namespace tessarel
