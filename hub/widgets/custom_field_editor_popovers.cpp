/*
 * Builds the popovers that edit a custom field and turns their results into one kind of outcome.
 * editCustomFieldValue() starts a coroutine that picks the editor by the field's type, waits for
 * it and converts the answer to JSON. Two levels of "nothing" run through all of it: an absent
 * result means leave the field alone, while a present edit without a value means clear it. The
 * popover builders return plain texts or ids and know nothing of the stored form; the conversions
 * come from the shared value rules.
 */
#include "hub/widgets/custom_field_editor_popovers.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <algorithm>
#include <utility>

#include "hub/providers/custom_field_value_rules.h"
#include "hub/providers/project_notifier.h"
#include "hub/widgets/cadix_popover.h"
#include "hub/widgets/date_range_editor.h"
#include "hub/widgets/issue_badges.h"
#include "hub/widgets/issue_pickers.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/custom_field_definition.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::CustomFieldOption;
using tessarel::CustomFieldType;
using tessarel::Json;
using tessarel::OverlayDialogComplete;

constexpr double kTextPopoverWidth = 260;
constexpr double kNumberPopoverWidth = 200;
constexpr double kSelectPopoverWidth = 240;
// The upper limit for the whole select popover; the scrolling list inside it gets 100 less.
constexpr double kSelectPopoverHeight = 360;

// Handler for "insert-text", which runs before the entry itself inserts anything. It judges only
// the piece being inserted, not the text around it. Pasting "1a2" into an empty entry gives kept =
// "12": the original insertion is stopped, "12" is inserted in its place, and the caret ends at 2.
void customFieldPopoverFilter(GtkEditable* editable, const gchar* text, gint length, gint* position, gpointer) {
  // GTK passes a negative length for null-terminated text; otherwise the length counts bytes and
  // the text need not be terminated.
  const std::string inserted = length < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(length));
  const std::string kept = customFieldNumericCharacters(inserted);
  if (kept == inserted) return;
  // From here the entry's default handler no longer runs, so the unfiltered text never gets in.
  g_signal_stop_emission_by_name(editable, "insert-text");
  if (kept.empty()) return;
  // The insertion below emits "insert-text" again; blocking this handler keeps it from being
  // entered a second time. The null data must match the null given when the handler was connected,
  // or nothing would be blocked.
  g_signal_handlers_block_by_func(editable, reinterpret_cast<gpointer>(&customFieldPopoverFilter), nullptr);
  // Passing `position` on lets GTK move it behind the characters that were kept, so the caret
  // lands in the right place.
  gtk_editable_insert_text(editable, kept.c_str(), static_cast<gint>(kept.size()), position);
  g_signal_handlers_unblock_by_func(editable, reinterpret_cast<gpointer>(&customFieldPopoverFilter), nullptr);
}

Gtk::Label* customFieldPopoverHeading(const std::string& text, const std::string& name) {
  auto* heading = Gtk::make_managed<Gtk::Label>();
  heading->set_name(name);
  heading->set_xalign(0);
  heading->set_markup(customFieldSpan(text, 160, 600));
  return heading;
}

// A row of the select lists: the label filling it and a mark at its end.
Gtk::Button* customFieldOptionRow(const std::string& name, const std::string& label, const std::string& mark,
                                  int markSize, tessarel::Color markColor) {
  auto* row = Gtk::make_managed<Gtk::Button>();
  row->set_name(name);
  row->set_relief(Gtk::RELIEF_NONE);
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* text = Gtk::make_managed<Gtk::Label>(label);
  text->set_name(name + "_label");
  text->set_xalign(0);
  text->set_ellipsize(Pango::ELLIPSIZE_END);
  line->pack_start(*text, true, true);
  auto* icon = Gtk::make_managed<Gtk::Label>();
  icon->set_name(name + "_check");
  if (!mark.empty()) icon->set_markup(tessarel::materialIconMarkup(mark, markSize, markColor));
  // The mark keeps its space even when empty, so the labels of ticked and unticked rows have the
  // same width.
  icon->set_size_request(markSize, markSize);
  // The mark has to stay the last child of the line: showCustomFieldMultiSelect() finds it by that
  // place.
  line->pack_end(*icon, false, false);
  row->add(*line);
  return row;
}

Gtk::ScrolledWindow* customFieldOptionScroller(Gtk::Widget& list) {
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Without horizontal scrolling the rows are held to the popover's width, which is what makes
  // long labels end in an ellipsis.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_propagate_natural_height(true);
  // The list grows with its rows up to 360 - 100 = 260 px and scrolls beyond that, which leaves
  // room for the heading, the separators and the buttons.
  scroller->set_max_content_height(static_cast<int>(kSelectPopoverHeight) - 100);
  scroller->add(list);
  return scroller;
}

}  // namespace

std::string customFieldSpan(const std::string& text, int alpha, int weight, const char* namedSize) {
  const auto& scheme = tessarel::ThemeStyleProvider::currentTheme().colorScheme;
  // The colour is fixed in the returned markup: a label keeps the old one after a theme change
  // until its markup is set anew.
  return tessarel::textSpan(
      text,
      {.color = withAlpha(scheme.onSurface, alpha).over(scheme.surface), .namedSize = namedSize, .weight = weight});
}

Gtk::Button* makeCustomFieldButton(const std::string& label, const std::string& name, bool filled) {
  auto* button = Gtk::make_managed<Gtk::Button>(label);
  button->set_name(name);
  button->set_size_request(-1, 28);
  if (filled) {
    button->get_style_context()->add_class("suggested-action");
  } else {
    button->set_relief(Gtk::RELIEF_NONE);
  }
  return button;
}

Gtk::Button* makeCustomFieldIconButton(const std::string& name, const std::string& icon, const std::string& action,
                                       int size, int alpha) {
  const auto& scheme = tessarel::ThemeStyleProvider::currentTheme().colorScheme;
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  button->set_relief(Gtk::RELIEF_NONE);
  auto* glyph = Gtk::make_managed<Gtk::Label>();
  glyph->set_markup(tessarel::materialIconMarkup(icon, size, withAlpha(scheme.onSurface, alpha).over(scheme.surface)));
  tessarel::hideIconGlyph(*glyph);
  button->add(*glyph);
  tessarel::nameIconControl(*button, action);
  return button;
}

void keepCustomFieldNumericInput(Gtk::Entry& entry) {
  // The purpose is only a hint for input methods such as on-screen keyboards; the handler
  // connected next does the filtering.
  entry.set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
  g_signal_connect(entry.gobj(), "insert-text", G_CALLBACK(&customFieldPopoverFilter), nullptr);
}

// Completes with the text on "Save" or Enter, and with an empty text on "Clear". The caller can
// tell that empty text from an absent result, which means the popover ended without an answer.
Future<std::optional<std::string>> showCustomFieldTextPopover(Gtk::Widget& anchor, std::string title,
                                                              std::string initial, bool numeric) {
  return showPopover<std::string>(
      anchor,
      [title = std::move(title), initial = std::move(initial), numeric](OverlayDialogComplete<std::string> complete) {
        auto box = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
        box->set_name("custom_field_text_popover");
        box->set_border_width(12);
        box->pack_start(*customFieldPopoverHeading(title, "custom_field_text_title"), false, false);
        auto* entry = Gtk::make_managed<Gtk::Entry>();
        entry->set_name("custom_field_text_entry");
        // Connected before set_text(), so the initial text passes through the same filter as typed
        // text.
        if (numeric) keepCustomFieldNumericInput(*entry);
        entry->set_text(initial);
        entry->set_activates_default(false);
        box->pack_start(*entry, false, false);
        auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
        auto* save = makeCustomFieldButton("Save", "custom_field_text_save", true);
        auto* clear = makeCustomFieldButton("Clear", "custom_field_text_clear", false);
        // pack_end() fills from the right: "Save" ends up outermost, with "Clear" to its left.
        actions->pack_end(*save, false, false);
        actions->pack_end(*clear, false, false);
        box->pack_start(*actions, false, false);
        save->signal_clicked().connect([complete, entry] { complete(std::string(entry->get_text())); });
        entry->signal_activate().connect([complete, entry] { complete(std::string(entry->get_text())); });
        clear->signal_clicked().connect([complete] { complete(std::string()); });
        // Focus can only be taken once the entry is on screen, so this waits for the map signal
        // instead of grabbing it while the box is being built.
        entry->signal_map().connect([entry] { entry->grab_focus(); });
        return box;
      },
      numeric ? kNumberPopoverWidth : kTextPopoverWidth);
}

// A click on a row completes at once, so there is no "Done" button. The result is the option's id,
// or an empty text for the "—" row.
Future<std::optional<std::string>> showCustomFieldSingleSelect(Gtk::Widget& anchor,
                                                               std::vector<CustomFieldOption> options,
                                                               std::string current) {
  return showPopover<std::string>(
      anchor,
      [options = std::move(options), current = std::move(current)](OverlayDialogComplete<std::string> complete) {
        const auto& scheme = tessarel::ThemeStyleProvider::currentTheme().colorScheme;
        auto box = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
        box->set_name("custom_field_single_select");
        box->set_border_width(8);
        box->pack_start(*customFieldPopoverHeading("Select option", "custom_field_select_title"), false, false);
        box->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
        auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
        // The captures by reference are sound only because `add` is used while the box is being
        // built; the click handler, which lives longer, holds its own copies of `complete` and the
        // result.
        const auto add = [&](const std::string& name, const std::string& label, bool ticked, std::string result) {
          auto* row = customFieldOptionRow(name, label, ticked ? "check" : "", 16, scheme.primary);
          row->signal_clicked().connect([complete, result = std::move(result)] { complete(result); });
          list->pack_start(*row, false, false);
        };
        // Ticked when there is no current id. An id that matches none of the options leaves every
        // row unticked.
        add("custom_field_option_none", std::string(kCustomFieldNoValue), current.empty(), "");
        for (const CustomFieldOption& option : options) {
          add("custom_field_option_" + option.id(), option.label(), option.id() == current, option.id());
        }
        box->pack_start(*customFieldOptionScroller(*list), true, true);
        return box;
      },
      kSelectPopoverWidth, kSelectPopoverHeight);
}

Future<std::optional<std::vector<std::string>>> showCustomFieldMultiSelect(Gtk::Widget& anchor,
                                                                           std::vector<CustomFieldOption> options,
                                                                           std::vector<std::string> selected) {
  using Ids = std::vector<std::string>;
  return showPopover<Ids>(
      anchor,
      [options = std::move(options), selected = std::move(selected)](OverlayDialogComplete<Ids> complete) {
        const auto& scheme = tessarel::ThemeStyleProvider::currentTheme().colorScheme;
        // One working copy shared by the row handlers and "Done"; it must outlive this builder,
        // which returns before the first click. The caller's selection stays untouched, so
        // "Cancel" has nothing to undo.
        auto chosen = std::make_shared<Ids>(selected);
        auto box = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
        box->set_name("custom_field_multi_select");
        box->set_border_width(8);
        box->pack_start(*customFieldPopoverHeading("Select options", "custom_field_select_title"), false, false);
        box->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
        auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
        for (const CustomFieldOption& option : options) {
          const std::string name = "custom_field_option_" + option.id();
          auto* row = customFieldOptionRow(name, option.label(), "", 18, scheme.primary);
          // Relies on how customFieldOptionRow() is built: the button's child is a box whose last
          // child is the mark. Change the two together.
          auto* check = dynamic_cast<Gtk::Label*>(static_cast<Gtk::Box*>(row->get_child())->get_children().back());
          // Captures the colour scheme by value, since it also runs on clicks long after the
          // builder's reference is gone. An open popover therefore keeps the colours it was opened
          // with.
          const auto paint = [check, chosen, id = option.id(), scheme] {
            const bool ticked = std::find(chosen->begin(), chosen->end(), id) != chosen->end();
            check->set_markup(tessarel::materialIconMarkup(ticked ? "check_box" : "check_box_outline_blank", 18,
                                                           ticked ? scheme.primary : withAlpha(scheme.onSurface, 120)));
          };
          paint();
          // The selection changes first because paint() reads it. Starting from [a], a click on b
          // gives [a, b], and a click on a then gives [b].
          row->signal_clicked().connect([chosen, id = option.id(), paint] {
            *chosen = toggleCustomFieldSelection(*chosen, id);
            paint();
          });
          list->pack_start(*row, false, false);
        }
        box->pack_start(*customFieldOptionScroller(*list), true, true);
        box->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
        auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
        auto* done = makeCustomFieldButton("Done", "custom_field_multi_done", true);
        auto* cancel = makeCustomFieldButton("Cancel", "custom_field_multi_cancel", false);
        actions->pack_end(*done, false, false);
        actions->pack_end(*cancel, false, false);
        box->pack_start(*actions, false, false);
        // Sends the selection even when it is empty; an empty list is an answer, unlike the absent
        // result from "Cancel".
        done->signal_clicked().connect([complete, chosen] { complete(*chosen); });
        cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
        return box;
      },
      kSelectPopoverWidth, kSelectPopoverHeight);
}

namespace {

// A coroutine whose text, field and value parameters are taken by value, so they live in its frame
// while a popover is open. The anchor and the container are only pointed to and must stay valid
// for as long as they are used.
Future<std::optional<CustomFieldEdit>> editingCustomFieldValue(Gtk::Widget* anchor,
                                                               platform::ProviderContainer* container,
                                                               std::string projectId,
                                                               std::shared_ptr<tessarel::CustomFieldDefinition> field,
                                                               std::optional<Json> value, std::string dateTitle) {
  // Points into the coroutine's own `value`, so it remains good across the waits below; null means
  // the field holds nothing.
  const Json* held = value ? &*value : nullptr;
  switch (field->fieldType) {
    case CustomFieldType::TEXT:
    case CustomFieldType::NUMBER: {
      const bool numeric = field->fieldType == CustomFieldType::NUMBER;
      std::string initial;
      if (numeric) {
        // A stored number is turned into text for the entry; for a text field, a stored value that
        // is not a string starts as an empty box.
        initial = customFieldNumberText(held);
      } else if (held && held->is_string()) {
        initial = held->get<std::string>();
      }
      Future<std::optional<std::string>> typing = showCustomFieldTextPopover(*anchor, field->name, initial, numeric);
      const std::optional<std::string> typed = co_await typing;
      if (!typed) co_return std::nullopt;
      // Typed text is not compared with the initial text: pressing "Save" without a change still
      // yields an edit. The value rules decide what an empty or typed text becomes.
      co_return CustomFieldEdit{numeric ? customFieldNumberValue(*typed) : customFieldTextValue(*typed)};
    }
    case CustomFieldType::DATE: {
      Future<std::optional<DateRangeEditResult>> picking = showDateRangeEditor(
          *anchor, customFieldDate(held), {.mode = DateRangeEditorMode::single, .title = std::move(dateTitle)});
      const std::optional<DateRangeEditResult> picked = co_await picking;
      // The single-date mode reports its date as the range's end. An unchanged end gives no edit,
      // so nothing is written; a changed but empty end clears the field.
      if (!picked || !picked->endChanged) co_return std::nullopt;
      if (!picked->end) co_return CustomFieldEdit{std::nullopt};
      co_return CustomFieldEdit{customFieldDateValue(*picked->end)};
    }
    case CustomFieldType::SINGLE_SELECT: {
      std::vector<CustomFieldOption> options = field->optionsList();
      // Without options there is nothing to choose, so no popover opens and the field stays as it
      // is.
      if (options.empty()) co_return std::nullopt;
      const std::string current = held && held->is_string() ? held->get<std::string>() : "";
      Future<std::optional<std::string>> choosing = showCustomFieldSingleSelect(*anchor, std::move(options), current);
      const std::optional<std::string> chosen = co_await choosing;
      if (!chosen) co_return std::nullopt;
      // The empty text is the "—" row and clears the field; any other text is an option's id and
      // is stored as a JSON string.
      if (chosen->empty()) co_return CustomFieldEdit{std::nullopt};
      co_return CustomFieldEdit{Json(*chosen)};
    }
    case CustomFieldType::MULTI_SELECT: {
      std::vector<CustomFieldOption> options = field->optionsList();
      if (options.empty()) co_return std::nullopt;
      Future<std::optional<std::vector<std::string>>> choosing =
          showCustomFieldMultiSelect(*anchor, std::move(options), customFieldValueTexts(held));
      const std::optional<std::vector<std::string>> chosen = co_await choosing;
      if (!chosen) co_return std::nullopt;
      co_return CustomFieldEdit{customFieldListValue(*chosen)};
    }
    case CustomFieldType::PEOPLE: {
      const auto* projects = container->read(projectProvider).value();
      // While the projects are not loaded, the picker opens with an empty user list.
      const CustomFieldUsers users = projects ? customFieldProjectUsers(*projects, projectId) : CustomFieldUsers{};
      Future<std::optional<PickedUsers>> picking =
          showUserPicker(*anchor, *container, customFieldSelectedUsers(users, held), users);
      const std::optional<PickedUsers> picked = co_await picking;
      if (!picked) co_return std::nullopt;
      std::vector<std::string> ids;
      for (const auto& user : picked->users) {
        // Entries that are null or have no id cannot be stored and are left out; the others keep
        // the picker's order.
        if (user && user->id) ids.push_back(*user->id);
      }
      co_return CustomFieldEdit{customFieldListValue(ids)};
    }
  }
  // Reached only when the type matches no case, as each case returns by itself. The coroutine must
  // still give a result here, and none means no edit.
  co_return std::nullopt;
}

}  // namespace

Future<std::optional<CustomFieldEdit>> editCustomFieldValue(Gtk::Widget& anchor, platform::ProviderContainer& container,
                                                            std::string projectId,
                                                            std::shared_ptr<tessarel::CustomFieldDefinition> field,
                                                            std::optional<Json> value, std::string dateTitle) {
  // Not a coroutine itself: it turns the references into pointers and moves the rest into the
  // coroutine's frame.
  return editingCustomFieldValue(&anchor, &container, std::move(projectId), std::move(field), std::move(value),
                                 std::move(dateTitle));
}

}  // namespace cadix
