/*
 * Shows the signed-in user's profile by placing a `ProfileEditor` behind the shared form. The user
 * is read once, when the page is built; from then on the editor holds the state, the fields write
 * into its texts, and the overrides at the end pass saves and country choices on to it. The tax
 * fields are the exception to the fixed layout: `refreshTaxParts` rebuilds them from the editor
 * whenever defaults arrive. The header's colour follows the UI preferences by a binding of its
 * own.
 */
#include "app/screens/settings/profile_screen.h"

#include <gtkmm/label.h>

#include <utility>

#include "app/core/auth_controller.h"
#include "app/core/route_paths.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/user.h"
#include "shared/src/providers/profile/profile_country_defaults.h"
#include "shared/src/providers/profile/profile_editor.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/theme/ui_preferences_controller.h"
#include "shared/src/utils/initials.h"
#include "shared/src/widgets/auth_form_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/files/cached_s3_image.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/tax_settings_fields.h"

namespace tessarel {

namespace {

// The band behind the header: the accent's header gradient across it.
class HeaderBand : public Gtk::Box {
 public:
  // Tells GTK that the widget paints its own background, which `on_draw` does.
  HeaderBand() : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 16) { set_app_paintable(true); }
  void setAccent(Color accent) {
    const std::array<Color, 2> colors = AppTheme::getHeaderGradientFromColor(accent);
    gradient_ = LinearGradient{.colors = {colors[0], colors[1]}};
    // Storing the gradient repaints nothing by itself, so a new draw is asked for.
    queue_draw();
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    // Measured at each draw, so the gradient spans the band's present size after a resize.
    const PaintRect area{0, 0, static_cast<double>(get_allocated_width()), static_cast<double>(get_allocated_height())};
    setGradientSource(cr, gradient_, area);
    cr->paint();
    // The base class draws the children, so it must come after the paint, which would otherwise
    // cover the avatar and titles.
    return Gtk::Box::on_draw(cr);
  }

 private:
  LinearGradient gradient_;
};

}  // namespace

ProfileScreen::ProfileScreen(platform::ProviderContainer& container)
    : ProfileFormPage(container, {.showError = &showErrorToast,
                                  .showInfo = &showInfoToast,
                                  .locationAfterSave = std::string(kSettingsLocation)}) {
  // `this->` is needed because the constructor's parameter hides the method of the same name.
  const platform::AsyncValue<std::shared_ptr<User>>& auth = this->container().read(authControllerProvider);
  // The state must hold a value, that value must be a non-null user, and it must be neither
  // loading nor failed. A state that still carries a user while loading gives the editor that
  // user, yet the header shows plain "U" and no picture.
  const bool known = auth.value() && *auth.value() && !auth.isLoading() && !auth.hasError();
  editor_ = std::make_shared<ProfileEditor>(auth.value() ? *auth.value() : nullptr);
  const std::shared_ptr<User>& user = editor_->user();
  const ThemeData& theme = ThemeStyleProvider::currentTheme();

  auto* header = Gtk::make_managed<HeaderBand>();
  header->set_name("profile_screen_header");
  header->property_margin() = 0;
  header->set_border_width(24);
  header->get_style_context()->add_class("chrome-foreground");
  platform::bindProvider(*header, this->container(), uIPreferencesControllerProvider,
                         [header](const platform::AsyncValue<AppUIPreferences>& next) {
                           // Falls back to the theme's primary colour as long as the preferences
                           // have no value.
                           header->setAccent(next.value() ? next.value()->accentColor
                                                          : ThemeStyleProvider::currentTheme().colorScheme.primary);
                         });
  auto* initials = Gtk::make_managed<Gtk::Label>();
  initials->set_name("profile_screen_initials");
  initials->set_markup(textSpan(known ? initialsOf(user->name().value_or(""), "U") : "U",
                                {.color = theme.colorScheme.primary, .namedSize = "x-large", .weight = 700}));
  // One widget goes into the avatar box. When there is a picture, the initials are handed to it as
  // its placeholder and must not be packed here as well, since a GTK widget can have one parent.
  Gtk::Widget* face = initials;
  if (known && user->avatar) {
    auto* picture = Gtk::make_managed<CachedS3Image>(CachedS3Image::Options{
        .s3Object = user->avatar, .fit = PictureFit::cover, .placeholder = initials, .decodeEdge = 128});
    picture->set_name("profile_screen_avatar_" + user->avatar->id.value_or(""));
    face = picture;
  }
  // White at 0.9 opacity lets a little of the band's gradient through.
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

  // Added before the other fields, so it stands at the top of the form; the text is empty without
  // a user or an id.
  addUserIdRow().set_text(user ? user->id.value_or("") : "");
  // An empty box that keeps the place under the tax number. It must exist before
  // `addProfileFields` packs it, and its contents can later be replaced without disturbing the
  // order of the form.
  taxSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  // The editor outlives the page's widgets, so its texts may be bound by reference.
  ProfileEditor::Texts& texts = editor_->texts;
  // The looks not named here keep their defaults: names without the required mark, the label
  // "Phone" and no placeholder.
  addProfileFields({.firstName = texts.firstName,
                    .lastName = texts.lastName,
                    .phone = texts.number,
                    .address = texts.address,
                    .postcode = texts.postcode,
                    .taxNumber = texts.taxNumber,
                    .description = texts.description},
                   {.country = editor_->country, .callingCode = editor_->callingCode, .belowTaxNumber = taxSlot_});
  finishPage(header);
  // Needs the tax number field from `addProfileFields`. This first pass shows what the editor
  // holds now; the load below may bring defaults and a second pass.
  refreshTaxParts();
  show_all();

  // Started after the widgets are built, since its end touches them. Unlike a country chosen by
  // the user, this load shows no message and does not turn the save button off.
  platform::spawn(scope(), [](ProfileScreen* self, platform::CancellationToken owner) -> platform::Future<void> {
    platform::Future<void> loading = self->editor_->loadStoredCountryDefaults(owner);
    co_await loading;
    if (!owner.isCancelled()) self->refreshTaxParts();
  }(this, scope().token()));
}

ProfileScreen::~ProfileScreen() = default;

// Throws the old tax fields away and builds new ones from the editor. What was typed survives
// because `onChanged` has already written it to the editor's texts, from which the new fields are
// filled.
void ProfileScreen::refreshTaxParts() {
  taxNumberField().setLabel(editor_->taxNumberLabel());
  discardChildren(*taxSlot_);
  TaxSettingsFieldsOptions options;
  options.taxNameController->set_text(editor_->texts.taxName);
  options.taxRatePercentController->set_text(editor_->texts.taxRatePercent);
  // Without loaded defaults the inherited name and rate stay as the options set them.
  if (editor_->defaults) {
    options.inheritedTaxName = editor_->defaults->taxName;
    options.inheritedTaxRate = editor_->defaults->taxRate;
  }
  options.helperText =
      "Applied to quote, line-item and report totals. Changing country loads that country's default, which you can "
      "override.";
  // The controllers are captured by value because `options` is moved away below. Typing updates
  // the editor and the tax number's label but does not call `refreshTaxParts`, which would destroy
  // the very field being typed in.
  options.onChanged = [this, name = options.taxNameController, rate = options.taxRatePercentController] {
    editor_->texts.taxName = name->get_text();
    editor_->texts.taxRatePercent = rate->get_text();
    taxNumberField().setLabel(editor_->taxNumberLabel());
  };
  taxSlot_->pack_start(*Gtk::make_managed<TaxSettingsFields>(std::move(options)), false, false);
  // New GTK 3 widgets start hidden, and a rebuild after the constructor's `show_all` would
  // otherwise stay invisible.
  taxSlot_->show_all();
}

std::optional<std::string> ProfileScreen::saveRefusal() const { return editor_->refusal(); }

platform::Future<void> ProfileScreen::sendProfile() { return editor_->save(container()); }

// The base class awaits the returned future, holds the save button off meanwhile and shows the
// load's message.
platform::Future<std::optional<CountryDefaultsLoad>> ProfileScreen::chooseCountry(Country chosen,
                                                                                  platform::CancellationToken owner) {
  return editor_->chooseCountry(chosen, std::move(owner));
}

void ProfileScreen::countryDefaultsLoaded(const std::optional<CountryDefaultsLoad>& load) {
  // A load that brought no defaults leaves the present tax fields standing.
  if (load && load->defaults) refreshTaxParts();
}

// A new calling code marks the phone as touched even when the number itself was not edited.
void ProfileScreen::callingCodeChosen(CountryCallingCode code) {
  editor_->callingCode = code;
  editor_->phoneTouched = true;
}

// The number is already in the editor's texts by now, so the mark is all that is left to set.
void ProfileScreen::phoneTyped() { editor_->phoneTouched = true; }

}  // namespace tessarel
