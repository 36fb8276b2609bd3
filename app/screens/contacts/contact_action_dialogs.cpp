/*
 * Builds the contact screens' three dialogs: a follow-up card, a delete confirmation and a
 * window-filling page for creating or editing a contact. Each opener hands a builder or a set of
 * texts to a dialog helper and returns a future of the outcome. The contact page binds a
 * controller and keeps what is typed in that controller's inputs; field handlers write there, and
 * the widgets are thrown away and rebuilt from it. Controller changes come back through
 * showController, which refreshes buttons, messages and certification chips and closes the page
 * after a save. Rebuilds started from a click, a layout or a notification are put off to a later
 * turn of the loop, so no handler destroys the widget it is running in.
 */
#include "app/screens/contacts/contact_action_dialogs.h"

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/switch.h>
#include <gtkmm/textview.h>
#include <gtkmm/togglebutton.h>

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "app/core/auth_controller.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/crm/contact_form_controller.h"
#include "shared/src/crm/crm_view_rules.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/files/supported_file_picker.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/busy_button.h"
#include "shared/src/widgets/date_picker.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/external_url.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/segmented_choice.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/wrap_box.h"

namespace tessarel {
namespace {

// Reads the allocated width of the topmost ancestor, in pixels; 1000 stands in when there is none.
// The value is a snapshot, so a card sized from it does not follow a later resize of the window.
int screenWidth(Gtk::Widget& context) {
  Gtk::Widget* top = context.get_toplevel();
  return top ? top->get_allocated_width() : 1000;
}

// The colour is taken from the theme current at the call and stays in the label, so a caption
// shows a new theme after it is made again.
Gtk::Label* caption(const std::string& text) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* label = makeStyledLabel(text, theme.textTheme.titleSmall, theme.colorScheme.onSurface);
  label->set_xalign(0);
  return label;
}

// --- Log follow-up ---

struct FollowUpState {
  // The date offered first, worked out from the local clock when the card is built; the picker
  // replaces it.
  DateTime next = crmDefaultNextFollowUp(localNow());
  bool noNext = false;
};

// Makes the whole card and returns before anything is clicked. What the handlers share therefore
// lives in a shared_ptr that each handler needing it captures by value, and complete is copied
// into both the Cancel and the Log handler.
std::unique_ptr<Gtk::Widget> buildFollowUp(Gtk::Widget& context, OverlayDialogComplete<CrmFollowUpResult> complete) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto state = std::make_shared<FollowUpState>();
  auto card = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  card->set_name("log_followup_card");
  card->get_style_context()->add_class("background");
  card->set_border_width(24);
  // The border of 24 on the left and right counts towards the requested size, so 48 is added to
  // leave the contents the full crmDialogWidth.
  card->set_size_request(crmDialogWidth(screenWidth(context)) + 48, -1);
  card->pack_start(
      *makeStyledLabel("Log follow-up", theme.textTheme.titleLarge, theme.colorScheme.onSurface, "log_followup_title"),
      false, false);
  auto* note = Gtk::make_managed<Gtk::TextView>();
  note->set_name("log-followup-note-field");
  note->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  note->set_size_request(-1, 72);
  note->set_tooltip_text("What happened? (optional)");
  card->pack_start(*caption("What happened? (optional)"), false, false);
  card->pack_start(*note, false, false);

  auto* dateRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  dateRow->set_name("log_followup_date_row");
  // The label is plain text made once here; whoever changes state->next must also set this text,
  // as the picker's coroutine does.
  auto* nextText = Gtk::make_managed<Gtk::Label>("Next: " + crmDateText(state->next));
  nextText->set_name("log_followup_next");
  dateRow->pack_start(*nextText, false, false);
  auto* pick = makeIconTextButton("log_followup_pick_date", "event", "Pick date");
  pick->set_relief(Gtk::RELIEF_NONE);
  // The allowed days are worked out at the click and not when the card is built, so a card left
  // open past midnight still offers the right window.
  pick->signal_clicked().connect([pick, nextText, state] {
    const DayRange range = crmFollowUpDateRange(localNow());
    // This coroutine lambda captures nothing and gets its data as arguments. Arguments are copied
    // into the coroutine's frame, while captures would live in the lambda object, which is gone
    // once this statement ends and before the picker answers.
    platform::spawn(platform::widgetScope(*pick),
                    [](Gtk::Widget* at, Gtk::Label* label, std::shared_ptr<FollowUpState> held,
                       DayRange days) -> platform::Future<void> {
                      platform::Future<std::optional<DateTime>> picking = showDatePicker(
                          *at, {.shown = held->next, .first = days.first, .last = days.last, .name = "log_followup"});
                      // Taken before the suspension, because the button may no longer exist when
                      // the picker answers; the token can still be asked then.
                      const platform::CancellationToken token = platform::widgetScope(*at).token();
                      std::optional<DateTime> day = co_await picking;
                      // The cancellation test has to come before the label is touched, since a
                      // cancelled scope means the card's widgets may be gone. A dismissed picker
                      // gives no day and leaves the earlier date standing.
                      if (token.isCancelled() || !day) co_return;
                      held->next = *day;
                      label->set_text("Next: " + crmDateText(*day));
                    }(pick, nextText, state, range));
  });
  dateRow->pack_start(*pick, false, false);

  // The callback needs the control whose constructor call it is part of, so it reaches it through
  // this shared slot, which is filled right after construction. A choice reported before that
  // would dereference null.
  auto holder = std::make_shared<SegmentedChoice*>(nullptr);
  auto* schedule = Gtk::make_managed<SegmentedChoice>(
      std::vector<SegmentedChoice::Segment>{{"log_followup_schedule_next", "", "Schedule next", ""},
                                            {"log_followup_no_next", "", "No next", ""}},
      true, [holder, state, dateRow](int index) {
        // The chosen time stays while "No next" is on, for a switch back.
        state->noNext = index == 1;
        (*holder)->setSelected(index);
        // Index 0 is "Schedule next" and index 1 is "No next", following the order of the segments
        // above; reordering them would swap the meaning of both tests in this callback.
        dateRow->set_visible(index == 0);
      });
  *holder = schedule;
  schedule->set_name("log_followup_schedule");
  // Matches the starting state: noNext is false and show_all below reveals the date row.
  schedule->setSelected(0);
  card->pack_start(*schedule, false, false);
  card->pack_start(*dateRow, false, false);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel->set_name("log_followup_cancel");
  cancel->set_relief(Gtk::RELIEF_NONE);
  // An empty result means that nothing is to be logged.
  cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
  auto* log = Gtk::make_managed<Gtk::Button>("Log");
  log->set_name("log-followup-confirm-btn");
  log->get_style_context()->add_class("suggested-action");
  // The note is read at the click, so it needs no place in the state. The date is passed along
  // with the noNext flag even when "No next" is chosen; crmFollowUpResult gets both and settles
  // the outcome.
  log->signal_clicked().connect([complete, note, state] {
    complete(crmFollowUpResult(note->get_buffer()->get_text(), state->noNext, state->next));
  });
  actions->pack_start(*cancel, false, false);
  actions->pack_start(*log, false, false);
  card->pack_start(*actions, false, false);
  card->show_all();
  return card;
}

// --- The contact form ---

constexpr int kFieldGap = 12;

// One labelled field of the grid: its caption, the control and the message under it.
struct FieldCell {
  // The outer box, which is what goes into a group or a section; the label below sits inside it.
  Gtk::Box* box = nullptr;
  Gtk::Label* error = nullptr;
};

// Stacks caption, control, optional hint and error line, in that order. The caption has to stay
// the first child, because build() fetches the tax caption as the front of its cell. The error
// label comes back with the box so that showError can fill it later.
FieldCell makeCell(const std::string& label, Gtk::Widget& control, const std::string& hint = {}) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* title = Gtk::make_managed<Gtk::Label>(label);
  title->set_xalign(0);
  box->pack_start(*title, false, false);
  box->pack_start(control, false, false);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  if (!hint.empty()) {
    auto* below = makeStyledLabel(hint, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant);
    below->set_xalign(0);
    box->pack_start(*below, false, false);
  }
  auto* error = makeStyledLabel("", theme.textTheme.bodySmall, theme.colorScheme.error);
  error->set_xalign(0);
  // Keeps the empty error line hidden when show_all runs over the form or the grid; showError
  // alone decides whether it is seen.
  error->set_no_show_all(true);
  box->pack_start(*error, false, false);
  return {box, error};
}

// No message clears the text and hides the line, so the same call both reports an error and takes
// an earlier one away.
void showError(const FieldCell& cell, const std::optional<std::string>& message) {
  cell.error->set_text(message.value_or(""));
  cell.error->set_visible(message.has_value());
}

// A group of cells laid out by contactFormColumns, again whenever the count of columns changes.
class FieldGroup {
 public:
  // The grid is a managed widget that belongs to the box it is packed in; the group merely points
  // at it. Equal column widths are needed for the spans in layOut to give cells even shares of a
  // row.
  FieldGroup() : grid_(Gtk::make_managed<Gtk::Grid>()) {
    grid_->set_column_spacing(kFieldGap);
    grid_->set_row_spacing(kFieldGap);
    grid_->set_column_homogeneous(true);
  }
  // The cell gets no parent yet; layOut puts it in the grid. Add cells before the first layout,
  // because one added later stays off the grid until the column count changes.
  void add(Gtk::Widget& cell) { cells_.push_back(&cell); }
  [[nodiscard]] Gtk::Grid& grid() { return *grid_; }
  // Takes the available width in pixels and places the cells row by row. The column count must be
  // at least 1, as it is used as a divisor. With no cells the loops do nothing.
  void layOut(double width) {
    const int columns = contactFormColumns(width, static_cast<int>(cells_.size()));
    // columns_ starts at -1, so the first call gets through; afterwards a resize that keeps the
    // count costs no work and does not disturb focus.
    if (columns == columns_) return;
    columns_ = columns;
    for (Gtk::Widget* cell : cells_) {
      if (cell->get_parent()) {
        // Removing a cell drops the grid's reference, which could be the last one and would
        // destroy the cell. The extra reference carries it over to the attach below.
        cell->reference();
        grid_->remove(*cell);
      } else {
        cell->reference();
      }
    }
    const int count = static_cast<int>(cells_.size());
    for (int i = 0; i < count; ++i) {
      const int row = i / columns;
      // With 5 cells in 3 columns, row 0 holds 3 and row 1 holds 5 - 3 = 2.
      const int inRow = std::min(columns, count - row * columns);
      // A short last row stretches its cells over the whole width.
      const int span = columns / inRow;
      const int column = (i % columns) * span;
      // The last cell of a row takes whatever columns are left. For 5 cells in 3 columns the last
      // row has span 3 / 2 = 1: cell 3 sits at column 0 with width 1, cell 4 at column 1 with
      // width 3 - 1 = 2. This width counts grid columns, unlike the parameter of the same name.
      const int width = (i % columns == inRow - 1) ? columns - column : span;
      grid_->attach(*cells_[i], column, row, width, 1);
      // Gives back the reference taken in the loop above, now that the grid holds its own. The two
      // loops must stay paired, one reference and one release per cell.
      cells_[i]->unreference();
    }
    // The first layout comes after the page was shown, so its cells are shown here (error lines stay as set).
    grid_->show_all();
  }

 private:
  Gtk::Grid* grid_;
  std::vector<Gtk::Widget*> cells_;
  // The count of the last layout, or -1 before the first one.
  int columns_ = -1;
};

// The form's widgets over a bound controller. Field handlers hold references straight into
// controller_->inputs, so those members must keep their addresses for as long as the fields exist.
class ContactFormPage : public DecoratedBox {
 public:
  // The order matters: bind the controller, open the contact in it, make the bar and the scroller,
  // build the fields from the inputs, and only then let showController work. The known tags arrive
  // as a sorted set and are kept as a list in that order.
  ContactFormPage(platform::ProviderContainer& container, std::set<std::string> knownTags,
                  std::function<void(const std::string&, bool)> onMessage, std::optional<Contact> existing,
                  OverlayDialogComplete<bool> complete)
      : DecoratedBox(BoxDecoration{}),
        knownTags_(knownTags.begin(), knownTags.end()),
        onMessage_(std::move(onMessage)),
        complete_(std::move(complete)) {
    set_name("contact_form_page");
    set_orientation(Gtk::ORIENTATION_VERTICAL);
    // The form's input, its uploads and its save are its controller's, which outlives every build of the fields.
    controller_ =
        &platform::bindController(*this, container, contactFormControllerProvider(existing ? existing->uid : ""),
                                  [this](ContactFormController&) { showController(); });
    const std::shared_ptr<User> user = container.notifier(authControllerProvider).currentUser();
    // Has to run before the fields are built, because they take their first texts from the inputs.
    // Without a signed-in user, country and tax name are passed as absent.
    controller_->open(std::move(existing), user ? user->country : std::nullopt, user ? user->taxName : std::nullopt);
    // Asked of the controller because the contact itself was moved into open() on the line before.
    const bool editing = controller_->existing().has_value();
    auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    bar->set_border_width(8);
    back_ = makeIconButton("contact-form-back-btn", "arrow_back", "Back");
    // Leaving without a save gives an empty result, as against true after a save. The controller
    // is closed first, while the page still stands, and the dialog is completed last.
    back_->signal_clicked().connect([this] {
      controller_->close();
      complete_(std::nullopt);
    });
    bar->pack_start(*back_, false, false);
    auto* title = Gtk::make_managed<Gtk::Label>();
    title->set_name("contact_form_title");
    bar->pack_start(*title, false, false);
    submit_ = Gtk::make_managed<Gtk::Button>(editing ? "Save" : "Create");
    submit_->set_name("contact-form-submit-btn");
    submit_->get_style_context()->add_class("suggested-action");
    submit_->signal_clicked().connect([this] { this->submit(); });
    bar->pack_end(*submit_, false, false);
    pack_start(*bar, false, false);
    failure_ = Gtk::make_managed<Gtk::Label>();
    failure_->set_name("contact-form-failure");
    failure_->set_xalign(0);
    failure_->set_line_wrap(true);
    failure_->set_margin_start(24);
    failure_->set_margin_end(24);
    // Hidden from show_all; showController makes it visible when there is a failure to tell.
    failure_->set_no_show_all(true);
    pack_start(*failure_, false, false);

    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    // Across too: a grid of many columns must not hold the window wide until it lays itself out again.
    scroller->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    column_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 20);
    column_->set_margin_start(24);
    column_->set_margin_end(24);
    column_->set_margin_top(24);
    column_->set_margin_bottom(32);
    scroller->add(*column_);
    pack_start(*scroller, true, true);
    // Captions and hints carry the theme's colours in their markup: the fields are made again, from the inputs, in
    // a new theme.
    followScreenTheme(*this, [this, title, editing](const ThemeData& theme) {
      title->set_markup(styledText(editing ? "Edit contact" : "New contact", theme.textTheme.titleLarge,
                                   theme.colorScheme.onSurface));
      // The colour is part of the markup, so a new theme needs the failure text written again even
      // though its wording is unchanged.
      failure_->set_markup(
          styledText(controller_->failure().value_or(""), theme.textTheme.bodyMedium, theme.colorScheme.error));
      // This is the one place that makes the fields, so it has to have run once by the time name_
      // takes the focus at the end of the constructor.
      buildFields();
    });
    scroller->signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
      // Takes off the column's side margins, 24 + 24: a scroller 648 wide leaves 600 for the
      // grids.
      fieldsWidth_ = allocation.get_width() - 48;
      // Moving grid children during a size allocation would ask for a new resize in the middle of
      // the current one, so the layout waits for a later turn.
      layOutLater();
    });
    show_all();
    // A notification that reaches showController before this point is ignored, since the bar and
    // the fields may not exist yet. The call below then shows whatever the controller held in the
    // meantime.
    built_ = true;
    showController();
    // A new contact starts with the name, its required field; an existing one opens without moving
    // the focus into a field.
    if (!editing) name_->grab_focus();
  }

 private:
  Gtk::Entry* entry(const std::string& name, const std::string& text) {
    auto* made = Gtk::make_managed<Gtk::Entry>();
    made->set_name(name);
    made->set_text(text);
    made->set_activates_default(false);
    return made;
  }
  // Ties an entry to one string of the inputs. The reference is kept by the change handler, so
  // value must outlive the entry: pass a member of controller_->inputs and not a local. Through
  // out the caller can also get the entry itself.
  FieldCell textCell(FieldGroup& group, const std::string& label, const std::string& name, std::string& value,
                     Gtk::Entry** out = nullptr) {
    Gtk::Entry* made = entry(name, value);
    // Connected after the text was set, so filling the entry does not count as a change by the
    // user.
    made->signal_changed().connect([made, &value] { value = made->get_text(); });
    if (out) *out = made;
    FieldCell cell = makeCell(label, *made);
    // The error line is named after its field, for example "contact-form-email-field-error".
    cell.error->set_name(name + "-error");
    group.add(*cell.box);
    return cell;
  }
  // Shows an optional day as a button with a "Clear" beside it. Both handlers share one show
  // closure and change the optional in the inputs directly, so value has to outlive the row here
  // too.
  void dateCell(FieldGroup& group, const std::string& label, const std::string& name, std::optional<DateTime>& value) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_name(name);
    auto* text = Gtk::make_managed<Gtk::Label>();
    text->set_xalign(0);
    button->add(*text);
    auto* clear = makeIconButton(name + "-clear", "clear", "Clear");
    // Copies of this closure are kept by the handlers after dateCell returns. Capturing value by
    // reference binds to the caller's object itself, so the copies go on reading the live input.
    const auto show = [text, clear, &value] {
      text->set_text(value ? contactFormDateText(*value) : "Select date");
      text->set_opacity(value ? 1.0 : 0.5);
      clear->set_visible(value.has_value());
    };
    // Otherwise show_all after a build would reveal "Clear" beside a field that has no date.
    clear->set_no_show_all(true);
    clear->signal_clicked().connect([show, &value] {
      value.reset();
      show();
    });
    button->signal_clicked().connect([this, button, show, &value] {
      const DayRange range = contactFormDateRange(localNow());
      // An unset date opens the calendar at today without storing anything; the input changes when
      // a day is picked.
      DateTime shown = value.value_or(localNow());
      // A stored day outside the window opens at its nearest bound.
      if (shown.microsecondsSinceEpoch() < range.first.microsecondsSinceEpoch()) shown = range.first;
      if (shown.microsecondsSinceEpoch() > range.last.microsecondsSinceEpoch()) shown = range.last;
      Gtk::Widget* at = button;
      platform::spawn(scope_, pickDay(*at, shown, range, scope_.token(), [show, &value](DateTime day) {
                        value = day;
                        show();
                      }));
    });
    show();
    row->pack_start(*button, true, true);
    row->pack_start(*clear, false, false);
    group.add(*makeCell(label, *row).box);
  }
  // Static and given its data as parameters, so the coroutine does not rely on the page while it
  // waits. The widget is used before the suspension alone, and afterwards the token is tested
  // before apply writes the day. A dismissed picker changes nothing.
  static platform::Future<void> pickDay(Gtk::Widget& at, DateTime shown, DayRange range,
                                        platform::CancellationToken token, std::function<void(DateTime)> apply) {
    platform::Future<std::optional<DateTime>> picking =
        showDatePicker(at, {.shown = shown, .first = range.first, .last = range.last, .name = "contact_form"});
    std::optional<DateTime> day = co_await picking;
    if (token.isCancelled() || !day) co_return;
    apply(*day);
  }
  // Adds an empty group and returns it by reference. build() holds several such references while
  // adding more groups, which works because a std::list does not move its elements as it grows; a
  // vector here would leave them dangling.
  FieldGroup& group() {
    groups_.push_back(&owned_.emplace_back());
    return *groups_.back();
  }
  // Puts a caption and a rule above the body and appends the lot to the column, so the order of
  // the calls in build() is the order on the screen.
  void section(const std::string& title, Gtk::Widget& body) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    box->pack_start(*caption(title), false, false);
    box->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
    body.set_margin_top(6);
    box->pack_start(body, false, false);
    column_->pack_start(*box, false, false);
  }

  // The groups are looked up when the work runs, not when it is queued, so a rebuild in between is
  // laid out with its new grids. Before the first allocation the width is 0 and nothing is placed;
  // the allocation handler asks again.
  void layOutLater() {
    platform::runLater(scope_, [this] {
      if (fieldsWidth_ <= 0) return;
      for (FieldGroup* group : groups_) group->layOut(fieldsWidth_);
    });
  }

  // Replaces all field widgets, for the first build and for a new theme. Nothing typed is lost, as
  // the texts live in the controller. The steps depend on their order: the old widgets and the
  // groups pointing at them go first, then build() makes new ones, and showErrors comes after it
  // because it writes to the new cells.
  void buildFields() {
    discardChildren(*column_);
    groups_.clear();
    owned_.clear();
    // build() sets these two again, the rank cell merely when its row is shown. Left alone, they
    // could point at labels that were just discarded.
    rankCell_.reset();
    taxLabel_ = nullptr;
    build();
    column_->show_all();
    showErrors();
    layOutLater();
  }

  // Fills the empty column from top to bottom out of the controller's inputs. Besides adding
  // widgets it renews the pointers that showErrors and showController write through, so a field
  // with an error message must have its cell stored here.
  void build() {
    FieldGroup& first = group();
    nameCell_ = textCell(first, "Name *", "contact-form-name-field", controller_->inputs.displayName, &name_);
    emailCell_ = textCell(first, "Email", "contact-form-email-field", controller_->inputs.email);
    phoneCell_ = textCell(first, "Phone", "contact-form-phone-field", controller_->inputs.phone);
    textCell(first, "Company", "contact-form-company-field", controller_->inputs.companyName);
    textCell(first, "Title", "contact-form-title-field", controller_->inputs.title);
    auto* status = Gtk::make_managed<Gtk::ComboBoxText>();
    status->set_name("contact-form-status-field");
    for (const ContactStatus each : ContactStatus::values()) {
      status->append(std::string(each.toJson()), std::string(crmStatusLabel(each)));
    }
    // Selected before the handler is connected, so showing the stored status does not write it
    // back.
    status->set_active_id(std::string(controller_->inputs.status.toJson()));
    status->signal_changed().connect([this, status] {
      // An id that fromWire does not know leaves the status as it was, because a contact must have
      // one.
      if (const auto picked = ContactStatus::fromWire(status->get_active_id().raw()))
        controller_->inputs.status = *picked;
    });
    first.add(*makeCell("Status", *status, "Current outreach state").box);
    column_->pack_start(first.grid(), false, false);

    FieldGroup& business = group();
    // showErrors looks up this key in the controller's uncleared errors. If the two spellings
    // differ, the message has no field to appear under. Assigning by key also replaces the cell of
    // an earlier build.
    unclearable_["legalName"] =
        textCell(business, "Legal name", "contact-form-legal-name-field", controller_->inputs.legalName);
    auto* category = Gtk::make_managed<Gtk::ComboBoxText>();
    category->set_name("contact-form-category-field");
    category->append("", "Not set");
    for (const ContactCategory each : ContactCategory::values()) {
      category->append(std::string(each.toJson()), std::string(crmCategoryLabel(each)));
    }
    category->set_active_id(controller_->inputs.category ? std::string(controller_->inputs.category->toJson())
                                                         : std::string());
    category->signal_changed().connect([this, category] {
      // Unlike the status, the category is optional: an id without a match is stored as no
      // category.
      controller_->inputs.category = ContactCategory::fromWire(category->get_active_id().raw());
    });
    FieldCell categoryCell = makeCell("Category", *category);
    categoryCell.error->set_name("contact-form-category-field-error");
    unclearable_["category"] = categoryCell;
    business.add(*categoryCell.box);
    FieldCell tax = textCell(business, contactTaxLabel(controller_->taxName()), "contact-form-tax-number-field",
                             controller_->inputs.taxNumber);
    // makeCell packs the caption first, so the front child is the label wanted here.
    // showController rewrites it when the controller's tax name changes, without rebuilding the
    // field.
    taxLabel_ = dynamic_cast<Gtk::Label*>(tax.box->get_children().front());
    unclearable_["taxNumber"] = tax;
    unclearable_["account"] =
        textCell(business, "Bank account", "contact-form-account-field", controller_->inputs.account);
    unclearable_["paymentPeriod"] =
        textCell(business, "Payment period", "contact-form-payment-period-field", controller_->inputs.paymentPeriod);
    unclearable_["areaOfService"] =
        textCell(business, "Area of service", "contact-form-area-of-service-field", controller_->inputs.areaOfService);
    section("Business", business.grid());

    // The supplier preference is offered for a stored contact and left out while a new one is
    // created.
    if (controller_->existing()) {
      preference_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
      buildPreference();
      section("Supplier preference", *preference_);
    }

    FieldGroup& insurance = group();
    textCell(insurance, "Insurance category", "contact-form-insurance-category-field",
             controller_->inputs.insuranceCategory);
    amountCell_ =
        textCell(insurance, "Amount", "contact-form-insurance-amount-field", controller_->inputs.insuranceAmount);
    dateCell(insurance, "Start date", "contact-form-insurance-start-field", controller_->inputs.insuranceStart);
    dateCell(insurance, "End date", "contact-form-insurance-end-field", controller_->inputs.insuranceEnd);
    auto* insuranceBox = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    insuranceBox->pack_start(insurance.grid(), false, false);
    // A fresh value also empties shown. The struct must be the page's own member, because the
    // button handlers and queued rebuilds keep a reference to it.
    insuranceCerts_ = {.key = "insurance",
                       .kind = ContactFormController::Certifications::insurance,
                       .box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8)};
    insuranceBox->pack_start(*insuranceCerts_.box, false, false);
    // Called once the box is in place, since the builder returns at once when the section has
    // none.
    buildCertifications(insuranceCerts_);
    section("Insurance", *insuranceBox);

    FieldGroup& license = group();
    textCell(license, "License legal name", "contact-form-license-legal-name-field",
             controller_->inputs.licenseLegalName);
    dateCell(license, "Start date", "contact-form-license-start-field", controller_->inputs.licenseStart);
    dateCell(license, "End date", "contact-form-license-end-field", controller_->inputs.licenseEnd);
    auto* licenseBox = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    licenseBox->pack_start(license.grid(), false, false);
    // The same arrangement with its own kind, so a licence upload neither blocks nor redraws the
    // insurance section.
    licenseCerts_ = {.key = "license",
                     .kind = ContactFormController::Certifications::license,
                     .box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8)};
    licenseBox->pack_start(*licenseCerts_.box, false, false);
    buildCertifications(licenseCerts_);
    section("License", *licenseBox);

    FieldGroup& last = group();
    textCell(last, "Source", "contact-form-source-field", controller_->inputs.source);
    column_->pack_start(last.grid(), false, false);
    tags_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    buildTags();
    column_->pack_start(*tags_, false, false);
    auto* notes = Gtk::make_managed<Gtk::TextView>();
    notes->set_name("contact-form-notes-field");
    notes->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
    notes->set_size_request(-1, 64);
    // The buffer is filled before its handler is connected, as with the entries.
    notes->get_buffer()->set_text(controller_->inputs.ownerNotes);
    notes->get_buffer()->signal_changed().connect(
        [this, notes] { controller_->inputs.ownerNotes = notes->get_buffer()->get_text(); });
    column_->pack_start(*makeCell("Notes", *notes).box, false, false);
  }

  // Refills the tags' own box, so they keep their place in the column and the other fields are
  // left alone. The custom entry is remade too, with its text taken from the inputs.
  void buildTags() {
    discardChildren(*tags_);
    tags_->pack_start(*caption("Tags"), false, false);
    auto* chips = Gtk::make_managed<WrapBox>(8, 8);
    for (const std::string& tag : contactFormOfferedTags(knownTags_, controller_->inputs.selectedTags)) {
      auto* chip = Gtk::make_managed<Gtk::ToggleButton>(contactTagDisplayLabel(tag));
      chip->set_name("contact-tag-chip-" + tag);
      // Must come before the connection below: activating a chip emits the toggled signal, and the
      // handler would then take the stored tag out of the selection.
      chip->set_active(std::find(controller_->inputs.selectedTags.begin(), controller_->inputs.selectedTags.end(),
                                 tag) != controller_->inputs.selectedTags.end());
      chip->signal_toggled().connect([this, tag] {
        toggleContactTag(controller_->inputs.selectedTags, tag);
        // The handler runs inside the chip that buildTags discards, so the rebuild waits until the
        // click is over.
        platform::runLater(scope_, [this] { buildTags(); });
      });
      chips->add(*chip);
    }
    tags_->pack_start(*chips, false, false);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    auto* custom = entry("contact-tag-custom-field", controller_->inputs.customTag);
    custom->set_placeholder_text("Add custom tag");
    custom->signal_changed().connect([this, custom] { controller_->inputs.customTag = custom->get_text(); });
    // Shared by the Enter key and the plus button. The stored text is cleared before the queued
    // rebuild, which is what makes the new entry come up empty. The typed tag goes through the
    // same toggle as a click on a chip.
    const auto add = [this] {
      toggleContactTag(controller_->inputs.selectedTags, controller_->inputs.customTag);
      controller_->inputs.customTag.clear();
      platform::runLater(scope_, [this] { buildTags(); });
    };
    custom->signal_activate().connect(add);
    auto* plus = makeIconButton("contact-tag-add-btn", "add", "Add tag");
    plus->signal_clicked().connect(add);
    row->pack_start(*custom, false, false);
    row->pack_start(*plus, false, false);
    tags_->pack_start(*row, false, false);
    // These children may be made long after the page was first shown, so they have to be shown
    // here.
    tags_->show_all();
  }

  // Redraws the whole preference block whenever the switch or the list of categories changes. With
  // the switch off the rows below it are not made, but their values stay in the inputs and return
  // when it is switched on again.
  void buildPreference() {
    discardChildren(*preference_);
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    auto* title = Gtk::make_managed<Gtk::Label>("Preferred supplier");
    title->set_xalign(0);
    texts->pack_start(*title, false, false);
    auto* subtitle = makeStyledLabel("Rate searches put this supplier’s rates first", theme.textTheme.bodySmall,
                                     theme.colorScheme.onSurfaceVariant);
    subtitle->set_xalign(0);
    texts->pack_start(*subtitle, false, false);
    row->pack_start(*texts, true, true);
    auto* toggle = Gtk::make_managed<Gtk::Switch>();
    toggle->set_name("contact-form-preferred-supplier-switch");
    toggle->set_active(controller_->inputs.preferredSupplier);
    toggle->set_valign(Gtk::ALIGN_CENTER);
    toggle->property_active().signal_changed().connect([this, toggle] {
      controller_->inputs.preferredSupplier = toggle->get_active();
      platform::runLater(scope_, [this] { buildPreference(); });
    });
    row->pack_start(*toggle, false, false);
    preference_->pack_start(*row, false, false);
    // The old rank cell went with the children above. While the switch is off this stays empty,
    // and showErrors skips it.
    rankCell_.reset();
    if (controller_->inputs.preferredSupplier) {
      auto* rank = entry("contact-form-preference-rank-field", controller_->inputs.preferenceRank);
      rank->signal_changed().connect([this, rank] { controller_->inputs.preferenceRank = rank->get_text(); });
      // A hint for on-screen keyboards that does not stop other characters; a bad rank is reported
      // through the controller's errors.
      rank->set_input_purpose(Gtk::INPUT_PURPOSE_DIGITS);
      FieldCell cell = makeCell("Rank", *rank, "1 is the first choice");
      cell.error->set_name("contact-form-preference-rank-field-error");
      cell.box->set_size_request(220, -1);
      cell.box->set_halign(Gtk::ALIGN_START);
      rankCell_ = cell;
      preference_->pack_start(*cell.box, false, false);
      preference_->pack_start(*caption("Applies to"), false, false);
      auto* applies = makeStyledLabel(controller_->inputs.preferenceScope.empty()
                                          ? "Every rate category. Add categories to limit the preference."
                                          : "Only these rate categories.",
                                      theme.textTheme.bodySmall, theme.colorScheme.secondary);
      applies->set_xalign(0);
      preference_->pack_start(*applies, false, false);
      if (!controller_->inputs.preferenceScope.empty()) {
        auto* chips = Gtk::make_managed<WrapBox>(8, 8);
        for (const std::string& entryText : controller_->inputs.preferenceScope) {
          auto* chip = makeIconTextButton("contact-preference-scope-chip-" + entryText, "close", entryText);
          // The text is captured by value because the erase removes the very string the loop
          // variable refers to. Entries equal to it go together.
          chip->signal_clicked().connect([this, entryText] {
            std::erase(controller_->inputs.preferenceScope, entryText);
            platform::runLater(scope_, [this] { buildPreference(); });
          });
          chips->add(*chip);
        }
        preference_->pack_start(*chips, false, false);
      }
      auto* scopeRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      auto* scope = entry("contact-form-preference-scope-field", controller_->inputs.preferenceScopeInput);
      scope->set_placeholder_text("e.g. timber, electrical");
      scope->set_tooltip_text("Add a category");
      scope->signal_changed().connect([this, scope] { controller_->inputs.preferenceScopeInput = scope->get_text(); });
      const auto add = [this] {
        addPreferenceScope(controller_->inputs.preferenceScope, controller_->inputs.preferenceScopeInput);
        // Cleared before the rebuild so that the new entry starts empty; the category just added
        // then appears as a chip.
        controller_->inputs.preferenceScopeInput.clear();
        platform::runLater(scope_, [this] { buildPreference(); });
      };
      scope->signal_activate().connect(add);
      auto* plus = makeIconButton("contact-form-preference-scope-add-btn", "add", "Add category");
      plus->signal_clicked().connect(add);
      scopeRow->pack_start(*scope, true, true);
      scopeRow->pack_start(*plus, false, false);
      preference_->pack_start(*scopeRow, false, false);
      auto* note = entry("contact-form-preference-note-field", controller_->inputs.preferenceNote);
      note->signal_changed().connect([this, note] { controller_->inputs.preferenceNote = note->get_text(); });
      preference_->pack_start(*makeCell("Why (optional)", *note).box, false, false);
    }
    preference_->show_all();
  }

  // One certification section: its name, its list in the inputs and where it is drawn.
  struct CertificationSection {
    // Becomes part of the add button's name: "insurance" gives
    // "contact-form-insurance-certification-add-btn".
    std::string key;
    ContactFormController::Certifications kind = ContactFormController::Certifications::insurance;
    // Null until build() has made the section; the builder and showController both test for that.
    Gtk::Box* box = nullptr;
    // What the section was last drawn with: the uploading flag and the list's ids.
    std::optional<std::pair<bool, std::vector<std::string>>> shown;
  };

  // Returns the live list in the inputs, not a copy, so the result reflects later uploads and
  // removals.
  [[nodiscard]] const std::vector<ContactCertification>& listOf(const CertificationSection& section) const {
    return section.kind == ContactFormController::Certifications::insurance
               ? controller_->inputs.insuranceCertifications
               : controller_->inputs.licenseCertifications;
  }

  // Sums up what decides the look of a section, for comparison with shown. Two certifications a
  // and b with no upload running give {false, {a, b}}. A change of a name or url under the same id
  // makes no difference here and so causes no redraw.
  [[nodiscard]] std::pair<bool, std::vector<std::string>> drawn(const CertificationSection& section) const {
    std::vector<std::string> ids;
    for (const ContactCertification& each : listOf(section)) ids.push_back(each.id);
    return {controller_->uploading(section.kind), std::move(ids)};
  }

  void buildCertifications(CertificationSection& section) {
    if (!section.box) return;
    Gtk::Box& box = *section.box;
    const std::vector<ContactCertification>& list = listOf(section);
    // Recorded with each drawing; if it lagged behind, showController would find a difference and
    // queue another rebuild on each notification.
    section.shown = drawn(section);
    discardChildren(box);
    box.pack_start(*caption("Certifications"), false, false);
    if (!list.empty()) {
      auto* chips = Gtk::make_managed<WrapBox>(8, 8);
      for (const ContactCertification& certification : list) {
        auto* chip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2);
        chip->set_name("contact-certification-chip-" + certification.id);
        auto* open = Gtk::make_managed<Gtk::Button>(certification.name.value_or(certification.id));
        // The id keeps the widget names distinct where two files share a name; the id is also the
        // text shown when there is no name.
        open->set_name("contact-certification-open-" + certification.id);
        open->set_relief(Gtk::RELIEF_NONE);
        const std::string url = certification.url.value_or("");
        // A certification without a usable url still gets its chip, so that it can be removed, but
        // cannot be opened.
        open->set_sensitive(isCertificationUrl(url));
        // Takes copies of the url and the label, since the list entry may be removed or moved
        // while the button exists. A failed opening is logged and also told to the user.
        open->signal_clicked().connect([this, url, label = certification.name.value_or(certification.id)] {
          if (openExternalUrl(*this, url)) return;
          logError("Failed to open certification \"" + label + "\": the desktop could not open " + url);
          logError("Could not open file");
          onMessage_("Could not open file", true);
        });
        auto* remove = makeIconButton("contact-certification-remove-" + certification.id, "close", "Remove");
        // Changes the list and leaves the chip alone: showController redraws the section once the
        // ids differ from those last drawn.
        remove->signal_clicked().connect(
            [this, kind = section.kind, id = certification.id] { controller_->removeCertification(kind, id); });
        chip->pack_start(*open, false, false);
        chip->pack_start(*remove, false, false);
        chips->add(*chip);
      }
      box.pack_start(*chips, false, false);
    }
    const std::string name = "contact-form-" + section.key + "-certification-add-btn";
    Gtk::Button* add = nullptr;
    // The button keeps its name but gets no click handler while files are uploading, so it cannot
    // start another pick.
    if (controller_->uploading(section.kind)) {
      auto* busy = Gtk::make_managed<BusyButton>("Uploading…", name);
      busy->keepFaceWhileBusy();
      busy->setSpinnerSize(14);
      busy->setBusy(true);
      add = busy;
    } else {
      add = makeIconTextButton(name, "upload_file", "Add certification");
      // Captures the section by reference, which holds because the sections passed in are members
      // of the page and not locals.
      add->signal_clicked().connect([this, &section] { addCertifications(section); });
    }
    add->set_halign(Gtk::ALIGN_START);
    box.pack_start(*add, false, false);
    box.show_all();
  }

  // At a later turn: a pick may answer within the click of the button the rebuild replaces.
  void rebuildCertifications(CertificationSection& section) {
    platform::runLater(scope_, [this, &section] { buildCertifications(section); });
  }

  // Without an installed file selector the click does nothing. Otherwise the pending pick is
  // handed to the controller, so it does not depend on the button or on this build of the fields.
  void addCertifications(CertificationSection& section) {
    platform::FileSelectorClient* selector = InstalledFileSelector::get();
    if (!selector) return;
    controller_->addCertifications(section.kind, SupportedFilePicker::pickFiles(*selector));
  }

  // Shows the field messages at once. The running save, its failure and the closing of the page
  // arrive by way of showController.
  void submit() {
    controller_->submit();
    showErrors();
  }

  // The last submit's messages, under their fields in every build of them.
  void showErrors() {
    const ContactFormErrors& errors = controller_->errors();
    showError(nameCell_, errors.name);
    showError(emailCell_, errors.email);
    showError(phoneCell_, errors.phone);
    showError(amountCell_, errors.amount);
    // The rank has a cell while the supplier is preferred and none otherwise.
    if (rankCell_) showError(*rankCell_, errors.rank);
    for (const auto& [key, cell] : unclearable_) {
      const auto kept = errors.uncleared.find(key);
      // If uncleared holds just "account", the bank account gets its message and the other fields
      // in the map are cleared.
      showError(cell, kept == errors.uncleared.end() ? std::nullopt : std::optional(kept->second));
    }
  }

  // What the controller holds beyond the fields: the save under way or failed, the outcomes, the tax label and the
  // certifications. A stored contact closes the form, outside the notification.
  void showController() {
    if (!built_) return;
    for (const ScreenNotice& notice : controller_->takeNotices()) {
      // Notices have been taken from the controller by now, so without a handler they are dropped
      // and not shown later.
      if (onMessage_) onMessage_(notice.text, notice.severity == UserNotificationSeverity::error);
    }
    const bool saving = controller_->saving();
    // Back is off as well as the submit button, so the page cannot be left that way while a save
    // is under way.
    submit_->set_sensitive(!saving);
    back_->set_sensitive(!saving);
    const std::optional<std::string>& failure = controller_->failure();
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    failure_->set_markup(styledText(failure.value_or(""), theme.textTheme.bodyMedium, theme.colorScheme.error));
    failure_->set_visible(failure.has_value());
    if (taxLabel_) taxLabel_->set_text(contactTaxLabel(controller_->taxName()));
    showErrors();
    for (CertificationSection* section : {&insuranceCerts_, &licenseCerts_}) {
      // Rebuilding merely on a difference leaves the chips alone on unrelated notifications. When
      // an upload starts, shown {false, {a}} meets {true, {a}} and the busy button is drawn.
      if (section->box && section->shown != drawn(*section)) rebuildCertifications(*section);
    }
    if (controller_->saved()) {
      // Completing the dialog here could destroy the page while the controller is still notifying
      // it.
      platform::runLater(scope_, [this] {
        controller_->close();
        complete_(true);
      });
    }
  }

  std::vector<std::string> knownTags_;
  // The flag is true for an error.
  std::function<void(const std::string&, bool)> onMessage_;
  OverlayDialogComplete<bool> complete_;
  // Set by the binding at the start of the constructor and not owned by the page.
  ContactFormController* controller_ = nullptr;
  bool built_ = false;
  Gtk::Button* back_ = nullptr;
  Gtk::Button* submit_ = nullptr;
  Gtk::Label* failure_ = nullptr;
  Gtk::Box* column_ = nullptr;
  Gtk::Entry* name_ = nullptr;
  Gtk::Label* taxLabel_ = nullptr;
  Gtk::Box* tags_ = nullptr;
  Gtk::Box* preference_ = nullptr;
  CertificationSection insuranceCerts_;
  CertificationSection licenseCerts_;
  // Pixels left for the grids, margins taken off; 0 until the scroller gets its first allocation.
  double fieldsWidth_ = 0;
  // This cell and the three after it point into the current build and are overwritten by the next.
  FieldCell nameCell_;
  FieldCell emailCell_;
  FieldCell phoneCell_;
  FieldCell amountCell_;
  std::optional<FieldCell> rankCell_;
  // The fields an edit cannot clear, by payload key: they say so when one was emptied.
  std::map<std::string, FieldCell> unclearable_;
  // Holds the groups themselves; groups_ lists the same ones as pointers, so the two must be
  // cleared together.
  std::list<FieldGroup> owned_;
  std::vector<FieldGroup*> groups_;
  // Members are destroyed in reverse order, so this one, declared last, goes before the groups and
  // cells used by the work bound to it.
  platform::CancellationScope scope_;
};

}  // namespace

// Gives the note and next date after "Log" and nothing after "Cancel". The context widget must
// still exist when the builder runs, as the card takes its width from it.
platform::Future<std::optional<CrmFollowUpResult>> showLogFollowUpDialog(Gtk::Widget& context) {
  Gtk::Widget* at = &context;
  return showOverlayDialog<CrmFollowUpResult>(
      context, [at](OverlayDialogComplete<CrmFollowUpResult> complete) { return buildFollowUp(*at, complete); });
}

platform::Future<bool> showDeleteContactConfirm(Gtk::Widget& context, const Contact& contact) {
  return confirm(context, {.title = "Delete contact",
                           .message = "Delete \"" + contact.displayName + "\"? This cannot be undone.",
                           .confirmLabel = "Delete",
                           .filledConfirm = true,
                           .name = "crm_delete_contact"});
}

}  // namespace tessarel

namespace tessarel {

// The future holds true after a save and nothing when the page was left with Back. The container
// is kept by pointer, so it must outlive the page.
platform::Future<std::optional<bool>> openContactFormPage(Gtk::Widget& context, platform::ProviderContainer& container,
                                                          std::set<std::string> knownTags,
                                                          std::function<void(const std::string&, bool)> onMessage,
                                                          std::optional<Contact> existing) {
  platform::ProviderContainer* held = &container;
  // The builder may run after this function has returned, so it holds its own copies of the tags,
  // the message handler and the contact. It passes copies on to the page and keeps its own intact.
  OverlayDialogBuilder<bool> builder =
      [held, knownTags, onMessage, existing](OverlayDialogComplete<bool> complete) -> std::unique_ptr<Gtk::Widget> {
    auto page = std::make_unique<ContactFormPage>(*held, knownTags, onMessage, existing, std::move(complete));
    // The page covers the window at every width, as a pushed page would.
    fillWindow(*page);
    return page;
  };
  // A click outside must not close the page: leaving goes through Back or a finished save, and
  // both close the controller first.
  return showOverlayDialog<bool>(context, std::move(builder),
                                 {.barrierDismissible = false, .placement = dialogPlacement(true)});
}

}  // namespace tessarel
