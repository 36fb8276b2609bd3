/*
 * Shows the Company tab and rebuilds its content from the providers whenever one of them, the
 * theme or the narrow or wide form changes. A rebuild picks one view for the load's state:
 * progress, error, create card or profile. The texts being edited are kept in the controller, not
 * in the widgets: a rebuild fills the controller from the company, the fields read from it, and
 * each edit is written back. Saving, deleting, creating and uploading are also the controller's
 * work, and its changes come back through the binding made in the constructor.
 */
#include "app/screens/settings/tabs/company_settings.h"

#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <utility>

#include "app/core/auth_controller.h"
#include "app/screens/settings/tabs/company_form_parts.h"
#include "app/services/providers/company_provider.h"
#include "app/services/providers/company_settings_controller.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/files/cached_s3_image.h"
#include "shared/src/widgets/settings_tab_labels.h"
#include "shared/src/widgets/tax_settings_fields.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

CompanySettings::CompanySettings(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("CompanySettings");
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  body_->property_margin() = 16;
  scroller->add(*body_);
  pack_start(*scroller, true, true);
  // This binding sets controller_, which the profile view uses without a check, so it has to come
  // before the rebuild() that ends the constructor.
  platform::bindController(*this, container_, companySettingsControllerProvider,
                           [this](CompanySettingsController& controller) {
                             controller_ = &controller;
                             // The tab uses no return value from the calls it makes on the
                             // controller; what there is to tell the user arrives here as notices
                             // and is shown as toasts.
                             for (const ScreenNotice& notice : controller.takeNotices()) showNoticeToast(*this, notice);
                             rebuildLater_.request();
                           });
  platform::bindProvider(*this, container_, companyProvider,
                         [this](const platform::AsyncValue<Company>&) { rebuildLater_.request(); });
  platform::bindProvider(*this, container_, companyRoleProvider,
                         [this](const CompanyRoleValue&) { rebuildLater_.request(); });
  platform::bindProvider(*this, container_, authControllerProvider,
                         [this](const platform::AsyncValue<Company>&) { rebuildLater_.request(); });
  followScreenTheme(*this, [this](const ThemeData&) { rebuildLater_.request(); });
  // The first view is built directly, so the tab has content when it is first shown and need not
  // wait for a requested rebuild.
  rebuild();
  show_all();
}

// A rebuild is requested when the width crosses between the narrow and the wide form, not on each
// new width, so resizing within one form leaves the fields and their focus alone.
void CompanySettings::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  // Not from inside the allocation itself.
  if (layout_.crossed(allocation.get_width())) rebuildLater_.request();
}

// Throws the old view away and builds a new one, so no pointer to a widget inside body_ may be
// kept from one rebuild to the next. Input survives through the controller's texts.
void CompanySettings::rebuild() {
  // A requested rebuild may run after the container was disposed. The providers can no longer be
  // read then, so the old view stays.
  if (container_.isDisposed()) return;
  discardChildren(*body_);
  const platform::AsyncValue<Company>& state = container_.read(companyProvider);
  Gtk::Widget* view = nullptr;
  // Loading is tested before the error and the value, so a reload that reports itself as loading
  // shows the progress view even if an older value is still there.
  if (state.isLoading()) {
    view = makeCentredProgress("company_settings_loading");
  } else if (state.hasError()) {
    view = makeError(describeException(state.error()->exception).text);
  } else if (!state.value() || !*state.value()) {
    // A finished load can lack a company in two ways, with no value at all or with a value that is
    // a null pointer. Both lead here, so the last branch may dereference twice.
    view = makeCreate();
  } else {
    const Company& company = *state.value();
    // Has to come before makeProfile, whose fields take their texts from the controller. It runs
    // on each rebuild that finds a company, so also for the same company after a resize or a theme
    // change.
    controller_->fill(*company);
    view = makeProfile(company);
  }
  body_->pack_start(*view, true, true);
  body_->show_all();
}

// Retry does not wait for the refresh. It is spawned on the tab's scope, and the new state comes
// back through the companyProvider binding, which requests the next rebuild.
Gtk::Widget* CompanySettings::makeError(const std::string& message) {
  return makeCompanyLoadError(message,
                              [this] { platform::spawn(scope_, container_.notifier(companyProvider).refresh()); });
}

Gtk::Widget* CompanySettings::makeCreate() {
  return makeCompanyCreateCard([this] { openCreate(); });
}

// The key is copied into a string because the handler outlives this call and a view might not.
// Save passes on the company without any texts, so it is these setText calls that bring the edits
// to the controller.
Gtk::Widget* CompanySettings::makeField(const std::string& label, std::string_view key, bool owner) {
  return makeCompanyField(label, key, controller_->text(key), owner, [this, key = std::string(key)](std::string text) {
    controller_->setText(key, std::move(text));
  });
}

Gtk::Widget* CompanySettings::makeLogoTile(const Company& company, bool owner) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const int edge = layout_.narrow() ? 80 : 120;
  Gtk::Widget* content = nullptr;
  // With a logo the tile shows the picture, cropped to fill the square. The decode edge is twice
  // the tile's: 160 for the narrow tile of 80, 240 for the wide one of 120.
  if (company->avatar) {
    auto* image = Gtk::make_managed<CachedS3Image>(CachedS3Image::Options{.s3Object = company->avatar,
                                                                          .fit = PictureFit::cover,
                                                                          .borderRadius = BorderRadius::circular(4),
                                                                          .decodeEdge = edge * 2});
    image->set_name("company_logo_" + company->avatar->key);
    content = image;
  } else {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    column->set_valign(Gtk::ALIGN_CENTER);
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name("document-send-symbolic", Gtk::ICON_SIZE_LARGE_TOOLBAR);
    column->pack_start(*icon, false, false);
    Gtk::Label* upload = settingsTabLabel("Upload Logo", {.namedSize = "small", .weight = 600});
    upload->set_xalign(0.5);
    upload->set_justify(Gtk::JUSTIFY_CENTER);
    // Wraps rather than widen the narrow tile.
    upload->set_max_width_chars(8);
    column->pack_start(*upload, false, false);
    // The size hint is left out of the 80 pixel tile, which has room for little more than the icon
    // and the label.
    if (!layout_.narrow()) {
      Gtk::Label* hint =
          settingsTabLabel("Recommended: 170x160px. Max 2MB.",
                           {.color = theme.colorScheme.onSurfaceVariant, .namedSize = "x-small"}, "company_logo_hint");
      hint->set_xalign(0.5);
      hint->set_justify(Gtk::JUSTIFY_CENTER);
      hint->set_max_width_chars(14);
      column->pack_start(*hint, false, false);
    }
    content = column;
  }
  // The tile, border included, is the square; what it shows fills it.
  content->set_hexpand(true);
  content->set_vexpand(true);
  AppCardOptions options{.padding = EdgeInsets::all(0), .margin = EdgeInsets::all(0)};
  // Only the owner's tile reacts to a tap. The handler holds its own copy of the company, since it
  // runs long after the reference passed in here may have ended.
  if (owner) options.onTap = [this, company] { uploadLogo(company); };
  auto* tile = Gtk::make_managed<AppCard>(*content, theme, std::move(options));
  tile->set_name("company_logo_tile");
  tile->set_halign(Gtk::ALIGN_START);
  tile->set_size_request(edge, edge);
  return tile;
}

Gtk::Widget* CompanySettings::makeProfile(const Company& company) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const bool owner = controller_->isOwner();
  const auto* signedInValue = container_.read(authControllerProvider).value();
  // Null when the sign-in has no value or holds an empty pointer. It is passed on as it is to
  // ensureCountryDefaults and to both inherited tax lookups, so these have to accept null.
  const User* signedIn = signedInValue ? signedInValue->get() : nullptr;
  // Called before any field is built, so that texts it changes in the controller are the ones the
  // fields show.
  controller_->ensureCountryDefaults(*company, signedIn);

  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->set_name("company_settings_profile");
  column->property_margin() = layout_.narrow() ? 16 : 24;
  column->pack_start(*makeCompanyProfileHeader(owner), false, false);
  column->pack_start(*makeLogoTile(company, owner), false, false);

  addCompanyProfileFields(*column, layout_.narrow(), [this, owner](const std::string& label, std::string_view key) {
    return makeField(label, key, owner);
  });
  // The address takes the full width in both forms, which is why it is not among the paired fields
  // above.
  column->pack_start(*makeField("Address", "address", owner), false, false);

  TaxSettingsFieldsOptions tax;
  // Both texts are set before onChanged is assigned, so filling them in is not written back as an
  // edit.
  tax.taxNameController->set_text(controller_->text("taxName"));
  tax.taxRatePercentController->set_text(controller_->text("taxRatePercent"));
  tax.enabled = owner;
  tax.inheritedTaxName = controller_->inheritedTaxName(signedIn);
  tax.inheritedTaxRate = controller_->inheritedTaxRate(signedIn);
  tax.helperText = "Company tax settings are used for company-owned quotes, line-item totals and reports.";
  // Captures the two text controllers and not the options, which are moved into the widget below.
  // A change in either field writes both texts; the unchanged one is just set to the value it had.
  tax.onChanged = [this, name = tax.taxNameController, rate = tax.taxRatePercentController] {
    controller_->setText("taxName", name->get_text());
    controller_->setText("taxRatePercent", rate->get_text());
  };
  column->pack_start(*Gtk::make_managed<TaxSettingsFields>(std::move(tax)), false, false);

  addCompanyDescription(*column, controller_->text("description"), owner,
                        [this](std::string text) { controller_->setText("description", std::move(text)); });

  if (owner) {
    // The buttons' state is read once. When a save or delete starts or ends, the controller's
    // change requests a rebuild, and that makes the row anew with the current values. The save
    // handler keeps its own copy of the company.
    column->pack_start(*makeCompanyActions({.narrow = layout_.narrow(),
                                            .saveSensitive = !controller_->saving(),
                                            .deleteSensitive = !controller_->deleting(),
                                            .onSave = [this, company] { save(company); },
                                            .onDelete = [this] { remove(); }}),
                       false, false);
  }
  auto* card = Gtk::make_managed<ContentCard>(*column, theme);
  card->set_valign(Gtk::ALIGN_START);
  return card;
}

void CompanySettings::openCreate() {
  // Has to come before the dialog is opened, because the dialog asks for creating() and created()
  // as soon as it is built. A created() still true from an earlier create would close the new
  // dialog at once.
  controller_->createDialogOpened();
  // The callbacks capture the container and not this, so they do not depend on the tab. Capturing
  // the local reference by reference binds to the container itself, which remains valid after this
  // method returns.
  platform::ProviderContainer& container = container_;
  openCreateCompanyDialog(
      *this, scope_,
      {.create =
           [&container](std::string name, CompanyFields fields) {
             container.notifier(companySettingsControllerProvider).create(std::move(name), std::move(fields));
           },
       .bind =
           [&container](Gtk::Widget& dialog, std::function<void()> show) {
             platform::bindController(dialog, container, companySettingsControllerProvider,
                                      [show = std::move(show)](CompanySettingsController&) { show(); });
           },
       .creating = [&container] { return container.notifier(companySettingsControllerProvider).creating(); },
       .created = [&container] { return container.notifier(companySettingsControllerProvider).created(); }});
}

void CompanySettings::save(const Company& company) { controller_->save(company); }

// The question belongs to the tab's scope, the deletion to the controller. The callback captures
// nothing and fetches the controller from the container it is given, so it does not need the tab.
void CompanySettings::remove() {
  platform::spawn(scope_, deleteCompanyAfterAsking(*this, container_, [](platform::ProviderContainer& container) {
                    container.notifier(companySettingsControllerProvider).remove();
                  }));
}

void CompanySettings::uploadLogo(const Company& company) {
  // The picker belongs to the tab; the upload, once a file is picked, to the controller.
  platform::spawn(scope_, [](platform::ProviderContainer& container, Company company) -> platform::Future<void> {
    platform::Future<std::optional<PlatformFile>> picking = CompanySettingsController::pickLogo();
    std::optional<PlatformFile> file = co_await picking;
    // Stops when the user picked no file, or when the container was disposed while the picker was
    // open, since the controller can no longer be fetched from it then.
    if (!file || container.isDisposed()) co_return;
    container.notifier(companySettingsControllerProvider).uploadLogo(std::move(company), std::move(*file));
  }(container_, company));
}

}  // namespace tessarel
