/*
 * Lets one custom field's value be edited in place, either in a small text form or through a
 * tappable line that opens a popover. The text editor swaps between display and form in showPart,
 * which follows editing_, and finish turns the typed text into a value for save_. The tap editor
 * works out its line once, in its constructor, and its coroutine waits for the popover's answer.
 * Neither stores an edit in its own value_; it goes out through save_ alone. Deferred and spawned
 * work runs under scope_.
 */
#include "hub/widgets/custom_field_inline_editors.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <utility>

#include "hub/providers/custom_field_value_rules.h"
#include "hub/providers/project_notifier.h"
#include "hub/widgets/custom_field_editor_popovers.h"
#include "hub/widgets/issue_badges.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/custom_field_definition.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/material_icon.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::CustomFieldType;
using tessarel::Json;

// A flat button around a label, as every tap target of the section.
Gtk::Button* customFieldInlineTap(const std::string& name, const std::string& markup) {
  auto* tap = Gtk::make_managed<Gtk::Button>();
  tap->set_name(name);
  tap->set_relief(Gtk::RELIEF_NONE);
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(name + "_text");
  // The label parses Pango markup, so a raw "<" or "&" would break it; callers pass a span from
  // customFieldInlineMarkup.
  label->set_markup(markup);
  label->set_xalign(0);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  tap->add(*label);
  return tap;
}

// Callers must turn an empty string into none first, because "" would draw an empty full-strength
// span instead of the faint placeholder.
std::string customFieldInlineMarkup(const std::optional<std::string>& shown) {
  if (!shown) return customFieldSpan(std::string(kCustomFieldNoValue), 100);
  return customFieldSpan(*shown, 255);
}

}  // namespace

CustomFieldTextEditor::CustomFieldTextEditor(std::string name, std::optional<Json> value, CustomFieldSave save)
    : CustomFieldTextEditor(std::move(name), std::move(value), std::move(save), false) {}

CustomFieldTextEditor::CustomFieldTextEditor(std::string name, std::optional<Json> value, CustomFieldSave save,
                                             bool numeric)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4),
      numeric_(numeric),
      value_(std::move(value)),
      save_(std::move(save)),
      display_(Gtk::ORIENTATION_HORIZONTAL, 0),
      form_(Gtk::ORIENTATION_VERTICAL, 4) {
  // Set before showPart runs, which builds the display's name from get_name().
  set_name(name);
  entry_.set_name(name + "_entry");
  if (numeric_) keepCustomFieldNumericInput(entry_);
  entry_.set_text(boxText());
  // Enter and "Save" both end in finish(true), put off with runLater so that the form is not
  // hidden from inside a signal of its own widgets.
  entry_.signal_activate().connect([this] { platform::runLater(scope_, [this] { finish(true); }); });
  form_.pack_start(entry_, false, false);
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* save_button = makeCustomFieldButton("Save", name + "_save", true);
  auto* cancel = makeCustomFieldButton("Cancel", name + "_cancel", false);
  actions->pack_end(*save_button, false, false);
  actions->pack_end(*cancel, false, false);
  form_.pack_start(*actions, false, false);
  save_button->signal_clicked().connect([this] { platform::runLater(scope_, [this] { finish(true); }); });
  cancel->signal_clicked().connect([this] { platform::runLater(scope_, [this] { finish(false); }); });
  pack_start(display_, false, false);
  pack_start(form_, false, false);
  // The section calls show_all on its list; without this flag that would open the form of an
  // editor nobody is editing.
  form_.set_no_show_all(true);
  showPart();
}

CustomFieldTextEditor::~CustomFieldTextEditor() = default;

// The text the box starts with and returns to on "Cancel". For a text field a missing value or one
// that is not a JSON string gives an empty box, so a held number 5 does not appear as "5".
std::string CustomFieldTextEditor::boxText() const {
  const Json* held = value_ ? &*value_ : nullptr;
  if (numeric_) return customFieldNumberText(held);
  return held && held->is_string() ? held->get<std::string>() : "";
}

// While the form is open only value_ is replaced; the display is rebuilt when finish calls
// showPart, and "Cancel" then fills the box from the newer value.
void CustomFieldTextEditor::setValue(std::optional<Json> value) {
  value_ = std::move(value);
  if (!editing_) showPart();
}

// Rebuilds the display from value_ and shows whichever half editing_ selects. An empty string
// counts as no value, so it gets the placeholder too.
void CustomFieldTextEditor::showPart() {
  tessarel::discardChildren(display_);
  const Json* held = value_ ? &*value_ : nullptr;
  std::optional<std::string> shown;
  if (numeric_) {
    if (std::string text = customFieldNumberText(held); !text.empty()) shown = std::move(text);
  } else if (held && held->is_string() && !held->get_ref<const std::string&>().empty()) {
    shown = held->get<std::string>();
  }
  auto* tap = customFieldInlineTap(get_name() + "_display", customFieldInlineMarkup(shown));
  // Deferred because showPart discards the display's children, including the very button whose
  // click is being handled.
  tap->signal_clicked().connect([this] {
    platform::runLater(scope_, [this] {
      editing_ = true;
      showPart();
    });
  });
  display_.pack_start(*tap, true, true);
  display_.set_visible(!editing_);
  display_.show_all_children();
  form_.set_visible(editing_);
  if (editing_) {
    form_.show_all_children();
    entry_.grab_focus();
  }
}

void CustomFieldTextEditor::finish(bool save) {
  // Enter and "Save" can both be queued before either runs; the first closes the form and the
  // second stops here, so one edit is saved once.
  if (!editing_) return;
  // Cleared before save_ is called, so a setValue arriving from inside it refreshes the display at
  // once.
  editing_ = false;
  if (save) {
    const std::string typed = entry_.get_text();
    save_(numeric_ ? customFieldNumberValue(typed) : customFieldTextValue(typed));
  } else {
    entry_.set_text(boxText());
  }
  // After a save this still draws value_ as it was, unless setValue has already replaced it.
  showPart();
}

// The flag alone makes the difference: it picks the number rules in boxText, showPart and finish,
// and the input filter on the entry.
CustomFieldNumberEditor::CustomFieldNumberEditor(std::string name, std::optional<Json> value, CustomFieldSave save)
    : CustomFieldTextEditor(std::move(name), std::move(value), std::move(save), true) {}

CustomFieldTapEditor::CustomFieldTapEditor(platform::ProviderContainer& container, std::string projectId,
                                           std::shared_ptr<tessarel::CustomFieldDefinition> field,
                                           std::optional<Json> value, CustomFieldSave save)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4),
      container_(container),
      projectId_(std::move(projectId)),
      field_(std::move(field)),
      value_(std::move(value)),
      save_(std::move(save)) {
  // What is shown is fixed here, as there is no setter; a changed value needs a new editor.
  const std::string name = "custom_field_editor_" + field_->id.value_or("");
  set_name(name);
  const Json* held = value_ ? &*value_ : nullptr;
  std::optional<std::string> shown;
  bool taps = true;
  std::optional<tessarel::DateTime> date;
  switch (field_->fieldType) {
    case CustomFieldType::SINGLE_SELECT:
      taps = !field_->optionsList().empty();
      if (held && held->is_string() && !held->get_ref<const std::string&>().empty()) {
        shown = customFieldOptionLabel(*field_, held->get<std::string>());
      }
      break;
    case CustomFieldType::MULTI_SELECT:
      taps = !field_->optionsList().empty();
      if (const auto ids = customFieldValueTexts(held); !ids.empty()) shown = customFieldOptionLabels(*field_, ids);
      break;
    case CustomFieldType::PEOPLE: {
      // Read once, not bound, so later changes to the projects do not reach this line. With no
      // projects loaded the user list is empty.
      const auto* projects = container_.read(projectProvider).value();
      const CustomFieldUsers users = projects ? customFieldProjectUsers(*projects, projectId_) : CustomFieldUsers{};
      if (std::string names = customFieldUserNames(customFieldSelectedUsers(users, held)); !names.empty()) {
        shown = std::move(names);
      }
      break;
    }
    case CustomFieldType::DATE:
      // Kept beyond the switch because it also decides on the cross: a held value that gives no
      // date shows the placeholder and gets no cross.
      date = customFieldDate(held);
      if (date) shown = customFieldDateText(*date);
      break;
    default:
      break;
  }
  auto* line = customFieldInlineTap(name + "_line", customFieldInlineMarkup(shown));
  // A select field with an empty options list gets an insensitive line, so its popover cannot be
  // opened from here.
  line->set_sensitive(taps);
  line_ = line;
  line->signal_clicked().connect([this] { platform::spawn(scope_, editing(this, scope_.token())); });
  pack_start(*line, true, true);
  if (date) {
    auto* clear = makeCustomFieldIconButton(name + "_clear", "close", "Clear", 14, 140);
    clear->signal_clicked().connect([this] { save_(std::nullopt); });
    pack_start(*clear, false, false);
  }
}

// scope_ is declared last and so is destroyed first, before save_ and the other members that
// pending work uses.
CustomFieldTapEditor::~CustomFieldTapEditor() = default;

platform::Future<void> CustomFieldTapEditor::editing(CustomFieldTapEditor* self, platform::CancellationToken alive) {
  platform::Future<std::optional<CustomFieldEdit>> asking =
      editCustomFieldValue(*self->line_, self->container_, self->projectId_, self->field_, self->value_, "Select date");
  const std::optional<CustomFieldEdit> edit = co_await asking;
  // The section replaces tap editors whenever it refreshes its rows, so the token is checked
  // before self is used. No edit at all leaves the value alone, whereas an edit holding none is
  // passed on and clears it.
  if (alive.isCancelled() || !edit) co_return;
  self->save_(edit->value);
}

// The project id stays empty: the constructor reads it just for PEOPLE fields.
CustomFieldSelectEditor::CustomFieldSelectEditor(platform::ProviderContainer& container,
                                                 std::shared_ptr<tessarel::CustomFieldDefinition> field,
                                                 std::optional<Json> value, CustomFieldSave save)
    : CustomFieldTapEditor(container, std::string(), std::move(field), std::move(value), std::move(save)) {}

CustomFieldPeopleEditor::CustomFieldPeopleEditor(platform::ProviderContainer& container, std::string projectId,
                                                 std::shared_ptr<tessarel::CustomFieldDefinition> field,
                                                 std::optional<Json> value, CustomFieldSave save)
    : CustomFieldTapEditor(container, std::move(projectId), std::move(field), std::move(value), std::move(save)) {}

CustomFieldDateEditor::CustomFieldDateEditor(platform::ProviderContainer& container,
                                             std::shared_ptr<tessarel::CustomFieldDefinition> field,
                                             std::optional<Json> value, CustomFieldSave save)
    : CustomFieldTapEditor(container, std::string(), std::move(field), std::move(value), std::move(save)) {}

}  // namespace cadix
