/*
 * Builds a form of export overrides and keeps it in step with a controller that holds the choices.
 * Edits go from the widgets' signals to the controller, and its change callback comes back through
 * rebuild, which writes lists and selections into the widgets. filling_ is set during such writes
 * so that they are not taken for edits. Search rows are refreshed apart from this, when the search
 * text changes. The defaults start loading only after construction.
 */
#include "app/screens/assessments/widgets/integrations/accounting_export_options.h"

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <string>
#include <utility>
#include <vector>

#include "app/screens/assessments/widgets/integrations/accounting_choice_views.h"
#include "app/screens/assessments/widgets/integrations/export_text.h"
#include "platform/async/owned_work.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"

namespace tessarel {

namespace {

// Returns a managed column, which gets its owner from the container it is packed into.
Gtk::Box* labelled(const std::string& label, Gtk::Widget& field) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  column->pack_start(*makeExportText(label, ExportTextRole::label), false, false);
  column->pack_start(field, false, false);
  return column;
}

Gtk::ComboBoxText* lookupCombo(const std::string& name) {
  auto* combo = Gtk::make_managed<Gtk::ComboBoxText>();
  combo->set_name(name);
  return combo;
}

}  // namespace

AccountingExportOptions::AccountingExportOptions(platform::ProviderContainer& container, AccountingExportKind kind,
                                                 std::function<void(const Json&)> onOptionsChanged)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16) {
  controller_ = AccountingExportOptionsController::create(
      container, kind, {.onOptionsChanged = std::move(onOptionsChanged), .onChanged = [this] { rebuild(); }});
  const AccountingExportTexts& texts = controller_->texts();
  set_name(std::string(texts.integrationId) + "_export_options");
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_name("accounting_export_loading");
  spinner->set_size_request(24, 24);
  spinner->start();
  progress_ = spinner;
  pack_start(*spinner, false, false, 24);

  fields_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  search_ = Gtk::make_managed<Gtk::Entry>();
  search_->set_name("accounting_export_search");
  search_->set_placeholder_text(std::string(texts.searchHint));
  search_->signal_changed().connect([this] {
    if (filling_) return;
    const std::string text = search_->get_text();
    // Emptied text starts no search but still goes on to offerSearchResults, which then removes
    // the old rows.
    if (!text.empty()) controller_->searchChanged(text);
    offerSearchResults();
  });
  offered_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  offered_->set_name("accounting_export_search_results");
  auto* searchColumn = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  searchColumn->pack_start(*search_, false, false);
  searchColumn->pack_start(*offered_, false, false);
  fields_->pack_start(*labelled(std::string(texts.searchLabel), *searchColumn), false, false);

  first_ = lookupCombo("accounting_export_first");
  first_->signal_changed().connect([this] {
    if (filling_) return;
    const std::string id = first_->get_active_id();
    // The hint's entry reaches the controller as no choice rather than as an empty id.
    controller_->chooseFirst(id.empty() ? std::nullopt : std::optional<std::string>(id));
  });
  fields_->pack_start(*labelled(std::string(texts.firstLabel), *first_), false, false);
  second_ = lookupCombo("accounting_export_second");
  second_->signal_changed().connect([this] {
    if (filling_) return;
    const std::string id = second_->get_active_id();
    controller_->chooseSecond(id.empty() ? std::nullopt : std::optional<std::string>(id));
  });
  fields_->pack_start(*labelled(std::string(texts.secondLabel), *second_), false, false);
  if (controller_->hasGroupBy()) {
    groupBy_ = lookupCombo("accounting_export_group_by");
    for (const AccountingChoice& choice : accountingGroupByChoices()) groupBy_->append(choice.value, choice.text);
    // Selected before the handler is connected, so this initial value is not reported as a choice.
    groupBy_->set_active_id("");
    groupBy_->signal_changed().connect([this] {
      if (!filling_) controller_->chooseGroupBy(groupBy_->get_active_id());
    });
    fields_->pack_start(*labelled("Group By", *groupBy_), false, false);
  }
  fields_->pack_start(
      *makeExportText("Leave fields empty to use default values from integration settings.", ExportTextRole::italic),
      false, false);
  pack_start(*fields_, false, false);
  // The contents are shown while no-show-all is still off. Were the flag set first, show_all would
  // skip both views and leave their children hidden.
  show_all();
  // Which of the two shows is the controller's loading flag alone.
  progress_->set_no_show_all(true);
  // From here on a show_all by a parent cannot bring back the view that rebuild has hidden.
  fields_->set_no_show_all(true);
  rebuild();
  AccountingExportOptionsController* controller = controller_.get();
  // The load is put off until the constructor has returned. Both the delay and the load are bound
  // to scope_, and controller_ keeps the raw pointer valid while the panel lives.
  platform::runLater(scope_, [this, controller] { platform::spawn(scope_, controller->loadDefaults()); });
}

// The controller is shared and its callback holds a raw this, so it is detached explicitly instead
// of counting on its destruction here.
AccountingExportOptions::~AccountingExportOptions() { controller_->detach(); }

void AccountingExportOptions::rebuild() {
  const AccountingExportTexts& texts = controller_->texts();
  const bool loading = controller_->loading();
  progress_->set_visible(loading);
  fields_->set_visible(!loading);
  // Refilling a dropdown emits its changed signal. If the chosen value is "c" and the list lacks
  // it, the hint gets selected; without the flag the handler would pass that on as no choice and
  // wipe "c" from the controller.
  filling_ = true;
  fillAccountingLookup(*first_, controller_->firstList(), controller_->first(), std::string(texts.firstHint));
  fillAccountingLookup(*second_, controller_->secondList(), controller_->second(), std::string(texts.secondHint));
  // groupBy_ stays null for a kind without grouping.
  if (groupBy_) groupBy_->set_active_id(controller_->groupBy());
  filling_ = false;
}

// The results of the last search that had finished when the text last changed.
void AccountingExportOptions::offerSearchResults() {
  discardChildren(*offered_);
  if (search_->get_text().empty()) return;
  offerAccountingChoices(*offered_, controller_->searchResults(), "accounting_export_search_result",
                         [this](const AccountingChoice& choice) {
                           // The value reaches the controller at once; only the change of the
                           // widgets waits. The text is copied because choice belongs to the row's
                           // handler, which may be gone by then.
                           controller_->pickCustomer(choice.value);
                           // The row goes after its own click has run.
                           platform::runLater(scope_, [this, text = choice.text] {
                             // Without the flag, setting the text would search for the picked name
                             // and offer rows again.
                             filling_ = true;
                             search_->set_text(text);
                             filling_ = false;
                             discardChildren(*offered_);
                           });
                         });
}

}  // namespace tessarel
