#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gdkmm/pixbuf.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "app/services/assessment_files/assessment_image_requests.h"
#include "app/services/assessment_files/web_image_consent.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/async/stream.h"
#include "shared/src/models/assessment_image.h"

namespace tessarel {

// One image of a markdown file, where it stands in the text, at most `maxWidth` wide: an assessment image ("Missing
// image reference", "Image not found", "Unable to load image" when its record cannot be read), a data image, or
// "Unable to display image" for bytes that are no image and for links that may not load. A web image waits behind
// "Web image not loaded" and a "Load images" button until the file's WebImageConsent is given, then is fetched
// without the user's token (fetchWebImageBytes), at most kMaxWebImageBytes; a resource image is read from the bundle's
// assets (`assetsRoot`, by default the bundle's). Anything that fails to load or decode shows "Unable to display
// image". Reading and decoding run on the worker pool. Main loop only.
//
// Widget names: "markdown_image", "markdown_image_picture", "markdown_image_text", "markdown_image_load".
class MarkdownImage : public Gtk::Box {
 public:
  using Bytes = std::vector<std::uint8_t>;

  static constexpr std::size_t kMaxWebImageBytes = std::size_t{20} << 20;

  MarkdownImage(const std::string& source, const std::string& alt, AssessmentImageRequests& requests,
                WebImageConsent& webImages, int maxWidth, std::filesystem::path assetsRoot = {});

  [[nodiscard]] bool settled() const { return settled_; }

 private:
  static platform::Future<void> loadAssessmentImage(MarkdownImage* self, platform::CancellationToken token,
                                                    platform::Future<AssessmentImage> record, std::string imageId);
  // Decodes what `fetching` gives; a failed fetch shows "Unable to display image".
  static platform::Future<void> showFetched(MarkdownImage* self, platform::CancellationToken token,
                                            platform::Future<std::shared_ptr<const Bytes>> fetching);
  // Null bytes show "Unable to display image" as undecodable ones do.
  static platform::Future<void> decode(MarkdownImage* self, platform::CancellationToken token,
                                       std::shared_ptr<const Bytes> bytes);
  void showText(const std::string& text);
  void loadWebImage();

  int maxWidth_;
  std::string webAddress_;
  Gtk::Image picture_;
  Gtk::Label text_;
  // "Load images", for a web image that waits for the consent.
  Gtk::Button* load_ = nullptr;
  bool settled_ = false;
  platform::CancellationScope scope_;
  // Last, so that no consent reaches a half-destroyed image.
  platform::Subscription consentGiven_;
};

}  // namespace tessarel
