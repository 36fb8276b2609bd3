/*
 * Lets the user pick the customer, site and job for an export, or create them, on top of a
 * FergusExportOptionsController that holds the choices. A pick goes from a dropdown to the
 * controller, and the controller's onChanged runs rebuild, which copies its state back into the
 * three dropdowns. The create buttons ask for texts with showFergusCreateDialog and pass them to
 * the controller. That work runs under scope_, and the destructor detaches the controller because
 * its callbacks point back at this panel.
 */
#include "app/screens/assessments/widgets/integrations/fergus_export_options.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <utility>
#include <vector>

#include "app/screens/assessments/widgets/integrations/export_text.h"
#include "app/screens/assessments/widgets/integrations/fergus_create_dialog.h"
#include "app/widgets/searchable_dropdown.h"
#include "platform/async/owned_work.h"
#include "shared/src/providers/integrations/fergus_export_options_controller.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/context_extensions.h"

namespace tessarel {

namespace {

// Empty parts are skipped and the separator goes only between texts: "Ann", "" and "ID: 7" give
// "Ann • ID: 7", and no parts at all give an empty text.
std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    text += (text.empty() ? "" : " • ") + part;
  }
  return text;
}

// A compact row: a check mark when chosen, the title (semi-bold when chosen) and a small subtitle of two lines.
Gtk::Widget* pickerRow(const std::string& title, const std::string& subtitle, bool selected) {
  // Colours and type are read once, when the row is built.
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->property_margin() = 6;
  if (selected) row->pack_start(*makeColoredIcon("check_circle", 20, theme.colorScheme.primary), false, false);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  TextStyle titleStyle = theme.textTheme.bodyMedium;
  titleStyle.fontWeight = selected ? 600 : 400;
  texts->pack_start(*makeSingleLineLabel(title, titleStyle, theme.colorScheme.onSurface), false, false);
  // Without a subtitle no second label is made, so the row takes no extra height for it.
  if (!subtitle.empty()) {
    Gtk::Label* sub = makeStyledLabel(subtitle, theme.textTheme.bodySmall, theme.colorScheme.outline);
    sub->set_lines(2);
    sub->set_ellipsize(Pango::ELLIPSIZE_END);
    sub->set_line_wrap(true);
    sub->set_xalign(0);
    texts->pack_start(*sub, false, false);
  }
  row->pack_start(*texts, true, true);
  return row;
}

// The id is part of the subtitle in each case, which tells customers of the same name apart and
// keeps the subtitle from being empty. Customer 7 without email or phone shows "ID: 7".
Gtk::Widget* customerRow(const FergusCustomer& customer, bool selected) {
  return pickerRow(
      customer.customerFullName,
      joined({customer.email.value_or(""), customer.phone.value_or(""), "ID: " + std::to_string(customer.id)}),
      selected);
}

Gtk::Widget* siteRow(const FergusSite& site, bool selected) {
  // A site with a contact is titled by the contact, and its own name moves to the subtitle.
  // Contact "Ann", site "Depot", id 4 and address "1 High St" give "Ann (ID: 4)" over "Depot • 1
  // High St"; without the contact it is "Depot (ID: 4)" over "1 High St".
  const bool byContact = site.contactName && !site.contactName->empty();
  const std::string title = (byContact ? *site.contactName : site.name) + " (ID: " + std::to_string(site.id) + ")";
  std::string subtitle = joined({byContact ? site.name : "", site.address.value_or("")});
  // Reached when there is neither an address nor a site name to show beside the title.
  if (subtitle.empty()) subtitle = "ID: " + std::to_string(site.id);
  return pickerRow(title, subtitle, selected);
}

Gtk::Widget* jobRow(const FergusJob& job, bool selected) {
  // An empty description counts as a missing one; the job's type and id then take its place.
  const std::string subtitle = job.description && !job.description->empty()
                                   ? *job.description
                                   : "Job Type: " + job.jobType + " • ID: " + std::to_string(job.id);
  return pickerRow(job.displayName(), subtitle, selected);
}

Gtk::Button* addButton(const std::string& name, const std::string& tooltip) {
  return makeColoredIconButton(name, "add_circle_outline", ThemeStyleProvider::currentTheme().colorScheme.primary,
                               tooltip);
}

// The picker takes the spare width; the button keeps its own size and sits at the line's lower
// edge.
Gtk::Box* pickerLine(Gtk::Widget& picker, Gtk::Widget& button) {
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  line->pack_start(picker, true, true);
  button.set_valign(Gtk::ALIGN_END);
  line->pack_start(button, false, false);
  return line;
}

}  // namespace

// The order matters: the controller comes first because the dropdowns' callbacks capture it, all
// dropdowns and the job button exist before rebuild touches them, and start comes last.
FergusExportOptions::FergusExportOptions(platform::ProviderContainer& container, std::optional<std::string> instanceId,
                                         std::function<void(const Json&)> onOptionsChanged)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16) {
  set_name("fergus_export_options");
  // Three of these callbacks hold `this`: onChanged refreshes the dropdowns, and info and error
  // show toasts over the panel. onOptionsChanged goes to the controller untouched, so the options
  // reach the panel's creator without passing through here.
  controller_ = FergusExportOptionsController::create(
      container, std::move(instanceId),
      {.onOptionsChanged = std::move(onOptionsChanged),
       .onChanged = [this] { rebuild(); },
       .info = [this](const std::string& text) { showInfoToast(*this, text); },
       .error = [this](const std::string& text) { showErrorToast(*this, text); }});
  // The dropdown callbacks capture this plain pointer and do not own the controller; the panel's
  // controller_ member keeps it.
  FergusExportOptionsController* controller = controller_.get();
  customers_ = Gtk::make_managed<SearchableDropdown<FergusCustomer>>(SearchableDropdownConfig<FergusCustomer>{
      .fetchItems = [controller](std::string search,
                                 std::size_t offset) { return controller->fetchCustomers(std::move(search), offset); },
      .itemLabel = [](const FergusCustomer& customer) { return customer.customerFullName; },
      .itemBuilder = customerRow,
      .onChanged = [controller](const FergusCustomer& customer) { controller->pickCustomer(customer); },
      .hint = "Select a customer",
      .label = "Customer"});
  customers_->set_name("fergus_customer_picker");
  sites_ = Gtk::make_managed<SearchableDropdown<FergusSite>>(SearchableDropdownConfig<FergusSite>{
      .fetchItems = [controller](std::string search,
                                 std::size_t offset) { return controller->fetchSites(std::move(search), offset); },
      .itemLabel = [](const FergusSite& site) { return site.name; },
      .itemBuilder = siteRow,
      .onChanged = [controller](const FergusSite& site) { controller->pickSite(site); },
      .hint = "Select a site",
      .label = "Site"});
  sites_->set_name("fergus_site_picker");
  // Starts disabled, since a job can be picked only once there is a customer; rebuild switches the
  // state and the hint.
  jobs_ = Gtk::make_managed<SearchableDropdown<FergusJob>>(SearchableDropdownConfig<FergusJob>{
      .fetchItems = [controller](std::string search,
                                 std::size_t offset) { return controller->fetchJobs(std::move(search), offset); },
      .itemLabel = [](const FergusJob& job) { return job.displayName(); },
      .itemBuilder = jobRow,
      .onChanged = [controller](const FergusJob& job) { controller->pickJob(job); },
      .hint = "Select a customer first",
      .label = "Job",
      .enabled = false});
  jobs_->set_name("fergus_job_picker");
  Gtk::Button* newCustomer = addButton("fergus_create_customer", "Create New Customer");
  newCustomer->signal_clicked().connect([this] { createCustomer(); });
  Gtk::Button* newSite = addButton("fergus_create_site", "Create New Site");
  newSite->signal_clicked().connect([this] { createSite(); });
  Gtk::Button* newJob = addButton("fergus_create_job", "Create New Job");
  newJob->signal_clicked().connect([this] { createJob(); });
  // Kept because rebuild has to enable and disable it, unlike the other two create buttons.
  createJobButton_ = newJob;
  pack_start(*pickerLine(*customers_, *newCustomer), false, false);
  pack_start(*pickerLine(*sites_, *newSite), false, false);
  pack_start(*pickerLine(*jobs_, *newJob), false, false);
  pack_start(*makeExportText("Select the customer and site in Fergus where this assessment should be exported.",
                             ExportTextRole::muted),
             false, false);
  show_all();
  // Shows the controller's state as it is before start has run.
  rebuild();
  // Put off so that whatever start reports does not arrive while the constructor is still running;
  // scope_ ties the pending call to the panel.
  platform::runLater(scope_, [controller] { controller->start(); });
}

// The body runs before the members are destroyed, so the controller is detached while the
// dropdowns its callbacks use still exist.
FergusExportOptions::~FergusExportOptions() { controller_->detach(); }

// Nothing is redrawn here; the dropdowns are refreshed when the controller calls onChanged.
void FergusExportOptions::setInstanceId(std::optional<std::string> instanceId) {
  controller_->setInstanceId(std::move(instanceId));
}

// Copies one way, from the controller to the widgets, and makes no widgets, so it can run after
// any change. It needs the three dropdowns and createJobButton_ to be set.
void FergusExportOptions::rebuild() {
  // The job dropdown, its hint and the create button all hang on this one value, so they change
  // together when the customer comes or goes.
  const bool hasCustomer = controller_->customer().has_value();
  customers_->setSelectedItem(controller_->customer());
  sites_->setSelectedItem(controller_->site());
  jobs_->setSelectedItem(controller_->job());
  jobs_->setEnabled(hasCustomer);
  jobs_->setHint(hasCustomer ? "Select a job" : "Select a customer first");
  createJobButton_->set_sensitive(hasCustomer);
}

void FergusExportOptions::createCustomer() {
  // Seven rows, one of them a heading, so six texts come back. Adding, removing or moving a field
  // here shifts the indexes used below: "Email" is the sixth row but t[4].
  std::vector<FergusCreateRow> rows{{.label = "Customer Name *", .hint = "Enter customer name"},
                                    {.label = "Main Contact (required)", .heading = true},
                                    {.label = "First Name", .hint = "Enter first name"},
                                    {.label = "Last Name", .hint = "Enter last name"},
                                    {.label = "Company", .hint = "Or enter company name"},
                                    {.label = "Email", .hint = "Enter email address"},
                                    {.label = "Phone", .hint = "Enter phone number"}};
  // The coroutine lambda captures nothing on purpose: captures would live in the lambda object,
  // which ends when this method returns, while the coroutine is still waiting for the dialog.
  // Parameters are kept in its frame, so the rows are moved in; the panel is passed as a reference
  // and has to outlive the work.
  auto run = [](FergusExportOptions& self, std::vector<FergusCreateRow> rows) -> platform::Future<void> {
    platform::Future<std::optional<std::vector<std::string>>> asking =
        showFergusCreateDialog(self, "Create New Customer", std::move(rows));
    const std::optional<std::vector<std::string>> texts = co_await asking;
    // The form was cancelled or dismissed, so the controller is not called.
    if (!texts) co_return;
    const auto& t = *texts;
    // The texts go on as typed, empty ones included.
    platform::Future<void> creating = self.controller_->createCustomer(
        {.name = t[0], .firstName = t[1], .lastName = t[2], .company = t[3], .email = t[4], .phone = t[5]});
    co_await creating;
  };
  // Runs under the panel's scope_, which ties the wait for the dialog and the creation to the
  // panel.
  platform::spawn(scope_, run(*this, std::move(rows)));
}

void FergusExportOptions::createSite() {
  // Nine rows with two headings give seven texts. "Address *" is the seventh row but t[4], because
  // both headings before it are left out of the count.
  std::vector<FergusCreateRow> rows{
      {.label = "Site Name *", .hint = "Enter site name"},    {.label = "Default Contact (required)", .heading = true},
      {.label = "First Name", .hint = "Enter first name"},    {.label = "Last Name", .hint = "Enter last name"},
      {.label = "Company", .hint = "Or enter company name"},  {.label = "Site Address (required)", .heading = true},
      {.label = "Address *", .hint = "Enter street address"}, {.label = "City", .hint = "Enter city"},
      {.label = "Postcode", .hint = "Enter postcode"}};
  // Passes the panel and rows as parameters for the same lifetime reason as in createCustomer.
  auto run = [](FergusExportOptions& self, std::vector<FergusCreateRow> rows) -> platform::Future<void> {
    platform::Future<std::optional<std::vector<std::string>>> asking =
        showFergusCreateDialog(self, "Create New Site", std::move(rows));
    const std::optional<std::vector<std::string>> texts = co_await asking;
    if (!texts) co_return;
    const auto& t = *texts;
    // Pairs the texts with the fields by position, in the order of the field rows above.
    platform::Future<void> creating = self.controller_->createSite({.name = t[0],
                                                                    .firstName = t[1],
                                                                    .lastName = t[2],
                                                                    .company = t[3],
                                                                    .address = t[4],
                                                                    .city = t[5],
                                                                    .postcode = t[6]});
    co_await creating;
  };
  platform::spawn(scope_, run(*this, std::move(rows)));
}

void FergusExportOptions::createJob() {
  // The button is disabled without a customer, but the name is read from the optional below, so
  // the check stands here too.
  if (!controller_->customer()) return;
  // A reference into the controller's state, used only before the dialog opens. The rows copy the
  // names, so the form shows the customer and site as they were when it was opened.
  const std::optional<FergusSite>& site = controller_->site();
  std::vector<FergusCreateRow> rows{
      {.label = "Job Title *", .hint = "Enter job title"},
      {.label = "Description *", .hint = "Enter job description", .multiLine = true},
      {.label = "Customer: " + controller_->customer()->customerFullName, .note = true},
      {.label = site ? "Site: " + site->name : "Site: Not selected (required)", .note = true, .error = !site}};
  // The form opens without a site as well, with the gap shown by two notes in the error colour.
  if (!site) {
    rows.push_back(
        {.label = "Please select a site before creating a job", .note = true, .error = true, .italic = true});
  }
  auto run = [](FergusExportOptions& self, std::vector<FergusCreateRow> rows) -> platform::Future<void> {
    platform::Future<std::optional<std::vector<std::string>>> asking =
        showFergusCreateDialog(self, "Create New Job", std::move(rows));
    const std::optional<std::vector<std::string>> texts = co_await asking;
    if (!texts) co_return;
    // Notes yield no text, so the title is 0 and the description 1, with or without the extra site
    // note. Customer and site are not passed along, since the controller holds both.
    platform::Future<void> creating = self.controller_->createJob({.title = (*texts)[0], .description = (*texts)[1]});
    co_await creating;
  };
  platform::spawn(scope_, run(*this, std::move(rows)));
}

}  // namespace tessarel
