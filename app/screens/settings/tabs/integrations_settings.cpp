/*
 * Keeps one child view at a time in a vertical box and swaps it as the integrations state changes.
 * A state change reaches rebuild(), which asks integrationsTabViewFor which view is due and either
 * leaves the present child alone or deletes it and calls the matching show method. The show
 * methods count on rebuild() having cleared shown_ and header_, and set them anew. Loading starts
 * after the first frame and again from the retry button, both times as work spawned on scope_.
 */
#include "app/screens/settings/tabs/integrations_settings.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <string>

#include "app/screens/assessments/widgets/integrations/export_text.h"
#include "app/screens/settings/widgets/integration_cards/integration_card.h"
#include "platform/async/owned_work.h"
#include "shared/src/providers/integrations/integrations_controller.h"
#include "shared/src/services/integrations/integration_registry.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/centred_state_views.h"

namespace tessarel {

IntegrationsSettings::IntegrationsSettings(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("integrations_settings");
  integrations_ = container_.listen(integrationsControllerProvider,
                                    [this](const IntegrationsState*, const IntegrationsState&) { rebuild(); });
  theme_ = ThemeStyleProvider::signalScreenThemeChanged().connect([this](const ThemeData& theme) {
    // header_ is null while the progress or error view stands, so a theme change then has no card
    // to restyle.
    if (header_) header_->setDecoration(ContentCard::decorationFor(theme));
  });
  // awaitingStart_ is still true and cardsShown_ false, so this builds the progress view even when
  // the state already holds an error or a finished load.
  rebuild();
  platform::runAfterFrame(scope_, [this] {
    // Cleared before the load is spawned, so that from here on the state's own loading flag
    // decides the view.
    awaitingStart_ = false;
    platform::spawn(scope_, container_.notifier(integrationsControllerProvider).loadIntegrations());
  });
}

// A sigc::connection does not disconnect when destroyed, and the lambda's captured this is not
// tracked, so without this a later theme change would call into a destroyed tab.
IntegrationsSettings::~IntegrationsSettings() { theme_.disconnect(); }

void IntegrationsSettings::rebuild() {
  if (container_.isDisposed()) return;
  const IntegrationsState& state = container_.read(integrationsControllerProvider);
  const IntegrationsTabView next =
      integrationsTabViewFor(state.isLoading() || awaitingStart_, state.error().has_value(), cardsShown_);
  // An unchanged view is kept, so a reload does not build the cards again. The error view is the
  // exception, since its text may differ. On the first call view_ is already progress, and only
  // the null shown_ lets the build go on.
  if (next == view_ && shown_ && next != IntegrationsTabView::error) return;
  view_ = next;
  // Deleting a child also takes it out of this box. header_ points inside the cards view, so it is
  // cleared along with shown_.
  if (shown_) delete shown_;
  shown_ = nullptr;
  header_ = nullptr;
  switch (next) {
    case IntegrationsTabView::progress:
      showProgress();
      break;
    case IntegrationsTabView::error:
      // The error view is chosen only when this same state has an error, so the dereference holds.
      showError(*state.error());
      break;
    case IntegrationsTabView::cards:
      showCards();
      break;
  }
}

void IntegrationsSettings::showProgress() {
  shown_ = makeCentredProgress("integrations_loading");
  pack_start(*shown_, true, true);
}

void IntegrationsSettings::showError(const std::string& text) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_name("integrations_error");
  column->set_halign(Gtk::ALIGN_CENTER);
  column->set_valign(Gtk::ALIGN_CENTER);
  column->pack_start(*makeColoredIcon("error_outline", 48, theme.colorScheme.error), false, false);
  Gtk::Label* heading = makeExportText("Error loading integrations", ExportTextRole::heading);
  heading->set_halign(Gtk::ALIGN_CENTER);
  column->pack_start(*heading, false, false);
  Gtk::Label* detail = makeExportText(text, ExportTextRole::muted, "integrations_error_text");
  detail->set_halign(Gtk::ALIGN_CENTER);
  detail->set_justify(Gtk::JUSTIFY_CENTER);
  column->pack_start(*detail, false, false);
  Gtk::Button* retry = makeRaisedButton("integrations_retry", "Retry");
  retry->set_halign(Gtk::ALIGN_CENTER);
  retry->signal_clicked().connect(
      [this] { platform::spawn(scope_, container_.notifier(integrationsControllerProvider).loadIntegrations()); });
  column->pack_start(*retry, false, false);
  shown_ = column;
  pack_start(*column, true, true);
  column->show_all();
}

void IntegrationsSettings::showCards() {
  // From here on the view chosen is cards, whatever the loading flag or error say, so a failed
  // reload leaves this view standing.
  cardsShown_ = true;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_name("integrations_cards");
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->property_margin() = 16;
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  header->pack_start(*makeExportText("Integrations", ExportTextRole::title, "integrations_heading"), false, false);
  header->pack_start(
      *makeExportText("Connect Tessarel with your business tools to streamline workflows and export data.",
                      ExportTextRole::muted),
      false, false);
  header_ = Gtk::make_managed<ContentCard>(*header, theme, ContentCardOptions{.padding = EdgeInsets::all(20)});
  column->pack_start(*header_, false, false);
  for (std::string_view id : IntegrationRegistry::availableIntegrations()) {
    column->pack_start(*Gtk::make_managed<IntegrationCard>(container_, std::string(id)), false, false);
  }
  scroller->add(*column);
  shown_ = scroller;
  pack_start(*scroller, true, true);
  scroller->show_all();
}

}  // namespace tessarel
