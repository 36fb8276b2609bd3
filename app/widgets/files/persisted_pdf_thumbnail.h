#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/widgets/decorated_box.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

class S3Object;

// A gallery picture for a PDF, or a drawing with a PDF rendition, that has no stored thumbnail yet: page 1 rendered
// here and, once uploaded and attached to the file, the stored thumbnail in its place; the red PDF badge until then
// and whenever nothing can be shown. Main loop only.
class PersistedPdfThumbnail : public DecoratedBox {
 public:
  PersistedPdfThumbnail(AssessmentFile file, std::shared_ptr<S3Object> document);

  // Another file or document renders afresh; the same ids change nothing.
  void update(AssessmentFile file, std::shared_ptr<S3Object> document);

  [[nodiscard]] const std::shared_ptr<S3Object>& persistedThumbnail() const { return persisted_; }

 private:
  void start();
  void showPlaceholder();
  void showRendered(std::shared_ptr<const std::vector<std::uint8_t>> png);
  void showPersisted();
  void replaceContent(Gtk::Widget* content);
  [[nodiscard]] static platform::Future<void> follow(platform::CancellationToken token, PersistedPdfThumbnail* self,
                                                     std::string fileId, std::shared_ptr<S3Object> document);

  AssessmentFile file_;
  std::shared_ptr<S3Object> document_;
  std::shared_ptr<S3Object> persisted_;
  Gtk::Widget* content_ = nullptr;
  // The current render: another file or document cancels it and starts its own.
  std::unique_ptr<platform::CancellationScope> run_;
};

// The thumbnail builder the file screens hand to the files browser: a PersistedPdfThumbnail (managed) for a file
// whose first page can be rendered, else none (the tile shows its kind).
[[nodiscard]] Gtk::Widget* tessarelPersistingPdfThumbnailBuilder(Gtk::Widget& context, const AssessmentFile& file);

}  // namespace tessarel
