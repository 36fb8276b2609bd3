/*
 * Takes an assessment export from the choice of a target to its result. The dialog listens to the
 * integrations, the material list, the tax sources and its controller, and rebuild brings the
 * widgets in line with them. A pick in the list goes to the controller first, and the controller's
 * notification then shows it with its options panel. The same notification carries the end of an
 * export, which finish turns into a toast or a close. The coroutine in show waits for that close
 * and opens the success dialog when there is a response.
 */
#include "app/screens/assessments/widgets/integrations/export_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <utility>

#include "app/screens/assessments/widgets/integrations/accounting_export_options.h"
#include "app/screens/assessments/widgets/integrations/export_success_dialog.h"
#include "app/screens/assessments/widgets/integrations/export_text.h"
#include "app/screens/assessments/widgets/integrations/fergus_export_options.h"
#include "app/screens/assessments/widgets/integrations/line_item_export_options.h"
#include "app/screens/assessments/widgets/run_menu/dialog_card.h"
#include "app/services/providers/assessment_by_id_provider.h"
#include "app/services/providers/company_provider.h"
#include "app/services/providers/material_list.h"
#include "app/services/providers/signed_in_user_provider.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/export_response.h"
#include "shared/src/models/user.h"
#include "shared/src/providers/integrations/export_dialog_controller.h"
#include "shared/src/providers/integrations/fergus_export_options_controller.h"
#include "shared/src/providers/integrations/integrations_controller.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

namespace {

constexpr const char* kMaterialListNote =
    "Exports every purchased product under the material items at catalogue prices, aggregated by product. Totals "
    "are purchase totals — what you buy — and will not match the tender total.";

Gtk::Label* heading(const std::string& text) { return makeExportText(text, ExportTextRole::heading); }

// An id without an accounting kind gives nullopt, which sends showOptions on to its last branch.
std::optional<AccountingExportKind> accountingKindOf(const std::string& integrationId) {
  if (integrationId == "xero") return AccountingExportKind::xero;
  if (integrationId == "quickbooks") return AccountingExportKind::quickBooks;
  if (integrationId == "myob") return AccountingExportKind::myob;
  return std::nullopt;
}

}  // namespace

ExportDialog::ExportDialog(platform::ProviderContainer& container, std::string assessmentId,
                           std::shared_ptr<Assessment> assessment, Close close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16),
      container_(container),
      assessmentId_(std::move(assessmentId)),
      assessment_(std::move(assessment)),
      close_(std::move(close)) {
  set_name("export_dialog");
  pack_start(*makeExportText("Export Assessment", ExportTextRole::title, "export_dialog_title"), false, false);

  loadingView_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  loadingView_->set_name("export_dialog_loading");
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_size_request(32, 32);
  spinner->start();
  loadingView_->pack_start(*spinner, false, false, 24);
  pack_start(*loadingView_, false, false);

  contentView_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  contentView_->pack_start(*heading("Select Integration"), false, false);
  targetsCombo_ = Gtk::make_managed<Gtk::ComboBoxText>();
  targetsCombo_->set_name("export_target");
  targetsCombo_->signal_changed().connect([this] {
    // The flag separates the user's picks from the selections that rebuildTargets makes itself,
    // which emit the same signal.
    if (!fillingTargets_) choose(targetsCombo_->get_active_id());
  });
  contentView_->pack_start(*targetsCombo_, false, false);
  optionsHost_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  contentView_->pack_start(*optionsHost_, false, false);
  pack_start(*contentView_, false, false);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  cancel_ = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel_->set_name("export_dialog_cancel");
  // Closing without an outcome makes show end without a success dialog.
  cancel_->signal_clicked().connect([this] { close_(std::nullopt); });
  export_ = makeRaisedButton("export_dialog_export", "Export");
  export_->signal_clicked().connect([this] { startExport(); });
  actions->pack_start(*cancel_, false, false);
  actions->pack_start(*export_, false, false);
  pack_start(*actions, false, false);
  // Has to come before the no-show-all flags: show_all passes over a flagged widget and its
  // children, so the contents of the two views would stay hidden.
  show_all();
  // Which view shows is the integrations' first load alone.
  loadingView_->set_no_show_all(true);
  contentView_->set_no_show_all(true);
  export_->set_no_show_all(true);

  integrations_ = container_.listen(integrationsControllerProvider,
                                    [this](const IntegrationsState*, const IntegrationsState&) { rebuild(); });
  using Materials = platform::AsyncValue<MaterialListData>;
  materials_ = container_.listen(assessmentMaterialListProvider(assessmentId_),
                                 [this](const Materials*, const Materials&) { rebuild(); });
  using Company = platform::AsyncValue<std::shared_ptr<User>>;
  company_ = container_.listen(companyProvider, [this](const Company*, const Company&) { followTaxDefaults(); });
  user_ = container_.listen(signedInUserProvider, [this](const std::shared_ptr<User>*, const std::shared_ptr<User>&) {
    followTaxDefaults();
  });
  if (!assessment_) {
    // Without the caller's record, the assessment's own rate comes from its load, which the workspace also watches.
    using Found = platform::AsyncValue<std::shared_ptr<Assessment>>;
    assessmentLoad_ = container_.listen(assessmentByIdProvider(assessmentId_),
                                        [this](const Found*, const Found&) { followTaxDefaults(); });
  }
  const IntegrationsState& state = container_.read(integrationsControllerProvider);
  // True when nothing is loaded, loading or failed. The load begins only in the deferred task
  // below, and until then rebuild must show the spinner instead of an empty target list.
  awaitingFirstLoad_ = state.integrations().empty() && !state.isLoading() && !state.error();
  platform::bindController(*this, container_, exportDialogControllerProvider(assessmentId_),
                           [this](ExportDialogController& controller) { showController(controller); });
  // The state is read again because a load may have begun or ended since the constructor ran. The
  // flag is cleared in both cases: either the provider's own loading state takes over, or no
  // change may follow and rebuild has to be called here to replace the spinner.
  platform::runLater(scope_, [this] {
    const IntegrationsState& now = container_.read(integrationsControllerProvider);
    const bool load = now.integrations().empty() && !now.isLoading() && !now.error();
    awaitingFirstLoad_ = false;
    if (load) {
      platform::spawn(scope_, container_.notifier(integrationsControllerProvider).loadIntegrations());
    } else {
      rebuild();
    }
  });
}

platform::Future<void> ExportDialog::show(Gtk::Widget& context, platform::ProviderContainer& container,
                                          std::string assessmentId, std::shared_ptr<Assessment> assessment) {
  Gtk::Overlay* overlay = detail::outermostOverlay(context);
  // Without an overlay there is nowhere to show the dialog, and the call ends quietly. The context
  // is not used after this, whereas the container and the overlay have to outlive the dialog.
  if (!overlay) co_return;
  OverlayDialogBuilder<ExportDialogOutcome> builder = [&container, assessmentId = std::move(assessmentId),
                                                       assessment = std::move(assessment),
                                                       overlay](OverlayDialogComplete<ExportDialogOutcome> complete) {
    DialogCard dialog = makeDialogCard("ExportDialog");
    // A mobile layout takes the overlay's whole width, any other 500 pixels; -1 leaves the height
    // to the content.
    dialog.card->set_size_request(isMobile(*overlay) ? overlay->get_allocated_width() : 500, -1);
    auto* content = Gtk::make_managed<ExportDialog>(container, assessmentId, assessment, complete);
    dialog.body->pack_start(*content, true, true);
    dialog.card->show_all();
    content->rebuild();
    return std::unique_ptr<Gtk::Widget>(std::move(dialog.card));
  };
  platform::Future<std::optional<ExportDialogOutcome>> shown =
      showOverlayDialog<ExportDialogOutcome>(*overlay, std::move(builder));
  const std::optional<ExportDialogOutcome> outcome = co_await shown;
  // Cancel and a finished download close without an outcome, and an export may end without a
  // response; none of these leads to the success dialog.
  if (!outcome || !outcome->response) co_return;
  platform::Future<void> success = showExportSuccessDialog(*overlay, outcome->integrationId, outcome->response);
  co_await success;
}

// Requires that showController has already stored the controller.
const Json& ExportDialog::exportOptions() const { return controller_->options(); }

void ExportDialog::showController(ExportDialogController& controller) {
  controller_ = &controller;
  // An end that closes the dialog must not be followed by a rebuild. After a failure the rebuild
  // still runs, so that the buttons follow the controller's exporting flag again.
  if (const std::optional<ExportDialogEnd> end = controller.takeEnd(); end && finish(*end)) return;
  rebuild();
}

// Returns true when the dialog was closed, after which the caller must leave the view alone, and
// false when it stays open, as after a failure, so that the user can try again.
bool ExportDialog::finish(const ExportDialogEnd& end) {
  switch (end.kind) {
    case ExportDialogEnd::Kind::exported:
      close_(ExportDialogOutcome{end.integrationId, end.response});
      return true;
    case ExportDialogEnd::Kind::downloaded: {
      // Looked up before closing, because afterwards this widget may be out of the overlay or
      // destroyed. The toast is therefore shown from the overlay.
      Gtk::Overlay* overlay = detail::outermostOverlay(*this);
      close_(std::nullopt);
      if (overlay) showSuccessToast(*overlay, end.text);
      return true;
    }
    case ExportDialogEnd::Kind::failed:
      showErrorToast(*this, end.text);
      return false;
  }
  return false;
}

// A list that has no value yet counts as none. When it arrives, the listener set up in the
// constructor runs rebuild, and the targets are worked out again.
bool ExportDialog::hasMaterialList() const {
  if (container_.isDisposed()) return false;
  const auto& list = container_.read(assessmentMaterialListProvider(assessmentId_));
  return list.value() && !list.value()->isEmpty();
}

// Collects a rate and a name from the assessment, the company and the user, any of which may be
// missing, and leaves the choice among them to exportTaxDefaults.
ExportTaxDefaults ExportDialog::taxDefaults() const {
  std::optional<double> companyRate;
  std::optional<std::string> companyName;
  // Two tests are needed: value() is null while there is no company value, and the shared pointer
  // it points to can be null as well.
  if (const std::shared_ptr<User>* company = container_.read(companyProvider).value(); company && *company) {
    companyRate = (*company)->taxRate;
    companyName = (*company)->taxName;
  }
  std::optional<double> userRate;
  std::optional<std::string> userName;
  if (const std::shared_ptr<User> user = container_.read(signedInUserProvider)) {
    userRate = user->taxRate;
    userName = user->taxName;
  }
  std::shared_ptr<Assessment> assessment = assessment_;
  // The subscription is made only when the caller passed no record, so a passed record is used and
  // the loaded one merely stands in for it.
  if (!assessment && assessmentLoad_.isActive()) {
    if (const std::shared_ptr<Assessment>* loaded = container_.read(assessmentByIdProvider(assessmentId_)).value()) {
      assessment = *loaded;
    }
  }
  return exportTaxDefaults(assessment ? assessment->taxRate : std::nullopt,
                           assessment ? assessment->taxName : std::nullopt, companyRate, companyName, userRate,
                           userName);
}

// Replaces a line item panel whose tax defaults have changed since it was built, for instance
// because the company arrived later. panelTax_ is set for that kind of panel alone, so the other
// panels are left as they are.
void ExportDialog::followTaxDefaults() {
  if (container_.isDisposed() || !panelTax_ || !controller_ || !controller_->integrationId()) return;
  const ExportTaxDefaults tax = taxDefaults();
  // Equal values keep the panel, since a new one is built from the defaults and knows nothing of
  // what was entered in the old one.
  if (tax.rate == panelTax_->rate && tax.name == panelTax_->name) return;
  // showOptions keeps a panel whose key matches the integration, so the key is cleared to force a
  // new one. A panel built with a rate of 10 is replaced this way when the rate becomes 15.
  panelKey_.clear();
  showOptions();
}

void ExportDialog::rebuild() {
  // Listeners may fire before the controller is bound, and the container may already be disposed;
  // the view then stays as it is.
  if (container_.isDisposed() || !controller_) return;
  const bool exporting = controller_->exporting();
  const IntegrationsState& state = container_.read(integrationsControllerProvider);
  // The load that starts after the first frame counts as under way, so that no target is chosen before it.
  const bool firstLoad = (state.isLoading() || awaitingFirstLoad_) && state.integrations().empty();
  // A reload while integrations are already known is not a first load, so the content stays
  // visible during it.
  loadingView_->set_visible(firstLoad);
  contentView_->set_visible(!firstLoad);
  export_->set_visible(!firstLoad);
  cancel_->set_sensitive(!exporting);
  export_->set_sensitive(!exporting);
  // The pointer doubles as the mark of what the button shows, so further rebuilds during one
  // export do not make another spinner.
  if (exporting && !exportSpinner_) {
    // A small spinner in place of the text while the export runs.
    exportSpinner_ = Gtk::make_managed<Gtk::Spinner>();
    exportSpinner_->set_name("export_dialog_exporting");
    exportSpinner_->set_size_request(16, 16);
    exportSpinner_->start();
    export_->set_label("");
    export_->set_image(*exportSpinner_);
    export_->set_always_show_image(true);
    exportSpinner_->show();
  } else if (!exporting && exportSpinner_) {
    // gtkmm's set_image takes a reference and cannot clear the image, hence the C call. The button
    // then lets go of the managed spinner, so the pointer must be reset with it.
    gtk_button_set_image(export_->gobj(), nullptr);
    exportSpinner_ = nullptr;
    export_->set_label("Export");
  }
  if (firstLoad) return;
  rebuildTargets();
  if (!controller_->integrationId()) {
    if (!targets_.empty()) {
      // The first target is chosen after the frame, while the dialog is still open.
      platform::runLater(scope_, [this] {
        // Both conditions are tested again because the user may have picked or the list may have
        // emptied meanwhile. Several rebuilds can each queue this task; once a target is chosen,
        // the rest do nothing.
        if (!controller_->integrationId() && !targets_.empty()) choose(targets_.front().value);
      });
    }
    return;
  }
  // Compares the choice with what the panel was last shown for. A rebuild for another reason, such
  // as new materials, thus leaves the panel and its entries in place.
  if (*controller_->integrationId() != panelKey_ || controller_->instanceId() != panelInstance_) showOptions();
}

void ExportDialog::rebuildTargets() {
  std::vector<ExportTarget> targets =
      exportTargetsFor(container_.read(integrationsControllerProvider), hasMaterialList());
  // The default flag is compared too, because it puts the star into the entry's text.
  const auto shownSame = [](const ExportTarget& a, const ExportTarget& b) {
    return a.value == b.value && a.label == b.label && a.isDefault == b.isDefault;
  };
  // The list is filled again only when it changed: a pick from it notifies the controller while the list still
  // emits its own change.
  const bool same = std::equal(targets.begin(), targets.end(), targets_.begin(), targets_.end(), shownSame);
  targets_ = std::move(targets);
  fillingTargets_ = true;
  if (!same) {
    targetsCombo_->remove_all();
    for (const ExportTarget& target : targets_) {
      targetsCombo_->append(target.value, target.label + (target.isDefault ? "  ★" : ""));
    }
  }
  const std::optional<std::string>& integrationId = controller_->integrationId();
  std::optional<std::string> active;
  for (const ExportTarget& target : targets_) {
    if (target.integrationId == integrationId && target.instanceId == controller_->instanceId()) active = target.value;
  }
  // When the chosen account is not listed, the first target of its integration is shown. With
  // account "b" chosen and only "a" and "c" listed, the entry of "a" becomes active, while the
  // controller still holds "b".
  if (!active && integrationId) {
    for (const ExportTarget& target : targets_) {
      if (target.integrationId == *integrationId) {
        active = target.value;
        break;
      }
    }
  }
  // After a user's pick the entry is already active, and the test avoids setting it again while
  // the list is still emitting that change.
  if (active && targetsCombo_->get_active_id() != *active) targetsCombo_->set_active_id(*active);
  fillingTargets_ = false;
}

void ExportDialog::choose(const std::string& value) {
  const ExportTarget* picked = nullptr;
  for (const ExportTarget& target : targets_) {
    if (target.value == value) picked = &target;
  }
  // A value that matches no current target is ignored, and the controller keeps its choice.
  if (!picked) return;
  // The controller's change shows the pick and its options.
  controller_->choose(picked->integrationId, picked->instanceId);
}

// Requires a chosen integration, since the id is dereferenced untested; both callers check it
// first.
void ExportDialog::showOptions() {
  const std::string id = *controller_->integrationId();
  const std::optional<std::string> instanceId = controller_->instanceId();
  // Two accounts of Fergus share one panel, which keeps its choices.
  const std::string& key = id;
  if (optionsPanel_ && key == panelKey_) {
    // Recorded even though the panel stays, or each later rebuild would find a different account
    // and come back here.
    panelInstance_ = instanceId;
    if (auto* fergus = dynamic_cast<FergusExportOptions*>(optionsPanel_)) {
      fergus->setInstanceId(instanceId);
      fergus->controller().announce();
    }
    return;
  }
  discardChildren(*optionsHost_);
  // The pointer referred to one of the children just discarded. The tax is cleared with it, so
  // that it never describes a panel that is gone.
  optionsPanel_ = nullptr;
  panelTax_.reset();
  // Set before the new panel is made. If the panel reports options at once and that leads to a
  // rebuild, the key already matches and no second panel is started.
  panelKey_ = key;
  panelInstance_ = instanceId;
  optionsHost_->pack_start(*heading("Export Options"), false, false);
  auto onOptions = [this](const Json& options) { controller_->setOptions(options); };
  // Line item formats are tried first, then the accounting kinds, and every other id ends in the
  // Fergus panel. A new integration with its own panel needs a branch before that last one.
  if (const LineItemExportFormat* format = lineItemExportFormatFor(id)) {
    // This format has nothing to set, so a note takes the panel's place and panelTax_ stays empty.
    if (format->materialList) {
      Gtk::Label* note = makeExportText(kMaterialListNote, ExportTextRole::muted, "export_material_list_note");
      note->set_max_width_chars(60);
      optionsPanel_ = note;
    } else {
      const ExportTaxDefaults tax = taxDefaults();
      panelTax_ = tax;
      optionsPanel_ = Gtk::make_managed<LineItemExportOptions>(std::string(format->label), tax.rate, tax.name,
                                                               std::move(onOptions));
    }
  } else if (const std::optional<AccountingExportKind> kind = accountingKindOf(id)) {
    optionsPanel_ = Gtk::make_managed<AccountingExportOptions>(container_, *kind, std::move(onOptions));
  } else {
    optionsPanel_ = Gtk::make_managed<FergusExportOptions>(container_, instanceId, std::move(onOptions));
  }
  optionsHost_->pack_start(*optionsPanel_, false, false);
  // The panel is added after the dialog's own show_all, so its widgets have to be shown here.
  optionsHost_->show_all();
}

void ExportDialog::startExport() {
  // Drops a second start during an export, in addition to the button being insensitive then.
  if (controller_->exporting()) return;
  if (!controller_->integrationId()) {
    showInfoToast(*this, "Please select an integration");
    return;
  }
  // Nothing is awaited here; the result comes back through showController.
  controller_->startExport();
}

}  // namespace tessarel
