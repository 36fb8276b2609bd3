/*
 * Builds a sheet that makes a task from one typed sentence or from a title, a day and a day count
 * entered by hand. Edits go straight to the controller that belongs to the request, and showMode,
 * showDraft and showState draw the widgets from it again, so the body can be thrown away and
 * rebuilt without losing text. The controller has to be fetched before any signal is connected,
 * since the handlers use it unchecked. The first focus and the date picker finish after the call
 * that starts them, so both run under lifetime_, which the destructor cancels.
 */
#include "hub/features/project_hub/capture/capture_sheet_body.h"

#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include <optional>
#include <string>
#include <utility>

#include "hub/providers/capture_sheet_controller.h"
#include "hub/providers/panel_controller.h"
#include "hub/providers/project_notifier.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/cadix_theme.h"
#include "hub/shared/cadix/cadix_view_frame.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/date_picker.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/ellipsized_choices.h"
#include "shared/src/widgets/overlay_pass_through.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::ThemeData;

constexpr const char* kSentenceHint = "e.g. Pour L2 slab Fri 31 Jul — 3 days after tanking";
// 86,400 seconds times a million is 86,400,000,000, more than 32 bits hold; the LL suffix makes
// the product 64 bits wide from the start.
constexpr std::int64_t kDayMicroseconds = 86'400LL * 1'000'000;

// Colour and size are part of the markup, so the theme callback writes the whole markup anew. It
// holds its own copy of the text, because the reference ends with this call. A theme size of 12
// comes out as 9 points.
Gtk::Label* fieldLabel(const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_xalign(0);
  tessarel::followScreenTheme(*label, [label, text](const ThemeData& theme) {
    label->set_markup(tessarel::textSpan(
        text, {.color = theme.colorScheme.onSurfaceVariant, .points = theme.textTheme.labelMedium.fontSize * 0.75}));
  });
  return label;
}

// The outer span sets the font family and the inner one the colour, size and weight, so the two
// combine on the same text.
std::string monospaced(const std::string& text, tessarel::Color color, int weight) {
  return "<span font_family=\"monospace\">" +
         tessarel::textSpan(text, {.color = color, .points = 9.5, .weight = weight}) + "</span>";
}

// One key and value of the draft: the key muted, the value bold, cut after 240 pixels.
Gtk::Box* draftPair(const std::string& key, const std::string& value, const ThemeData& theme) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  auto* keyLabel = Gtk::make_managed<Gtk::Label>();
  keyLabel->set_markup(monospaced(key, theme.colorScheme.onSurfaceVariant, 400));
  keyLabel->set_xalign(0);
  keyLabel->set_size_request(64, -1);
  auto* valueLabel = Gtk::make_managed<Gtk::Label>();
  // The key becomes part of the widget's name: "day" gives "capture_draft_day". Changing a key
  // therefore changes both the caption and the name.
  valueLabel->set_name("capture_draft_" + key);
  valueLabel->set_markup(monospaced(value, theme.colorScheme.onSurface, 700));
  valueLabel->set_xalign(0);
  valueLabel->set_ellipsize(Pango::ELLIPSIZE_END);
  // An ellipsized label still asks for the width of its text. Limiting that wish to one character
  // leaves the width to the box around it, so a long title is cut and does not widen the sheet.
  valueLabel->set_max_width_chars(1);
  valueLabel->set_size_request(-1, -1);
  auto* capped = Gtk::make_managed<Gtk::Box>();
  // This is the width the value really gets: the label inside asks for less and expands to fill
  // it.
  capped->set_size_request(240, -1);
  capped->pack_start(*valueLabel, true, true);
  row->pack_start(*keyLabel, false, false);
  row->pack_start(*capped, false, false);
  return row;
}

}  // namespace

CaptureSheetBody::CaptureSheetBody(platform::ProviderContainer& container, std::shared_ptr<const CaptureSheet> request)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 14), container_(container) {
  const auto provider = captureSheetControllerProvider(PanelKey{std::move(request)});
  // Set before any handler below is connected, as they all go through this pointer without a null
  // check.
  controller_ = &container_.notifier(provider);
  set_name("CaptureSheetBody");
  pack_start(*makeCadixHeading(
                 "Add a task", "Capture, not form",
                 "Write it the way you would say it on site. The date, the duration and the title are read out of "
                 "the sentence."),
             false, false);

  auto* landsIn = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  landsIn->pack_start(*fieldLabel("Lands in"), false, false);
  project_.set_name("capture_project");
  tessarel::ellipsizeChoices(project_, 12);
  // Refilling the list emits this signal too, so fillingProjects_ tells a refill from a pick by
  // the user. The placeholder entry is not passed on either: going back to it leaves the
  // controller's earlier choice in place.
  project_.signal_changed().connect([this] {
    const Glib::ustring chosen = project_.get_active_id();
    if (!fillingProjects_ && !chosen.empty()) controller_->chooseProject(chosen);
  });
  landsIn->pack_start(project_, false, false);
  pack_start(*landsIn, false, false);

  // The sentence, two lines tall and growing to three before it scrolls, with its hint over it while empty.
  sentence_.set_name("capture_field");
  sentence_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  sentence_.set_left_margin(8);
  sentence_.set_right_margin(8);
  sentence_.set_top_margin(6);
  sentence_.set_bottom_margin(6);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_shadow_type(Gtk::SHADOW_IN);
  scroller->set_min_content_height(44);
  scroller->set_max_content_height(62);
  // Without this the scroller would stay at its minimum of 44 pixels; with it the field follows
  // the height of its text up to 62 and scrolls from there.
  scroller->set_propagate_natural_height(true);
  scroller->add(sentence_);
  auto* layered = Gtk::make_managed<Gtk::Overlay>();
  layered->add(*scroller);
  auto* hint = Gtk::make_managed<Gtk::Label>(kSentenceHint);
  hint->set_name("capture_field_hint");
  hint->set_opacity(0.5);
  hint->set_halign(Gtk::ALIGN_START);
  hint->set_valign(Gtk::ALIGN_START);
  // Slightly more than the text's own margins of 8 and 6, which puts the hint about where the
  // first typed letter will appear.
  hint->set_margin_start(10);
  hint->set_margin_top(7);
  // The hint lies on top of the text view, so presses on it have to go through to the field below.
  tessarel::addPassThroughOverlay(*layered, *hint);
  // The text is stored before showDraft runs, because the draft is parsed by the controller and
  // not from the widget. The handler also runs when the text is set from code, as it is further
  // down.
  sentence_.get_buffer()->signal_changed().connect([this, hint] {
    controller_->captureText = sentence_.get_buffer()->get_text();
    hint->set_visible(controller_->captureText.empty());
    showDraft();
  });
  captureMode_.pack_start(*layered, false, false);
  draft_.set_name("capture_draft");
  captureMode_.pack_start(draft_, false, false);
  pack_start(captureMode_, false, false);

  title_.set_name("capture_manual_title");
  title_.set_placeholder_text("Task title");
  title_.signal_changed().connect([this] { controller_->manualTitle = title_.get_text(); });
  manualMode_.pack_start(title_, false, false);
  auto* dayAndDays = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  auto* dayColumn = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  dayColumn->pack_start(*fieldLabel("Day"), false, false);
  day_.set_name("capture_manual_day");
  day_.signal_clicked().connect([this] { pickDay(); });
  dayColumn->pack_start(day_, false, false);
  dayAndDays->pack_start(*dayColumn, true, true);
  auto* daysColumn = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  daysColumn->pack_start(*fieldLabel("Days"), false, false);
  days_.set_name("capture_manual_days");
  days_.set_width_chars(5);
  // A hint for on-screen keyboards, not a filter: other characters can still be typed or pasted,
  // and manualDays takes the text as it stands.
  days_.set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
  days_.signal_changed().connect([this] { controller_->manualDays = days_.get_text(); });
  daysColumn->pack_start(days_, false, false);
  dayAndDays->pack_start(*daysColumn, false, false);
  manualMode_.pack_start(*dayAndDays, false, false);
  pack_start(manualMode_, false, false);

  error_.set_name("capture_error");
  error_.set_xalign(0);
  error_.set_line_wrap(true);
  // Keeps show_all from showing an empty error line; showState alone decides when it is seen.
  error_.set_no_show_all(true);
  pack_start(error_, false, false);

  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  flip_ = Gtk::make_managed<CadixButton>(
      "Manual fallback", [this] { controller_->flipMode(); }, CadixButtonOptions{.kind = CadixButtonKind::ghost});
  flip_->set_name("capture_flip_mode");
  buttons->pack_start(*flip_, false, false);
  // What commit returns is dropped here. Whether it is running and what went wrong are read back
  // from the controller in showState.
  commit_ = Gtk::make_managed<CadixButton>(
      controller_->commitLabel(), [this] { (void)controller_->commit(); },
      CadixButtonOptions{.kind = CadixButtonKind::primary});
  commit_->set_name("capture_commit");
  buttons->pack_end(*commit_, false, false);
  auto* cancel = Gtk::make_managed<CadixButton>(
      "Cancel", [this] { container_.notifier(panelControllerProvider).closeSheet(); },
      CadixButtonOptions{.kind = CadixButtonKind::ghost});
  cancel->set_name("capture_cancel");
  buttons->pack_end(*cancel, false, false);
  pack_start(*buttons, false, false);

  // What was typed before this body was made (the sheet made again over the same request).
  sentence_.get_buffer()->set_text(controller_->captureText);
  // Setting these texts runs the handlers connected above, which write the same text back to the
  // controller.
  title_.set_text(controller_->manualTitle);
  days_.set_text(controller_->manualDays);
  platform::bindController(*this, container_, provider, [this](CaptureSheetController&) { showState(); });
  platform::bindProvider(*this, container_, projectProvider, [this](const auto&) { showProjects(); });
  // The draft and the error have theme colours written into their markup, so both are drawn again
  // when the theme changes.
  tessarel::followScreenTheme(*this, [this](const ThemeData&) {
    showDraft();
    showState();
  });
  show_all();
  // What the state shows or hides stays so when the sheet's window is shown whole.
  for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{&captureMode_, &manualMode_, &draft_})
    part->set_no_show_all(true);
  showMode();
  showDraft();
  showState();
  // The sentence takes the keys as soon as the sheet is on screen.
  platform::runAfterFrame(lifetime_, [this] {
    // The mode is read when the frame is done, not when this was scheduled. In manual mode
    // showMode has given the focus to the title, and taking it here would undo that.
    if (!controller_->manual()) sentence_.grab_focus();
  });
}

// Cancelled before any member goes, so that a waiting date picker finds its token cancelled and
// leaves the body alone.
CaptureSheetBody::~CaptureSheetBody() { lifetime_.cancel(); }

// Fills the list from scratch on each change of the projects and selects the controller's choice
// again. The choice is kept in the controller, so it survives a refill during which its project is
// not listed.
void CaptureSheetBody::showProjects() {
  // Clearing, filling and selecting below emit the changed signal; the flag has to stay up until
  // the last of them is done.
  fillingProjects_ = true;
  project_.remove_all();
  const auto& state = container_.read(projectProvider);
  // A first entry stands for no choice, so that the field reads "Project" until one is picked.
  project_.append("", "Project");
  // While the projects load, or after a failure, the placeholder is the only entry.
  if (state.value() && !state.hasError()) {
    for (const auto& project : *state.value()) {
      // A project without an id could not be handed to chooseProject, so it is not offered.
      if (!project || !project->id) continue;
      const std::string name = project->name.value_or("");
      project_.append(*project->id, name.empty() ? "Untitled" : name);
    }
  }
  // set_active_id returns false when no entry has that id. Both that case and having no choice yet
  // fall back to entry 0, the placeholder.
  if (!controller_->chosenProject() || !project_.set_active_id(*controller_->chosenProject())) project_.set_active(0);
  fillingProjects_ = false;
}

// shownManual_ starts empty, which equals neither mode, so the first call does not return early
// whichever mode the controller is in.
void CaptureSheetBody::showMode() {
  const bool manual = controller_->manual();
  // Only a flip moves the focus: the other changes (busy, an error, a picked day) leave it where the user is.
  if (shownManual_ == manual) return;
  shownManual_ = manual;
  captureMode_.set_visible(!manual);
  manualMode_.set_visible(manual);
  flip_->setText(manual ? "Back to capture" : "Manual fallback");
  if (manual) {
    title_.grab_focus();
  } else if (get_mapped()) {
    // Reached only with the sheet on screen. Before that the callback queued by the constructor
    // gives the sentence its first focus.
    sentence_.grab_focus();
  }
}

// Draws the draft from nothing on each change of the sentence or the theme. A sentence with a
// title but no day, for example, shows the title, a dash for the day, the duration and the backlog
// chip.
void CaptureSheetBody::showDraft() {
  // get_children returns a list of its own, so removing while looping is sound. The children are
  // managed, and removing them lets them go.
  for (Gtk::Widget* child : draft_.get_children()) draft_.remove(*child);
  const CaptureParsed parsed = controller_->parsed();
  // With nothing parsed the whole box is hidden, so no empty frame is left under the field.
  if (parsed.isEmpty()) {
    draft_.hide();
    return;
  }
  const ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  column->set_margin_start(12);
  column->set_margin_end(12);
  column->set_margin_top(10);
  column->set_margin_bottom(10);
  auto* eyebrow = Gtk::make_managed<Gtk::Label>();
  eyebrow->set_xalign(0);
  eyebrow->set_markup(tessarel::textSpan("PARSED DRAFT", {.color = theme.colorScheme.onSurfaceVariant,
                                                          .points = theme.textTheme.labelSmall.fontSize * 0.75,
                                                          .weight = 600,
                                                          .letterSpacingPoints = 1.05}));
  column->pack_start(*eyebrow, false, false);
  column->pack_start(*draftPair("title", parsed.title.empty() ? "—" : parsed.title, theme), false, false);
  column->pack_start(*draftPair("day", parsed.day ? tessarel::dayMonthYearText(*parsed.day) : "—", theme), false,
                     false);
  // The duration has no dash for a missing value; a count of 3 reads "3d".
  column->pack_start(*draftPair("duration", std::to_string(parsed.durationDays) + "d", theme), false, false);
  auto* chips = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  if (parsed.title.empty())
    chips->pack_start(*Gtk::make_managed<CadixChip>("NO TITLE — BLOCKS", CadixChipVariant::bad), false, false);
  if (!parsed.day)
    chips->pack_start(*Gtk::make_managed<CadixChip>("NO DATE — LANDS IN BACKLOG", CadixChipVariant::warn), false,
                      false);
  if (!chips->get_children().empty()) {
    chips->set_margin_top(4);
    column->pack_start(*chips, false, false);
  }
  auto* tinted = Gtk::make_managed<tessarel::DecoratedBox>(
      tessarel::BoxDecoration{.color = theme.colorScheme.primary.withOpacity(0.06),
                              .border = tessarel::BoxBorder{.color = theme.colorScheme.outlineVariant, .width = 1},
                              .radius = cadixCardRadius(theme)});
  tinted->add(*column);
  draft_.pack_start(*tinted, false, false);
  // draft_ is excluded from show_all, and widgets start out hidden in GTK 3, so the new content
  // has to be shown here explicitly.
  tinted->show_all();
  draft_.show();
}

// Called for each change the controller reports, whatever changed, so it sets all the parts it
// owns again. An error that has gone hides its label; the old text stays in it unseen.
void CaptureSheetBody::showState() {
  showMode();
  const auto& day = controller_->manualDay();
  day_.set_label(day ? tessarel::dayMonthYearText(*day) : "Pick a day");
  const auto& error = controller_->error();
  if (error) {
    error_.set_markup(
        tessarel::textSpan(*error, {.color = tessarel::ThemeStyleProvider::currentTheme().colorScheme.error}));
  }
  error_.set_visible(error.has_value());
  commit_->setText(controller_->commitLabel());
  // Disabled while a commit runs, so a second press cannot start another one.
  commit_->setEnabled(!controller_->busy());
}

// Lets the user pick from 365 days back to 730 days ahead, counted as spans of 24 hours from the
// present moment. The clock gives milliseconds, hence the factor 1000 to reach microseconds.
void CaptureSheetBody::pickDay() {
  const std::int64_t nowMicros = platform::Clock::current().wallMillis() * 1000;
  const tessarel::DateTime now = tessarel::DateTime::fromMicrosecondsSinceEpoch(nowMicros, false);
  const auto& day = controller_->manualDay();
  // Opens at the day already picked, or at today when there is none.
  tessarel::DatePickerOptions options{
      .shown = day ? tessarel::localMidnight(*day) : now,
      .first = tessarel::DateTime::fromMicrosecondsSinceEpoch(nowMicros - 365 * kDayMicroseconds, false),
      .last = tessarel::DateTime::fromMicrosecondsSinceEpoch(nowMicros + 730 * kDayMicroseconds, false),
      .name = "capture"};
  // The lambda captures nothing and gets all it needs as parameters, because parameters are copied
  // into the coroutine's frame while captures would end with the lambda object at the first wait.
  // The picker is opened here, as an argument, before the coroutine starts.
  platform::spawn(lifetime_,
                  [](CaptureSheetBody* self, platform::Future<std::optional<tessarel::DateTime>> picking,
                     platform::CancellationToken token) -> platform::Future<void> {
                    const std::optional<tessarel::DateTime> picked = co_await picking;
                    // The token comes first: once it is cancelled, self may be gone. A picker
                    // closed without a choice leaves the earlier day as it was.
                    if (token.isCancelled() || !picked) co_return;
                    self->controller_->pickManualDay(tessarel::localDate(*picked));
                  }(this, tessarel::showDatePicker(*this, std::move(options)), lifetime_.token()));
}

}  // namespace cadix
