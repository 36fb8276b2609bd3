#pragma once

#include <gdkmm/pixbuf.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/brand_logo.h"
#include "shared/src/models/crop_rect.h"
#include "shared/src/theme/theme_data.h"

namespace tessarel {

class CropRectOverlay;

enum class BrandLogoToastLevel { success, error };
using BrandLogoToast = std::function<void(BrandLogoToastLevel, const std::string&)>;

struct BrandLogoDetailDialogOptions {
  BrandLogo logo;
  // Offers cropping.
  bool canEdit = false;
  BrandLogoToast onToast;
};

// The content of a brand logo's dialog: the stored image, and for editors a crop of the logo artwork that the
// backend applies to the stored image. It reports outcomes through onToast and asks its host to close through
// onClose. Reads brandLogosProvider's notifier and brandLogoServiceProvider in `container`, which must outlive it.
// Widget names: "brand_logo_dialog_title", "brand_logo_dialog_subtitle", "brand_logo_dialog_close",
// "brand_logo_dialog_error", "brand_logo_dialog_loading", "brand_logo_dialog_image", "brand_logo_dialog_crop",
// "brand_logo_dialog_close_button", "brand_logo_dialog_cancel_crop", "brand_logo_dialog_apply_crop".
class BrandLogoDetailDialog : public Gtk::Box {
 public:
  BrandLogoDetailDialog(platform::ProviderContainer& container, BrandLogoDetailDialogOptions options,
                        const ThemeData& theme, std::function<void()> onClose);
  ~BrandLogoDetailDialog() override;

  [[nodiscard]] const BrandLogo& logo() const { return logo_; }
  [[nodiscard]] bool cropMode() const { return cropMode_; }
  [[nodiscard]] bool busy() const { return busy_; }
  [[nodiscard]] const CropRect& cropRect() const { return cropRect_; }
  // The overlay while in crop mode with the image loaded, else null.
  [[nodiscard]] CropRectOverlay* cropOverlay() { return overlay_; }

 private:
  void loadImage();
  void rebuild();
  void buildImageArea();
  void buildActions();
  void setCropMode(bool on);
  [[nodiscard]] platform::Future<void> applyCrop();

  platform::ProviderContainer& container_;
  BrandLogoDetailDialogOptions options_;
  ThemeData theme_;
  std::function<void()> onClose_;

  BrandLogo logo_;
  bool imageRequested_ = false;
  int loadGeneration_ = 0;
  Glib::RefPtr<Gdk::Pixbuf> image_;
  std::optional<std::string> error_;
  bool cropMode_ = false;
  bool busy_ = false;
  CropRect cropRect_;

  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label title_;
  Gtk::Button close_;
  Gtk::Label subtitle_;
  Gtk::Box imageArea_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box actions_{Gtk::ORIENTATION_HORIZONTAL, 8};
  CropRectOverlay* overlay_ = nullptr;
  platform::Future<void> cropping_;
  // Work this view starts ends with it.
  platform::CancellationScope scope_;
};

// Opens the dialog as a modal window over `anchor`'s window, at most 720 x 640; it closes itself and completes
// when the user closes it. The window is named "brand_logo_detail_window".
platform::Future<void> openBrandLogoDetailDialog(Gtk::Widget& anchor, platform::ProviderContainer& container,
                                                 BrandLogoDetailDialogOptions options, const ThemeData& theme);

}  // namespace tessarel
