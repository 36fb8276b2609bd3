#include "app/screens/settings/profile_screen.h"

#include <gtkmm/comboboxtext.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <utility>

#include "app/core/auth_controller.h"
#include "app/core/route_paths.h"
#include "app/screens/auth/auth_form_parts.h"
#include "app/services/providers/profile_country_defaults.h"
#include "app/services/providers/profile_editor.h"
#include "app/widgets/busy_button.h"
#include "app/widgets/context_extensions.h"
#include "app/widgets/layouts/content_layout.h"
#include "app/widgets/shared/phone_number_field.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/theme/ui_preferences_controller.h"
#include "shared/src/utils/initials.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/files/cached_s3_image.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/tax_settings_fields.h"

namespace tessarel {

namespace {

// The band behind the header: the accent's header gradient across it.
class HeaderBand : public Gtk::Box {
 public:
  HeaderBand() : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 16) { set_app_paintable(true); }
  void setAccent(Color accent) {
    const std::array<Color, 2> colors = AppTheme::getHeaderGradientFromColor(accent);
    gradient_ = LinearGradient{.colors = {colors[0], colors[1]}};
    queue_draw();
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const PaintRect area{0, 0, static_cast<double>(get_allocated_width()), static_cast<double>(get_allocated_height())};
    setGradientSource(cr, gradient_, area);
    cr->paint();
    return Gtk::Box::on_draw(cr);
  }

 private:
  LinearGradient gradient_;
};

}  // namespace

ProfileScreen::ProfileScreen(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("ProfileScreen");
  const platform::AsyncValue<std::shared_ptr<User>>& auth = container_.read(authControllerProvider);
  const bool known = auth.value() && *auth.value() && !auth.isLoading() && !auth.hasError();
  editor_ = std::make_shared<ProfileEditor>(auth.value() ? *auth.value() : nullptr);
  const std::shared_ptr<User>& user = editor_->user();
  const ThemeData& theme = ThemeStyleProvider::currentTheme();

  auto* header = Gtk::make_managed<HeaderBand>();
  header->set_name("profile_screen_header");
  header->property_margin() = 0;
  header->set_border_width(24);
  header->get_style_context()->add_class("chrome-foreground");
  platform::bindProvider(*header, container_, uIPreferencesControllerProvider,
                         [header](const platform::AsyncValue<AppUIPreferences>& next) {
                           header->setAccent(next.value() ? next.value()->accentColor
                                                          : ThemeStyleProvider::currentTheme().colorScheme.primary);
                         });
  auto* initials = Gtk::make_managed<Gtk::Label>();
  initials->set_name("profile_screen_initials");
  initials->set_markup(textSpan(known ? initialsOf(user->name().value_or(""), "U") : "U",
                                {.color = theme.colorScheme.primary, .namedSize = "x-large", .weight = 700}));
  Gtk::Widget* face = initials;
  if (known && user->avatar) {
    auto* picture = Gtk::make_managed<CachedS3Image>(CachedS3Image::Options{
        .s3Object = user->avatar, .fit = PictureFit::cover, .placeholder = initials, .decodeEdge = 128});
    picture->set_name("profile_screen_avatar_" + user->avatar->id.value_or(""));
    face = picture;
  }
  auto* avatar = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = Color(0xFFFFFFFF).withOpacity(0.9), .radius = BorderRadius::circular(12)});
  avatar->set_name("profile_screen_avatar");
  avatar->set_size_request(64, 64);
  avatar->set_valign(Gtk::ALIGN_CENTER);
  avatar->pack_start(*face, true, true);
  header->pack_start(*avatar, false, false);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  titles->set_valign(Gtk::ALIGN_CENTER);
  auto* title = Gtk::make_managed<Gtk::Label>();
  setSizedText(*title, "Profile Settings", 22, true);
  title->set_name("profile_screen_title");
  title->set_xalign(0);
  auto* subtitle = Gtk::make_managed<Gtk::Label>("Manage your profile information");
  subtitle->set_xalign(0);
  titles->pack_start(*title, false, false);
  titles->pack_start(*subtitle, false, false);
  header->pack_start(*titles, true, true);

  auto* form = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  auto* userId = Gtk::make_managed<Gtk::Label>(user ? user->id.value_or("") : "");
  userId->set_name("profile_screen_user_id");
  userId->set_selectable(true);
  userId->set_xalign(0);
  form->pack_start(*makeLabelledField("User ID", false, *userId), false, false);
  const auto bind = [](FormField& field, std::string& text) {
    field.setText(text);
    field.entry().signal_changed().connect([&field, &text] { text = field.text(); });
  };
  // The editor outlives the page's widgets, so its texts may be bound by reference.
  ProfileEditor::Texts& texts = editor_->texts;
  auto* firstName = Gtk::make_managed<FormField>("First Name", "profile_screen_first_name");
  bind(*firstName, texts.firstName);
  form->pack_start(*firstName, false, false);
  auto* lastName = Gtk::make_managed<FormField>("Last Name", "profile_screen_last_name");
  bind(*lastName, texts.lastName);
  form->pack_start(*lastName, false, false);
  auto* phone = Gtk::make_managed<PhoneNumberField>("Phone", "profile_screen_phone", [this](CountryCallingCode code) {
    editor_->callingCode = code;
    editor_->phoneTouched = true;
  });
  phone->setCallingCode(editor_->callingCode);
  phone->setText(texts.number);
  phone->entry().signal_changed().connect([this, phone] {
    editor_->texts.number = phone->text();
    editor_->phoneTouched = true;
  });
  form->pack_start(*phone, false, false);
  countryChoice_ = Gtk::make_managed<Gtk::ComboBoxText>();
  countryChoice_->set_name("profile_screen_country");
  for (Country country : Country::values()) countryChoice_->append(country.toString(), std::string(country.code()));
  if (editor_->country) countryChoice_->set_active_id(editor_->country->toString());
  countryChoice_->signal_changed().connect([this] { countryChanged(); });
  form->pack_start(*makeLabelledField("Country", true, *countryChoice_), false, false);
  auto* address = Gtk::make_managed<FormField>("Address", "profile_screen_address");
  bind(*address, texts.address);
  form->pack_start(*address, false, false);
  auto* postcode = Gtk::make_managed<FormField>("Postcode", "profile_screen_postcode", true);
  bind(*postcode, texts.postcode);
  form->pack_start(*postcode, false, false);
  taxNumber_ = Gtk::make_managed<FormField>("Tax Number", "profile_screen_tax_number");
  bind(*taxNumber_, texts.taxNumber);
  form->pack_start(*taxNumber_, false, false);
  taxSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  form->pack_start(*taxSlot_, false, false);
  auto* description = Gtk::make_managed<Gtk::TextView>();
  description->set_name("profile_screen_description");
  description->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  description->set_size_request(-1, 66);
  description->get_buffer()->set_text(texts.description);
  description->get_buffer()->signal_changed().connect(
      [this, description] { editor_->texts.description = description->get_buffer()->get_text(); });
  form->pack_start(*makeLabelledField("Description", false, *description), false, false);
  saveButton_ = Gtk::make_managed<BusyButton>("Save Changes", "profile_screen_save");
  saveButton_->get_style_context()->add_class("suggested-action");
  saveButton_->signal_clicked().connect([this] { save(); });
  form->pack_start(*saveButton_, false, false);

  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Fixed insets: spacing that follows the width would lay the page out again just as the window crosses the mobile
  // width, while the shell's bar still holds its wide minimum, and so hold the window wider.
  scroller->add(*Gtk::make_managed<ContentLayout>(*form, ContentInsets{16, 16, 16, 16}));
  pack_start(*header, false, false);
  pack_start(*scroller, true, true);
  refreshTaxParts();
  show_all();

  platform::spawn(scope_, [](ProfileScreen* self, platform::CancellationToken owner) -> platform::Future<void> {
    platform::Future<void> loading = self->editor_->loadStoredCountryDefaults(owner);
    co_await loading;
    if (!owner.isCancelled()) self->refreshTaxParts();
  }(this, scope_.token()));
}

ProfileScreen::~ProfileScreen() = default;

void ProfileScreen::refreshTaxParts() {
  taxNumber_->setLabel(editor_->taxNumberLabel());
  discardChildren(*taxSlot_);
  TaxSettingsFieldsOptions options;
  options.taxNameController->set_text(editor_->texts.taxName);
  options.taxRatePercentController->set_text(editor_->texts.taxRatePercent);
  if (editor_->defaults) {
    options.inheritedTaxName = editor_->defaults->taxName;
    options.inheritedTaxRate = editor_->defaults->taxRate;
  }
  options.helperText =
      "Applied to quote, line-item and report totals. Changing country loads that country's default, which you can "
      "override.";
  options.onChanged = [this, name = options.taxNameController, rate = options.taxRatePercentController] {
    editor_->texts.taxName = name->get_text();
    editor_->texts.taxRatePercent = rate->get_text();
    taxNumber_->setLabel(editor_->taxNumberLabel());
  };
  taxSlot_->pack_start(*Gtk::make_managed<TaxSettingsFields>(std::move(options)), false, false);
  taxSlot_->show_all();
}

void ProfileScreen::refreshSaveButton() {
  saveButton_->setBusy(saving_);
  if (!saving_) saveButton_->set_sensitive(!loadingDefaults_);
}

void ProfileScreen::countryChanged() {
  const std::string id = countryChoice_->get_active_id();
  for (Country country : Country::values()) {
    if (country.toString() != id) continue;
    platform::spawn(
        scope_, [](ProfileScreen* self, platform::CancellationToken owner, Country chosen) -> platform::Future<void> {
          platform::Future<std::optional<CountryDefaultsLoad>> choosing = self->editor_->chooseCountry(chosen, owner);
          if (choosing.isReady()) co_return;
          self->loadingDefaults_ = true;
          self->refreshSaveButton();
          const std::optional<CountryDefaultsLoad> load = co_await choosing;
          if (owner.isCancelled()) co_return;
          if (load && load->defaults) self->refreshTaxParts();
          if (load && load->message) {
            if (load->failed) {
              showErrorToast(*self, *load->message);
            } else {
              showInfoToast(*self, *load->message);
            }
          }
          self->loadingDefaults_ = false;
          self->refreshSaveButton();
        }(this, scope_.token(), country));
  }
}

void ProfileScreen::save() {
  if (saving_) return;
  if (const std::optional<std::string> refusal = editor_->refusal()) {
    showErrorToast(*this, *refusal);
    return;
  }
  saving_ = true;
  refreshSaveButton();
  platform::spawn(scope_, [](ProfileScreen* self, platform::CancellationToken owner) -> platform::Future<void> {
    platform::Future<void> saving = self->editor_->save(self->container_);
    const std::exception_ptr failure = co_await platform::failureOf(std::move(saving));
    if (owner.isCancelled()) co_return;
    self->saving_ = false;
    self->refreshSaveButton();
    if (failure) {
      showErrorToast(*self, "Failed to update profile: " + describeException(failure).text);
      co_return;
    }
    showInfoToast(*self, "Profile updated successfully!");
    // Opened by replacing the location, the page may have nothing to go back to.
    const platform::Navigator navigator = platform::Navigator::of(*self);
    if (navigator.canPop()) {
      navigator.pop();
    } else {
      navigator.go(kSettingsLocation);
    }
  }(this, scope_.token()));
}

}  // namespace tessarel
