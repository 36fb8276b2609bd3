/*
 * Draws the company page from provider state and a controller, and passes the user's edits and
 * writes back to that controller. Changes to the company, role, controller, theme or width class
 * ask rebuildLater_ for a redraw; rebuild() then empties body_ and fills it with one of four
 * contents: progress, error, create card or profile. Field texts go into the controller on edit
 * and are read from it again at the next build, so the widgets can be thrown away. Outcomes of
 * writes come back as notices, shown as toasts by the controller binding.
 */
#include "hub/screens/settings/tabs/cadix_company_settings.h"

#include <gtkmm/scrolledwindow.h>

#include <utility>

#include "app/screens/settings/tabs/company_form_parts.h"
#include "hub/providers/cadix_company_notifier.h"
#include "hub/providers/cadix_company_settings_controller.h"
#include "hub/shared/cadix/cadix_toasts.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/company_brand_logos_section.h"
#include "shared/src/widgets/settings_tab_labels.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {

namespace platform = tessarel::platform;
using tessarel::settingsTabLabel;

namespace {

void showNotice(Gtk::Widget& context, const tessarel::ScreenNotice& notice) {
  if (notice.severity == tessarel::UserNotificationSeverity::error) {
    showErrorToast(context, notice.text);
  } else if (notice.severity == tessarel::UserNotificationSeverity::success) {
    showSuccessToast(context, notice.text);
  } else {
    showInfoToast(context, notice.text);
  }
}

}  // namespace

CadixCompanySettings::CadixCompanySettings(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("CompanySettings");
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  body_->property_margin() = 16;
  scroller->add(*body_);
  pack_start(*scroller, true, true);
  // controller_ is null until this callback runs, and the profile branch of rebuild() uses it
  // without a check, so this binding has to stay ahead of the first rebuild() below.
  platform::bindController(*this, container_, cadixCompanySettingsControllerProvider,
                           [this](CadixCompanySettingsController& controller) {
                             controller_ = &controller;
                             for (const tessarel::ScreenNotice& notice : controller.takeNotices()) {
                               showNotice(*this, notice);
                             }
                             rebuildLater_.request();
                           });
  platform::bindProvider(*this, container_, companyProvider,
                         [this](const platform::AsyncValue<Company>&) { rebuildLater_.request(); });
  platform::bindProvider(
      *this, container_, companyRoleProvider,
      [this](const platform::AsyncValue<std::shared_ptr<tessarel::UserRole>>&) { rebuildLater_.request(); });
  tessarel::followScreenTheme(*this, [this](const tessarel::ThemeData&) { rebuildLater_.request(); });
  rebuild();
  show_all();
}

// Only a change of width class asks for a redraw: going from 800 to 760 crosses the 768 boundary
// and turns two columns into one, while 800 to 780 keeps the present widgets.
void CadixCompanySettings::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  // Not from inside the allocation itself.
  if (layout_.crossed(allocation.get_width())) rebuildLater_.request();
}

void CadixCompanySettings::rebuild() {
  // A redraw may come due after the container is disposed; the old contents then stay and no
  // provider is read.
  if (container_.isDisposed()) return;
  tessarel::discardChildren(*body_);
  const platform::AsyncValue<Company>& state = container_.read(companyProvider);
  // Loading is tested first, so a state that reports it shows the progress even if it also carries
  // an error or an earlier value.
  if (state.isLoading()) {
    body_->pack_start(*tessarel::makeCentredProgress("company_settings_loading"), true, true);
  } else if (state.hasError()) {
    body_->pack_start(*makeError(tessarel::describeException(state.error()->exception).text), true, true);
  } else if (!state.value() || !*state.value()) {
    // Two cases land here: no value at all, and a value that is a null company.
    body_->pack_start(*makeCreate(), false, false);
  } else {
    const Company& company = *state.value();
    // Has to precede makeProfile(), whose fields take their starting texts from the controller,
    // not from `company`.
    controller_->fill(*company);
    body_->pack_start(*makeProfile(company), false, false);
    // An admin who isn't the owner gets the logos with editing on, below a profile form that stays
    // read-only. The id test guards the dereference in the options: a company without an id gets
    // no logos section.
    if (controller_->isOwnerOrAdmin() && company->id) {
      auto* logos = Gtk::make_managed<tessarel::CompanyBrandLogosSection>(
          container_,
          tessarel::CompanyBrandLogosSectionOptions{
              .companyId = *company->id,
              .canEdit = true,
              .onToast =
                  [this](tessarel::BrandLogoToastLevel level, const std::string& message) {
                    if (level == tessarel::BrandLogoToastLevel::success) {
                      showSuccessToast(*this, message);
                    } else {
                      showErrorToast(*this, message);
                    }
                  }},
          tessarel::ThemeStyleProvider::currentTheme());
      auto* card = Gtk::make_managed<tessarel::ContentCard>(*logos, tessarel::ThemeStyleProvider::currentTheme());
      card->set_name("company_brand_logos");
      body_->pack_start(*card, false, false);
    }
  }
  body_->show_all();
}

Gtk::Widget* CadixCompanySettings::makeError(const std::string& message) {
  return tessarel::makeCompanyLoadError(
      message, [this] { platform::spawn(scope_, container_.notifier(companyProvider).refresh()); });
}

Gtk::Widget* CadixCompanySettings::makeCreate() {
  return tessarel::makeCompanyCreateCard([this] {
    controller_->createDialogOpened();
    platform::ProviderContainer& container = container_;
    // The dialog's callbacks hold the container and look the controller up at each call. None of
    // them captures the tab or controller_, so what they rely on is the container outliving the
    // dialog.
    const auto controller = [&container]() -> CadixCompanySettingsController& {
      return container.notifier(cadixCompanySettingsControllerProvider);
    };
    tessarel::openCreateCompanyDialog(*this, scope_,
                                      {.create =
                                           [controller](std::string name, tessarel::CompanyFields fields) {
                                             // The controller tells the outcome.
                                             controller().create(std::move(name), std::move(fields)).dropFailure();
                                           },
                                       .bind =
                                           [&container](Gtk::Widget& dialog, std::function<void()> show) {
                                             platform::bindController(
                                                 dialog, container, cadixCompanySettingsControllerProvider,
                                                 [show = std::move(show)](CadixCompanySettingsController&) { show(); });
                                           },
                                       .creating = [controller] { return controller().running(CompanyWrite::create); },
                                       .created = [controller] { return controller().created(); },
                                       .showError = showErrorToast});
  });
}

// The key is copied into a string for the callback, because a string_view could dangle by the time
// the user types.
Gtk::Widget* CadixCompanySettings::makeField(const std::string& label, std::string_view key, bool owner) {
  return tessarel::makeCompanyField(
      label, key, controller_->text(key), owner,
      [this, key = std::string(key)](std::string text) { controller_->setText(key, std::move(text)); });
}

// `owner` runs through the whole form: it decides whether the fields can be edited and whether the
// action row is added, so for other roles the card ends at the description.
Gtk::Widget* CadixCompanySettings::makeProfile(const Company& company) {
  const tessarel::ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  const bool owner = controller_->isOwner();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->set_name("company_settings_profile");
  column->property_margin() = layout_.narrow() ? 16 : 24;
  column->pack_start(*tessarel::makeCompanyProfileHeader(owner), false, false);
  tessarel::addCompanyProfileFields(
      *column, layout_.narrow(),
      [this, owner](const std::string& label, std::string_view key) { return makeField(label, key, owner); });
  column->pack_start(*makeField("Address", "address", owner), false, false);
  tessarel::addCompanyDescription(*column, controller_->text("description"), owner,
                                  [this](std::string text) { controller_->setText("description", std::move(text)); });

  if (owner) {
    // The save callback keeps its own copy of the shared pointer, so it submits the company this
    // form was built from, even if the provider holds another by the time of the click. Both
    // sensitive flags are sampled here, so a write that starts or ends shows in the buttons only
    // after a redraw.
    column->pack_start(*tessarel::makeCompanyActions({.narrow = layout_.narrow(),
                                                      .saveSensitive = !controller_->running(CompanyWrite::save),
                                                      .deleteSensitive = !controller_->running(CompanyWrite::remove),
                                                      .onSave = [this, company] { save(company); },
                                                      .onDelete = [this] { remove(); }}),
                       false, false);
  }
  auto* card = Gtk::make_managed<tessarel::ContentCard>(*column, theme);
  card->set_valign(Gtk::ALIGN_START);
  return card;
}

// A refusal text ends the attempt before the controller's save() is called, and the form keeps its
// contents.
void CadixCompanySettings::save(const Company& company) {
  if (const std::optional<std::string> refusal = controller_->saveRefusal()) {
    showErrorToast(*this, *refusal);
    return;
  }
  // The controller tells the outcome.
  controller_->save(company).dropFailure();
}

void CadixCompanySettings::remove() {
  // The write callback captures nothing and gets the container as an argument, so it doesn't touch
  // the tab that asked the question.
  platform::spawn(scope_,
                  tessarel::deleteCompanyAfterAsking(*this, container_, [](platform::ProviderContainer& container) {
                    container.notifier(cadixCompanySettingsControllerProvider).remove().dropFailure();
                  }));
}

}  // namespace cadix
