/*
 * Edits Fergus accounts through one form. selectedInstanceId_ and isAddingNew_ say which account
 * the form stands for; selected() looks it up in the integrations state, and rebuild() makes the
 * form anew from that state and the busy flags. The action buttons start coroutines that await the
 * integrations controller and tell the outcome in a toast. The entries are made once, kept in
 * fields_ and moved into each new form, so a redraw alone doesn't lose typed text.
 */
#include "app/screens/settings/widgets/integration_cards/fergus_integration_settings.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>
#include <gtkmm/togglebutton.h>

#include <exception>
#include <utility>
#include <vector>

#include "app/screens/assessments/widgets/integrations/export_text.h"
#include "app/screens/assessments/widgets/run_menu/dialog_card.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/integration.h"
#include "shared/src/providers/integrations/fergus_settings_form.h"
#include "shared/src/providers/integrations/integrations_controller.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

namespace {

// Keys of the two fixed entries in fields_. The other entries are keyed by line item type, so no
// line item type may bear one of these names.
constexpr const char* kTokenKey = "apiToken";
constexpr const char* kNameKey = "displayName";

std::string errorText(const std::exception_ptr& failure) { return describeException(failure).text; }

// One part of the help dialog. An empty text is left out when drawn, and the steps are numbered
// from 1 in the order given here.
struct HelpSection {
  const char* heading;
  const char* text;
  std::vector<const char*> steps;
};

// Built at the first call and kept until the program ends, so the returned reference stays valid.
const std::vector<HelpSection>& helpSections() {
  static const std::vector<HelpSection> sections{
      {"Overview",
       "Connect your Fergus account to sync jobs, customers, and sites with Tessarel. This integration allows you to "
       "create assessments from Fergus jobs and sync data between both platforms.",
       {}},
      {"Step 1: Obtain API Token",
       "You need to obtain your Fergus API token to enable the integration.",
       {"Log in to your Fergus account", "Navigate to Integration Centre", "Click on \"Fergus API\"",
        "Click \"Generate PAT\" to generate an access token", "Copy the generated token",
        "Store this token securely - you will need it for the integration"}},
      {"Step 2: Enter API Token", "Paste the API token you obtained from Fergus into the API Token field.", {}},
      {"Step 3: Test Connection",
       "Click the \"Test Connection\" button to verify that Tessarel can communicate with your Fergus account. A "
       "successful test ensures your credentials are correct.",
       {}},
      {"Step 4: Save Settings",
       "Once the test is successful, click \"Save Settings\" to store your integration configuration. Your Fergus "
       "integration is now active!",
       {}},
      {"Using the Integration",
       "When exporting assessments to Fergus, you will be able to search and select customers and sites from your "
       "Fergus account directly within Tessarel.",
       {}},
      {"Troubleshooting",
       "",
       {"Connection Failed: Verify your API token is correct and has not expired",
        "Permission Denied: Ensure your Fergus account has API access enabled",
        "Invalid IDs: Double-check customer, site, and sales account IDs in Fergus",
        "Rate Limiting: If you encounter rate limits, wait a few minutes before trying again"}},
  };
  return sections;
}

// The column is managed and goes with the form, but `entry` is only lent to it: rebuild() and the
// destructor take the entry out before the column is deleted.
Gtk::Box* labelledField(const std::string& label, Gtk::Entry& entry, const std::string& hint) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  column->pack_start(*makeExportText(label, ExportTextRole::label), false, false);
  column->pack_start(entry, false, false);
  column->pack_start(*makeExportText(hint, ExportTextRole::muted), false, false);
  return column;
}

// A button whose label a small spinner replaces while `busy`.
Gtk::Button* actionButton(const std::string& name, const std::string& label, bool busy, bool danger) {
  // A danger button starts without a child and gets its label in the error colour below; the
  // raised one comes with its label.
  Gtk::Button* button = danger ? Gtk::make_managed<Gtk::Button>() : makeRaisedButton(name, label);
  button->set_name(name);
  if (danger) {
    auto* text = makeStyledLabel(label, ThemeStyleProvider::currentTheme().textTheme.labelLarge,
                                 ThemeStyleProvider::currentTheme().colorScheme.error);
    button->add(*text);
  }
  if (busy) {
    // A button holds one child, so the label goes before the spinner comes. Sensitivity isn't
    // touched here, as rebuild() sets it for all action buttons together.
    if (button->get_child()) button->remove();
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(16, 16);
    spinner->start();
    button->add(*spinner);
  }
  return button;
}

}  // namespace

FergusIntegrationSettings::FergusIntegrationSettings(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16), container_(container) {
  set_name("fergus_integration_settings");
  // One entry is made for the token, one for the name and one for each mapping field, so the
  // fields_.at() lookups with these keys find theirs; at() throws for any other key.
  std::vector<std::string> keys{kTokenKey, kNameKey};
  for (const FergusMappingField& field : kFergusMappingFields) keys.emplace_back(field.lineItemType);
  for (const std::string& key : keys) {
    // Owned by the card rather than managed, so that an entry survives the deletion of the form it
    // sits in.
    auto entry = std::make_unique<Gtk::Entry>();
    // `key` is a std::string, so these comparisons are of text and not of pointers. A line item
    // type "abc" would give the name "fergus_mapping_abc".
    entry->set_name(key == kTokenKey  ? "fergus_api_token"
                    : key == kNameKey ? "fergus_display_name"
                                      : "fergus_mapping_" + key);
    fields_.emplace(key, std::move(entry));
  }
  Gtk::Entry& token = *fields_.at(kTokenKey);
  // Only the display is hidden: get_text() still gives the real text, which saving and testing
  // read.
  token.set_visibility(false);
  token.set_invisible_char(U'\u2022');
  token.set_input_purpose(Gtk::INPUT_PURPOSE_PASSWORD);
  // The fields are loaded before the redraw, so that the texts and the buttons show the same
  // state.
  integrations_ =
      container_.listen(integrationsControllerProvider, [this](const IntegrationsState*, const IntegrationsState&) {
        loadSettingsForSelectedInstance();
        rebuild();
      });
  // The buttons stack below 768 wide: the form is made again when the window crosses it.
  signal_size_allocate().connect([this](Gtk::Allocation&) {
    // rebuild() deletes children, which must not happen while GTK is laying them out. It also
    // updates narrow_, so this stops asking once the form matches the width.
    if (isMobile(*this) != narrow_) platform::runLater(scope_, [this] { rebuild(); });
  });
  rebuild();
  // Until this runs no account is selected, so the first form has just the name, the token, the
  // help button and the save button, with any accounts as chips above.
  platform::runAfterFrame(scope_, [this] { initializeSelectedInstance(); });
}

FergusIntegrationSettings::~FergusIntegrationSettings() {
  // The fields are the card's own; they leave their rows before the rows go.
  for (auto& [key, entry] : fields_) {
    if (Gtk::Container* parent = entry->get_parent()) parent->remove(*entry);
  }
}

// Null while adding, before an account is chosen, after the container is disposed, or when what
// the state gives for the id isn't a FergusIntegration. Callers take null to mean neither
// configured nor enabled.
std::shared_ptr<const FergusIntegration> FergusIntegrationSettings::selected() const {
  if (isAddingNew_ || !selectedInstanceId_ || container_.isDisposed()) return nullptr;
  return std::dynamic_pointer_cast<const FergusIntegration>(
      container_.read(integrationsControllerProvider).getInstance(*selectedInstanceId_));
}

// Opens an account if none is selected yet and turns to adding if there is none to open. When an
// account is already selected and accounts exist, it just redraws.
void FergusIntegrationSettings::initializeSelectedInstance() {
  if (container_.isDisposed()) return;
  const IntegrationList instances = container_.read(integrationsControllerProvider).getInstances();
  if (!instances.empty() && !selectedInstanceId_) {
    // The first account stands unless a default one is found: of A, B and C with B as default the
    // loop stops at B, and without a default it stays A.
    std::shared_ptr<const Integration> chosen = instances.front();
    for (const auto& instance : instances) {
      if (instance->isDefault()) {
        chosen = instance;
        break;
      }
    }
    // selectInstance() redraws by itself, so this path returns before the redraw at the end.
    selectInstance(chosen->instanceId());
    return;
  }
  if (instances.empty()) {
    // With no account there is nothing to select, so the form opens as that of a new one.
    isAddingNew_ = true;
    selectedInstanceId_.reset();
  }
  rebuild();
}

void FergusIntegrationSettings::selectInstance(const std::string& instanceId) {
  // A token typed for one account must not carry over to another, while choosing the open account
  // again keeps it. This has to come before the assignments below, as it compares with the former
  // selection. Emptying the field also lets the loading put in the mask, which it does only when
  // the field is empty.
  if (selectedInstanceId_ != instanceId || isAddingNew_) fields_.at(kTokenKey)->set_text("");
  selectedInstanceId_ = instanceId;
  isAddingNew_ = false;
  loadSettingsForSelectedInstance();
  rebuild();
}

// Writes the selected account into the entries without redrawing, so a caller follows it with
// rebuild(). In add mode it empties the form instead, and for an account that isn't found it
// leaves the texts as they are.
void FergusIntegrationSettings::loadSettingsForSelectedInstance() {
  if (isAddingNew_) {
    clearForm();
    return;
  }
  const std::shared_ptr<const FergusIntegration> integration = selected();
  if (integration) {
    fields_.at(kNameKey)->set_text(integration->displayName());
    // The mask shows that the account is configured without showing its token. It goes only into
    // an empty field, so a token being typed is not overwritten when the state changes.
    if (integration->isConfigured() && fields_.at(kTokenKey)->get_text().empty()) {
      fields_.at(kTokenKey)->set_text(std::string(kStoredTokenMask));
    }
  }
  logInfo("Loading mappings - integration found: " + std::string(integration ? "true" : "false"));
  if (!integration) return;
  const std::shared_ptr<const FergusSettings> settings = integration->settings();
  logInfo("Settings found: " + std::string(settings ? "true" : "false"));
  if (!settings) return;
  // Empty codes are written too; otherwise the code of the account shown before would stay in a
  // field that has no mapping now. A type without an entry would make at() throw.
  for (const auto& [type, code] : fergusMappingTexts(settings.get())) {
    logInfo(code.empty() ? "Clearing " + type + " (no mapping found)" : "Setting " + type + " to " + code);
    fields_.at(type)->set_text(code);
  }
}

void FergusIntegrationSettings::clearForm() {
  for (auto& [key, entry] : fields_) entry->set_text("");
}

// The id is dropped along with the texts, so selected() gives null and saving is planned as for a
// new account.
void FergusIntegrationSettings::startAddingNew() {
  isAddingNew_ = true;
  selectedInstanceId_.reset();
  clearForm();
  rebuild();
}

// The id was dropped when adding began, so this returns to the default account or else the first,
// not to the one open before: with A as default, adding from C and cancelling ends at A. With no
// accounts it goes straight back to adding.
void FergusIntegrationSettings::cancelAddingNew() {
  isAddingNew_ = false;
  initializeSelectedInstance();
}

// Deletes the form and makes it anew from the integrations state, the selection and the busy
// flags; the entries alone carry over. Code that changes one of these has to call it for the
// change to show. It also deletes the buttons, so a click handler must not call it directly.
void FergusIntegrationSettings::rebuild() {
  if (container_.isDisposed()) return;
  // Out of the old rows first, because GTK destroys the children of a container that is deleted.
  for (auto& [key, entry] : fields_) {
    if (Gtk::Container* parent = entry->get_parent()) parent->remove(*entry);
  }
  if (content_) delete content_;
  content_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  pack_start(*content_, false, false);

  const IntegrationsState& state = container_.read(integrationsControllerProvider);
  const IntegrationList instances = state.getInstances();
  const std::size_t count = state.getInstanceCount("fergus");
  const std::shared_ptr<const FergusIntegration> integration = selected();
  // All three are false when no account is selected, so the code below needs no null checks.
  const bool enabled = integration && integration->isEnabled();
  const bool isDefault = integration && integration->isDefault();
  const bool configured = integration && integration->isConfigured();
  // Any one of these locks all the action buttons, so a save can't be started from the form while
  // a test or a deletion runs.
  const bool busy = isTesting_ || isSaving_ || isDeleting_;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();

  // Left out when there is neither an account nor one being added, as in the form drawn before the
  // first choice.
  if (!instances.empty() || isAddingNew_) {
    auto* heading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    heading->pack_start(*makeExportText("Accounts", ExportTextRole::heading), true, true);
    if (!isAddingNew_) {
      auto* add = Gtk::make_managed<Gtk::Button>("Add Account");
      add->set_name("fergus_add_account");
      add->set_relief(Gtk::RELIEF_NONE);
      add->set_image_from_icon_name("list-add-symbolic");
      add->set_always_show_image(true);
      // Put off because startAddingNew() rebuilds the form and so deletes this very button, whose
      // click is still being handled. The chips and the action buttons below wait for the same
      // reason.
      add->signal_clicked().connect([this] { platform::runLater(scope_, [this] { startAddingNew(); }); });
      heading->pack_end(*add, false, false);
    }
    content_->pack_start(*heading, false, false);
    auto* chips = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    for (const auto& instance : instances) {
      // A default, enabled account named "Main" reads "★ Main ✔"; one that is neither reads
      // "Main".
      std::string label =
          (instance->isDefault() ? "\u2605 " : "") + instance->displayName() + (instance->isEnabled() ? " \u2714" : "");
      auto* chip = Gtk::make_managed<Gtk::ToggleButton>(label);
      chip->set_name("fergus_account_chip");
      // Set before the handler is connected: changing a toggle button's state also emits
      // "clicked", which would select the account again on each rebuild.
      chip->set_active(!isAddingNew_ && selectedInstanceId_ == instance->instanceId());
      // The id is copied, as the list it comes from ends with this call. A click on the active
      // chip switches that chip off, and the rebuild in selectInstance() switches it on again.
      chip->signal_clicked().connect(
          [this, id = instance->instanceId()] { platform::runLater(scope_, [this, id] { selectInstance(id); }); });
      chips->pack_start(*chip, false, false);
    }
    if (isAddingNew_) {
      auto* chip = Gtk::make_managed<Gtk::ToggleButton>("+ New Account");
      chip->set_name("fergus_new_account_chip");
      chip->set_active(true);
      chips->pack_start(*chip, false, false);
    }
    content_->pack_start(*chips, false, false);
    if (isAddingNew_) {
      auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
      cancel->set_name("fergus_cancel_adding");
      cancel->set_relief(Gtk::RELIEF_NONE);
      cancel->set_halign(Gtk::ALIGN_START);
      cancel->signal_clicked().connect([this] { platform::runLater(scope_, [this] { cancelAddingNew(); }); });
      content_->pack_start(*cancel, false, false);
    }
    content_->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  }

  Gtk::Button* help = makeIconButton("fergus_help", "help_outline", "Integration Help");
  help->set_halign(Gtk::ALIGN_END);
  help->signal_clicked().connect([this] { showHelp(); });
  content_->pack_start(*help, false, false);

  // For an account that has been set up and then turned off. A new account or one not configured
  // yet gets no banner.
  if (!isAddingNew_ && configured && !enabled) {
    auto* banner = Gtk::make_managed<DecoratedBox>(
        BoxDecoration{.color = theme.colorScheme.primary.withOpacity(0.08), .radius = BorderRadius::circular(8)});
    banner->set_name("fergus_disabled_banner");
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->property_margin() = 12;
    row->pack_start(*makeColoredIcon("info_outline", 20, theme.colorScheme.primary), false, false);
    row->pack_start(*makeExportText("This account is disabled. Enable it to start using it.", ExportTextRole::body),
                    true, true);
    banner->pack_start(*row, true, true);
    content_->pack_start(*banner, false, false);
  }

  content_->pack_start(*labelledField("Display Name", *fields_.at(kNameKey),
                                      isAddingNew_ ? "A friendly name to identify this account (e.g., \"Main Office\")"
                                                   : "Name shown in the account selector"),
                       false, false);
  content_->pack_start(*labelledField("API Token", *fields_.at(kTokenKey),
                                      "Token is stored securely and won't be displayed after saving"),
                       false, false);
  // Mappings are offered once the account is configured. Until then their entries have no parent
  // but stay in fields_, where saveSettings() can still read them.
  if (!isAddingNew_ && configured) {
    content_->pack_start(*makeExportText("Line Item Type Mappings", ExportTextRole::heading), false, false);
    content_->pack_start(*makeExportText("Configure which sales account codes to use for different line item types",
                                         ExportTextRole::muted),
                         false, false);
    for (const FergusMappingField& field : kFergusMappingFields) {
      content_->pack_start(*labelledField(std::string(field.label), *fields_.at(std::string(field.lineItemType)),
                                          std::string(field.hint)),
                           false, false);
    }
  }

  // Records which layout this form was made for; the size handler compares the present width with
  // it.
  narrow_ = isMobile(*this);
  const bool narrow = narrow_;
  auto* actions = Gtk::make_managed<Gtk::Box>(narrow ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_name("fergus_actions");
  std::vector<Gtk::Button*> buttons;
  if (!isAddingNew_ && configured) {
    Gtk::Button* test = actionButton("fergus_test_connection", "Test Connection", isTesting_, false);
    test->signal_clicked().connect(
        [this] { platform::runLater(scope_, [this] { platform::spawn(scope_, testConnection()); }); });
    buttons.push_back(test);
  }
  Gtk::Button* save = actionButton("fergus_save", fergusSaveLabel(isAddingNew_, configured, enabled), isSaving_, false);
  save->signal_clicked().connect(
      [this] { platform::runLater(scope_, [this] { platform::spawn(scope_, saveSettings()); }); });
  buttons.push_back(save);
  if (!isAddingNew_ && enabled) {
    // Offered only where it changes something: a single account gets no such button, and of two
    // the one that is already the default doesn't either.
    if (!isDefault && count >= 2) {
      Gtk::Button* makeDefault = actionButton("fergus_set_default", "Set as Default", false, false);
      makeDefault->signal_clicked().connect(
          [this] { platform::runLater(scope_, [this] { platform::spawn(scope_, setAsDefault()); }); });
      buttons.push_back(makeDefault);
    }
    Gtk::Button* disable = actionButton("fergus_disable", "Disable Account", false, true);
    disable->signal_clicked().connect(
        [this] { platform::runLater(scope_, [this] { platform::spawn(scope_, disableIntegration()); }); });
    buttons.push_back(disable);
  }
  // With one account left the button is absent, so the last one can't be deleted from this form.
  if (!isAddingNew_ && count > 1) {
    Gtk::Button* remove = actionButton("fergus_delete", "Delete Account", isDeleting_, true);
    remove->signal_clicked().connect(
        [this] { platform::runLater(scope_, [this] { platform::spawn(scope_, deleteInstance()); }); });
    buttons.push_back(remove);
  }
  for (Gtk::Button* button : buttons) {
    // Set in one place for all of them, so the button with the spinner is locked together with the
    // others.
    button->set_sensitive(!busy);
    if (narrow) button->set_halign(Gtk::ALIGN_FILL);
    actions->pack_start(*button, narrow, narrow);
  }
  content_->pack_start(*actions, false, false);
  content_->show_all();
}

// Plans the save from the form, sends it as a new account or as an update, and redraws when the
// answer is in. A refused plan ends before any flag is raised, so nothing has to be undone.
platform::Future<void> FergusIntegrationSettings::saveSettings() {
  const platform::CancellationToken open = scope_.token();
  const std::shared_ptr<const FergusIntegration> integration = selected();
  // The plan decides between create, update and refusal from the account's state and the two texts
  // as typed. It also brings the token to send and the wording for either outcome.
  const FergusSavePlan plan =
      planFergusSave(isAddingNew_, integration && integration->isConfigured(), integration && integration->isEnabled(),
                     fields_.at(kTokenKey)->get_text().raw(), fields_.at(kNameKey)->get_text().raw());
  if (plan.kind == FergusSavePlan::Kind::refuse) {
    showInfoToast(*this, plan.refusal);
    co_return;
  }
  FergusMappingTexts texts;
  // All mapping texts are collected before the redraw and the wait, so what is sent is what the
  // form held when the save started.
  for (const FergusMappingField& field : kFergusMappingFields) {
    texts[std::string(field.lineItemType)] = fields_.at(std::string(field.lineItemType))->get_text();
  }
  const std::optional<Json> custom = plan.sendCustomSettings ? fergusCustomSettings(texts) : std::nullopt;
  const std::string name(trimText(fields_.at(kNameKey)->get_text().raw()));
  const std::optional<std::string> instanceId = selectedInstanceId_;
  // Raised and drawn before the request starts, so the buttons are locked and the save button
  // shows its spinner during the wait.
  isSaving_ = true;
  rebuild();
  IntegrationsController& controller = container_.notifier(integrationsControllerProvider);
  // For an update, a blank name is passed as nullopt and not as an empty text: "  " trims to ""
  // and counts as no name given.
  platform::Future<void> saving =
      plan.kind == FergusSavePlan::Kind::create
          ? controller.createInstance(name, FergusAuth{plan.token}, custom)
          : controller.updateInstance(instanceId.value_or(""),
                                      name.empty() ? std::nullopt : std::optional<std::string>(name),
                                      FergusAuth{plan.token}, custom);
  // The failure comes back as a value instead of being thrown here, so both outcomes reach the
  // lines below that lower the flag and redraw.
  const std::exception_ptr failure = co_await platform::failureOf(std::move(saving));
  // A cancelled token means the card is gone, so no member may be touched from here on, not even
  // isSaving_.
  if (open.isCancelled()) co_return;
  if (failure) {
    showErrorToast(*this, plan.failurePrefix + errorText(failure));
  } else {
    showSuccessToast(*this, plan.successToast);
    if (plan.kind == FergusSavePlan::Kind::create) {
      // Has to go down before the selection runs, since selected() gives null in add mode. Adding
      // left no id behind, so initializeSelectedInstance() then opens the default account or else
      // the first.
      isAddingNew_ = false;
      platform::runAfterFrame(scope_, [this] { initializeSelectedInstance(); });
    }
  }
  isSaving_ = false;
  rebuild();
}

platform::Future<void> FergusIntegrationSettings::testConnection() {
  const platform::CancellationToken open = scope_.token();
  const std::shared_ptr<const FergusIntegration> integration = selected();
  // The refusal is settled before the flag is raised, so this early return leaves the buttons as
  // they were.
  if (const std::optional<std::string> refusal =
          fergusTestRefusal(integration && integration->isEnabled(), fields_.at(kTokenKey)->get_text().raw())) {
    showInfoToast(*this, *refusal);
    co_return;
  }
  isTesting_ = true;
  rebuild();
  platform::Future<bool> testing = container_.notifier(integrationsControllerProvider).testConnection();
  // `testing` is lent and not moved, because its bool is read below once no failure is reported.
  const std::exception_ptr failure = co_await platform::failureOf(testing, platform::Cancellation::returned);
  if (open.isCancelled() || platform::isCancellation(failure)) co_return;
  if (failure) {
    showErrorToast(*this, "Error testing connection: " + errorText(failure));
  } else if (testing.get()) {
    showSuccessToast(*this, "Connection successful!");
  } else {
    // Reached when the request ended without an exception but answered false; exceptions are told
    // apart above with their own text.
    showErrorToast(*this, "Connection failed. Please check your credentials.");
  }
  isTesting_ = false;
  rebuild();
}

// Raises no busy flag and doesn't redraw. The star on the chip and the buttons follow when the
// integrations state changes, through the listener set in the constructor.
platform::Future<void> FergusIntegrationSettings::setAsDefault() {
  if (!selectedInstanceId_) co_return;
  const platform::CancellationToken open = scope_.token();
  platform::Future<void> setting =
      container_.notifier(integrationsControllerProvider).setDefaultInstance(*selectedInstanceId_);
  const std::exception_ptr failure = co_await platform::failureOf(std::move(setting));
  if (open.isCancelled()) co_return;
  if (failure) {
    showErrorToast(*this, "Error setting default: " + errorText(failure));
  } else {
    showSuccessToast(*this, "Default account updated");
  }
}

platform::Future<void> FergusIntegrationSettings::disableIntegration() {
  const platform::CancellationToken open = scope_.token();
  const std::shared_ptr<const FergusIntegration> integration = selected();
  // Fixed before the dialog opens, so the question and the closing toast use the same name
  // whatever happens to the account in between.
  const std::string name = integration ? integration->displayName() : "Fergus";
  platform::Future<bool> asking =
      confirm(*this, ConfirmOptions{.title = "Disable " + name,
                                    .message = "Are you sure you want to disable \"" + name +
                                               "\"?\n\nYour API credentials will be kept securely and you can "
                                               "re-enable this account later without re-entering them.",
                                    .confirmLabel = "Disable",
                                    .filledConfirm = true,
                                    .name = "fergus_disable_confirmation"});
  const bool yes = co_await asking;
  // The token is asked first: if the card went while the dialog was open, the answer no longer
  // counts.
  if (open.isCancelled() || !yes) co_return;
  platform::Future<void> disabling = container_.notifier(integrationsControllerProvider).disableIntegration("fergus");
  const std::exception_ptr failure = co_await platform::failureOf(std::move(disabling));
  if (open.isCancelled()) co_return;
  if (failure) {
    showErrorToast(*this, "Error disabling integration: " + errorText(failure));
  } else {
    showInfoToast(*this, name + " disabled");
  }
}

platform::Future<void> FergusIntegrationSettings::deleteInstance() {
  if (!selectedInstanceId_) co_return;
  const platform::CancellationToken open = scope_.token();
  // Copied before the question is asked, so the account deleted is the one named in the dialog,
  // whatever is selected when the answer comes.
  const std::string instanceId = *selectedInstanceId_;
  const std::shared_ptr<const Integration> found =
      container_.read(integrationsControllerProvider).getInstance(instanceId);
  // The fallback serves for an id that the state doesn't know; the dialog then asks about "this
  // account".
  const std::string name = found ? found->displayName() : "this account";
  platform::Future<bool> asking = confirm(
      *this, ConfirmOptions{.title = "Delete Fergus Account",
                            .message = "Are you sure you want to delete \"" + name +
                                       "\"?\n\nThis action cannot be undone. All settings and credentials for this "
                                       "account will be permanently removed.",
                            .confirmLabel = "Delete",
                            .filledConfirm = true,
                            .name = "fergus_delete_confirmation"});
  const bool yes = co_await asking;
  if (open.isCancelled() || !yes) co_return;
  // Raised only after the yes, so declining leaves the form as it was.
  isDeleting_ = true;
  rebuild();
  platform::Future<void> deleting = container_.notifier(integrationsControllerProvider).deleteInstance(instanceId);
  const std::exception_ptr failure = co_await platform::failureOf(std::move(deleting));
  if (open.isCancelled()) co_return;
  // Lowered before the branch, so the redraw on either path brings the buttons back unlocked.
  isDeleting_ = false;
  if (failure) {
    rebuild();
    showErrorToast(*this, "Error deleting account: " + errorText(failure));
    co_return;
  }
  showInfoToast(*this, name + " deleted");
  // initializeSelectedInstance() chooses an account only when none is selected, so the deleted id
  // must be dropped for another to be opened. The token field is emptied so that nothing entered
  // for the deleted account stays in the form.
  selectedInstanceId_.reset();
  fields_.at(kTokenKey)->set_text("");
  // The buttons stack below 768 wide: the form is made again when the window crosses it.
  signal_size_allocate().connect([this](Gtk::Allocation&) {
    if (isMobile(*this) != narrow_) platform::runLater(scope_, [this] { rebuild(); });
  });
  rebuild();
  platform::runAfterFrame(scope_, [this] { initializeSelectedInstance(); });
}

// Shows the help in an overlay. The result is not used: both close buttons complete it with true,
// and the coroutine only waits for the dialog to end.
void FergusIntegrationSettings::showHelp() {
  Gtk::Widget* context = this;
  // The builder captures nothing, so it holds no pointer to the card; it builds the dialog from
  // the fixed help texts and `complete` alone.
  OverlayDialogBuilder<bool> builder = [](OverlayDialogComplete<bool> complete) {
    DialogCard dialog = makeDialogCard("fergus_help_dialog");
    dialog.card->set_size_request(600, -1);
    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    header->pack_start(*makeColoredIcon("help_outline", 24, ThemeStyleProvider::currentTheme().colorScheme.primary),
                       false, false);
    header->pack_start(*makeExportText("Fergus Integration Setup", ExportTextRole::title, "fergus_help_title"), true,
                       true);
    Gtk::Button* dismiss = makeIconButton("fergus_help_dismiss", "close", "Close");
    dismiss->signal_clicked().connect([complete] { complete(true); });
    header->pack_end(*dismiss, false, false);
    dialog.body->pack_start(*header, false, false);
    auto* sections = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
    for (const HelpSection& section : helpSections()) {
      auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
      column->pack_start(*makeExportText(section.heading, ExportTextRole::heading), false, false);
      // A section may have steps and no text, as "Troubleshooting" does; this keeps an empty label
      // from taking up a row.
      if (*section.text) column->pack_start(*makeExportText(section.text, ExportTextRole::body), false, false);
      // Counting starts again in each section, so the first step of any list reads "1. " and then
      // its text.
      int number = 0;
      for (const char* step : section.steps) {
        column->pack_start(*makeExportText(std::to_string(++number) + ". " + step, ExportTextRole::body), false, false);
      }
      sections->pack_start(*column, false, false);
    }
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    // The dialog is as tall as its sections need until the scrolled part reaches 480 pixels;
    // beyond that the sections scroll while the header and the close button stay in place.
    scroller->set_propagate_natural_height(true);
    scroller->set_max_content_height(480);
    scroller->add(*sections);
    dialog.body->pack_start(*scroller, true, true);
    Gtk::Button* close = makeRaisedButton("fergus_help_close", "Close");
    close->set_halign(Gtk::ALIGN_END);
    close->signal_clicked().connect([complete] { complete(true); });
    dialog.body->pack_start(*close, false, false);
    dialog.card->show_all();
    return std::unique_ptr<Gtk::Widget>(std::move(dialog.card));
  };
  // The widget and the builder are passed as parameters because a coroutine keeps its parameters
  // in its own frame. Captures would live in the lambda object, which is gone after this statement
  // while the dialog is still open.
  platform::spawn(scope_, [](Gtk::Widget* at, OverlayDialogBuilder<bool> build) -> platform::Future<void> {
    platform::Future<std::optional<bool>> shown = showOverlayDialog<bool>(*at, std::move(build));
    co_await shown;
  }(context, std::move(builder)));
}

}  // namespace tessarel
