/*
 * Shows a stored logo in a modal window and lets an editor crop it. State lives in a few members,
 * and each change ends in rebuild(), which throws away the image area and the buttons and makes
 * them anew from that state. Loading and cropping both run asynchronously: a generation number
 * drops answers of superseded loads, and a cancellation token tells late answers that the dialog
 * is gone. A successful crop replaces the logo and loads its image again. The window, its content
 * and the completer live in one heap object that frees itself after closing.
 */
#include "shared/src/widgets/brand_logo_detail_dialog.h"

#include <glibmm/markup.h>
#include <gtkmm/aspectframe.h>
#include <gtkmm/dialog.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/image.h>
#include <gtkmm/spinner.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <utility>

#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/brand_logo_image.h"
#include "shared/src/widgets/brand_logos_notifier.h"
#include "shared/src/widgets/crop_rect_overlay.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/fitted_picture.h"
#include "shared/src/widgets/icon_button.h"

namespace tessarel {
namespace {

constexpr int kImageMaxWidth = 640;
constexpr int kImageMaxHeight = 420;

// The stored image fitted whole into its box.
class FittedImage : public Gtk::DrawingArea {
 public:
  explicit FittedImage(Glib::RefPtr<Gdk::Pixbuf> image) : image_(std::move(image)) {
    set_name("brand_logo_dialog_image");
  }

 protected:
  // The allocation is read at each draw, so the picture follows a change of size.
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    paintFittedPicture(cr, image_,
                       {0, 0, static_cast<double>(get_allocated_width()), static_cast<double>(get_allocated_height())},
                       PictureFit::contain);
    return true;
  }

 private:
  Glib::RefPtr<Gdk::Pixbuf> image_;
};

std::string logoName(const BrandLogo& logo) { return logo.name && !logo.name->empty() ? *logo.name : "Untitled logo"; }

bool hasImageUrl(const BrandLogo& logo) { return logo.imageUrl && !logo.imageUrl->empty(); }

// The button is made with new and not managed, so its container will not delete it;
// discardChildren does that when the actions are rebuilt or the dialog goes.
Gtk::Button* button(const std::string& label, const std::string& name, bool filled) {
  auto* made = new Gtk::Button(label);
  made->set_name(name);
  if (filled) made->get_style_context()->add_class("suggested-action");
  return made;
}

}  // namespace

// The logo is copied out of the options because a crop replaces it later. loadImage() ends in
// rebuild(), so the texts, image area and buttons are filled before show_all runs.
BrandLogoDetailDialog::BrandLogoDetailDialog(platform::ProviderContainer& container,
                                             BrandLogoDetailDialogOptions options, const ThemeData& theme,
                                             std::function<void()> onClose)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12),
      container_(container),
      options_(std::move(options)),
      theme_(theme),
      onClose_(std::move(onClose)),
      logo_(options_.logo) {
  set_name("brand_logo_detail_dialog");
  set_border_width(16);
  title_.set_name("brand_logo_dialog_title");
  title_.set_xalign(0);
  title_.set_hexpand(true);
  close_.set_name("brand_logo_dialog_close");
  close_.set_image_from_icon_name("window-close-symbolic");
  close_.set_relief(Gtk::RELIEF_NONE);
  nameIconControl(close_, "Close");
  close_.signal_clicked().connect([this] {
    if (onClose_) onClose_();
  });
  header_.pack_start(title_, Gtk::PACK_EXPAND_WIDGET);
  header_.pack_start(close_, Gtk::PACK_SHRINK);
  subtitle_.set_name("brand_logo_dialog_subtitle");
  subtitle_.set_xalign(0);
  actions_.set_halign(Gtk::ALIGN_END);
  pack_start(header_, Gtk::PACK_SHRINK);
  pack_start(subtitle_, Gtk::PACK_SHRINK);
  pack_start(imageArea_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(actions_, Gtk::PACK_SHRINK);
  loadImage();
  show_all();
}

// The top-level children of both areas are unmanaged and would outlive the boxes, so they are
// discarded here. The overlay pointer is cleared first because its widget goes with them.
BrandLogoDetailDialog::~BrandLogoDetailDialog() {
  overlay_ = nullptr;
  discardChildren(imageArea_);
  discardChildren(actions_);
}

// Starts from a clean state and shows the spinner, or the error, at once through the final
// rebuild(); the answer rebuilds again when it arrives. Raising the generation makes any load
// still running stale.
void BrandLogoDetailDialog::loadImage() {
  image_.reset();
  error_.reset();
  imageRequested_ = false;
  const int generation = ++loadGeneration_;
  std::shared_ptr<BrandLogoService> service = container_.read(brandLogoServiceProvider);
  if (!hasImageUrl(logo_)) {
    error_ = "This logo has no stored image.";
  } else if (!service) {
    logError("BrandLogoDetailDialog: image load error: no brand-logo service");
    error_ = "Could not load this logo image.";
  } else {
    imageRequested_ = true;
    platform::Future<Glib::RefPtr<Gdk::Pixbuf>> loading = loadBrandLogoImage(service, *logo_.imageUrl);
    // The token is captured by value and tested before any member is touched, since `this` may be
    // gone when the load ends.
    loading.onComplete([this, generation, gone = scope_.token()](const auto& done) {
      if (gone.isCancelled()) {
        static_cast<void>(done.error());  // seen: a late failure after the dialog went is of no interest
        return;
      }
      // If load 1 is still running when a crop starts load 2, the answer of load 1 finds 1 against
      // 2 and is dropped, so the old picture cannot replace the new one.
      if (generation != loadGeneration_) return;
      if (std::exception_ptr failure = done.error()) {
        logError("BrandLogoDetailDialog: image load error: " + describeException(failure).text);
        error_ = "Could not load this logo image.";
      } else {
        image_ = done.get();
      }
      rebuild();
    });
  }
  rebuild();
}

// Call this after changing any state the view shows; nothing else brings the widgets in line with
// the members.
void BrandLogoDetailDialog::rebuild() {
  title_.set_text(logoName(logo_));
  // Only this button is held back while a crop runs. The window can still be closed through its
  // response signal, so applyCrop checks the token after waiting.
  close_.set_sensitive(!busy_);
  subtitle_.set_text(cropMode_ ? "Drag to select the logo artwork, then apply the crop."
                               : "The full saved image, as reports will use it.");
  buildImageArea();
  buildActions();
}

void BrandLogoDetailDialog::buildImageArea() {
  // The overlay sits inside the children about to be discarded, so the pointer must not outlast
  // them. It is set again below only in crop mode with an image.
  overlay_ = nullptr;
  discardChildren(imageArea_);
  const ColorScheme& scheme = theme_.colorScheme;
  if (error_) {
    auto* label = new Gtk::Label();
    label->set_name("brand_logo_dialog_error");
    label->set_markup("<span foreground=\"" + scheme.error.css() + "\">" + Glib::Markup::escape_text(*error_) +
                      "</span>");
    label->set_justify(Gtk::JUSTIFY_CENTER);
    label->set_vexpand(true);
    imageArea_.pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
  } else if (!imageRequested_ || !image_ || image_->get_width() <= 0 || image_->get_height() <= 0) {
    auto* spinner = new Gtk::Spinner();
    spinner->set_name("brand_logo_dialog_loading");
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    spinner->start();
    imageArea_.pack_start(*spinner, Gtk::PACK_EXPAND_WIDGET);
  } else {
    const double width = image_->get_width(), height = image_->get_height();
    // Shrinks to fit both limits but never enlarges: 1280 x 600 gives min(1, 0.5, 0.7) = 0.5 and
    // so 640 x 300, while 200 x 100 keeps its size.
    const double scale = std::min({1.0, kImageMaxWidth / width, kImageMaxHeight / height});
    auto* panel =
        new DecoratedBox(BoxDecoration{.color = scheme.surfaceContainerHighest, .radius = AppShape::smBorder});
    panel->set_halign(Gtk::ALIGN_CENTER);
    panel->set_valign(Gtk::ALIGN_CENTER);
    auto* frame = Gtk::manage(new Gtk::AspectFrame("", 0.5, 0.5, static_cast<float>(width / height), false));
    frame->set_shadow_type(Gtk::SHADOW_NONE);
    frame->set_border_width(8);
    Gtk::Widget* content = nullptr;
    if (cropMode_) {
      // The dialog holds the selection and passes it back to the overlay. Since it is kept here,
      // an overlay rebuilt when the crop starts or fails shows the same rectangle.
      overlay_ = Gtk::manage(new CropRectOverlay(image_, cropRect_, [this](const CropRect& rect) {
        cropRect_ = rect;
        if (overlay_) overlay_->setRect(rect);
      }));
      // Input to the overlay stops while the crop is applied.
      overlay_->set_sensitive(!busy_);
      content = overlay_;
    } else {
      content = Gtk::manage(new FittedImage(image_));
    }
    content->set_size_request(static_cast<int>(width * scale), static_cast<int>(height * scale));
    frame->add(*content);
    panel->pack_start(*frame, Gtk::PACK_EXPAND_WIDGET);
    imageArea_.pack_start(*panel, Gtk::PACK_EXPAND_WIDGET);
  }
  imageArea_.show_all();
}

// Often runs from a click on one of the buttons it replaces, which works because discarded
// children are destroyed in a later turn.
void BrandLogoDetailDialog::buildActions() {
  discardChildren(actions_);
  if (!cropMode_) {
    if (options_.canEdit && hasImageUrl(logo_)) {
      Gtk::Button* crop = button("Crop", "brand_logo_dialog_crop", false);
      crop->set_image_from_icon_name("edit-cut-symbolic");
      crop->set_always_show_image(true);
      crop->signal_clicked().connect([this] { setCropMode(true); });
      actions_.pack_start(*crop, Gtk::PACK_SHRINK);
    }
    Gtk::Button* close = button("Close", "brand_logo_dialog_close_button", false);
    close->set_relief(Gtk::RELIEF_NONE);
    close->signal_clicked().connect([this] {
      if (onClose_) onClose_();
    });
    actions_.pack_start(*close, Gtk::PACK_SHRINK);
  } else {
    Gtk::Button* cancel = button("Cancel", "brand_logo_dialog_cancel_crop", false);
    cancel->set_relief(Gtk::RELIEF_NONE);
    cancel->set_sensitive(!busy_);
    cancel->signal_clicked().connect([this] { setCropMode(false); });
    Gtk::Button* apply = button("Apply crop", "brand_logo_dialog_apply_crop", true);
    apply->set_sensitive(!busy_);
    if (busy_) {
      auto* spinner = new Gtk::Spinner();
      spinner->set_size_request(16, 16);
      spinner->start();
      apply->set_image(*Gtk::manage(spinner));
    } else {
      apply->set_image_from_icon_name("object-select-symbolic");
    }
    apply->set_always_show_image(true);
    // The future is kept in a member, so the running crop belongs to the dialog and not to this
    // handler.
    apply->signal_clicked().connect([this] { cropping_ = applyCrop(); });
    actions_.pack_start(*cancel, Gtk::PACK_SHRINK);
    actions_.pack_start(*apply, Gtk::PACK_SHRINK);
  }
  actions_.show_all();
}

// The selection is reset both on entering and on leaving, so cancelling discards it and the next
// crop starts from the whole image.
void BrandLogoDetailDialog::setCropMode(bool on) {
  cropMode_ = on;
  cropRect_ = CropRect::whole();
  rebuild();
}

platform::Future<void> BrandLogoDetailDialog::applyCrop() {
  // Selecting the whole image would change nothing, so crop mode just ends without a call to the
  // backend.
  if (cropRect_ == CropRect::whole()) {
    setCropMode(false);
    co_return;
  }
  // Set before the rebuild so that the new buttons and overlay come up insensitive, which keeps a
  // second crop from being started by a click.
  busy_ = true;
  rebuild();
  const platform::CancellationToken gone = scope_.token();
  // Copied into the coroutine, so that reporting does not depend on the dialog's members after the
  // wait.
  const BrandLogoToast onToast = options_.onToast;
  std::optional<std::string> failure;
  try {
    platform::Future<BrandLogo> cropping =
        container_.notifier(brandLogosProvider).cropBrandLogo(cropRect_, logo_.id, gone);
    BrandLogo cropped = co_await cropping;
    if (gone.isCancelled()) co_return;
    // All state is settled before loadImage(), because that call rebuilds the view from it. The
    // new logo must be in place too, as its URL is the one loaded.
    logo_ = std::move(cropped);
    cropMode_ = false;
    busy_ = false;
    cropRect_ = CropRect::whole();
    loadImage();
    if (onToast) onToast(BrandLogoToastLevel::success, "Logo cropped.");
  } catch (const platform::CancelledError&) {
    co_return;  // the dialog went, which stopped the crop: nothing to log or show
  } catch (...) {
    failure = describeException(std::current_exception()).text;
  }
  if (!failure) co_return;
  // A real failure is logged even if the dialog has gone; the members are touched only after the
  // check below.
  logError("BrandLogoDetailDialog: crop error: " + *failure);
  if (gone.isCancelled()) co_return;
  // Crop mode and the selection stay as they were, so the user can try again with the same
  // rectangle.
  busy_ = false;
  rebuild();
  if (onToast) onToast(BrandLogoToastLevel::error, "Failed to crop logo: " + *failure);
}

platform::Future<void> openBrandLogoDetailDialog(Gtk::Widget& anchor, platform::ProviderContainer& container,
                                                 BrandLogoDetailDialogOptions options, const ThemeData& theme) {
  // Members are destroyed in reverse order, so the content goes before the window that contains
  // it.
  struct Hosted {
    Gtk::Dialog window;
    std::unique_ptr<BrandLogoDetailDialog> content;
    platform::Completer<void> closed;
  };
  auto* hosted = new Hosted{};
  // Shared by the content's close buttons and the window's response signal. The completed check
  // makes a repeated call during closing do nothing, so the object is handed over for deletion
  // once.
  const auto close = [hosted] {
    if (hosted->closed.isCompleted()) return;
    hosted->closed.complete();
    hosted->window.hide();
    // The close may come from a button inside the dialog.
    platform::destroyLater(std::unique_ptr<Hosted>(hosted));
  };
  hosted->window.set_name("brand_logo_detail_window");
  // The name must be read here, before the options are moved into the content.
  hosted->window.set_title(options.logo.name.value_or("Untitled logo"));
  hosted->window.set_modal(true);
  // get_toplevel returns the topmost ancestor even when that is not a window, as for an anchor not
  // yet placed in one; the dialog then opens without a parent.
  if (auto* window = dynamic_cast<Gtk::Window*>(anchor.get_toplevel()); window && window->get_is_toplevel()) {
    hosted->window.set_transient_for(*window);
  }
  hosted->content = std::make_unique<BrandLogoDetailDialog>(container, std::move(options), theme, close);
  hosted->window.get_content_area()->pack_start(*hosted->content, Gtk::PACK_EXPAND_WIDGET);
  hosted->window.set_default_size(560, 480);
  Gdk::Geometry limits{};
  limits.max_width = 720;
  limits.max_height = 640;
  hosted->window.set_geometry_hints(hosted->window, limits, Gdk::HINT_MAX_SIZE);
  hosted->window.signal_response().connect([close](int) { close(); });
  // Taken before the window is shown, while the hosted object is certain to exist.
  platform::Future<void> closed = hosted->closed.future();
  hosted->window.show_all();
  return closed;
}

}  // namespace tessarel
