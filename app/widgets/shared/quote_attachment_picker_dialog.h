#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class AssessmentFile;
class AssessmentImage;

// The ids a quote shares, each list in the order the ids were chosen, without repeats.
struct QuoteAttachmentSelection {
  std::vector<std::string> fileIds;
  std::vector<std::string> imageIds;

  bool operator==(const QuoteAttachmentSelection&) const = default;
};

// A row's second line: the image's location, else its stored image's content type, else "Image"; the file's path,
// else its stored file's content type, else "File".
[[nodiscard]] std::string quoteAttachmentImageSubtitle(const AssessmentImage& image);
[[nodiscard]] std::string quoteAttachmentFileSubtitle(const AssessmentFile& file);
// Removes an id that is there, appends one that is not.
void toggleQuoteAttachmentId(std::vector<std::string>& ids, const std::string& id);

// "Attach assessment files" over the window of `context` ("quote_attachment_picker"): the assessment's images, then
// its files, from assessmentFilesProvider, each a tick row ticked when its id is chosen. The choice starts as a copy
// of the given ids, and ids not on the assessment stay chosen and counted in "<n> selected". "Apply" gives the
// choice; "Cancel", the close button and a barrier tap give none. A failed read shows "Failed to load files: " and
// the error, and "Apply" still gives the choice. Fails as showOverlayDialog without an overlay. Main loop only;
// `container` outlives the dialog.
class QuoteAttachmentPickerDialog {
 public:
  [[nodiscard]] static platform::Future<std::optional<QuoteAttachmentSelection>> show(
      Gtk::Widget& context, platform::ProviderContainer& container, std::string assessmentId,
      QuoteAttachmentSelection initial);
};

}  // namespace tessarel
