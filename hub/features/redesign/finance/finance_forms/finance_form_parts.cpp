/*
 * Supplies the building blocks of the finance forms: a scaffold with title, scrolling fields,
 * total and save button, a labelled text field, a contact picker with suggestions, and an editor
 * for cost lines. Their checks return whether the input passes and show or hide an error label on
 * the way, so a form can run them all before it saves. The picker and the line editor follow
 * provider state and redraw from it. The picker keeps the chosen contact in step with the typed
 * text, and the line editor keeps its drafts in a vector and rebuilds its rows from that on a
 * later main-loop turn.
 */
#include "hub/features/redesign/finance/finance_forms/finance_form_parts.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/image.h>
#include <gtkmm/scrolledwindow.h>

#include <exception>
#include <utility>

#include "hub/features/redesign/finance/finance_forms/finance_form_rules.h"
#include "hub/models/cadix_finance_json.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/finance_form_controller.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/money.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/toast.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::Contact;
using tessarel::ThemeData;

// Looked up anew at each call. The colours end up inside label markup, so a label keeps the ones
// it was given until its markup is set again.
const ThemeData& theme() { return tessarel::ThemeStyleProvider::currentTheme(); }

void setMuted(Gtk::Label& label, const std::string& text, bool error = false) {
  label.set_markup(tessarel::textSpan(
      text, {.color = error ? theme().colorScheme.error : theme().colorScheme.onSurfaceVariant, .points = 12}));
}

Gtk::Label* fieldLabel(const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(
      tessarel::textSpan(text, {.color = theme().colorScheme.onSurfaceVariant, .points = 12, .weight = 600}));
  label->set_xalign(0);
  return label;
}

// The entry with the currency's symbol standing before it ("<entry name>_prefix").
Gtk::Widget* withPrefix(Gtk::Entry& entry, const std::string& currency) {
  // The prefix takes its name from the entry, so the entry must be named before it is passed in.
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* prefix = Gtk::make_managed<Gtk::Label>();
  prefix->set_name(entry.get_name() + "_prefix");
  prefix->set_markup(tessarel::textSpan(financeSymbolFor(currency),
                                        {.color = theme().colorScheme.onSurfaceVariant, .points = 13, .weight = 600}));
  row->pack_start(*prefix, false, false);
  row->pack_start(entry, true, true);
  return row;
}

// A one-line money entry of a line.
Gtk::Entry* moneyEntry(const std::string& name, const std::string& text) {
  auto* entry = Gtk::make_managed<Gtk::Entry>();
  entry->set_name(name);
  entry->set_text(text);
  entry->set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
  return entry;
}

Gtk::Label* errorLabel(const std::string& name) {
  auto* error = Gtk::make_managed<Gtk::Label>();
  error->set_name(name);
  error->set_xalign(0);
  // Keeps the label out of a show_all on its parents, so it stays hidden until a failed check
  // shows it.
  error->set_no_show_all(true);
  return error;
}

}  // namespace

void showFinanceFormError(Gtk::Widget& context, const std::string& text) {
  // A widget that is not realized gets no toast, and the text is dropped. A caller that wants to
  // keep the message for later has to test first, as the contact picker does with get_mapped.
  if (!context.get_toplevel() || !context.get_realized()) return;
  (void)tessarel::showToast(
      context, text,
      {.severity = tessarel::UserNotificationSeverity::error, .name = "finance_form_error", .joinToastHost = false});
}

// ---- Scaffold.

FinanceFormScaffold::FinanceFormScaffold(std::string name, std::string title, std::function<void()> onSubmit)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12), onSubmit_(std::move(onSubmit)) {
  set_name(name);
  set_margin_start(24);
  set_margin_end(24);
  set_margin_top(8);
  set_margin_bottom(20);
  auto* heading = Gtk::make_managed<Gtk::Label>();
  heading->set_name("finance_form_title");
  heading->set_markup(tessarel::textSpan(title, {.color = theme().colorScheme.onSurface, .points = 20, .weight = 800}));
  heading->set_xalign(0);
  pack_start(*heading, false, false);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Without horizontal scrolling the fields set the width. Natural height is passed on, so a short
  // form takes the room it needs, and a long one scrolls while title, total and save button stay
  // in place.
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->set_propagate_natural_height(true);
  scroll->add(fields_);
  pack_start(*scroll, true, true);
  auto* totalLabel = Gtk::make_managed<Gtk::Label>();
  totalLabel->set_markup(
      tessarel::textSpan("Total", {.color = theme().colorScheme.onSurface, .points = 14, .weight = 700}));
  total_.set_name("finance_form_total");
  totalRow_.pack_start(*totalLabel, false, false);
  totalRow_.pack_end(total_, false, false);
  // Total row, footnote and save spinner opt out of show_all, because the sheet calls it on the
  // finished form and would otherwise reveal them while they are empty or idle.
  totalRow_.set_no_show_all(true);
  pack_start(totalRow_, false, false);
  footnote_.set_name("finance_form_footnote");
  footnote_.set_xalign(1);
  footnote_.set_line_wrap(true);
  footnote_.set_no_show_all(true);
  pack_start(footnote_, false, false);
  save_.set_name("finance_form_save");
  saveContent_.set_halign(Gtk::ALIGN_CENTER);
  saveContent_.pack_start(saveSpinner_, false, false);
  saveContent_.pack_start(saveLabel_, false, false);
  saveSpinner_.set_no_show_all(true);
  save_.add(saveContent_);
  save_.get_style_context()->add_class("suggested-action");
  save_.signal_clicked().connect([this] {
    // Repeats the conditions behind the button's sensitivity, so a click that still gets through
    // while a save is running does not submit twice.
    if (enabled_ && !busy_ && onSubmit_) onSubmit_();
  });
  pack_start(save_, false, false);
  // Brings the button in line with the initial flags, so that spinner and label are not both left
  // for show_all to decide.
  refreshSave();
}

void FinanceFormScaffold::setTotal(std::optional<std::string> total) {
  if (!total) {
    totalRow_.hide();
    return;
  }
  total_.set_markup(tessarel::textSpan(*total, {.color = theme().colorScheme.onSurface, .points = 18, .weight = 800}));
  // The row opts out of the sheet's show_all, so it and its labels are shown here.
  for (Gtk::Widget* child : totalRow_.get_children()) child->show();
  totalRow_.show();
}

void FinanceFormScaffold::setFootnote(std::optional<std::string> footnote) {
  if (!footnote) {
    footnote_.hide();
    return;
  }
  setMuted(footnote_, *footnote);
  footnote_.show();
}

void FinanceFormScaffold::setSaveEnabled(bool enabled) {
  enabled_ = enabled;
  refreshSave();
}

void FinanceFormScaffold::setBusy(bool busy) {
  busy_ = busy;
  refreshSave();
}

// Derives the button's look from both flags, so setSaveEnabled and setBusy may come in either
// order. Leaving the busy state does not enable the button by itself: with `enabled_` false it
// stays insensitive.
void FinanceFormScaffold::refreshSave() {
  save_.set_sensitive(enabled_ && !busy_);
  if (busy_) {
    saveLabel_.hide();
    saveSpinner_.show();
    saveSpinner_.start();
  } else {
    saveSpinner_.stop();
    saveSpinner_.hide();
    saveLabel_.show();
  }
}

// ---- Text field.

FinanceTextField::FinanceTextField(std::string name, std::string label, std::string hint, std::string text,
                                   std::optional<std::string> currency)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4) {
  pack_start(*fieldLabel(label), false, false);
  // The name has to be set before withPrefix reads it for the prefix label.
  entry_.set_name(name);
  entry_.set_placeholder_text(hint);
  entry_.set_text(text);
  if (currency) {
    pack_start(*withPrefix(entry_, *currency), false, false);
  } else {
    pack_start(entry_, false, false);
  }
  error_.set_name(name + "_error");
  error_.set_xalign(0);
  error_.set_no_show_all(true);
  pack_start(error_, false, false);
}

// Takes the outcome of a check made elsewhere, shows or clears it, and returns true when there was
// no error. The result can be combined with other checks while the message is still updated.
bool FinanceTextField::showCheck(const std::optional<std::string>& error) {
  if (!error) {
    error_.hide();
    return true;
  }
  setMuted(error_, *error, true);
  error_.show();
  return false;
}

// ---- Contact picker.

FinanceContactPicker::FinanceContactPicker(platform::ProviderContainer& container, FinanceContactPickerOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4), container_(container), options_(std::move(options)) {
  // The create controller is looked up by the picker's name, so pickers meant to create contacts
  // independently need different names.
  const auto creates = financeContactCreateControllerProvider(options_.name);
  creator_ = &container_.notifier(creates);
  set_name(options_.name);
  pack_start(*fieldLabel(options_.label), false, false);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  entry_.set_name(options_.name + "_field");
  entry_.set_placeholder_text(options_.hint);
  // Set before the changed handler is connected below, so the initial text neither opens the
  // suggestions nor reports a change. It also selects no contact: the text counts as typed until
  // one is chosen.
  entry_.set_text(options_.text);
  row->pack_start(entry_, true, true);
  spinner_.set_no_show_all(true);
  row->pack_start(spinner_, false, false);
  pack_start(*row, false, false);
  error_.set_name(options_.name + "_error");
  error_.set_xalign(0);
  error_.set_no_show_all(true);
  pack_start(error_, false, false);
  status_.set_name(options_.name + "_status");
  pack_start(status_, false, false);

  list_.set_name(options_.name + "_options");
  list_.set_selection_mode(Gtk::SELECTION_SINGLE);
  list_.signal_row_activated().connect([this](Gtk::ListBoxRow* row) { choose(row->get_index()); });
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->set_max_content_height(240);
  scroll->set_propagate_natural_height(true);
  scroll->set_size_request(320, -1);
  scroll->add(list_);
  popover_.add(*scroll);
  popover_.set_relative_to(entry_);
  popover_.set_position(Gtk::POS_BOTTOM);
  // A modal popover would take the input for itself. Non-modal, it leaves the keyboard with the
  // entry, so typing goes on while the suggestions are open.
  popover_.set_modal(false);

  entry_.signal_changed().connect([this] { textChanged(); });
  // Connected to run before the entry's own handler (`false`), so keyPressed can claim arrows,
  // Enter and Escape before the entry acts on them.
  entry_.signal_key_press_event().connect([this](GdkEventKey* event) { return keyPressed(event); }, false);
  entry_.signal_focus_in_event().connect([this](GdkEventFocus*) {
    showOptions();
    // False lets the entry's own focus handling go on. The same holds for the focus-out handler.
    return false;
  });
  entry_.signal_focus_out_event().connect([this](GdkEventFocus*) {
    popover_.popdown();
    return false;
  });
  platform::bindProvider(*this, container_, cadixFinanceContactsProvider, [this](const auto&) {
    refreshStatus();
    if (popover_.get_visible()) showOptions();
  });
  platform::bindController(*this, container_, creates, [this](FinanceContactCreateController&) { showCreate(); });
  // A create that failed while the picker was unmapped keeps its failure in the controller.
  // Running showCreate again on mapping reports it then.
  signal_map().connect([this] { showCreate(); });
}

FinanceContactPicker::~FinanceContactPicker() { lifetime_.cancel(); }

void FinanceContactPicker::clear() {
  // The guard keeps textChanged from dropping the selection during set_text. The selection is
  // dropped below instead, and onChanged runs once, and only if there was one.
  settingText_ = true;
  entry_.set_text("");
  settingText_ = false;
  if (selected_) {
    selected_.reset();
    if (options_.onChanged) options_.onChanged(std::nullopt);
  }
  error_.hide();
}

bool FinanceContactPicker::validate() {
  const std::optional<std::string> error =
      financePickerError(text(), options_.allowFreeText, options_.isRequired, selected_.has_value(), options_.noun);
  if (!error) {
    error_.hide();
    return true;
  }
  setMuted(error_, *error, true);
  error_.show();
  return false;
}

void FinanceContactPicker::textChanged() {
  // Editing the text away from the selected contact's label drops the selection: with "AB"
  // selected, typing "ABC" reports nullopt. Text set by the picker itself is exempt through
  // `settingText_`, and while a create is running the selection is left alone.
  if (!settingText_ && selected_ && !creator_->creating() && text() != financeContactLabel(*selected_)) {
    selected_.reset();
    if (options_.onChanged) options_.onChanged(std::nullopt);
  }
  refreshStatus();
  // Without focus the change came from code or from a finished create, and no list should open for
  // it.
  if (entry_.has_focus()) showOptions();
}

void FinanceContactPicker::showOptions() {
  const auto& contacts = container_.read(cadixFinanceContactsProvider);
  const std::vector<Contact> known = contacts.value() ? *contacts.value() : std::vector<Contact>{};
  // Both vectors are refilled together with the rows, because choose maps a row index back to
  // them.
  shownContacts_.clear();
  shownCreates_.clear();
  for (Gtk::Widget* child : list_.get_children()) {
    list_.remove(*child);
    delete child;
  }
  int index = 0;
  for (const FinanceContactOption& option : financeContactOptions(known, text())) {
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    line->set_margin_start(10);
    line->set_margin_end(10);
    line->set_margin_top(6);
    line->set_margin_bottom(6);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    auto* first = Gtk::make_managed<Gtk::Label>();
    first->set_xalign(0);
    first->set_ellipsize(Pango::ELLIPSIZE_END);
    if (option.creates()) {
      line->pack_start(*Gtk::make_managed<Gtk::Image>("list-add-symbolic", Gtk::ICON_SIZE_MENU), false, false);
      first->set_text("Add \"" + option.createName + "\" as a new " + options_.noun);
      // Create options go into a vector of their own. The index arithmetic in choose needs
      // financeContactOptions to list all contacts ahead of them.
      shownCreates_.push_back(option.createName);
    } else {
      first->set_text(financeContactLabel(*option.contact));
      shownContacts_.push_back(*option.contact);
    }
    texts->pack_start(*first, false, false);
    if (!option.creates()) {
      const std::string detail = financeContactDetail(*option.contact);
      if (!detail.empty()) {
        auto* second = Gtk::make_managed<Gtk::Label>();
        second->set_xalign(0);
        second->set_ellipsize(Pango::ELLIPSIZE_END);
        setMuted(*second, detail);
        texts->pack_start(*second, false, false);
      }
    }
    line->pack_start(*texts, true, true);
    auto* row = Gtk::manage(new Gtk::ListBoxRow());
    row->set_name(options_.name + "_option_" + std::to_string(index++));
    row->add(*line);
    list_.append(*row);
  }
  // After the loop `index` is the number of rows. An empty list, or a create in progress, closes
  // the popover instead of showing it.
  if (index == 0 || creator_->creating()) {
    popover_.popdown();
    return;
  }
  list_.show_all();
  popover_.show_all();
  popover_.popup();
}

void FinanceContactPicker::choose(int index) {
  if (index < 0) return;
  popover_.popdown();
  const std::size_t at = static_cast<std::size_t>(index);
  // Rows are numbered through contacts first and then creates. With 3 contacts and 1 create
  // option, row 2 is shownContacts_[2] and row 3 is shownCreates_[0]. The subtraction is reached
  // with `at` no smaller than the contact count, so it cannot wrap, and an index past both vectors
  // does nothing.
  if (at < shownContacts_.size()) {
    select(shownContacts_[at]);
  } else if (at - shownContacts_.size() < shownCreates_.size()) {
    quickCreate(shownCreates_[at - shownContacts_.size()]);
  }
}

// Takes the contact by value for a reason: set_text below can run textChanged and showOptions,
// which clear `shownContacts_`, the vector the argument came from.
void FinanceContactPicker::select(Contact contact) {
  selected_ = contact;
  settingText_ = true;
  entry_.set_text(financeContactLabel(contact));
  settingText_ = false;
  error_.hide();
  // Called last, so the listener finds text, selection and error label already settled.
  if (options_.onChanged) options_.onChanged(selected_);
}

// Starts the create and ignores what the call returns. The outcome arrives through the controller
// binding, which runs showCreate.
void FinanceContactPicker::quickCreate(std::string name) {
  (void)creator_->create(std::move(name), options_.category, options_.noun);
}

void FinanceContactPicker::showCreate() {
  const bool creating = creator_->creating();
  // The entry is locked during a create, so the name shown in the status line cannot be edited
  // meanwhile.
  entry_.set_sensitive(!creating);
  spinner_.set_visible(creating);
  if (creating) {
    spinner_.start();
  } else {
    spinner_.stop();
  }
  // A created contact is selected just as if it had been picked from the list, including the
  // onChanged call.
  if (std::optional<Contact> made = creator_->takeCreated()) select(std::move(*made));
  // The failure is taken from the controller only while the picker is mapped, since
  // showFinanceFormError drops its text for an unrealized widget.
  if (get_mapped()) {
    if (const std::optional<std::string> failure = creator_->takeFailure()) showFinanceFormError(*this, *failure);
  }
  refreshStatus();
}

// Rebuilds the line under the entry from scratch. A running create comes first, then a failed
// load, then an empty contact list; in any other state the box is hidden.
void FinanceContactPicker::refreshStatus() {
  tessarel::discardChildren(status_);
  const auto& contacts = container_.read(cadixFinanceContactsProvider);
  auto* line = Gtk::make_managed<Gtk::Label>();
  line->set_name(options_.name + "_status_text");
  line->set_xalign(0);
  line->set_line_wrap(true);
  const std::string typed = financeTrimmed(text());
  if (creator_->creating()) {
    // The status shows the entry's current text without surrounding blanks, not a name read from
    // the controller.
    setMuted(*line, "Adding \"" + typed + "\" to your contacts as a " + options_.noun + "\u2026");
  } else if (contacts.hasError() && !contacts.value() && !contacts.isLoading()) {
    setMuted(*line, "Could not load contacts: " + contacts.error()->message(), true);
    auto* retry = Gtk::make_managed<Gtk::Button>("Retry");
    retry->set_name(options_.name + "_retry");
    retry->set_relief(Gtk::RELIEF_NONE);
    retry->signal_clicked().connect([this] { FinanceFormController::reloadContacts(container_); });
    status_.pack_start(*line, true, true);
    status_.pack_start(*retry, false, false);
    status_.show_all();
    return;
  } else if (!contacts.isLoading() && contacts.value() && contacts.value()->empty()) {
    setMuted(*line, options_.allowFreeText ? "No contacts yet \u2014 type a name to keep it as free text, or add it to "
                                             "your contacts from the suggestions."
                                           : "No contacts yet \u2014 type a name and add it to your contacts from the "
                                             "suggestions.");
  } else {
    status_.hide();
    return;
  }
  status_.pack_start(*line, true, true);
  status_.show_all();
}

bool FinanceContactPicker::keyPressed(GdkEventKey* event) {
  // With the list closed, the keys belong to the entry.
  if (!popover_.get_visible()) return false;
  Gtk::ListBoxRow* current = list_.get_selected_row();
  // -1 stands for no highlighted row, and the steps below rely on it.
  const int index = current ? current->get_index() : -1;
  const int count = static_cast<int>(list_.get_children().size());
  if (event->keyval == GDK_KEY_Down || event->keyval == GDK_KEY_Up) {
    // Moves by one row and stops at the ends. With 3 rows, Down goes from -1 to 0 and stays at 2
    // once there, since min(2, 3) is 2; Up from -1 or 0 gives 0.
    const int next = event->keyval == GDK_KEY_Down ? std::min(count - 1, index + 1) : std::max(0, index - 1);
    if (Gtk::ListBoxRow* row = list_.get_row_at_index(next)) list_.select_row(*row);
    return true;
  }
  if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) {
    // Enter without a highlighted row takes the first suggestion. With no rows it passes -1, which
    // choose ignores.
    choose(index >= 0 ? index : (count > 0 ? 0 : -1));
    return true;
  }
  if (event->keyval == GDK_KEY_Escape) {
    popover_.popdown();
    // Claiming the key closes just the suggestions; Escape does not travel on to the widgets
    // around the entry.
    return true;
  }
  return false;
}

// ---- Line editor.

FinanceLineEditor::FinanceLineEditor(platform::ProviderContainer& container, std::string projectId,
                                     std::string currency, FinanceLineMode mode, std::function<void()> onChanged)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10),
      container_(container),
      projectId_(std::move(projectId)),
      currency_(std::move(currency)),
      mode_(mode),
      onChanged_(std::move(onChanged)) {
  set_name("finance_lines");
  // The constructor makes no rows itself; they come from the scheduled rebuild. A state without a
  // value empties the options, but the drafts in `lines_` are kept and reappear once options are
  // back.
  platform::bindProvider(*this, container_, cadixFinanceLineItemsProvider(projectId_), [this](const auto& state) {
    options_ = state.value() ? *state.value() : std::vector<CadixFinanceLineItemOption>{};
    scheduleRebuild();
  });
}

// Cancels a rebuild that is still waiting, since its callback uses this object.
FinanceLineEditor::~FinanceLineEditor() { lifetime_.cancel(); }

// Puts the rebuild off to a later turn, because the add and remove buttons call this from their
// own click handlers and rebuild destroys those buttons. Further requests before that turn are
// merged into one.
void FinanceLineEditor::scheduleRebuild() {
  if (pending_) return;
  pending_ = true;
  platform::runLater(lifetime_, [this] {
    // Cleared before the rebuild, so a change made from `onChanged_` can schedule another.
    pending_ = false;
    rebuild();
    // Reported after the rebuild, so the owner hears of added and removed lines, which set off no
    // entry signal, and of new budget options.
    if (onChanged_) onChanged_();
  });
}

// Checks all lines without stopping at the first fault, so the user sees the messages together.
// Error labels are matched to drafts by index, which holds once rebuild has run for the current
// lines.
bool FinanceLineEditor::validate() {
  bool ok = true;
  for (std::size_t i = 0; i < lines_.size() && i < lineErrors_.size(); ++i) {
    const bool missing = !lines_[i].lineItemId || lines_[i].lineItemId->empty();
    if (missing) {
      setMuted(*lineErrors_[i], "Required", true);
      lineErrors_[i]->show();
      ok = false;
    } else {
      lineErrors_[i]->hide();
    }
  }
  for (std::size_t i = 0; i < lines_.size() && i < moneyErrors_.size(); ++i) {
    // Must read the same member that row() offers for the mode, as the message appears under that
    // entry.
    const std::string& money = mode_ == FinanceLineMode::quantity ? lines_[i].unitPrice : lines_[i].amount;
    if (const std::optional<std::string> error = financeLineMoneyError(money)) {
      setMuted(*moneyErrors_[i], *error, true);
      moneyErrors_[i]->show();
      ok = false;
    } else {
      moneyErrors_[i]->hide();
    }
  }
  // Fewer labels than lines means some lines have no row yet, and those must not pass. With 3
  // drafts and 2 rows, just after "Add line", the result is false even if both rows are fine. The
  // same happens while rows are replaced by the loading or error view. An editor with no drafts
  // passes.
  return ok && lineErrors_.size() >= lines_.size() && moneyErrors_.size() >= lines_.size();
}

void FinanceLineEditor::rebuild() {
  tessarel::discardChildren(*this);
  // The vectors hold plain pointers to labels that have just been discarded, so they are emptied
  // at once. row() then adds one entry to each per line, in index order.
  lineErrors_.clear();
  moneyErrors_.clear();
  const auto& state = container_.read(cadixFinanceLineItemsProvider(projectId_));
  auto* text = Gtk::make_managed<Gtk::Label>();
  text->set_name("finance_lines_state");
  text->set_xalign(0);
  text->set_line_wrap(true);
  // Loading and failure take over the view only while there is no value. A reload with a list
  // still held keeps the rows on screen.
  if (!state.value() && state.isLoading()) {
    auto* spin = Gtk::make_managed<Gtk::Spinner>();
    spin->set_name("finance_lines_loading");
    spin->start();
    pack_start(*spin, false, false);
  } else if (!state.value() && state.hasError()) {
    setMuted(*text, "Could not load budget lines: " + state.error()->message(), true);
    pack_start(*text, false, false);
    auto* retry = Gtk::make_managed<Gtk::Button>("Retry");
    retry->set_name("finance_lines_retry");
    retry->set_halign(Gtk::ALIGN_START);
    // Invalidating makes the provider load again, and the binding in the constructor picks up the
    // new state.
    retry->signal_clicked().connect([this] { container_.invalidate(cadixFinanceLineItemsProvider(projectId_)); });
    pack_start(*retry, false, false);
  } else if (options_.empty()) {
    setMuted(*text,
             "This project has no budget lines yet. Add line items to the project before creating cost "
             "documents.");
    pack_start(*text, false, false);
  } else {
    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    auto* title = Gtk::make_managed<Gtk::Label>();
    title->set_markup(
        tessarel::textSpan("Lines", {.color = theme().colorScheme.onSurface, .points = 14, .weight = 700}));
    header->pack_start(*title, false, false);
    auto* add = Gtk::make_managed<Gtk::Button>("Add line");
    add->set_name("finance_line_add");
    add->set_image_from_icon_name("list-add-symbolic");
    add->set_always_show_image(true);
    add->set_relief(Gtk::RELIEF_NONE);
    add->signal_clicked().connect([this] {
      // Only the draft is added here; its row follows with the rebuild. Until then validate fails
      // because a label is missing.
      lines_.push_back(FinanceLineDraft{});
      scheduleRebuild();
    });
    header->pack_end(*add, false, false);
    pack_start(*header, false, false);
    for (std::size_t i = 0; i < lines_.size(); ++i) pack_start(*row(i), false, false);
  }
  show_all();
  // The budget error labels take part in show_all, unlike the money ones from errorLabel, and so
  // are hidden again here. A rebuild thereby clears messages, and they return with the next
  // validate.
  for (Gtk::Label* error : lineErrors_) error->hide();
}

// Builds the card of one draft and connects its inputs to `lines_[index]`. The handlers keep the
// index, not a reference, because adding or erasing drafts can move the vector's elements.
Gtk::Widget* FinanceLineEditor::row(std::size_t index) {
  const std::string n = std::to_string(index);
  auto* card = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  card->set_name("finance_line_" + n);
  card->get_style_context()->add_class("frame");
  card->set_margin_bottom(4);

  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* budget = Gtk::make_managed<Gtk::ComboBoxText>();
  budget->set_name("finance_line_budget_" + n);
  for (const CadixFinanceLineItemOption& option : options_) {
    // Locked budget lines are marked but stay in the list and can be chosen.
    budget->append(option.id, option.isLocked ? "\U0001F512 " + option.name + " (locked)" : option.name);
  }
  // Both combos are set from the draft before their handlers are connected. Otherwise a rebuild
  // would run the budget handler, which could overwrite a cost type the user had picked by hand.
  if (lines_[index].lineItemId) budget->set_active_id(*lines_[index].lineItemId);
  auto* costType = Gtk::make_managed<Gtk::ComboBoxText>();
  costType->set_name("finance_line_cost_type_" + n);
  for (const tessarel::CostType type :
       {tessarel::CostType::labour, tessarel::CostType::materials, tessarel::CostType::subcontract,
        tessarel::CostType::plant, tessarel::CostType::overhead}) {
    costType->append(std::string(type.value()), std::string(type.label()));
  }
  costType->set_active_id(std::string(lines_[index].costType.value()));
  budget->signal_changed().connect([this, index, budget, costType] {
    // After a removal the old rows live on until the rebuild. With 2 lines and one erased, a late
    // signal from row 1 finds a size of 1 and is ignored.
    if (index >= lines_.size()) return;
    lines_[index].lineItemId = budget->get_active_id();
    for (const CadixFinanceLineItemOption& option : options_) {
      // A budget line with a cost type of its own imposes it on the draft, and the user can still
      // change it afterwards. Setting the combo can run the handler below, so `onChanged_` may be
      // called twice for one choice.
      if (option.id == lines_[index].lineItemId && option.costType) {
        lines_[index].costType = *option.costType;
        costType->set_active_id(std::string(option.costType->value()));
      }
    }
    if (onChanged_) onChanged_();
  });
  costType->signal_changed().connect([this, index, costType] {
    if (index >= lines_.size()) return;
    // An id that does not parse to a cost type leaves the draft's type as it was.
    if (const std::optional<tessarel::CostType> type =
            tessarel::CostType::maybeFromJson(tessarel::Json(std::string(costType->get_active_id())))) {
      lines_[index].costType = *type;
    }
    if (onChanged_) onChanged_();
  });
  auto* budgetColumn = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  budgetColumn->pack_start(*fieldLabel("Budget line"), false, false);
  budgetColumn->pack_start(*budget, false, false);
  auto* error = Gtk::make_managed<Gtk::Label>();
  error->set_name("finance_line_budget_" + n + "_error");
  error->set_xalign(0);
  lineErrors_.push_back(error);
  budgetColumn->pack_start(*error, false, false);
  top->pack_start(*budgetColumn, true, true);
  // A single remaining line has no remove button, so the user cannot empty the editor.
  if (lines_.size() > 1) {
    auto* remove = Gtk::make_managed<Gtk::Button>();
    remove->set_name("finance_line_remove_" + n);
    remove->set_image_from_icon_name("window-close-symbolic");
    remove->set_tooltip_text("Remove line");
    remove->set_relief(Gtk::RELIEF_NONE);
    remove->set_valign(Gtk::ALIGN_CENTER);
    remove->signal_clicked().connect([this, index] {
      if (index < lines_.size()) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
      scheduleRebuild();
    });
    top->pack_start(*remove, false, false);
  }
  card->pack_start(*top, false, false);
  card->pack_start(*fieldLabel("Cost type"), false, false);
  card->pack_start(*costType, false, false);

  // Ties an entry to one text member of the draft. Call it after the entry's text is set, so that
  // filling in the stored value is not reported as an edit.
  const auto bound = [this, index](Gtk::Entry* entry, std::string FinanceLineDraft::*member) {
    entry->signal_changed().connect([this, index, entry, member] {
      if (index >= lines_.size()) return;
      lines_[index].*member = entry->get_text();
      if (onChanged_) onChanged_();
    });
  };
  card->pack_start(*fieldLabel("Description"), false, false);
  auto* description = Gtk::make_managed<Gtk::Entry>();
  description->set_name("finance_line_description_" + n);
  description->set_text(lines_[index].description);
  bound(description, &FinanceLineDraft::description);
  card->pack_start(*description, false, false);
  if (mode_ == FinanceLineMode::quantity) {
    auto* pair = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    auto* qtyColumn = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    qtyColumn->pack_start(*fieldLabel("Qty"), false, false);
    auto* quantity = Gtk::make_managed<Gtk::Entry>();
    quantity->set_name("finance_line_quantity_" + n);
    quantity->set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
    quantity->set_text(lines_[index].quantity);
    bound(quantity, &FinanceLineDraft::quantity);
    qtyColumn->pack_start(*quantity, false, false);
    auto* priceColumn = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    priceColumn->pack_start(*fieldLabel("Unit price"), false, false);
    Gtk::Entry* price = moneyEntry("finance_line_unit_price_" + n, lines_[index].unitPrice);
    bound(price, &FinanceLineDraft::unitPrice);
    priceColumn->pack_start(*withPrefix(*price, currency_), false, false);
    // Either mode adds exactly one money label per row, which keeps `moneyErrors_` aligned with
    // `lines_` for validate.
    moneyErrors_.push_back(errorLabel("finance_line_unit_price_" + n + "_error"));
    priceColumn->pack_start(*moneyErrors_.back(), false, false);
    pair->pack_start(*qtyColumn, true, true);
    pair->pack_start(*priceColumn, true, true);
    card->pack_start(*pair, false, false);
  } else {
    card->pack_start(*fieldLabel("Amount"), false, false);
    Gtk::Entry* amount = moneyEntry("finance_line_amount_" + n, lines_[index].amount);
    bound(amount, &FinanceLineDraft::amount);
    card->pack_start(*withPrefix(*amount, currency_), false, false);
    moneyErrors_.push_back(errorLabel("finance_line_amount_" + n + "_error"));
    card->pack_start(*moneyErrors_.back(), false, false);
  }
  return card;
}

}  // namespace cadix
