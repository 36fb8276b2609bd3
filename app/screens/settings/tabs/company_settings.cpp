#include "app/screens/settings/tabs/company_settings.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <map>
#include <utility>

#include "app/core/auth_controller.h"
#include "app/screens/settings/tabs/settings_tab_labels.h"
#include "app/services/providers/company_provider.h"
#include "app/services/providers/company_settings_controller.h"
#include "app/widgets/context_extensions.h"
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
#include "shared/src/widgets/files/cached_s3_image.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/overlay_pass_through.h"
#include "shared/src/widgets/tax_settings_fields.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

// The create dialog's fields: label and key, in its order.
constexpr std::pair<const char*, std::string_view> kCreateFields[] = {
    {"Company Name *", "name"},      {"Legal Name", "legalName"},   {"Industry", "industry"},
    {"Company Size", "companySize"}, {"Website", "website"},        {"Phone Number", "telephone"},
    {"Address", "address"},          {"Description", "description"}};

// A multi-line box over `buffer` with a hint while it is empty; `lines` high.
Gtk::Widget* textArea(const Glib::RefPtr<Gtk::TextBuffer>& buffer, const std::string& name, int lines,
                      const std::string& hint, bool editable) {
  auto* view = Gtk::make_managed<Gtk::TextView>(buffer);
  view->set_name(name);
  view->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  view->set_editable(editable);
  view->set_cursor_visible(editable);
  view->property_margin() = 6;
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_shadow_type(Gtk::SHADOW_IN);
  scroller->set_size_request(-1, 22 * lines);
  scroller->add(*view);
  if (hint.empty()) return scroller;
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  overlay->add(*scroller);
  auto* shown = settingsTabLabel(hint, {}, name + "_hint");
  shown->set_opacity(0.5);
  shown->set_valign(Gtk::ALIGN_START);
  shown->set_margin_top(8);
  shown->set_margin_start(10);
  addPassThroughOverlay(*overlay, *shown);
  const auto follow = [buffer, shown] { shown->set_visible(buffer->size() == 0); };
  buffer->signal_changed().connect(follow);
  shown->signal_map().connect(follow);
  return overlay;
}

}  // namespace

CompanySettings::CompanySettings(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      controller_(std::make_shared<CompanySettingsController>(container)) {
  set_name("CompanySettings");
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  body_->property_margin() = 16;
  scroller->add(*body_);
  pack_start(*scroller, true, true);
  controller_->onChanged = [this] { rebuildLater_.request(); };
  platform::bindProvider(*this, container_, companyProvider,
                         [this](const platform::AsyncValue<Company>&) { rebuildLater_.request(); });
  platform::bindProvider(*this, container_, companyRoleProvider,
                         [this](const CompanyRoleValue&) { rebuildLater_.request(); });
  platform::bindProvider(*this, container_, authControllerProvider,
                         [this](const platform::AsyncValue<Company>&) { rebuildLater_.request(); });
  followScreenTheme(*this, [this](const ThemeData&) { rebuildLater_.request(); });
  rebuild();
  show_all();
}

CompanySettings::~CompanySettings() { controller_->onChanged = nullptr; }

void CompanySettings::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  // Not from inside the allocation itself.
  if (layout_.crossed(allocation.get_width())) rebuildLater_.request();
}

void CompanySettings::rebuild() {
  if (container_.isDisposed()) return;
  discardChildren(*body_);
  const platform::AsyncValue<Company>& state = container_.read(companyProvider);
  Gtk::Widget* view = nullptr;
  if (state.isLoading()) {
    view = makeCentredProgress("company_settings_loading");
  } else if (state.hasError()) {
    view = makeError(describeException(state.error()->exception).text);
  } else if (!state.value() || !*state.value()) {
    view = makeCreate();
  } else {
    const Company& company = *state.value();
    controller_->fill(*company);
    view = makeProfile(company);
  }
  body_->pack_start(*view, true, true);
  body_->show_all();
}

Gtk::Widget* CompanySettings::makeError(const std::string& message) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_name("company_settings_error");
  column->set_valign(Gtk::ALIGN_CENTER);
  column->set_halign(Gtk::ALIGN_CENTER);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("dialog-error-symbolic", Gtk::ICON_SIZE_DIALOG);
  column->pack_start(*icon, false, false);
  Gtk::Label* title = settingsTabLabel("Error loading company data", {.namedSize = "large", .weight = 700},
                                       "company_settings_error_title");
  title->set_justify(Gtk::JUSTIFY_CENTER);
  title->set_xalign(0.5);
  column->pack_start(*title, false, false);
  Gtk::Label* text =
      settingsTabLabel(message, {.color = theme.colorScheme.onSurfaceVariant}, "company_settings_error_text");
  text->set_justify(Gtk::JUSTIFY_CENTER);
  text->set_xalign(0.5);
  text->set_max_width_chars(60);
  column->pack_start(*text, false, false);
  auto* retry = Gtk::make_managed<Gtk::Button>("Retry");
  retry->set_name("company_settings_retry");
  retry->set_halign(Gtk::ALIGN_CENTER);
  retry->signal_clicked().connect([this] { platform::spawn(scope_, container_.notifier(companyProvider).refresh()); });
  column->pack_start(*retry, false, false);
  return column;
}

Gtk::Widget* CompanySettings::makeCreate() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->property_margin() = 32;
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("system-users-symbolic", Gtk::ICON_SIZE_DIALOG);
  icon->set_pixel_size(64);
  column->pack_start(*icon, false, false);
  Gtk::Label* title =
      settingsTabLabel("No Company Profile", {.namedSize = "x-large", .weight = 700}, "company_settings_none");
  title->set_xalign(0.5);
  column->pack_start(*title, false, false);
  Gtk::Label* text =
      settingsTabLabel("Create a company profile to manage your business information, branding, and team settings.",
                       {.color = theme.colorScheme.onSurfaceVariant});
  text->set_xalign(0.5);
  text->set_justify(Gtk::JUSTIFY_CENTER);
  text->set_max_width_chars(50);
  column->pack_start(*text, false, false);
  auto* create = Gtk::make_managed<Gtk::Button>("Create Company Profile");
  create->set_name("company_settings_create");
  create->set_image_from_icon_name("list-add-symbolic");
  create->set_always_show_image(true);
  create->get_style_context()->add_class("suggested-action");
  create->set_halign(Gtk::ALIGN_CENTER);
  create->signal_clicked().connect([this] { openCreate(); });
  column->pack_start(*create, false, false);
  auto* card = Gtk::make_managed<ContentCard>(*column, theme);
  card->set_name("company_settings_create_card");
  card->set_valign(Gtk::ALIGN_START);
  return card;
}

Gtk::Widget* CompanySettings::makeField(const std::string& label, std::string_view key, bool owner) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  box->pack_start(*settingsTabLabel(label, {.namedSize = "small", .weight = 600}), false, false);
  auto* entry = Gtk::make_managed<Gtk::Entry>();
  entry->set_name("company_field_" + std::string(key));
  entry->set_text(controller_->text(key));
  entry->set_editable(owner);
  if (!owner) entry->get_style_context()->add_class("read_only_field");
  entry->signal_changed().connect(
      [this, entry, key = std::string(key)] { controller_->setText(key, entry->get_text()); });
  box->pack_start(*entry, false, false);
  return box;
}

Gtk::Widget* CompanySettings::makeLogoTile(const Company& company, bool owner) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const int edge = layout_.narrow() ? 80 : 120;
  Gtk::Widget* content = nullptr;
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
  const User* signedIn = signedInValue ? signedInValue->get() : nullptr;
  controller_->ensureCountryDefaults(*company, signedIn);

  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->set_name("company_settings_profile");
  column->property_margin() = layout_.narrow() ? 16 : 24;
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  titles->pack_start(*settingsTabLabel("Company Profile", {.namedSize = "large", .weight = 700}), false, false);
  Gtk::Label* lead = settingsTabLabel(
      owner ? "Update your company information and details." : "View company information. Only owners can edit.",
      {.color = theme.colorScheme.onSurfaceVariant}, "company_settings_lead");
  titles->pack_start(*lead, false, false);
  header->pack_start(*titles, true, true);
  if (!owner) {
    auto* badge = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    badge->set_name("company_settings_read_only");
    badge->get_style_context()->add_class("chip");
    badge->set_valign(Gtk::ALIGN_START);
    auto* eye = Gtk::make_managed<Gtk::Image>();
    eye->set_from_icon_name("view-reveal-symbolic", Gtk::ICON_SIZE_MENU);
    badge->pack_start(*eye, false, false);
    badge->pack_start(*settingsTabLabel("Read Only", {.namedSize = "small", .weight = 600}), false, false);
    header->pack_end(*badge, false, false);
  }
  column->pack_start(*header, false, false);
  column->pack_start(*makeLogoTile(company, owner), false, false);

  if (layout_.narrow()) {
    for (const auto& [label, key] : {std::pair<const char*, std::string_view>{"Company Name", "name"},
                                     {"Legal Name", "legalName"},
                                     {"Industry", "industry"},
                                     {"Company Size", "companySize"},
                                     {"Website", "website"},
                                     {"Phone Number", "telephone"}}) {
      column->pack_start(*makeField(label, key, owner), false, false);
    }
  } else {
    auto* columns = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
    columns->set_homogeneous(true);
    auto* left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
    auto* right = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
    left->pack_start(*makeField("Company Name", "name", owner), false, false);
    left->pack_start(*makeField("Industry", "industry", owner), false, false);
    left->pack_start(*makeField("Website", "website", owner), false, false);
    right->pack_start(*makeField("Legal Name", "legalName", owner), false, false);
    right->pack_start(*makeField("Company Size", "companySize", owner), false, false);
    right->pack_start(*makeField("Phone Number", "telephone", owner), false, false);
    columns->pack_start(*left, true, true);
    columns->pack_start(*right, true, true);
    column->pack_start(*columns, false, false);
  }
  column->pack_start(*makeField("Address", "address", owner), false, false);

  TaxSettingsFieldsOptions tax;
  tax.taxNameController->set_text(controller_->text("taxName"));
  tax.taxRatePercentController->set_text(controller_->text("taxRatePercent"));
  tax.enabled = owner;
  tax.inheritedTaxName = controller_->inheritedTaxName(signedIn);
  tax.inheritedTaxRate = controller_->inheritedTaxRate(signedIn);
  tax.helperText = "Company tax settings are used for company-owned quotes, line-item totals and reports.";
  tax.onChanged = [this, name = tax.taxNameController, rate = tax.taxRatePercentController] {
    controller_->setText("taxName", name->get_text());
    controller_->setText("taxRatePercent", rate->get_text());
  };
  column->pack_start(*Gtk::make_managed<TaxSettingsFields>(std::move(tax)), false, false);

  column->pack_start(*settingsTabLabel("Company Description", {.namedSize = "small", .weight = 600}), false, false);
  Glib::RefPtr<Gtk::TextBuffer> description = Gtk::TextBuffer::create();
  description->set_text(controller_->text("description"));
  description->signal_changed().connect(
      [this, description] { controller_->setText("description", description->get_text()); });
  column->pack_start(*textArea(description, "company_field_description", 4,
                               "Describe your company and what services you provide...", owner),
                     false, false);

  if (owner) {
    auto* actions =
        Gtk::make_managed<Gtk::Box>(layout_.narrow() ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL, 8);
    auto* saveButton = Gtk::make_managed<Gtk::Button>("Save Changes");
    saveButton->set_name("company_settings_save");
    saveButton->get_style_context()->add_class("suggested-action");
    saveButton->set_sensitive(!saving_);
    saveButton->signal_clicked().connect([this, company] { save(company); });
    auto* deleteButton = Gtk::make_managed<Gtk::Button>();
    deleteButton->add(*settingsTabLabel("Delete Company", {.color = theme.colorScheme.error}));
    deleteButton->set_name("company_settings_delete");
    deleteButton->set_relief(Gtk::RELIEF_NONE);
    deleteButton->signal_clicked().connect([this] { remove(); });
    actions->pack_start(*saveButton, false, false);
    actions->pack_start(*deleteButton, false, false);
    column->pack_start(*actions, false, false);
  }
  auto* card = Gtk::make_managed<ContentCard>(*column, theme);
  card->set_valign(Gtk::ALIGN_START);
  return card;
}

void CompanySettings::openCreate() {
  // What the dialog holds while it is open; cleared when it leaves the screen, so its widgets are not touched then.
  struct CreateState {
    std::map<std::string_view, Gtk::Entry*> entries;
    Glib::RefPtr<Gtk::TextBuffer> description = Gtk::TextBuffer::create();
    Gtk::Button* create = nullptr;
    bool open = true;
  };
  auto state = std::make_shared<CreateState>();
  platform::spawn(scope_, [](CompanySettings& self, std::shared_ptr<CreateState> state) -> platform::Future<void> {
    platform::Future<std::optional<bool>> showing =
        showOverlayDialog<bool>(self, [&self, state](OverlayDialogComplete<bool> complete) {
          auto column = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
          column->set_name("create_company_dialog");
          column->property_margin() = 24;
          column->pack_start(*settingsTabLabel("Create Company Profile", {.namedSize = "large", .weight = 700}), false,
                             false);
          auto* fields = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
          for (const auto& [label, key] : kCreateFields) {
            auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
            box->pack_start(*settingsTabLabel(label, {.namedSize = "small", .weight = 600}), false, false);
            if (key == "description") {
              box->pack_start(*textArea(state->description, "create_company_description", 3, "", true), false, false);
            } else {
              auto* entry = Gtk::make_managed<Gtk::Entry>();
              entry->set_name("create_company_" + std::string(key));
              state->entries[key] = entry;
              box->pack_start(*entry, false, false);
            }
            fields->pack_start(*box, false, false);
          }
          auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
          scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
          scroller->set_propagate_natural_height(true);
          scroller->set_max_content_height(520);
          scroller->add(*fields);
          column->pack_start(*scroller, true, true);
          auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
          actions->set_halign(Gtk::ALIGN_END);
          auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
          cancel->set_name("create_company_cancel");
          cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
          actions->pack_start(*cancel, false, false);
          state->create = Gtk::make_managed<Gtk::Button>("Create");
          state->create->set_name("create_company_confirm");
          state->create->get_style_context()->add_class("suggested-action");
          state->create->signal_clicked().connect([&self, state, complete] {
            const auto textOf = [state](std::string_view key) -> std::string {
              if (key == "description") return state->description->get_text();
              const auto found = state->entries.find(key);
              return found == state->entries.end() ? std::string() : std::string(found->second->get_text());
            };
            const std::string name = textOf("name");
            if (const std::optional<std::string> refusal = CompanySettingsController::nameRefusal(name)) {
              showErrorToast(self, *refusal);
              return;
            }
            state->create->set_sensitive(false);
            platform::spawn(
                self.scope_,
                [](CompanySettings& self, std::shared_ptr<CreateState> state, OverlayDialogComplete<bool> complete,
                   std::string name, CompanyFields fields) -> platform::Future<void> {
                  std::weak_ptr<bool> shown = self.alive_;
                  platform::Future<Company> creating = self.controller_->create(name, std::move(fields));
                  const std::exception_ptr failure = co_await platform::failureOf(std::move(creating));
                  if (shown.expired() || !state->open) co_return;
                  state->create->set_sensitive(true);
                  if (failure) {
                    showErrorToast(self, "Error creating company: " + describeException(failure).text);
                    co_return;
                  }
                  complete(true);
                  showSuccessToast(self, "Company profile created successfully");
                }(self, state, complete, name, CompanySettingsController::fieldsOf(textOf)));
          });
          actions->pack_start(*state->create, false, false);
          column->pack_start(*actions, false, false);
          column->signal_unmap().connect([state] { state->open = false; });
          column->set_size_request(500, -1);
          column->show_all();
          auto card = std::make_unique<ContentCard>(*Gtk::manage(column.release()), ThemeStyleProvider::currentTheme());
          card->set_name("create_company_card");
          return card;
        });
    (void)co_await showing;
  }(*this, state));
}

void CompanySettings::save(const Company& company) {
  if (saving_) return;
  if (const std::optional<std::string> refusal = controller_->saveRefusal()) {
    showErrorToast(*this, *refusal);
    return;
  }
  saving_ = true;
  rebuildLater_.request();
  platform::spawn(scope_, [](CompanySettings& self, Company company) -> platform::Future<void> {
    std::weak_ptr<bool> shown = self.alive_;
    platform::Future<Company> saving = self.controller_->save(std::move(company));
    const std::exception_ptr failure = co_await platform::failureOf(std::move(saving));
    if (shown.expired()) co_return;
    self.saving_ = false;
    self.rebuildLater_.request();
    if (failure) {
      showErrorToast(self, "Error saving changes: " + describeException(failure).text);
    } else {
      showSuccessToast(self, "Company information updated successfully!");
    }
  }(*this, company));
}

void CompanySettings::remove() {
  platform::spawn(scope_, [](CompanySettings& self) -> platform::Future<void> {
    std::weak_ptr<bool> shown = self.alive_;
    platform::Future<bool> asking = confirm(
        self, ConfirmOptions{.title = "Delete Company",
                             .message = "Are you sure you want to delete this company profile? This action cannot "
                                        "be undone.",
                             .confirmLabel = "Delete",
                             .filledConfirm = true,
                             .name = "delete_company"});
    const bool yes = co_await asking;
    if (!yes || shown.expired()) co_return;
    platform::Future<void> deleting = self.controller_->remove();
    const std::exception_ptr failure = co_await platform::failureOf(std::move(deleting));
    if (shown.expired()) co_return;
    if (failure) {
      showErrorToast(self, "Error deleting company: " + describeException(failure).text);
    } else {
      showSuccessToast(self, "Company deleted successfully");
    }
  }(*this));
}

void CompanySettings::uploadLogo(const Company& company) {
  platform::spawn(scope_, [](CompanySettings& self, Company company) -> platform::Future<void> {
    std::weak_ptr<bool> shown = self.alive_;
    platform::Future<std::optional<PlatformFile>> picking = CompanySettingsController::pickLogo();
    std::optional<PlatformFile> file = co_await picking;
    if (!file || shown.expired()) co_return;
    showInfoToast(self, "Uploading logo...");
    platform::Future<Company> uploading = self.controller_->uploadLogo(std::move(company), std::move(*file));
    const std::exception_ptr failure = co_await platform::failureOf(std::move(uploading));
    if (shown.expired()) co_return;
    if (failure) {
      showErrorToast(self, "Error uploading logo: " + describeException(failure).text);
      co_return;
    }
    self.rebuildLater_.request();
    showSuccessToast(self, "Logo uploaded successfully!");
  }(*this, company));
}

}  // namespace tessarel
