/*
 * Shows a card in an overlay dialog that creates an assessment, or edits one when it is given, and
 * yields the result through a future that holds null when the user leaves without one. The text
 * lives in buffers that are filled before the widgets are built on them, and formValues reads them
 * back when the user submits. The submission controller does the saving and sharing; its changes
 * arrive in show, which either redraws from the card's state or closes the dialog with the
 * finished assessment. The date picker and the tax lookup run as coroutines on the card's scope
 * and check for cancellation before they touch the card again. Both ways out, finishWith and
 * close, mark the card closed before they complete the dialog.
 */
#include "app/widgets/shared/assessment_creation_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/calendar.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/revealer.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/stack.h>
#include <gtkmm/textview.h>

#include <algorithm>
#include <exception>
#include <map>
#include <regex>
#include <sstream>
#include <tuple>
#include <utility>
#include <vector>

#include "app/core/auth_controller.h"
#include "app/services/handlers/assessment_creation_controller.h"
#include "app/services/handlers/assessment_creation_submission.h"
#include "app/services/handlers/assessment_edit_rules.h"
#include "app/services/handlers/assessment_submission_controller.h"
#include "app/services/providers/company_members_provider.h"
#include "app/services/providers/properties_notifier.h"
#include "app/widgets/shared/inline_property_section.h"
#include "app/widgets/shared/quote_form_parts.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/address.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/event.h"
#include "shared/src/models/property.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/busy_button.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/date_picker.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/tax_settings_fields.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

// Caps the share list in pixels; a longer list scrolls inside the form.
constexpr int kShareListHeight = 220;
constexpr int kCategoryFadeMs = 200;
constexpr int kDetailsFadeMs = 300;
// The same height as a number and as text, and the two have to be changed together: the number is
// compared with a picked address's height, the text fills the field.
constexpr double kDefaultRoomHeight = 2.4;
constexpr const char* kDefaultRoomHeightText = "2.4";

// The introduction to one category. All three points have to be filled in, because
// showIntroduction turns each into label text without a null test.
struct CategoryIntroduction {
  AssessmentType category;
  const char* icon;
  const char* title;
  const char* summary;
  const char* points[3];
};

// The order matters to introductionOf, which falls back on the second entry. buildForm makes no
// card for project management, so its entry is reached only when the context or the edited
// assessment names that category.
const CategoryIntroduction kIntroductions[] = {
    {AssessmentType::basicAssessment,
     "bolt",
     "Rapid property assessment",
     "Quickly capture what you see on site and turn your notes and photos into a clear assessment record.",
     {"Record visible issues, required work, and supporting photos.",
      "Keep findings organized so they are easy to review later.",
      "Create a simple repair or work scope for follow-up."}},
    {AssessmentType::damageAssessment,
     "home_repair_service",
     "Damage assessment",
     "Document property damage, understand what needs repair, and prepare a clearer path from inspection to "
     "reinstatement.",
     {"Capture and organize damage evidence from inspection photos.",
      "Identify affected areas and the likely repair work required.",
      "Build repair scope and cost information for claim or repair planning."}},
    {AssessmentType::generalWorkAssessment,
     "construction",
     "General work assessment",
     "Plan and estimate maintenance, renovation, repair, or construction work that is not part of a damage claim.",
     {"Describe the work needed using site photos and assessment details.",
      "Break the job into practical work items for quoting or planning.",
      "Estimate materials, labour, quantities, and expected project cost."}},
    {AssessmentType::tenderAssessment,
     "request_quote",
     "Tender assessment",
     "Review tender documents and turn project requirements into a structured estimate ready for pricing and "
     "comparison.",
     {"Work from uploaded schedules, specifications, drawings, and scope documents.",
      "Organize tender requirements into a clear pricing structure.",
      "Prepare quantities, rates, totals, and assumptions for tender review."}},
    {AssessmentType::projectManagement,
     "task_alt",
     "Project management",
     "Coordinate project work after assessment by turning the job into tasks, responsibilities, and delivery steps.",
     {"Create project tasks and group related work together.",
      "Assign responsibilities, dates, dependencies, and status.", "Track progress from planning through completion."}},
};

const CategoryIntroduction& introductionOf(AssessmentType category) {
  for (const CategoryIntroduction& introduction : kIntroductions) {
    if (introduction.category == category) return introduction;
  }
  // A category without an entry gets the damage assessment text, which is also the category the
  // card starts with.
  return kIntroductions[1];
}

std::string textOf(const std::optional<std::string>& value) { return value.value_or(""); }

// Uses the stream's default format, which drops trailing zeros and keeps six significant digits
// for a double: 3.0 becomes "3" and 2.4 becomes "2.4", where std::to_string would give "2.400000".
// An absent value becomes an empty field.
template <class N>
std::string numberText(const std::optional<N>& value) {
  if (!value) return "";
  std::ostringstream out;
  out << *value;
  return out.str();
}

// Writes month/day/year without padding, and gives an empty text when the value has no local
// fields.
std::string dayText(const DateTime& value) {
  const std::optional<LocalDateTimeFields> day = localDateTimeFields(value);
  if (!day) return "";
  return std::to_string(day->month) + "/" + std::to_string(day->day) + "/" + std::to_string(day->year);
}

// A null property, a missing name and an empty name are treated alike, so callers can build a
// sentence from the result without testing it.
std::string propertyNameOr(const std::shared_ptr<const Property>& property, const char* fallback) {
  return property && property->name && !property->name->empty() ? *property->name : fallback;
}

Gtk::Label* leftLabel(const std::string& name = {}) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_xalign(0);
  label->set_line_wrap(true);
  if (!name.empty()) label->set_name(name);
  return label;
}

using MembersValue = platform::AsyncValue<std::vector<std::shared_ptr<UserRole>>>;
using PropertiesValue = platform::AsyncValue<std::vector<std::shared_ptr<Property>>>;

// The form itself, in one of three phases. It edits when editing_ is set; otherwise it creates,
// and once the controller holds a created assessment only sharing and finishing are left. The
// phase is worked out from editing_ and the controller whenever it is needed and is not stored, so
// it cannot drift from them.
class AssessmentCreationCard : public DecoratedBox {
 public:
  AssessmentCreationCard(Gtk::Widget& context, platform::ProviderContainer& container,
                         AssessmentCreationContext creationContext,
                         std::function<void(std::shared_ptr<Assessment>)> onCompleted,
                         std::shared_ptr<Assessment> editing,
                         OverlayDialogComplete<std::shared_ptr<Assessment>> complete)
      : DecoratedBox(BoxDecoration{}),
        container_(container),
        ref_(container.read(platform::containerRefProvider)),
        creationContext_(std::move(creationContext)),
        onCompleted_(std::move(onCompleted)),
        editing_(std::move(editing)),
        complete_(std::move(complete)),
        mobile_(isMobile(context)) {
    set_name("assessment_creation_dialog");
    // Fetched by hand because the form's callbacks and showState use controller_, while the
    // binding that delivers it comes at the end of the constructor. The key reads editing_ and
    // creationContext_, which the initialiser list has already filled.
    controller_ = &container_.notifier(assessmentSubmissionControllerProvider(submissionKey()));
    set_orientation(Gtk::ORIENTATION_VERTICAL);
    // The buffers have to exist before the initialisers write to them and before the entries are
    // built on them.
    for (auto* text : {&name_, &weather_, &taxName_, &taxRate_, &propertyName_, &address_, &propertyOwner_, &size_,
                       &bedrooms_, &bathrooms_, &yearBuilt_, &roomHeight_}) {
      *text = Gtk::EntryBuffer::create();
    }
    // Set ahead of the initialisers, since populatePropertyFields leaves the field untouched when
    // there is no property.
    roomHeight_->set_text(kDefaultRoomHeightText);
    description_ = Gtk::TextBuffer::create();
    detailsShown_ = editMode();
    // Runs before the form is built. Metadata rows are therefore only collected here, and
    // buildDetails packs them later; the property type likewise reaches the property section
    // through its constructor.
    if (editMode()) {
      initializeFromEditingAssessment();
    } else {
      initializeFromContext();
    }
    const QuoteDialogSize size =
        quoteDialogSize(context, AssessmentCreationDialog::kMaxWidth, AssessmentCreationDialog::kMaxHeight);
    // On mobile the card covers the window it was opened from, and the computed size serves only
    // when there is no top-level widget. Elsewhere the width is fixed and the height follows the
    // content.
    if (mobile_) {
      const Gtk::Widget* window = context.get_toplevel();
      set_size_request(window ? window->get_allocated_width() : size.width,
                       window ? window->get_allocated_height() : size.height);
    } else {
      set_size_request(size.width, -1);
    }
    pack_start(*buildHeader(), Gtk::PACK_SHRINK);
    pack_start(banner_, Gtk::PACK_SHRINK);
    buildForm();
    auto* scroller = quoteFormScroller(form_, mobile_ ? 10000 : size.height);
    // With the natural height passed on, a long form would ask for more than the window and push
    // the footer out. Without it the scroller takes the space the header and footer leave, and the
    // form scrolls inside.
    if (mobile_) scroller->set_propagate_natural_height(false);
    pack_start(*scroller, mobile_ ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
    pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
    // This label is provisional: showState replaces it with the one for the current phase.
    submit_ = Gtk::make_managed<BusyButton>("Create Assessment", "assessment_creation_submit");
    submit_->keepFaceWhileBusy();
    submit_->signal_clicked().connect([this] { runPrimary(); });
    cancel_.signal_clicked().connect([this] { close(); });
    auto* footer = quoteDialogFooter(cancel_, "assessment_creation_cancel", *submit_);
    footer->set_border_width(12);
    pack_start(*footer, Gtk::PACK_SHRINK);
    // Has to come after the header, form and footer are built, because applyTheme ends in
    // showState, which uses submit_ and detailsChevron_, both null until then.
    followScreenTheme(*this, [this](const ThemeData& theme) { applyTheme(theme); });
    show_all();
    // Bound last, since show can redraw every part of the card or close the dialog.
    platform::bindController(*this, container_, assessmentSubmissionControllerProvider(submissionKey()),
                             [this](AssessmentSubmissionController& controller) { show(controller); });
    // Needs tax_, which buildForm created, because the answer is written into its fields.
    loadTaxDefaults();
  }

  // Marks the card closed and cancels the scope before any member is destroyed, so a coroutine
  // that resumes afterwards stops at its token check and leaves the card's memory alone.
  ~AssessmentCreationCard() override {
    closed_ = true;
    scope_.cancel();
  }

 private:
  // One key and value pair of the report metadata. The id identifies the row for removal, since
  // its position shifts when an earlier row goes. The buffers are reference counted, so the
  // entries keep theirs when the vector moves its elements.
  struct MetadataRow {
    int id = 0;
    Glib::RefPtr<Gtk::EntryBuffer> key;
    Glib::RefPtr<Gtk::EntryBuffer> value;
  };

  [[nodiscard]] bool editMode() const { return editing_ != nullptr; }
  // True when the assessment already exists but the dialog is still open. The primary button must
  // then not create a second one, and leaving has to hand over the one that was made.
  [[nodiscard]] bool createdPhase() const { return !editMode() && controller_->created() != nullptr; }
  // One run at a time per edited assessment or creation context, also across a dialog closed and opened again.
  [[nodiscard]] std::string submissionKey() const {
    return editMode() ? "edit:" + editing_->id.value_or("") : assessmentCreationKey(creationContext_);
  }

  // ---- initialisation

  void initializeFromContext() {
    name_->set_text(creationContext_.name());
    category_ = AssessmentType::fromString(creationContext_.category());
    if (creationContext_.type() == AssessmentCreationType::property) {
      // The context holds its property as const, so the card takes a copy of its own. An event's
      // property, further down, is shared as it is.
      if (creationContext_.property()) selected_ = std::make_shared<Property>(*creationContext_.property());
      // A name that comes with the context wins. Otherwise a property named "Oak House" gives "Oak
      // House Assessment", and one without a name gives "Property Assessment".
      if (selected_ && name_->get_text().empty()) {
        name_->set_text(propertyNameOr(selected_, "Property") + " Assessment");
      }
    } else if (creationContext_.type() == AssessmentCreationType::event) {
      const auto& event = creationContext_.event();
      if (event && event->property) selected_ = event->property;
    }
    // For a standalone context selected_ is null here, and the call changes nothing.
    populatePropertyFields(selected_);
  }

  void initializeFromEditingAssessment() {
    const Assessment& editing = *editing_;
    name_->set_text(textOf(editing.name));
    description_->set_text(textOf(editing.description));
    weather_->set_text(textOf(editing.weather));
    taxName_->set_text(textOf(editing.taxName));
    taxRate_->set_text(TaxSettingsFields::formatPercent(editing.taxRate));
    // An assessment without an inspection date starts at the current time, and that value is sent
    // with the form when it is saved.
    dateInspected_ = editing.dateInspected.value_or(localNow());
    category_ = AssessmentType::fromString(editing.category);
    selected_ = editing.property;
    populatePropertyFields(selected_);
    // metadataArea_ has no parent yet, so the rows are stored here without widgets.
    for (const auto& [key, value] : metadataRowsOf(editing)) addMetadataRowData(key, value);
  }

  void populatePropertyFields(const std::shared_ptr<Property>& property) {
    // Without a property the fields keep what they hold. Choosing "-- Create New Property --" thus
    // leaves the text in place as a starting point.
    if (!property) return;
    // From here every property field is overwritten, and a value the property lacks empties its
    // field. The room height is the exception and returns to 2.4.
    propertyName_->set_text(textOf(property->name));
    address_->set_text(textOf(property->address));
    propertyOwner_->set_text(textOf(property->propertyOwner));
    size_->set_text(numberText(property->squareMeter));
    bedrooms_->set_text(numberText(property->bedrooms));
    bathrooms_->set_text(numberText(property->bathrooms));
    yearBuilt_->set_text(numberText(property->yearBuilt));
    roomHeight_->set_text(property->roomHeight ? numberText(property->roomHeight) : kDefaultRoomHeightText);
    propertyType_ = property->propertyType;
    country_ = property->country;
    // Null during construction, when the section does not exist yet; it then gets the type as a
    // constructor argument.
    if (propertySection_) propertySection_->setPropertyType(propertyType_);
  }

  // ---- layout

  Gtk::Widget* buildHeader() {
    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    header->set_border_width(mobile_ ? 8 : 16);
    close_.set_name("assessment_creation_close");
    nameIconControl(close_, "Close");
    close_.set_tooltip_text("Close");
    close_.set_relief(Gtk::RELIEF_NONE);
    close_.add(*makeMaterialIcon("close", 20));
    close_.signal_clicked().connect([this] { close(); });
    title_.set_name("assessment_creation_title");
    title_.set_xalign(0);
    subtitle_.set_name("assessment_creation_subtitle");
    subtitle_.set_xalign(0);
    subtitle_.set_ellipsize(Pango::ELLIPSIZE_END);
    auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    titles->pack_start(title_, Gtk::PACK_SHRINK);
    // The narrow header puts the close button first and has no subtitle or icon. headerIcon_ stays
    // null there, which applyTheme tests for. subtitle_ is a member, so showState can still write
    // to it although it is not packed.
    if (mobile_) {
      header->pack_start(close_, Gtk::PACK_SHRINK);
      header->pack_start(*titles, Gtk::PACK_EXPAND_WIDGET);
      return header;
    }
    titles->pack_start(subtitle_, Gtk::PACK_SHRINK);
    headerIcon_ = makeMaterialIcon(editMode() ? "edit_note" : "add_home_work", 28);
    header->pack_start(*headerIcon_, Gtk::PACK_SHRINK);
    header->pack_start(*titles, Gtk::PACK_EXPAND_WIDGET);
    header->pack_start(close_, Gtk::PACK_SHRINK);
    return header;
  }

  // Each case has a fallback for missing data: an event without a name gives "For Event", and an
  // edited assessment without one is called "this assessment".
  [[nodiscard]] std::string subtitle() const {
    if (editMode()) {
      const std::string name = textOf(editing_->name);
      return "Update property and report details for " + (name.empty() ? std::string("this assessment") : name);
    }
    switch (creationContext_.type()) {
      case AssessmentCreationType::standalone:
        return "Select a property to assess";
      case AssessmentCreationType::event: {
        const auto& event = creationContext_.event();
        return "For " + (event && event->name && !event->name->empty() ? *event->name : std::string("Event"));
      }
      case AssessmentCreationType::property:
        return "For " + propertyNameOr(creationContext_.property(), "Property");
    }
    return "";
  }

  void buildForm() {
    form_.set_spacing(14);
    form_.set_margin_top(8);
    form_.pack_start(*sectionLabel("Assessment Name", "assessment_creation_name_label"), Gtk::PACK_SHRINK);
    auto* name = Gtk::make_managed<Gtk::Entry>(name_);
    name->set_name("assessment_creation_name");
    name->set_placeholder_text("Enter a name for this assessment");
    form_.pack_start(*name, Gtk::PACK_SHRINK);

    form_.pack_start(*sectionLabel("What type of assessment would you like to create?"), Gtk::PACK_SHRINK);
    categories_.set_selection_mode(Gtk::SELECTION_NONE);
    categories_.set_homogeneous(true);
    categories_.set_max_children_per_line(mobile_ ? 2 : 4);
    categories_.set_column_spacing(8);
    categories_.set_row_spacing(8);
    for (AssessmentType category : {AssessmentType::basicAssessment, AssessmentType::damageAssessment,
                                    AssessmentType::generalWorkAssessment, AssessmentType::tenderAssessment}) {
      auto* card = Gtk::make_managed<Gtk::Button>();
      card->set_name("assessment_category_" + std::string(category.toJson()));
      auto* label = Gtk::make_managed<Gtk::Label>();
      label->set_line_wrap(true);
      label->set_justify(Gtk::JUSTIFY_CENTER);
      card->add(*label);
      card->signal_clicked().connect([this, category] { selectCategory(category); });
      // Kept so that showState can restyle each card against category_ without looking for it in
      // the flow box.
      categoryCards_.emplace_back(category, card, label);
      categories_.add(*card);
    }
    form_.pack_start(categories_, Gtk::PACK_SHRINK);
    introduction_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_CROSSFADE);
    introduction_.set_transition_duration(kCategoryFadeMs);
    introduction_.set_homogeneous(false);
    // The property changes when a fade starts and again when it ends. The handler does nothing at
    // the start and removes the faded panel at the end.
    introduction_.property_transition_running().signal_changed().connect([this] { dropHiddenIntroductions(); });
    form_.pack_start(introduction_, Gtk::PACK_SHRINK);

    buildShareSection();
    buildTaxSection();

    detailsToggle_.set_name("assessment_creation_details_toggle");
    detailsToggle_.set_relief(Gtk::RELIEF_NONE);
    auto* toggleFace = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    detailsChevron_ = makeMaterialIcon("expand_more", 20);
    toggleFace->pack_start(*detailsChevron_, Gtk::PACK_SHRINK);
    toggleFace->pack_start(detailsLabel_, Gtk::PACK_SHRINK);
    detailsToggle_.add(*toggleFace);
    detailsToggle_.set_halign(Gtk::ALIGN_START);
    // Flips the flag and lets showState move the revealer, chevron and label, so the three cannot
    // disagree. The flag also goes into the submitted form.
    detailsToggle_.signal_clicked().connect([this] {
      detailsShown_ = !detailsShown_;
      showState();
    });
    form_.pack_start(detailsToggle_, Gtk::PACK_SHRINK);
    details_.set_name("assessment_creation_details");
    details_.set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_CROSSFADE);
    details_.set_transition_duration(kDetailsFadeMs);
    details_.add(*buildDetails());
    form_.pack_start(details_, Gtk::PACK_SHRINK);
    // The first introduction is built here because showState does not build one.
    showIntroduction();
  }

  // Records the label in headings_ so that applyTheme can style it. The text has to be set here,
  // since the theme code reads it back from the label.
  Gtk::Label* sectionLabel(const std::string& text, const std::string& name = {}) {
    Gtk::Label* label = leftLabel(name);
    label->set_text(text);
    headings_.push_back(label);
    return label;
  }

  void buildShareSection() {
    form_.pack_start(*sectionLabel("Share with Team", "assessment_creation_share_heading"), Gtk::PACK_SHRINK);
    Gtk::Label* note = leftLabel();
    note->set_text("Optionally give company users admin access after this assessment is created.");
    notes_.push_back(note);
    form_.pack_start(*note, Gtk::PACK_SHRINK);
    shareScroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    shareScroller_.set_propagate_natural_height(true);
    shareScroller_.set_max_content_height(kShareListHeight);
    shareScroller_.set_shadow_type(Gtk::SHADOW_IN);
    shareRows_.set_name("assessment_creation_share_list");
    shareScroller_.add(shareRows_);
    shareArea_.pack_start(shareScroller_, Gtk::PACK_SHRINK);
    form_.pack_start(shareArea_, Gtk::PACK_SHRINK);
    // Stores the latest value before drawing, because showShareUsers reads members_ and takes no
    // argument.
    platform::bindProvider(shareArea_, container_, companyMembersProvider, [this](const MembersValue& members) {
      members_ = members;
      showShareUsers();
    });
  }

  [[nodiscard]] std::vector<std::shared_ptr<User>> availableShareUsers(
      const std::vector<std::shared_ptr<UserRole>>& roles) const {
    // The account value may be absent, or present with a null user. In both cases selfId stays
    // empty and nobody is left out as the signed-in user.
    const std::shared_ptr<User>* signedIn = container_.read(authControllerProvider).value();
    const std::optional<std::string> selfId = signedIn && *signedIn ? (*signedIn)->id : std::nullopt;
    std::map<std::string, std::shared_ptr<User>> byId;
    for (const auto& role : roles) {
      if (!role || !role->user || !role->user->id) continue;
      if (selfId && *role->user->id == *selfId) continue;
      // Keying by id merges several roles of one user into one row: roles for users 7, 3 and 7
      // give two entries, and the last role seen supplies the user object.
      byId[*role->user->id] = role->user;
    }
    std::vector<std::shared_ptr<User>> users;
    for (auto& [id, user] : byId) users.push_back(user);
    // The map yields the users in id order and the stable sort keeps that order among equal
    // emails, so the list looks the same after a reload. Users without an email compare as empty
    // text and come first.
    std::stable_sort(users.begin(), users.end(),
                     [](const auto& a, const auto& b) { return a->email.value_or("") < b->email.value_or(""); });
    return users;
  }

  void showShareUsers() {
    // Empties the area but spares the scroller, which is a member of the card and is used again
    // for the next list.
    for (Gtk::Widget* child : shareArea_.get_children()) {
      if (child != &shareScroller_) discardChild(shareArea_, *child);
    }
    discardChildren(shareRows_);
    shareScroller_.hide();
    // Loading counts only while there is no value. During a refresh the old list stays up, and the
    // error branch below keeps it in the same way.
    if (!members_ || (members_->isLoading() && !members_->hasValue())) {
      auto* bar = Gtk::make_managed<Gtk::ProgressBar>();
      bar->set_name("assessment_creation_share_loading");
      bar->pulse();
      shareArea_.pack_start(*bar, Gtk::PACK_SHRINK);
      shareArea_.show_all();
      // show_all has just made the scroller visible too, so it is hidden again beneath the bar.
      shareScroller_.hide();
      return;
    }
    if (members_->hasError() && !members_->hasValue()) {
      Gtk::Label* error = leftLabel("assessment_creation_share_error");
      error->set_text("Unable to load company users: " + members_->error()->message());
      shareArea_.pack_start(*error, Gtk::PACK_SHRINK);
      shareArea_.show_all();
      shareScroller_.hide();
      return;
    }
    // The earlier branches have returned for every state without a value that is loading or in
    // error, so the value is read directly here.
    const std::vector<std::shared_ptr<User>> users = availableShareUsers(*members_->value());
    if (users.empty()) {
      Gtk::Label* none = leftLabel("assessment_creation_share_none");
      none->set_text("No company users available to share with.");
      shareArea_.pack_start(*none, Gtk::PACK_SHRINK);
      shareArea_.show_all();
      shareScroller_.hide();
      return;
    }
    bool first = true;
    for (const std::shared_ptr<User>& user : users) {
      if (!first) shareRows_.pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
      first = false;
      shareRows_.pack_start(*shareRow(user), Gtk::PACK_SHRINK);
    }
    shareArea_.show_all();
    // GTK 3's scroller under a scrolling form gives its list no height of its own: it asks for the rows' height, up
    // to the list's cap.
    int least = 0;
    int natural = 0;
    // Measured after show_all, since a GTK box leaves hidden children out of its height. Rows that
    // need 96 pixels get 96, while rows that need 500 get 220 and scroll.
    shareRows_.get_preferred_height(least, natural);
    shareScroller_.set_min_content_height(std::min(natural, kShareListHeight));
  }

  Gtk::Widget* shareRow(const std::shared_ptr<User>& user) {
    const std::string id = *user->id;
    auto* row = Gtk::make_managed<Gtk::CheckButton>();
    row->set_name("assessment_creation_share_" + id);
    row->property_margin() = 6;
    const std::string name = user->name().value_or("Unknown");
    const std::string email = user->email.value_or("");
    // Tests user->name() as well as name, because name already holds "Unknown" when the user has
    // none. Such a user gets the first letter of the email, or "U" when that is missing too.
    // Taking it through Glib::ustring cuts a whole character and not a single byte.
    std::string initialFrom = !name.empty() && user->name() ? name : (!email.empty() ? email : "U");
    auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    auto* avatar = Gtk::make_managed<Gtk::Label>(Glib::ustring(initialFrom).substr(0, 1).uppercase());
    avatar->set_name("assessment_creation_share_avatar_" + id);
    avatar->set_size_request(28, 28);
    auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
    Gtk::Label* title = leftLabel();
    title->set_text(name);
    text->pack_start(*title, Gtk::PACK_SHRINK);
    if (!email.empty()) {
      Gtk::Label* mail = leftLabel();
      mail->set_text(email);
      notes_.push_back(mail);
      text->pack_start(*mail, Gtk::PACK_SHRINK);
    }
    face->pack_start(*avatar, Gtk::PACK_SHRINK);
    face->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
    row->add(*face);
    // The rows are rebuilt whenever the member list changes, so the ticks are restored from
    // shareWith_, which outlasts them.
    const auto ticked =
        std::find_if(shareWith_.begin(), shareWith_.end(), [&](const auto& chosen) { return chosen->id == user->id; });
    // Set before the signal is connected, so restoring a tick does not count as a user's choice.
    row->set_active(ticked != shareWith_.end());
    row->signal_toggled().connect([this, row, user] { toggleShareUser(user, row->get_active()); });
    return row;
  }

  // Removing the user first keeps shareWith_ free of duplicates. The comparison is by id because a
  // reloaded list may hold new objects for the same people.
  void toggleShareUser(const std::shared_ptr<User>& user, bool selected) {
    std::erase_if(shareWith_, [&](const auto& chosen) { return chosen->id == user->id; });
    if (selected) shareWith_.push_back(user);
  }

  void buildTaxSection() {
    form_.pack_start(*sectionLabel("Tax Settings"), Gtk::PACK_SHRINK);
    tax_ = Gtk::make_managed<TaxSettingsFields>(TaxSettingsFieldsOptions{
        .taxNameController = taxName_,
        .taxRatePercentController = taxRate_,
        .enabled = true,
        .helperText =
            "Stored on this assessment and used instead of later changes to company or personal tax settings.",
        .onChanged = [this] {
          // applyTaxDefaults raises fillingTax_ while it writes to the fields, so that its own
          // changes are not taken for typing. A real edit sets taxEdited_, which is never cleared
          // again: from then on new defaults leave the text alone. It also removes the error
          // shown, which may have been about the rate.
          if (fillingTax_) return;
          taxEdited_ = true;
          controller_->setError(std::nullopt);
        }});
    form_.pack_start(*tax_, Gtk::PACK_SHRINK);
  }

  Gtk::Widget* buildDetails() {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    column->pack_start(*sectionLabel("Describe what happened and what you want to assess (Optional)"),
                       Gtk::PACK_SHRINK);
    auto* description = Gtk::make_managed<Gtk::TextView>(description_);
    description->set_tooltip_text(
        "e.g., Water leak from upstairs bathroom caused damage to the ceiling and walls in the living room. Need to "
        "assess the extent of water damage and estimate repair costs.");
    Gtk::ScrolledWindow* box = quoteNotesBox(*description, "assessment_creation_description");
    box->set_size_request(-1, 4 * 20 + 12);
    column->pack_start(*box, Gtk::PACK_SHRINK);

    column->pack_start(*sectionLabel("Property"), Gtk::PACK_SHRINK);
    // Only a standalone context offers the list of existing properties; the other kinds bring
    // their own property, if any.
    if (creationContext_.type() == AssessmentCreationType::standalone) {
      column->pack_start(propertyArea_, Gtk::PACK_SHRINK);
      platform::bindProvider(propertyArea_, container_, propertiesProvider, [this](const PropertiesValue& value) {
        properties_ = value;
        showPropertySelector();
      });
      Gtk::Label* caption = leftLabel();
      caption->set_text("Property Details");
      notes_.push_back(caption);
      column->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
      column->pack_start(*caption, Gtk::PACK_SHRINK);
    }
    // The section is given the card's own buffers, so what is typed there, what
    // populatePropertyFields writes and what formValues reads are the same text. The type and the
    // address have no buffer and come back through the two callbacks.
    propertySection_ = Gtk::make_managed<InlinePropertySection>(
        container_,
        InlinePropertySection::Fields{.name = propertyName_,
                                      .address = address_,
                                      .propertyOwner = propertyOwner_,
                                      .size = size_,
                                      .bedrooms = bedrooms_,
                                      .bathrooms = bathrooms_,
                                      .yearBuilt = yearBuilt_,
                                      .roomHeight = roomHeight_},
        propertyType_, [this](PropertyType type) { propertyType_ = type; },
        [this](std::shared_ptr<Address> address) { handleAddressSelected(std::move(address)); }, mobile_);
    column->pack_start(*propertySection_, Gtk::PACK_SHRINK);

    column->pack_start(*sectionLabel("Additional Assessment Details"), Gtk::PACK_SHRINK);
    auto* row = Gtk::make_managed<Gtk::Box>(mobile_ ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL, 12);
    row->set_homogeneous(!mobile_);
    auto* dateColumn = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    Gtk::Label* dateLabel = leftLabel();
    dateLabel->set_text("Date Inspected");
    notes_.push_back(dateLabel);
    date_.set_name("assessment_creation_date");
    date_.signal_clicked().connect([this] { pickDate(); });
    dateColumn->pack_start(*dateLabel, Gtk::PACK_SHRINK);
    dateColumn->pack_start(date_, Gtk::PACK_SHRINK);
    auto* weatherColumn = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    Gtk::Label* weatherLabel = leftLabel();
    weatherLabel->set_text("Weather During Inspection");
    notes_.push_back(weatherLabel);
    auto* weather = Gtk::make_managed<Gtk::Entry>(weather_);
    weather->set_name("assessment_creation_weather");
    weather->set_placeholder_text("e.g., Clear, sunny");
    weatherColumn->pack_start(*weatherLabel, Gtk::PACK_SHRINK);
    weatherColumn->pack_start(*weather, Gtk::PACK_SHRINK);
    row->pack_start(*dateColumn, Gtk::PACK_EXPAND_WIDGET);
    row->pack_start(*weatherColumn, Gtk::PACK_EXPAND_WIDGET);
    column->pack_start(*row, Gtk::PACK_SHRINK);

    // Metadata can be changed only on an assessment that exists already; when creating,
    // metadataArea_ stays without a parent and metadata_ stays empty.
    if (editMode()) {
      column->pack_start(*sectionLabel("Report Metadata"), Gtk::PACK_SHRINK);
      Gtk::Label* note = leftLabel();
      note->set_text(
          "Custom key/value fields used by the generated report header, e.g. scope, scopeElement, scopeVersion, "
          "date.");
      notes_.push_back(note);
      column->pack_start(*note, Gtk::PACK_SHRINK);
      metadataArea_.set_name("assessment_creation_metadata");
      column->pack_start(metadataArea_, Gtk::PACK_SHRINK);
      auto* add = Gtk::make_managed<Gtk::Button>("Add Field");
      add->set_name("assessment_creation_metadata_add");
      add->set_halign(Gtk::ALIGN_START);
      add->signal_clicked().connect([this] {
        // By now the area has a parent, so the row is packed as it is added. New GTK 3 widgets
        // start hidden, hence the show_all.
        addMetadataRowData("", "");
        metadataArea_.show_all();
      });
      column->pack_start(*add, Gtk::PACK_SHRINK);
      // Catches up on the rows that were loaded before the area was part of the form.
      for (MetadataRow& metadataRow : metadata_) packMetadataRow(metadataRow);
    }
    return column;
  }

  void showPropertySelector() {
    discardChildren(propertyArea_);
    // The old selector has just been discarded with the other children, so the pointer must not
    // survive into the loading and error branches.
    selector_ = nullptr;
    if (!properties_ || (properties_->isLoading() && !properties_->hasValue())) {
      auto* bar = Gtk::make_managed<Gtk::ProgressBar>();
      bar->pulse();
      propertyArea_.pack_start(*bar, Gtk::PACK_SHRINK);
    } else if (properties_->hasError() && !properties_->hasValue()) {
      Gtk::Label* error = leftLabel("assessment_creation_properties_error");
      error->set_text("Error loading properties: " + properties_->error()->message());
      propertyArea_.pack_start(*error, Gtk::PACK_SHRINK);
    } else {
      Gtk::Label* label = leftLabel();
      label->set_text("Select Existing Property (Optional)");
      propertyArea_.pack_start(*label, Gtk::PACK_SHRINK);
      selector_ = Gtk::make_managed<Gtk::ComboBoxText>();
      selector_->set_name("assessment_creation_property_selector");
      selector_->set_tooltip_text("Select a property or fill details below");
      // This entry takes row 0, so the property at index i sits in row i + 1.
      selector_->append("", "-- Create New Property --");
      // The card's own copy of the list the rows were made from; the change handler turns a row
      // number back into a property with it.
      shownProperties_ = *properties_->value();
      int active = 0;
      for (std::size_t i = 0; i < shownProperties_.size(); ++i) {
        const auto& property = shownProperties_[i];
        selector_->append(property->id.value_or(""),
                          textOf(property->name).empty() ? "Unnamed Property" : *property->name);
        if (selected_ && property->id == selected_->id) active = static_cast<int>(i) + 1;
      }
      // Chosen before the handler is connected. Otherwise each reload of the list would run
      // onPropertySelected and overwrite what the user has typed.
      selector_->set_active(active);
      selector_->signal_changed().connect([this] {
        // Row 3 gives shownProperties_[2]. Row 0, the new property, and -1, no row at all, both
        // give null.
        const int row = selector_->get_active_row_number();
        onPropertySelected(row > 0 ? shownProperties_[static_cast<std::size_t>(row - 1)] : nullptr);
      });
      propertyArea_.pack_start(*selector_, Gtk::PACK_SHRINK);
    }
    propertyArea_.show_all();
  }

  // ---- state changes

  void selectCategory(AssessmentType category) {
    // The introduction is replaced here and not in showState, so that other redraws, such as a
    // busy change, do not start the fade again.
    category_ = category;
    showIntroduction();
    showState();
  }

  void showIntroduction() {
    const CategoryIntroduction& introduction = introductionOf(category_);
    auto* panel = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    panel->set_name("assessment_creation_introduction");
    panel->property_margin() = 8;
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    top->pack_start(*makeMaterialIcon(introduction.icon, 22), Gtk::PACK_SHRINK);
    Gtk::Label* title = leftLabel("assessment_creation_introduction_title");
    title->set_text(introduction.title);
    top->pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
    panel->pack_start(*top, Gtk::PACK_SHRINK);
    Gtk::Label* summary = leftLabel();
    summary->set_text(introduction.summary);
    panel->pack_start(*summary, Gtk::PACK_SHRINK);
    for (const char* point : introduction.points) {
      auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
      line->pack_start(*makeMaterialIcon("check_circle", 14), Gtk::PACK_SHRINK);
      Gtk::Label* text = leftLabel();
      text->set_text(point);
      line->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
      panel->pack_start(*line, Gtk::PACK_SHRINK);
    }
    // Has to come before set_visible_child below, since a GTK stack accepts only a visible child
    // as its current one.
    panel->show_all();
    // The panel shown stays for the fade and goes once it is over (dropHiddenIntroductions); older ones go now.
    Gtk::Widget* previous = introduction_.get_visible_child();
    for (Gtk::Widget* child : introduction_.get_children()) {
      if (child != previous) discardChild(introduction_, *child);
    }
    // The count gives each panel a name of its own. The previous panel is still in the stack
    // during the fade, so a fixed name would clash with it, even when the same category is clicked
    // twice.
    const std::string slot = "intro" + std::to_string(++introductionCount_);
    introduction_.add(*panel, slot);
    introduction_.set_visible_child(slot);
    // Covers the case where no fade has started, for instance with the first panel: no end of a
    // transition would then come to trigger the clean-up.
    dropHiddenIntroductions();
  }

  void dropHiddenIntroductions() {
    // While a fade runs both panels are needed; its end calls this again.
    if (introduction_.get_transition_running()) return;
    Gtk::Widget* shown = introduction_.get_visible_child();
    for (Gtk::Widget* child : introduction_.get_children()) {
      if (child != shown) discardChild(introduction_, *child);
    }
  }

  void onPropertySelected(std::shared_ptr<Property> property) {
    // The fields are filled before the tax lookup, because populatePropertyFields sets the country
    // that the lookup uses. The assessment's name is only filled in when empty, so one the user
    // typed, or one from an earlier pick, stays.
    selected_ = std::move(property);
    populatePropertyFields(selected_);
    if (selected_ && name_->get_text().empty()) name_->set_text(propertyNameOr(selected_, "Property") + " Assessment");
    loadTaxDefaults();
  }

  void handleAddressSelected(std::shared_ptr<Address> address) {
    pickedAddress_ = std::move(address);
    // Null means the text no longer matches a picked address. What the address brought along is
    // taken back: the country, the year built and the room height. The property name stays.
    if (!pickedAddress_) {
      country_.reset();
      yearBuilt_->set_text("");
      roomHeight_->set_text(kDefaultRoomHeightText);
    } else {
      country_ = pickedAddress_->country;
      // The building's own height comes before the general one. With no building height and a
      // height of 3.1 the field becomes "3.1"; a height of exactly 2.4 leaves the field as it is.
      const std::optional<double> height =
          pickedAddress_->buildingHeight ? pickedAddress_->buildingHeight : pickedAddress_->height;
      if (height && *height != kDefaultRoomHeight) roomHeight_->set_text(numberText(height));
      if (const std::optional<long> year = constructionYearOf(pickedAddress_->constructionDate)) {
        yearBuilt_->set_text(std::to_string(*year));
      }
      // The building's name is only a suggestion for an empty field and does not replace a
      // property name already there.
      if (propertyName_->get_text().empty() && pickedAddress_->building && !pickedAddress_->building->empty()) {
        propertyName_->set_text(*pickedAddress_->building);
      }
    }
    // The country has changed or may have, and the inherited tax depends on it.
    loadTaxDefaults();
  }

  void addMetadataRowData(const std::string& key, const std::string& value) {
    metadata_.push_back(
        {.id = ++metadataCount_, .key = Gtk::EntryBuffer::create(key), .value = Gtk::EntryBuffer::create(value)});
    // The parent tells whether the form is already built. Before that the row is only stored, and
    // buildDetails packs it; packing it here as well would show it twice.
    if (metadataArea_.get_parent()) packMetadataRow(metadata_.back());
  }

  void packMetadataRow(MetadataRow& row) {
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    line->set_name("assessment_creation_metadata_row");
    auto* key = Gtk::make_managed<Gtk::Entry>(row.key);
    key->set_name("assessment_creation_metadata_key");
    key->set_placeholder_text("e.g. scope");
    key->set_tooltip_text("Key");
    auto* value = Gtk::make_managed<Gtk::Entry>(row.value);
    value->set_name("assessment_creation_metadata_value");
    value->set_tooltip_text("Value");
    auto* remove = Gtk::make_managed<Gtk::Button>();
    remove->set_name("assessment_creation_metadata_remove");
    remove->set_tooltip_text("Remove field");
    nameIconControl(*remove, "Remove field");
    remove->set_relief(Gtk::RELIEF_NONE);
    remove->add(*makeMaterialIcon("delete", 18));
    // The handler captures the id and the line widget, not the row: a reference into metadata_
    // goes stale when the vector grows or an earlier row is removed.
    const int id = row.id;
    remove->signal_clicked().connect([this, id, line] {
      // Takes the row out of the data as well as off the screen, because formValues sends whatever
      // is left in metadata_.
      std::erase_if(metadata_, [id](const MetadataRow& candidate) { return candidate.id == id; });
      discardChild(metadataArea_, *line);
    });
    // Three equal columns, the value over two of them: the value field is twice as wide as the key (and the gap).
    auto* fields = Gtk::make_managed<Gtk::Grid>();
    fields->set_column_homogeneous(true);
    fields->set_column_spacing(8);
    fields->set_hexpand(true);
    key->set_hexpand(true);
    value->set_hexpand(true);
    key->set_width_chars(10);
    value->set_width_chars(20);
    fields->attach(*key, 0, 0, 1, 1);
    fields->attach(*value, 1, 0, 2, 1);
    line->pack_start(*fields, Gtk::PACK_EXPAND_WIDGET);
    line->pack_start(*remove, Gtk::PACK_SHRINK);
    metadataArea_.pack_start(*line, Gtk::PACK_SHRINK);
  }

  // Runs on scope_, so closing the card also cancels a picker that is still open.
  void pickDate() { platform::spawn(scope_, runPickDate(this, scope_.token())); }

  static platform::Future<void> runPickDate(AssessmentCreationCard* self, platform::CancellationToken token) {
    // Microseconds in a day, 86,400,000,000, which does not fit in 32 bits; the LL suffix makes
    // the whole product 64 bits wide.
    constexpr std::int64_t kDay = 24LL * 3600 * 1000000;
    const std::int64_t now = localNow().microsecondsSinceEpoch();
    // The choice runs from 731 days back to 365 days ahead, counted from now and not from the date
    // currently set.
    platform::Future<std::optional<DateTime>> picking =
        showDatePicker(*self, {.shown = self->dateInspected_,
                               .first = DateTime::fromMicrosecondsSinceEpoch(now - 731 * kDay, false),
                               .last = DateTime::fromMicrosecondsSinceEpoch(now + 365 * kDay, false)});
    const std::optional<DateTime> picked = co_await picking;
    // The token lives in the coroutine's frame and can be asked after the card has gone, so it is
    // tested before self is touched. Leaving the picker without a date keeps the old one.
    if (token.isCancelled() || !picked) co_return;
    self->dateInspected_ = *picked;
    self->showState();
  }

  // ---- tax defaults

  void loadTaxDefaults() { platform::spawn(scope_, runTaxDefaults(this, scope_.token(), ++taxRequest_)); }

  static platform::Future<void> runTaxDefaults(AssessmentCreationCard* self, platform::CancellationToken token,
                                               int request) {
    // The property's or picked address's country goes first; a missing or empty one falls back to
    // the context's.
    const std::string country =
        self->country_ && !self->country_->empty() ? *self->country_ : self->creationContext_.country();
    platform::Future<InheritedTax> loading = loadInheritedTax(self->ref_, country, token);
    InheritedTax inherited = co_await loading;
    // The token comes first because self may no longer exist. The number then drops late answers:
    // if request 2 starts while request 1 is loading and 1 finishes last, 1 no longer equals
    // taxRequest_ and its result is ignored.
    if (token.isCancelled() || self->closed_ || request != self->taxRequest_) co_return;
    self->applyTaxDefaults(std::move(inherited.name), inherited.rate);
  }

  void applyTaxDefaults(std::optional<std::string> name, std::optional<double> rate) {
    defaultTaxName_ = std::move(name);
    defaultTaxRate_ = rate;
    // The placeholders follow the defaults in every mode, so a field left empty shows what would
    // be inherited.
    tax_->nameField().set_placeholder_text(defaultTaxName_.value_or(""));
    tax_->rateField().set_placeholder_text(TaxSettingsFields::formatPercent(defaultTaxRate_));
    // An edited assessment keeps its stored tax, and a new one keeps what the user typed. Only
    // untouched fields of a new assessment take the defaults.
    if (editMode() || taxEdited_) return;
    // Setting the text triggers the fields' onChanged. Without this flag the first default would
    // count as an edit and block later ones, such as those for another country.
    fillingTax_ = true;
    taxName_->set_text(defaultTaxName_.value_or(""));
    taxRate_->set_text(TaxSettingsFields::formatPercent(defaultTaxRate_));
    fillingTax_ = false;
  }

  // ---- requests

  [[nodiscard]] AssessmentCreationForm formValues() const {
    // Gathers the whole form as a snapshot, so the run does not depend on later typing. The
    // property's numbers go as raw text; the tax rate is the one text field that is parsed here.
    AssessmentCreationForm form;
    form.name = name_->get_text();
    form.category = category_;
    form.dateInspected = dateInspected_;
    form.description = description_->get_text();
    form.weather = weather_->get_text();
    form.taxName = taxName_->get_text();
    // runPrimary has validated this text before it asks for the form.
    form.taxRate = TaxSettingsFields::parsePercent(std::string(taxRate_->get_text()));
    form.detailsShown = detailsShown_;
    form.selectedProperty = selected_;
    form.propertyName = propertyName_->get_text();
    form.addressText = address_->get_text();
    // Sent beside the typed address text, and left unset when no address is picked.
    if (pickedAddress_) form.pickedAddress = pickedAddress_->fullAddress;
    form.propertyOwner = propertyOwner_->get_text();
    form.squareMeter = size_->get_text();
    form.bedrooms = bedrooms_->get_text();
    form.bathrooms = bathrooms_->get_text();
    form.yearBuilt = yearBuilt_->get_text();
    form.roomHeight = roomHeight_->get_text();
    form.propertyType = propertyType_;
    form.country = country_;
    // The rows keep their order on screen, and rows with an empty key or value are passed on too.
    for (const MetadataRow& row : metadata_) form.metadataRows.emplace_back(row.key->get_text(), row.value->get_text());
    return form;
  }

  void runPrimary() {
    // Stops a second run when the button is activated while one is under way.
    if (controller_->busy()) return;
    // The assessment exists by now, so this click only shares or finishes. With nobody ticked
    // there is nothing to send and the dialog closes at once; otherwise the current ticks are
    // used, which may differ from those at creation.
    if (createdPhase()) {
      if (shareWith_.empty()) {
        finishWith(controller_->created());
        return;
      }
      controller_->finish(shareWith_);
      return;
    }
    // Checked after the created phase, which sends no form, and before both kinds of save. The
    // message goes through the controller so that it appears in the same banner as a failed run.
    if (const std::optional<std::string> invalid =
            TaxSettingsFields::validatePercent(std::string(taxRate_->get_text()))) {
      controller_->setError(invalid);
      return;
    }
    if (editMode()) {
      controller_->saveEdits(formValues(), editing_);
    } else {
      controller_->create(formValues(), shareWith_);
    }
  }

  // A run that ended with an assessment closes the dialog shown then with it; else the dialog shows the run.
  void show(AssessmentSubmissionController& controller) {
    controller_ = &controller;
    // Returns before takeFinished, so a closed card does not take a result away from a dialog
    // opened later under the same key.
    if (closed_) return;
    if (std::optional<std::shared_ptr<Assessment>> finished = controller.takeFinished()) {
      finishWith(std::move(*finished));
      return;
    }
    showState();
  }

  void finishWith(std::shared_ptr<Assessment> assessment) {
    // Set first, so that a controller change caused by onCompleted_ finds the card closed and does
    // not finish it a second time.
    closed_ = true;
    if (onCompleted_) onCompleted_(assessment);
    // Called through a local copy: completing the dialog may destroy the card, and complete_ with
    // it, while the call is still running.
    auto complete = complete_;
    complete(std::move(assessment));
  }

  // Once the assessment exists, leaving still hands it over: it is there whatever the sharing did.
  void close() {
    if (createdPhase()) {
      finishWith(controller_->created());
      return;
    }
    closed_ = true;
    auto complete = complete_;
    // No value means that nothing was made; runShowCreation turns it into null for the caller.
    complete(std::nullopt);
  }

  // ---- look

  void showState() {
    // Redraws what depends on the state, reading the theme, the controller and the flags afresh.
    // Any change to those has to be followed by a call to this. It can run as often as needed,
    // since the banner is emptied first and the rest is overwritten.
    title_.set_markup(styledText(editMode() ? "Edit Assessment" : "Create New Assessment", theme_.textTheme.titleLarge,
                                 theme_.colorScheme.onSurface));
    subtitle_.set_markup(styledText(subtitle(), theme_.textTheme.bodyMedium, theme_.colorScheme.onSurfaceVariant));
    discardChildren(banner_);
    const bool busy = controller_->busy();
    if (const std::optional<std::string>& error = controller_->error()) {
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      row->property_margin() = 12;
      Gtk::Label* icon = makeMaterialIcon("error", 20);
      icon->override_color(Gdk::RGBA(theme_.colorScheme.error.css()));
      Gtk::Label* text = leftLabel("assessment_creation_error");
      text->set_markup(styledText(*error, theme_.textTheme.bodyMedium, theme_.colorScheme.error));
      text->set_text(*error);
      text->override_color(Gdk::RGBA(theme_.colorScheme.error.css()));
      row->pack_start(*icon, Gtk::PACK_SHRINK);
      row->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
      banner_.pack_start(*row, Gtk::PACK_SHRINK);
      banner_.show_all();
    }
    // The phase decides the pair of labels and busy picks one of the two. A busy controller means
    // sharing once the assessment exists, so createdPhase has to be tested before the plain busy
    // case.
    std::string label = "Create Assessment";
    if (editMode()) {
      label = busy ? "Saving..." : "Save Changes";
    } else if (createdPhase()) {
      label = busy ? "Sharing..." : "Finish";
    } else if (busy) {
      label = "Creating...";
    }
    submit_->setLabel(label);
    submit_->setBusy(busy);
    // Cancel is held back during a run, but the header's close button is not. The run belongs to
    // the controller, and a dialog opened again for the same key shows it.
    cancel_.set_sensitive(!busy);
    // Every card is visited, so the one chosen before loses its highlight. A category without a
    // card, such as project management, highlights none.
    for (auto& [category, card, text] : categoryCards_) {
      TextStyle style = theme_.textTheme.labelLarge;
      if (category == category_) style.fontWeight = 700;
      text->set_markup(styledText(std::string(category.label()), style,
                                  category == category_ ? theme_.colorScheme.onPrimary : theme_.colorScheme.onSurface));
      if (category == category_) {
        card->get_style_context()->add_class("suggested-action");
      } else {
        card->get_style_context()->remove_class("suggested-action");
      }
    }
    detailsLabel_.set_text(detailsShown_ ? "Hide Details" : "Fill Details");
    setMaterialIcon(*detailsChevron_, detailsShown_ ? "expand_less" : "expand_more", 20);
    details_.set_reveal_child(detailsShown_);
    date_.set_label(dayText(dateInspected_));
  }

  void applyTheme(const ThemeData& theme) {
    // Kept for showState, which also runs when the theme has not changed.
    theme_ = theme;
    const ColorScheme& scheme = theme.colorScheme;
    setDecoration(BoxDecoration{.color = scheme.surface, .radius = BorderRadius::circular(mobile_ ? 0 : 16)});
    if (headerIcon_) headerIcon_->override_color(Gdk::RGBA(scheme.primary.css()));
    TextStyle bold = theme.textTheme.titleSmall;
    bold.fontWeight = 700;
    // get_text returns the text without its markup, so styling a heading again replaces the old
    // style and does not nest inside it.
    for (Gtk::Label* heading : headings_) heading->set_markup(styledText(heading->get_text(), bold, scheme.primary));
    for (Gtk::Label* note : notes_) {
      note->set_markup(styledText(note->get_text(), theme.textTheme.bodySmall, scheme.onSurfaceVariant));
    }
    // The title, banner and category cards take their colours in showState and need the new theme
    // as well.
    showState();
  }

  // Held by reference, so the container has to outlive the card.
  platform::ProviderContainer& container_;
  platform::Ref ref_;
  AssessmentCreationContext creationContext_;
  std::function<void(std::shared_ptr<Assessment>)> onCompleted_;
  std::shared_ptr<Assessment> editing_;
  OverlayDialogComplete<std::shared_ptr<Assessment>> complete_;
  // Owned by the container and replaced by show whenever the binding hands one over.
  AssessmentSubmissionController* controller_ = nullptr;
  bool mobile_ = false;
  // Starts with the current theme, so showState has styles to work with even before applyTheme has
  // run.
  ThemeData theme_ = ThemeStyleProvider::currentTheme();

  Glib::RefPtr<Gtk::EntryBuffer> name_, weather_, taxName_, taxRate_, propertyName_, address_, propertyOwner_, size_,
      bedrooms_, bathrooms_, yearBuilt_, roomHeight_;
  Glib::RefPtr<Gtk::TextBuffer> description_;
  AssessmentType category_ = AssessmentType::damageAssessment;
  DateTime dateInspected_ = localNow();
  // The existing property the assessment belongs to; null means that a new one is described by the
  // fields.
  std::shared_ptr<Property> selected_;
  std::shared_ptr<Address> pickedAddress_;
  PropertyType propertyType_ = PropertyType::residential;
  // Set from the property or the picked address, and without a field of its own in the form. It
  // decides which tax defaults are loaded.
  std::optional<std::string> country_;
  std::vector<std::shared_ptr<User>> shareWith_;
  std::vector<MetadataRow> metadata_;
  int metadataCount_ = 0;
  // Set once the dialog is on its way out, and never reset; show and the tax lookup then leave the
  // card alone.
  bool closed_ = false;
  bool detailsShown_ = false;
  bool taxEdited_ = false;
  bool fillingTax_ = false;
  // The number of the newest tax lookup; an answer with an older number is ignored.
  int taxRequest_ = 0;
  std::optional<std::string> defaultTaxName_;
  std::optional<double> defaultTaxRate_;
  // Empty until the provider first reports, which is drawn in the same way as loading.
  std::optional<MembersValue> members_;
  std::optional<PropertiesValue> properties_;
  std::vector<std::shared_ptr<Property>> shownProperties_;
  int introductionCount_ = 0;

  Gtk::Button close_;
  Gtk::Label* headerIcon_ = nullptr;
  Gtk::Label title_;
  Gtk::Label subtitle_;
  Gtk::Box banner_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box form_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::FlowBox categories_;
  std::vector<std::tuple<AssessmentType, Gtk::Button*, Gtk::Label*>> categoryCards_;
  Gtk::Stack introduction_;
  Gtk::Box shareArea_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::ScrolledWindow shareScroller_;
  Gtk::Box shareRows_{Gtk::ORIENTATION_VERTICAL, 0};
  TaxSettingsFields* tax_ = nullptr;
  Gtk::Button detailsToggle_;
  Gtk::Label* detailsChevron_ = nullptr;
  Gtk::Label detailsLabel_;
  Gtk::Revealer details_;
  Gtk::Box propertyArea_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::ComboBoxText* selector_ = nullptr;
  InlinePropertySection* propertySection_ = nullptr;
  Gtk::Button date_;
  Gtk::Box metadataArea_{Gtk::ORIENTATION_VERTICAL, 6};
  std::vector<Gtk::Label*> headings_;
  std::vector<Gtk::Label*> notes_;
  Gtk::Button cancel_;
  BusyButton* submit_ = nullptr;
  // Declared last and therefore destroyed first, while the members its coroutines work on still
  // exist.
  platform::CancellationScope scope_;
};

// Folds two layers into one: a dialog closed without a value and one closed with a null assessment
// both give the caller null.
platform::Future<std::shared_ptr<Assessment>> runShowCreation(
    platform::Future<std::optional<std::shared_ptr<Assessment>>> asking) {
  const std::optional<std::shared_ptr<Assessment>> closed = co_await asking;
  co_return closed ? *closed : nullptr;
}

}  // namespace

// Looks for a year from 1900 to 2099 standing on its own in the text: "built 1987" gives 1987.
// Failing that, the trimmed text has to be a number as a whole, so "1875" gives 1875, while "1875
// approx" gives nothing.
std::optional<long> constructionYearOf(const std::optional<std::string>& constructionDate) {
  if (!constructionDate || constructionDate->empty()) return std::nullopt;
  // Static, so the expression is compiled once and not at each picked address.
  static const std::regex kYear(R"(\b(19|20)\d{2}\b)");
  std::smatch match;
  if (std::regex_search(*constructionDate, match, kYear)) return std::stol(match.str(0));
  const std::string whole(trimText(*constructionDate));
  if (whole.empty()) return std::nullopt;
  std::size_t used = 0;
  try {
    const long year = std::stol(whole, &used);
    // std::stol stops at the first character that is not part of the number and reports how far it
    // got; anything left over means the text was not just a number. It throws when there is no
    // number or it is too large, and the catch turns that into no year.
    if (used == whole.size()) return year;
  } catch (...) {
  }
  return std::nullopt;
}

platform::Future<std::shared_ptr<Assessment>> AssessmentCreationDialog::show(
    Gtk::Widget& context, platform::ProviderContainer& container, AssessmentCreationContext creationContext,
    std::function<void(std::shared_ptr<Assessment>)> onCompleted, std::shared_ptr<Assessment> editing) {
  // The builder keeps a bare pointer to the widget and a reference to the container, so both have
  // to be alive when it runs. The other captures are the builder's own, and it copies them into
  // the card, so they remain intact in the builder.
  Gtk::Widget* anchor = &context;
  OverlayDialogBuilder<std::shared_ptr<Assessment>> builder =
      [anchor, &container, creationContext = std::move(creationContext), onCompleted = std::move(onCompleted),
       editing = std::move(editing)](OverlayDialogComplete<std::shared_ptr<Assessment>> complete) {
        return std::make_unique<AssessmentCreationCard>(*anchor, container, creationContext, onCompleted, editing,
                                                        std::move(complete));
      };
  OverlayDialogOptions options;
  // A click beside the dialog does not close it. Leaving goes through the card's close, which
  // still hands over an assessment that was already created.
  options.barrierDismissible = false;
  return runShowCreation(showOverlayDialog<std::shared_ptr<Assessment>>(context, std::move(builder), options));
}

}  // namespace tessarel
