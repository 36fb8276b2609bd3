#pragma once

#include <gdkmm/pixbuf.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/provider_container.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/brand_logo_detail_dialog.h"
#include "shared/src/widgets/brand_logos_notifier.h"

namespace tessarel {

class AppCard;

struct CompanyBrandLogosSectionOptions {
  // The company the uploaded images belong to.
  std::string companyId;
  // Offers upload and delete, and cropping in the detail dialog.
  bool canEdit = false;
  // Frames the section in an AppCard.
  bool showCard = false;
  // The section shows no toasts itself: the host shows each outcome.
  BrandLogoToast onToast;
};

// A company's brand-logo library as a self-contained section: heading, the logos of brandLogosProvider, an upload
// button. A row opens the logo's detail dialog. Reads brandLogosProvider and brandLogoServiceProvider in
// `container`, which must outlive the section and the operations it starts. Widget names:
// "brand_logos_loading", "brand_logos_error", "brand_logos_empty", "brand_logo_row_<id>", "brand_logo_name_<id>",
// "brand_logo_delete_<id>", "brand_logos_upload"; its dialogs "brand_logo_name_dialog" (field
// "brand_logo_name_field", buttons "brand_logo_name_cancel" and "brand_logo_name_upload") and the delete
// confirmation in the nearest overlay around it, "brand_logo_delete_card" (text "brand_logo_delete_message", buttons
// "brand_logo_delete_cancel" and "brand_logo_delete_confirm").
class CompanyBrandLogosSection : public Gtk::Box {
 public:
  CompanyBrandLogosSection(platform::ProviderContainer& container, CompanyBrandLogosSectionOptions options,
                           const ThemeData& theme);
  ~CompanyBrandLogosSection() override;

  // The name a picked file proposes: up to its last "."; the whole name when it has no "." or only a leading one.
  [[nodiscard]] static std::string brandLogoNameFromFile(std::string_view fileName);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void show(const platform::AsyncValue<BrandLogosState>& state);
  [[nodiscard]] Gtk::Widget* buildBrandLogoRow(const BrandLogo& logo, bool busy);
  void openBrandLogo(const BrandLogo& logo);
  [[nodiscard]] platform::Future<void> uploadBrandLogo();
  [[nodiscard]] platform::Future<std::optional<std::string>> promptForBrandLogoName(std::string defaultName);
  [[nodiscard]] platform::Future<void> deleteBrandLogo(BrandLogo logo);
  void requestThumbnail(const std::string& url);
  void toast(BrandLogoToastLevel level, const std::string& message) const;

  platform::ProviderContainer& container_;
  CompanyBrandLogosSectionOptions options_;
  ThemeData theme_;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Label heading_;
  Gtk::Label subtitle_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 8};
  std::unique_ptr<AppCard> card_;
  std::map<std::string, Glib::RefPtr<Gdk::Pixbuf>> thumbnails_;
  std::map<std::string, bool> thumbnailRequested_;
  std::optional<platform::AsyncValue<BrandLogosState>> shown_;
  platform::Future<void> uploading_;
  platform::Future<void> deleting_;
  int padding_ = 0;
  // Work this view starts ends with it.
  platform::CancellationScope scope_;
};

}  // namespace tessarel
