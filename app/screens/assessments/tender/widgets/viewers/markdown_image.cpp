/*
 * Turns one markdown image reference into either a picture or a short text. The constructor sorts
 * the source by kind: assessment images, data URLs, web addresses and bundled resources each
 * obtain their bytes in their own way, while a refused source gets its text at once. The ways that
 * yield bytes end in decode(), which scales on a worker and swaps the text for the picture.
 * showText() and a successful decode() both set settled_, marking that the outcome is known. Web
 * images wait for a consent object shared with the other images of the file.
 */
#include "app/screens/assessments/tender/widgets/viewers/markdown_image.h"

#include <glib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "app/services/assessment_files/markdown_image_source.h"
#include "app/services/file_viewer_reads.h"
#include "platform/async/owned_work.h"
#include "platform/async/worker.h"
#include "shared/src/files/error_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/utils/bundle_asset.h"
#include "shared/src/widgets/brand_logo_image.h"
#include "shared/src/widgets/files/shared_s3_image_cache.h"

namespace tessarel {
namespace {

// Data images past this many encoded characters are not decoded.
constexpr std::size_t kMaxDataImageCharacters = 20 << 20;

// Carries what the worker needs by value, so that decodeScaled() never reads the widget, which may
// be destroyed while the job runs.
struct DecodeJob {
  std::shared_ptr<const MarkdownImage::Bytes> bytes;
  int maxWidth = 0;
};

Glib::RefPtr<Gdk::Pixbuf> decodeScaled(DecodeJob job) {
  Glib::RefPtr<Gdk::Pixbuf> image = decodeImageBytes(*job.bytes);
  if (image->get_width() <= job.maxWidth) return image;
  // Multiplies before dividing to keep the ratio in whole numbers: 1704x600 with a limit of 852
  // gives 600 * 852 / 1704 = 300. A very flat image, such as 10000x5, would come to 4260 / 10000 =
  // 0, so the height is held at 1 or more. Narrower images have already been returned at their own
  // size.
  const int height = std::max(1, image->get_height() * job.maxWidth / image->get_width());
  return image->scale_simple(job.maxWidth, height, Gdk::INTERP_BILINEAR);
}

// A resource image's bytes, read on the worker; fails when the file cannot be read or is past the bound.
std::shared_ptr<const MarkdownImage::Bytes> readResourceBytes(const std::filesystem::path& file) {
  // With an error_code a missing file does not throw here but joins the other refusals below. The
  // size is checked before reading, so an oversized file is never brought into memory.
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (error || !std::filesystem::is_regular_file(file, error) || size > MarkdownImage::kMaxWebImageBytes) {
    throw std::runtime_error("The resource cannot be read");
  }
  std::ifstream in(file, std::ios::binary);
  auto bytes =
      std::make_shared<MarkdownImage::Bytes>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.eof() && in.fail()) throw std::runtime_error("The resource cannot be read");
  return bytes;
}

// Copies the body into the shared byte vector that showFetched() expects. The address and token
// are taken by value, since the coroutine's frame must own them while it is suspended.
platform::Future<std::shared_ptr<const MarkdownImage::Bytes>> fetchWebImage(std::string url,
                                                                            platform::CancellationToken token) {
  platform::Future<std::string> fetching =
      fetchWebImageBytes(std::move(url), MarkdownImage::kMaxWebImageBytes, std::move(token));
  const std::string body = co_await fetching;
  co_return std::make_shared<const MarkdownImage::Bytes>(body.begin(), body.end());
}

// The bytes of a base64 data URL, or none.
std::shared_ptr<const MarkdownImage::Bytes> dataUrlBytes(const std::string& url) {
  const std::size_t comma = url.find(',');
  if (comma == std::string::npos || url.size() > kMaxDataImageCharacters) return nullptr;
  // The marker counts only ahead of the comma, where the media type stands. In
  // "data:image/png;base64,AAAA" the comma is at index 21, so decoding starts at 22 and yields
  // three bytes.
  if (url.substr(0, comma).find(";base64") == std::string::npos) return nullptr;
  gsize size = 0;
  guchar* decoded = g_base64_decode(url.c_str() + comma + 1, &size);
  auto bytes = std::make_shared<const MarkdownImage::Bytes>(decoded, decoded + size);
  g_free(decoded);
  return bytes;
}

}  // namespace

MarkdownImage::MarkdownImage(const std::string& source, const std::string& alt, AssessmentImageRequests& requests,
                             WebImageConsent& webImages, int maxWidth, std::filesystem::path assetsRoot)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), maxWidth_(maxWidth) {
  set_name("markdown_image");
  picture_.set_name("markdown_image_picture");
  text_.set_name("markdown_image_text");
  pack_start(picture_, Gtk::PACK_SHRINK);
  pack_start(text_, Gtk::PACK_SHRINK);
  // Keeps a parent's show_all() from revealing the picture while it is still empty; decode() shows
  // it explicitly.
  picture_.set_no_show_all(true);
  const MarkdownImageSource image = MarkdownImageSource::of(source);
  switch (image.kind) {
    case MarkdownImageSource::Kind::assessmentImage:
      if (image.value.empty()) {
        showText("Missing image reference");
        break;
      }
      text_.set_text("Loading image...");
      // The request store is used just during construction and not kept; the coroutine owns the
      // future it returns.
      platform::spawn(scope_, loadAssessmentImage(this, scope_.token(), requests.get(image.value), image.value));
      break;
    case MarkdownImageSource::Kind::dataImage:
      if (std::shared_ptr<const Bytes> bytes = dataUrlBytes(image.value)) {
        platform::spawn(scope_, decode(this, scope_.token(), std::move(bytes)));
      } else {
        showText("Unable to display image");
      }
      break;
    case MarkdownImageSource::Kind::web:
      webAddress_ = image.value;
      if (webImages.given()) {
        loadWebImage();
        break;
      }
      text_.set_text("Web image not loaded");
      load_ = Gtk::make_managed<Gtk::Button>("Load images");
      load_->set_name("markdown_image_load");
      load_->set_halign(Gtk::ALIGN_START);
      // The click gives consent for the file, not for this image alone. The loading is done by the
      // listener below, so other images waiting on the same object start too. The object is
      // captured by reference and must outlive the button.
      load_->signal_clicked().connect([&webImages] { webImages.give(); });
      pack_start(*load_, Gtk::PACK_SHRINK);
      consentGiven_ = webImages.givenChanges().listen([this](bool) { loadWebImage(); });
      break;
    case MarkdownImageSource::Kind::resource:
      // A root passed by the caller takes the place of the bundle's asset folder. When no file
      // results for the reference, nothing is read and the text is shown at once.
      if (std::optional<std::filesystem::path> file =
              MarkdownImageSource::resourceFile(assetsRoot.empty() ? bundleAssetPath("") : assetsRoot, image.value)) {
        text_.set_text("Loading image...");
        platform::spawn(scope_,
                        showFetched(this, scope_.token(), platform::runOnWorker(&readResourceBytes, std::move(*file))));
      } else {
        showText("Unable to display image");
      }
      break;
    case MarkdownImageSource::Kind::refused:
      showText("Unable to display image");
      break;
  }
}

// Waits first for the image's record and then for its stored bytes, checking the token after each
// wait before it uses self. A record without a stored file, a failed load and a failed decoding
// each show a different text.
platform::Future<void> MarkdownImage::loadAssessmentImage(MarkdownImage* self, platform::CancellationToken token,
                                                          platform::Future<AssessmentImage> record,
                                                          std::string imageId) {
  std::shared_ptr<S3Object> stored;
  std::shared_ptr<const Bytes> bytes;
  try {
    AssessmentImage image = co_await record;
    if (token.isCancelled()) co_return;
    stored = image.image;
    if (!stored) {
      self->showText("Image not found");
      co_return;
    }
    platform::Future<std::shared_ptr<const Bytes>> fetching = SharedS3ImageCache::load(stored, token);
    bytes = co_await fetching;
  } catch (const platform::CancelledError&) {
    co_return;
  } catch (...) {
    if (token.isCancelled()) co_return;
    logWarning("Failed to load assessment image " + imageId + ": " + errorText(std::current_exception()));
    self->showText("Unable to load image");
    co_return;
  }
  if (token.isCancelled()) co_return;
  platform::Future<void> decoding = decode(self, token, std::move(bytes));
  co_await decoding;
}

// Serves both resources and web images. A failed fetch is not reported here: bytes stays null, and
// decode() turns that into the text for an image that cannot be displayed.
platform::Future<void> MarkdownImage::showFetched(MarkdownImage* self, platform::CancellationToken token,
                                                  platform::Future<std::shared_ptr<const Bytes>> fetching) {
  std::shared_ptr<const Bytes> bytes;
  try {
    bytes = co_await fetching;
  } catch (const platform::CancelledError&) {
    co_return;
  } catch (...) {
  }
  if (token.isCancelled()) co_return;
  platform::Future<void> decoding = decode(self, token, std::move(bytes));
  co_await decoding;
}

platform::Future<void> MarkdownImage::decode(MarkdownImage* self, platform::CancellationToken token,
                                             std::shared_ptr<const Bytes> bytes) {
  Glib::RefPtr<Gdk::Pixbuf> image;
  try {
    // Thrown inside the try so that missing bytes take the same path as undecodable ones: image
    // stays null and the text is shown. maxWidth_ is copied into the job here, before the wait.
    if (!bytes) throw std::runtime_error("Nothing to decode");
    platform::Future<Glib::RefPtr<Gdk::Pixbuf>> decoding =
        platform::runOnWorker(&decodeScaled, DecodeJob{std::move(bytes), self->maxWidth_});
    image = co_await decoding;
  } catch (const platform::CancelledError&) {
    co_return;
  } catch (...) {
  }
  if (token.isCancelled()) co_return;
  if (!image) {
    self->showText("Unable to display image");
    co_return;
  }
  self->picture_.set(image);
  self->picture_.show();
  self->text_.hide();
  self->settled_ = true;
  // The text view lays out an anchored child at the size it had when anchored: tell it the size changed.
  if (Gtk::Widget* view = self->get_parent()) view->queue_resize();
}

void MarkdownImage::loadWebImage() {
  // The button was made only if consent was still missing when the image was built; with consent
  // already given, the constructor comes here without one.
  if (load_) load_->hide();
  text_.set_text("Loading image...");
  platform::spawn(scope_, showFetched(this, scope_.token(), fetchWebImage(webAddress_, scope_.token())));
}

// Shows a final text, as settled_ records. The "Loading image..." notes are therefore written to
// text_ directly instead of through this method.
void MarkdownImage::showText(const std::string& text) {
  text_.set_text(text);
  text_.show();
  picture_.hide();
  settled_ = true;
}

}  // namespace tessarel
