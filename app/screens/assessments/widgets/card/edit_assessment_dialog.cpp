/*
 * Shows a form for one assessment in an overlay and hands the changes to that assessment's
 * controller. The category, weather and date are written to `form_` as they are picked; the name,
 * description and tax texts are read from their fields on save. save() only starts the write: the
 * controller binding shows it running and closes the dialog once the count of saves has grown.
 * Rewriting, date picking and the loading of inherited tax run as coroutines on `scope_` and test
 * their token after the wait, because the card may be gone by then.
 */
#include "app/screens/assessments/widgets/card/edit_assessment_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/textview.h>

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "app/services/handlers/assessment_card_controller.h"
#include "app/services/handlers/assessment_edit_rules.h"
#include "app/widgets/shared/quote_form_parts.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/utils/date_skeleton_format.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/busy_button.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/date_picker.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/ellipsized_choices.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/tax_settings_fields.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {
namespace {

// Starts the names of the form's parts and is also the name given to the date picker.
constexpr const char* kPrefix = "edit_assessment";
// A day in microseconds, 86,400,000,000. That is past 32 bits, hence the LL on the first factor.
constexpr std::int64_t kDay = 24LL * 3600 * 1000000;

// For example, part("save") gives "edit_assessment_save".
std::string part(const char* name) { return std::string(kPrefix) + "_" + name; }

Gtk::Label* leftLabel() {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_xalign(0);
  label->set_halign(Gtk::ALIGN_START);
  label->set_line_wrap(true);
  return label;
}

// The dialog's content. `assessment_` is not changed here: it is what the edited `form_` is
// compared with on save. `complete_` ends the dialog, with true after a save and with none when it
// is dismissed.
class EditAssessmentCard : public DecoratedBox {
 public:
  // Members are initialised in the order of their declaration, so `assessment_` has to stay
  // declared before `form_`, `categories_` and `weathers_`, which are made from it. They read the
  // member because the parameter has been moved from.
  EditAssessmentCard(Gtk::Widget& context, platform::ProviderContainer& container,
                     std::shared_ptr<Assessment> assessment, OverlayDialogComplete<bool> complete)
      : DecoratedBox(BoxDecoration{}),
        ref_(container.read(platform::containerRefProvider)),
        assessment_(std::move(assessment)),
        complete_(std::move(complete)),
        form_(assessmentEditFormOf(*assessment_)),
        categories_(assessmentCategoryChoices(*assessment_)),
        weathers_(assessmentWeatherChoices(*assessment_)),
        mobile_(isMobile(context)),
        place_(context) {
    set_name("edit_assessment_dialog");
    set_orientation(Gtk::ORIENTATION_VERTICAL);
    const Gtk::Widget* window = context.get_toplevel();
    const QuoteDialogSize size =
        quoteDialogSize(context, EditAssessmentDialog::kMaxWidth, EditAssessmentDialog::kMaxHeight);
    // On a mobile width the card asks for the whole window, or for the dialog size when there is
    // no window. Otherwise only the width is fixed and the height follows the content.
    if (mobile_) {
      set_size_request(window ? window->get_allocated_width() : size.width,
                       window ? window->get_allocated_height() : size.height);
    } else {
      set_size_request(size.width, -1);
    }
    pack_start(*buildHeader(), Gtk::PACK_SHRINK);
    buildForm();
    auto* scroller = quoteFormScroller(formBox_, mobile_ ? 10000 : size.height);
    // Keeps the scroller from asking for the full height of the form. It expands into what the
    // header and footer leave of the page and scrolls the rest.
    if (mobile_) scroller->set_propagate_natural_height(false);
    pack_start(*scroller, mobile_ ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
    pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
    save_ = Gtk::make_managed<BusyButton>("Save Changes", part("save"));
    save_->signal_clicked().connect([this] { save(); });
    cancel_.signal_clicked().connect([this] { dismiss(); });
    auto* footer = quoteDialogFooter(cancel_, part("cancel"), *save_);
    footer->set_border_width(12);
    pack_start(*footer, Gtk::PACK_SHRINK);
    // Comes after the header and form are built, since applyTheme() uses labels that buildForm()
    // creates.
    followScreenTheme(*this, [this](const ThemeData& theme) { applyTheme(theme); });
    show_all();
    // The save is the assessment's controller's: a dialog shows it running, says how it ended and closes once it
    // was saved.
    platform::bindController(*this, container, assessmentCardControllerProvider(assessment_->id.value_or("")),
                             [this](AssessmentCardController& controller) {
                               // `controller_` is still null in the first callback only, which
                               // notes how many saves there were before. Opened at 2, the dialog
                               // stays while the count is 2 and closes at 3, so an earlier save
                               // does not close it.
                               if (!controller_) savedBefore_ = controller.editsSaved();
                               controller_ = &controller;
                               // Taken from the controller, so a save that was already running
                               // when the dialog opened locks the form too.
                               saving_ = controller.saving();
                               for (const ScreenNotice& notice : controller.takeNotices()) {
                                 showNoticeToast(place_, notice);
                               }
                               showBusy();
                               // Frees the card at a later turn.
                               if (controller.editsSaved() > savedBefore_) complete_(true);
                             });
    // Started after buildForm() has made `tax_`, which the coroutine fills in. The form can be
    // used while it loads.
    platform::spawn(scope_, runInheritedTax(this, scope_.token(), ref_, assessment_->country));
  }

  // Cancels before the members are destroyed, so a coroutine that resumes later does not touch the
  // card.
  ~EditAssessmentCard() override { scope_.cancel(); }

 private:
  // One lock for the save and both rewrites: while one runs, no other starts, no date is picked
  // and dismiss() does nothing. Loading the inherited tax is left out, as it changes only
  // placeholders.
  [[nodiscard]] bool busy() const { return saving_ || rewritingName_ || rewritingDescription_; }

  // Shared by the close button and "Cancel". Completing with none tells the caller that nothing
  // was saved here.
  void dismiss() {
    if (!busy()) complete_(std::nullopt);
  }

  // The mobile header ends early with only the close button and title. `iconTile_` and
  // `headerIcon_` then stay null, which applyTheme() allows for.
  Gtk::Widget* buildHeader() {
    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    header->set_border_width(mobile_ ? 8 : 16);
    close_.set_name(part("close"));
    nameIconControl(close_, "Close");
    close_.set_relief(Gtk::RELIEF_NONE);
    close_.add(*makeMaterialIcon("close", 20));
    close_.signal_clicked().connect([this] { dismiss(); });
    title_.set_name(part("title"));
    title_.set_xalign(0);
    if (mobile_) {
      header->pack_start(close_, Gtk::PACK_SHRINK);
      header->pack_start(title_, Gtk::PACK_EXPAND_WIDGET);
      return header;
    }
    iconTile_ = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
    iconTile_->set_size_request(40, 40);
    headerIcon_ = makeMaterialIcon("edit", 22);
    headerIcon_->set_size_request(40, 40);
    iconTile_->pack_start(*headerIcon_, Gtk::PACK_SHRINK);
    iconTile_->set_valign(Gtk::ALIGN_CENTER);
    header->pack_start(*iconTile_, Gtk::PACK_SHRINK);
    auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    subtitle_.set_xalign(0);
    titles->pack_start(title_, Gtk::PACK_SHRINK);
    titles->pack_start(subtitle_, Gtk::PACK_SHRINK);
    header->pack_start(*titles, Gtk::PACK_EXPAND_WIDGET);
    close_.set_valign(Gtk::ALIGN_CENTER);
    header->pack_start(close_, Gtk::PACK_SHRINK);
    return header;
  }

  // Adds a heading to the form without its text. The entry in `sections_` lets applyTheme() write
  // text and icon, now and at each later theme.
  Gtk::Label* section(const std::string& icon, const std::string& text) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    auto* glyph = makeMaterialIcon(icon, 16);
    auto* label = leftLabel();
    row->pack_start(*glyph, Gtk::PACK_SHRINK);
    row->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
    formBox_.pack_start(*row, Gtk::PACK_SHRINK);
    sections_.push_back({glyph, label, icon, text});
    return label;
  }

  // `description` picks the field the button rewrites: true for the description, false for the
  // name.
  BusyButton* rewriteButton(const char* name, bool description) {
    auto* button = Gtk::make_managed<BusyButton>(makeMaterialIcon("auto_awesome", 18), part(name));
    button->set_relief(Gtk::RELIEF_NONE);
    button->set_tooltip_text("Rewrite by AI");
    button->set_valign(Gtk::ALIGN_START);
    button->signal_clicked().connect([this, description] { rewrite(description); });
    return button;
  }

  // Runs once, before the first applyTheme() and showBusy(), both of which use the pointers set
  // here without testing them.
  void buildForm() {
    formBox_.property_margin() = mobile_ ? 16 : 24;
    section("badge", "Assessment Name");
    auto* nameRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    name_.set_name(part("name"));
    name_.set_placeholder_text("Enter assessment name");
    // The text is set before the handler is connected: the handler reads `nameError_`, which is
    // created only further down.
    name_.set_text(form_.name);
    // Typing checks the name only while an error is visible. An empty form therefore shows no
    // complaint before the first save, and after a refused one the message goes as soon as the
    // name passes.
    name_.signal_changed().connect([this] {
      if (nameError_->get_visible()) showNameError();
    });
    nameRow->pack_start(name_, Gtk::PACK_EXPAND_WIDGET);
    nameRewrite_ = rewriteButton("name_rewrite", false);
    nameRow->pack_start(*nameRewrite_, Gtk::PACK_SHRINK);
    formBox_.pack_start(*nameRow, Gtk::PACK_SHRINK);
    nameError_ = leftLabel();
    nameError_->set_name(part("name_error"));
    // Shown only by the name rule, whatever shows the dialog's widgets.
    nameError_->set_no_show_all(true);
    formBox_.pack_start(*nameError_, Gtk::PACK_SHRINK);

    section("description", "Description");
    auto* descriptionRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    description_.get_buffer()->set_text(form_.description);
    description_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
    description_.set_tooltip_text("Enter assessment description (optional)");
    descriptionRow->pack_start(*quoteNotesBox(description_, part("description")), Gtk::PACK_EXPAND_WIDGET);
    descriptionRewrite_ = rewriteButton("description_rewrite", true);
    descriptionRow->pack_start(*descriptionRewrite_, Gtk::PACK_SHRINK);
    formBox_.pack_start(*descriptionRow, Gtk::PACK_SHRINK);

    auto* pair = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
    // Gives the category and weather columns equal widths, whatever their choices.
    pair->set_homogeneous(true);
    formBox_.pack_start(*pair, Gtk::PACK_SHRINK);
    // One turn for each column, with the category first and so on the left.
    for (const bool weather : {false, true}) {
      auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
      auto* heading = leftLabel();
      // The null glyph marks a heading without an icon, which applyTheme() colours as plain text
      // rather than in the primary colour.
      sections_.push_back({nullptr, heading, "", weather ? "Weather" : "Category"});
      column->pack_start(*heading, Gtk::PACK_SHRINK);
      Gtk::ComboBoxText& box = weather ? weather_ : category_;
      box.set_name(part(weather ? "weather" : "category"));
      box.set_tooltip_text(weather ? "Select weather" : "Select category");
      if (weather) {
        // A weather is its own id, so the text shown is the text stored. A category shows its
        // label and stores its value.
        for (const std::string& choice : weathers_) box.append(choice, choice);
        // Selected before the handler below is connected, so filling in the form does not count as
        // a change. Without a stored weather nothing is selected.
        if (form_.weather) box.set_active_id(*form_.weather);
      } else {
        for (const AssessmentEditChoice& choice : categories_) box.append(choice.value, choice.label);
        if (form_.category) box.set_active_id(*form_.category);
      }
      box.signal_changed().connect([this, weather] {
        Gtk::ComboBoxText& changed = weather ? weather_ : category_;
        const Glib::ustring id = changed.get_active_id();
        // An empty id means that no choice is active. `form_` then keeps its value and does not
        // take an empty string.
        if (id.empty()) return;
        (weather ? form_.weather : form_.category) = std::string(id);
      });
      // A long stored weather must not widen the dialog past its bounds.
      ellipsizeChoices(box, 8);
      column->pack_start(box, Gtk::PACK_SHRINK);
      pair->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
    }

    section("calendar_today", "Date Inspected");
    date_.set_name(part("date"));
    date_.set_relief(Gtk::RELIEF_NORMAL);
    auto* dateRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    dateIcon_ = makeMaterialIcon("calendar_today", 18);
    dateRow->pack_start(*dateIcon_, Gtk::PACK_SHRINK);
    dateText_.set_xalign(0);
    dateRow->pack_start(dateText_, Gtk::PACK_EXPAND_WIDGET);
    date_.add(*dateRow);
    date_.signal_clicked().connect([this] { pickDate(); });
    formBox_.pack_start(date_, Gtk::PACK_SHRINK);

    section("receipt_long", "Tax Settings");
    TaxSettingsFieldsOptions taxOptions;
    taxOptions.taxNameController->set_text(form_.taxName);
    // The field holds a percentage text; save() turns it back into a rate with parsePercent().
    taxOptions.taxRatePercentController->set_text(TaxSettingsFields::formatPercent(form_.taxRate));
    taxOptions.helperText = "These settings apply to this assessment and its totals.";
    // The buffers are kept before the options are moved into the widget. save() reads the tax
    // texts through them.
    taxName_ = taxOptions.taxNameController;
    taxRate_ = taxOptions.taxRatePercentController;
    tax_ = Gtk::make_managed<TaxSettingsFields>(std::move(taxOptions));
    formBox_.pack_start(*tax_, Gtk::PACK_SHRINK);
  }

  // Writes all themed texts and colours, on the first theme and on each change.
  void applyTheme(const ThemeData& theme) {
    // Kept because showDate() and the name error are also drawn between theme changes. It has to
    // be set before the calls at the end, which read it.
    theme_ = theme;
    const ColorScheme& scheme = theme.colorScheme;
    // The full page has square corners, the floating dialog rounded ones.
    setDecoration(BoxDecoration{.color = scheme.surface, .radius = BorderRadius::circular(mobile_ ? 0 : 16)});
    title_.set_markup(styledText("Edit Assessment", theme.textTheme.titleLarge, scheme.onSurface));
    subtitle_.set_markup(
        styledText("Update assessment details and information", theme.textTheme.bodySmall, scheme.onSurfaceVariant));
    // Null on a mobile width, where the header has no icon tile.
    if (iconTile_) {
      iconTile_->setDecoration(
          BoxDecoration{.color = scheme.primary.withOpacity(0.12), .radius = BorderRadius::circular(10)});
      headerIcon_->set_markup(materialIconMarkup("edit", 22, scheme.primary));
    }
    TextStyle heading = theme.textTheme.titleSmall;
    heading.fontWeight = 600;
    for (const Section& each : sections_) {
      each.label->set_markup(styledText(each.text, heading, each.glyph ? scheme.primary : scheme.onSurface));
      if (each.glyph) each.glyph->set_markup(materialIconMarkup(each.icon, 16, scheme.primary));
    }
    showNameErrorText();
    showDate();
  }

  // Called for a new theme and for a newly picked date. Without a date the button shows a muted
  // prompt in its place.
  void showDate() {
    const ColorScheme& scheme = theme_.colorScheme;
    if (form_.dateInspected) {
      dateText_.set_markup(styledText(formatDatePattern(*form_.dateInspected, "MMM dd, yyyy", "en_US"),
                                      theme_.textTheme.bodyMedium, scheme.onSurface));
    } else {
      dateText_.set_markup(styledText("Select inspection date", theme_.textTheme.bodyMedium, scheme.onSurfaceVariant));
    }
    dateIcon_->set_markup(materialIconMarkup("calendar_today", 18, scheme.onSurfaceVariant));
  }

  // Writes the message in the current theme and leaves its visibility alone, so a theme change
  // neither shows nor hides it.
  void showNameErrorText() {
    nameError_->set_markup(styledText(nameErrorText_, theme_.textTheme.bodySmall, theme_.colorScheme.error));
  }
  // Shows the name rule's message under the field; true when the name passes.
  bool showNameError() {
    const std::optional<std::string> error = assessmentNameError(name_.get_text().raw());
    nameErrorText_ = error.value_or("");
    showNameErrorText();
    nameError_->set_visible(error.has_value());
    return !error;
  }

  // Brings the controls in line with the three busy flags, so it has to follow each change to one
  // of them. The listed controls are locked together, but only the button whose own work is
  // running is marked busy.
  void showBusy() {
    const bool idle = !busy();
    for (Gtk::Widget* control :
         std::vector<Gtk::Widget*>{&name_, &description_, &category_, &weather_, &date_, nameRewrite_,
                                   descriptionRewrite_, &close_, &cancel_, save_}) {
      control->set_sensitive(idle);
    }
    save_->setBusy(saving_);
    nameRewrite_->setBusy(rewritingName_);
    descriptionRewrite_->setBusy(rewritingDescription_);
  }

  [[nodiscard]] std::string descriptionText() const { return description_.get_buffer()->get_text().raw(); }

  void pickDate() {
    if (busy()) return;
    platform::spawn(scope_, runPickDate(this, scope_.token()));
  }
  static platform::Future<void> runPickDate(EditAssessmentCard* self, platform::CancellationToken token) {
    // Read once, so the day shown by default and the last day allowed rest on the same moment.
    const DateTime now = localNow();
    // Opens on the stored date, or on today without one. Days run from 1 January 2020 to 365 days
    // from now: on 10 March 2025 the last is 10 March 2026.
    platform::Future<std::optional<DateTime>> picking = showDatePicker(
        *self, {.shown = self->form_.dateInspected.value_or(now),
                .first = DateTime::local(2020, 1, 1),
                .last = DateTime::fromMicrosecondsSinceEpoch(now.microsecondsSinceEpoch() + 365 * kDay, false),
                .name = kPrefix});
    const std::optional<DateTime> picked = co_await picking;
    // The token is tested before anything of `self` is read. A picker closed without a choice
    // leaves the date as it was.
    if (token.isCancelled() || !picked) co_return;
    // The calendar gives a local day: the time of day stays as it was stored.
    if (self->form_.dateInspected && sameLocalDay(*self->form_.dateInspected, *picked)) co_return;
    self->form_.dateInspected = *picked;
    self->showDate();
  }
  // Compares the printed days, so the time of day does not count: 09:00 and 14:30 on 3 May 2024
  // both give "2024-05-03".
  static bool sameLocalDay(const DateTime& a, const DateTime& b) {
    return formatDatePattern(a, "yyyy-MM-dd", "en_US") == formatDatePattern(b, "yyyy-MM-dd", "en_US");
  }

  // Text of nothing but blanks gets a warning and no request. The trimmed text is what is sent;
  // the field itself changes only when a rewrite comes back.
  void rewrite(bool description) {
    if (busy()) return;
    const std::string text = description ? descriptionText() : name_.get_text().raw();
    if (trimText(text).empty()) {
      showWarningToast(*this, kRewriteNeedsText);
      return;
    }
    (description ? rewritingDescription_ : rewritingName_) = true;
    // The flag is raised and shown before the work is spawned, so a second click already finds the
    // form busy.
    showBusy();
    platform::spawn(scope_, runRewrite(this, scope_.token(), ref_, std::string(trimText(text)), description));
  }
  // Takes its text by value, as the string in rewrite() ends before the answer arrives.
  static platform::Future<void> runRewrite(EditAssessmentCard* self, platform::CancellationToken token,
                                           platform::Ref ref, std::string text, bool description) {
    std::optional<std::string> rewritten;
    // A failure is swallowed here and leaves `rewritten` empty, so the user's text stays. An
    // exception that got past this point would skip the lowering of the flag, and the form would
    // stay locked.
    try {
      platform::Future<std::string> asking = rewriteAssessmentText(
          ref, std::move(text), description ? kRewriteDescriptionFailedLog : kRewriteNameFailedLog, token);
      rewritten = co_await asking;
    } catch (...) {
    }
    // Also reached after a failure, and tested before `self` is touched on either path.
    if (token.isCancelled()) co_return;
    if (rewritten) {
      if (description) {
        self->description_.get_buffer()->set_text(*rewritten);
      } else {
        self->name_.set_text(*rewritten);
      }
    }
    (description ? self->rewritingDescription_ : self->rewritingName_) = false;
    // Unlocks the form after a success and after a failure alike.
    self->showBusy();
  }

  // Checks the name first, then the tax rate. Either refusal returns before `form_` or the
  // controller is touched, with a message under the field or in a toast.
  void save() {
    if (busy()) return;
    if (!showNameError()) return;
    const std::string rateText = taxRate_->get_text().raw();
    if (const std::optional<std::string> message = TaxSettingsFields::validatePercent(rateText)) {
      showErrorToast(*this, *message);
      return;
    }
    // These fields do not write to `form_` as they change, so their present texts are collected
    // here.
    form_.name = name_.get_text().raw();
    form_.description = descriptionText();
    form_.taxName = taxName_->get_text().raw();
    // `rateText` is the very string that passed validatePercent() above.
    form_.taxRate = TaxSettingsFields::parsePercent(rateText);
    // Passes on what differs from the assessment as it was opened. The outcome arrives in the
    // binding's callback, not here.
    controller_->saveEdits(assessmentEditChanges(form_, *assessment_));
  }

  // Shows what applies when the tax fields are left empty. Only placeholders are set, so typed
  // text is untouched and save() still reads an empty field as empty.
  static platform::Future<void> runInheritedTax(EditAssessmentCard* self, platform::CancellationToken token,
                                                platform::Ref ref, std::optional<std::string> country) {
    platform::Future<InheritedTax> loading = loadInheritedTax(ref, std::move(country), token);
    const InheritedTax inherited = co_await loading;
    if (token.isCancelled()) co_return;
    self->tax_->nameField().set_placeholder_text(inherited.name.value_or(""));
    self->tax_->rateField().set_placeholder_text(TaxSettingsFields::formatPercent(inherited.rate));
  }

  // One heading, with what it takes to draw it again in another theme. `glyph` is null where the
  // heading has no icon.
  struct Section {
    Gtk::Label* glyph;
    Gtk::Label* label;
    std::string icon;
    std::string text;
  };

  platform::Ref ref_;
  std::shared_ptr<Assessment> assessment_;
  AssessmentCardController* controller_ = nullptr;
  // The controller's count of saves when this dialog was bound; a higher count closes it.
  int savedBefore_ = 0;
  OverlayDialogComplete<bool> complete_;
  // The values being edited. The texts in it are as old as the last accepted save attempt, or as
  // the opening.
  AssessmentEditForm form_;
  std::vector<AssessmentEditChoice> categories_;
  std::vector<std::string> weathers_;
  bool mobile_ = false;
  // The window's toasts: the dialog closes as its save's outcome shows.
  ToastPlace place_;
  // Mirrors the controller, whereas the two rewriting flags below belong to this dialog alone.
  bool saving_ = false;
  bool rewritingName_ = false;
  bool rewritingDescription_ = false;
  ThemeData theme_;
  std::string nameErrorText_;
  std::vector<Section> sections_;
  DecoratedBox* iconTile_ = nullptr;
  Gtk::Label* headerIcon_ = nullptr;
  Gtk::Label title_;
  Gtk::Label subtitle_;
  Gtk::Button close_;
  Gtk::Box formBox_{Gtk::ORIENTATION_VERTICAL, 10};
  Gtk::Entry name_;
  Gtk::Label* nameError_ = nullptr;
  BusyButton* nameRewrite_ = nullptr;
  Gtk::TextView description_;
  BusyButton* descriptionRewrite_ = nullptr;
  Gtk::ComboBoxText category_;
  Gtk::ComboBoxText weather_;
  Gtk::Button date_;
  Gtk::Label* dateIcon_ = nullptr;
  Gtk::Label dateText_;
  TaxSettingsFields* tax_ = nullptr;
  // The buffers behind the two tax fields, shared with `tax_`.
  Glib::RefPtr<Gtk::EntryBuffer> taxName_;
  Glib::RefPtr<Gtk::EntryBuffer> taxRate_;
  Gtk::Button cancel_;
  BusyButton* save_ = nullptr;
  platform::CancellationScope scope_;
};

// Drops the dialog's answer, so that show() can return a plain future of its closing. The future
// is taken by value and so lives in the coroutine until then.
platform::Future<void> waitClosed(platform::Future<std::optional<bool>> showing) { (void)co_await showing; }

}  // namespace

// The returned future completes when the dialog has closed, whether saved or dismissed.
platform::Future<void> EditAssessmentDialog::show(Gtk::Widget& context, platform::ProviderContainer& container,
                                                  std::shared_ptr<Assessment> assessment) {
  Gtk::Widget* anchor = &context;
  // The builder keeps a bare pointer to the context and a reference to the container, so both must
  // be alive when it runs. The assessment is captured as a shared pointer and copied into the
  // card.
  OverlayDialogBuilder<bool> builder = [anchor, &container,
                                        assessment = std::move(assessment)](OverlayDialogComplete<bool> complete) {
    return std::make_unique<EditAssessmentCard>(*anchor, container, assessment, std::move(complete));
  };
  OverlayDialogOptions options;
  // A full page has no outside to tap.
  options.barrierDismissible = !isMobile(context);
  return waitClosed(showOverlayDialog<bool>(context, std::move(builder), options));
}

}  // namespace tessarel
