/*
 * Shows an issue's custom fields as rows that can be edited, renamed, deleted, added to and
 * reordered. Definitions arrive through the provider binding into show and values through update;
 * both end in showRows, which matches fields_ with the rows kept by id in rows_. Edits leave
 * through save to the value writer, while structural changes go through coroutines to the fields
 * notifier or the add flow. None of these touch fields_, which show alone replaces. The coroutines
 * run under scope_ and check their token before using the section after a wait.
 */
#include "hub/widgets/custom_field_section.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/label.h>

#include <exception>
#include <utility>

#include "hub/providers/custom_field_value_rules.h"
#include "hub/providers/custom_field_value_writer.h"
#include "hub/providers/custom_fields_notifier.h"
#include "hub/shared/cadix/cadix_toasts.h"
#include "hub/widgets/cadix_popover.h"
#include "hub/widgets/cadix_popover_menu.h"
#include "hub/widgets/custom_field_add_flow.h"
#include "hub/widgets/custom_field_editor_popovers.h"
#include "hub/widgets/custom_field_inline_editors.h"
#include "hub/widgets/issue_badges.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/custom_field_definition.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/drop_indicators.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::CustomFieldType;
using tessarel::Json;
using Field = std::shared_ptr<tessarel::CustomFieldDefinition>;

namespace {

// Width requested for each name label, so that the editors line up in one column; longer names are
// cut with an ellipsis and stay readable in the tooltip.
constexpr int kNameSlot = 80;
constexpr double kRenameWidth = 360;

// Blends the ink over the surface colour, using the theme current at the time of the call.
tessarel::Color customFieldSectionInk(int alpha) {
  const auto& scheme = tessarel::ThemeStyleProvider::currentTheme().colorScheme;
  return withAlpha(scheme.onSurface, alpha).over(scheme.surface);
}

// "Rename field": the name box and "Cancel" / "Rename"; Enter renames. Gives the trimmed text.
Future<std::optional<std::string>> askCustomFieldName(Gtk::Widget& context, std::string current) {
  using tessarel::OverlayDialogComplete;
  return tessarel::showOverlayDialog<std::string>(
      context, [current = std::move(current)](OverlayDialogComplete<std::string> complete) {
        auto box = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
        box->set_name("custom_field_rename_dialog");
        box->set_border_width(20);
        auto* title = Gtk::make_managed<Gtk::Label>();
        title->set_markup(customFieldSpan("Rename field", 255, 600, "large"));
        title->set_xalign(0);
        box->pack_start(*title, false, false);
        auto* label = Gtk::make_managed<Gtk::Label>();
        label->set_markup(customFieldSpan("Field name", 160));
        label->set_xalign(0);
        box->pack_start(*label, false, false);
        auto* entry = Gtk::make_managed<Gtk::Entry>();
        entry->set_name("custom_field_rename_entry");
        entry->set_text(current);
        // The box is still outside any window while it is being built, so taking the focus has to
        // wait until the entry is mapped.
        entry->signal_map().connect([entry] { entry->grab_focus(); });
        box->pack_start(*entry, false, false);
        auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
        auto* rename = Gtk::make_managed<Gtk::Button>("Rename");
        rename->set_name("custom_field_rename_confirm");
        rename->get_style_context()->add_class("suggested-action");
        auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
        cancel->set_name("custom_field_rename_cancel");
        cancel->set_relief(Gtk::RELIEF_NONE);
        actions->pack_end(*rename, false, false);
        actions->pack_end(*cancel, false, false);
        box->pack_start(*actions, false, false);
        // Shared by the button and Enter. Blank input completes with an empty string, not with
        // none, so the caller has to reject it as well as a cancel.
        const auto done = [complete, entry] {
          const std::string typed = entry->get_text();
          complete(std::string(tessarel::trimUnicodeSpace(typed)));
        };
        rename->signal_clicked().connect(done);
        entry->signal_activate().connect(done);
        cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
        return detail::popoverPanel(std::move(box), kRenameWidth, std::nullopt);
      });
}

}  // namespace

// With middles 10, 30, 50 and row 0 dropped at 35, just the middle at 30 lies above, so the result
// is 1; at 15 none does and it stays 0. The comparison is strict, so landing exactly on another
// row's middle does not pass it. The result lies between 0 and the number of other rows.
int customFieldDropIndex(int from, const std::vector<double>& middles, double y) {
  // Rows above the pointer's middle, not counting the moved one, are the new position.
  int before = 0;
  for (int i = 0; i < static_cast<int>(middles.size()); ++i) {
    if (i != from && middles[static_cast<std::size_t>(i)] < y) ++before;
  }
  return before;
}

// One field's widgets, held as members so that taking the overlay out of the list does not destroy
// them. Rows live on the heap and keep their address while their pointers move between maps, which
// the drag handlers rely on.
struct CustomFieldSection::Row {
  Field field;
  Gtk::Overlay overlay;
  Gtk::Box line{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::EventBox handle;
  // A GTK 3 widget does not own its gestures, so this reference is what keeps the drag working.
  Glib::RefPtr<Gtk::GestureDrag> drag;
  Gtk::Label name;
  Gtk::Box editorSlot{Gtk::ORIENTATION_HORIZONTAL, 0};
  // Points at the managed child in editorSlot when that is a text or number editor, and is null
  // for the tap editors.
  CustomFieldTextEditor* textEditor = nullptr;
  CustomFieldType editorType = CustomFieldType::TEXT;
  tessarel::InsertionLine insertion;
};

CustomFieldSection::CustomFieldSection(platform::ProviderContainer& container, std::string projectId,
                                       std::shared_ptr<tessarel::LineItem> issue)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4),
      container_(container),
      projectId_(std::move(projectId)),
      issue_(std::move(issue)),
      toast_(std::make_shared<std::function<void(const std::string&)>>(
          [this](const std::string& text) { showErrorToast(*this, text); })) {
  set_name("custom_field_section");
  // Keeps a parent's show_all from revealing the section before there are definitions; show makes
  // it visible explicitly.
  set_no_show_all(true);
  auto* caption = Gtk::make_managed<Gtk::Label>();
  caption->set_name("custom_field_section_title");
  caption->set_markup(customFieldSpan("FIELDS", 140, 700, "small"));
  caption->set_xalign(0);
  header_.pack_start(*caption, true, true);
  auto* add = makeCustomFieldIconButton("custom_field_add", "add", "Add field", 16, 160);
  add->signal_clicked().connect([this] { platform::spawn(scope_, adding(this, scope_.token())); });
  // Kept as the widget the add flow is opened from.
  add_ = add;
  header_.pack_start(*add, false, false);
  pack_start(header_, false, false);
  list_.set_name("custom_field_reorder");
  pack_start(list_, false, false);
  platform::bindProvider(
      *this, container_, customFieldsProvider(projectId_),
      [this](const CustomFieldsNotifier::State& state) { show(state.hasError() ? nullptr : state.value()); });
  // The rows paint with the theme's colours; the text editors keep what is typed in them.
  tessarel::followScreenTheme(*this, [this](const tessarel::ThemeData&) { showRows(); });
}

CustomFieldSection::~CustomFieldSection() = default;

// The issue is swapped first because showRows reads the values from it, and later saves hand it to
// the writer.
void CustomFieldSection::update(std::shared_ptr<tessarel::LineItem> issue) {
  issue_ = std::move(issue);
  showRows();
}

// Null just hides the section. fields_ and rows_ stay as they are, so text typed in an editor
// survives a spell of loading or failure.
void CustomFieldSection::show(const Fields* fields) {
  if (fields == nullptr) {
    set_visible(false);
    return;
  }
  fields_ = *fields;
  showRows();
  set_visible(true);
  show_all_children();
}

// Empties the list, then packs it again in the order of fields_, moving each known row from rows_
// to kept. Going from fields A, B to B, C reuses B's row, builds one for C and destroys A's when
// rows_ is replaced. The key is the id, so fields sharing an id, or lacking one, share one entry.
void CustomFieldSection::showRows() {
  const Json values = issue_->customFieldValuesMap();
  std::map<std::string, std::unique_ptr<Row>> kept;
  for (auto& child : list_.get_children()) list_.remove(*child);
  for (int index = 0; index < static_cast<int>(fields_.size()); ++index) {
    const Field& field = fields_[static_cast<std::size_t>(index)];
    const std::string id = field->id.value_or("");
    std::optional<Json> value;
    // A field without an entry in the issue gets none.
    if (const auto found = values.find(id); found != values.end()) value = *found;
    std::unique_ptr<Row> row;
    // Moving the pointer out leaves a null entry in rows_, so clearing the old map later destroys
    // just the rows not taken over.
    if (auto found = rows_.find(id); found != rows_.end()) row = std::move(found->second);
    if (!row) {
      row = std::make_unique<Row>();
      row->overlay.set_name("custom_field_row_" + id);
      row->handle.set_name("custom_field_drag_" + id);
      auto* grip = Gtk::make_managed<Gtk::Label>();
      grip->set_markup(tessarel::materialIconMarkup("drag_indicator", 14, customFieldSectionInk(90)));
      row->handle.add(*grip);
      row->drag = Gtk::GestureDrag::create(row->handle);
      row->line.pack_start(row->handle, false, false);
      row->name.set_size_request(kNameSlot, -1);
      row->name.set_max_width_chars(1);
      row->name.set_xalign(0);
      row->name.set_ellipsize(Pango::ELLIPSIZE_END);
      row->line.pack_start(row->name, false, false);
      row->line.pack_start(row->editorSlot, true, true);
      auto* menu = makeCustomFieldIconButton("custom_field_menu_" + id, "more_horiz", "Field actions", 16, 140);
      // Captures the id and not the definition, since a kept row can be given a newer definition
      // later.
      menu->signal_clicked().connect([this, menu, id] {
        Future<std::optional<std::string>> choosing =
            showCadixMenu(*menu, "custom_field_menu_list",
                          {{.name = "custom_field_menu_rename", .label = "Rename", .value = "rename"},
                           {.name = "custom_field_menu_delete", .label = "Delete", .value = "delete"}});
        // The state is passed as parameters, which the coroutine copies into its frame; captures
        // would live in the temporary lambda, gone once this statement ends.
        platform::spawn(scope_,
                        [](CustomFieldSection* self, platform::CancellationToken alive,
                           Future<std::optional<std::string>> chosen, std::string fieldId) -> Future<void> {
                          const std::optional<std::string> action = co_await chosen;
                          if (alive.isCancelled() || !action) co_return;
                          // Looked up after the wait, so the action gets the current definition;
                          // if the field disappeared while the menu was open, nothing happens.
                          for (const Field& each : self->fields_) {
                            if (each->id != fieldId) continue;
                            Future<void> acting = CustomFieldSection::acting(self, alive, each, *action == "rename");
                            co_await acting;
                            // Leaving here is required: fields_ may have been replaced during the
                            // wait, and going on with the loop would use dead iterators.
                            co_return;
                          }
                        }(this, scope_.token(), std::move(choosing), id));
      });
      row->line.pack_end(*menu, false, false);
      row->overlay.add(row->line);
      row->overlay.add_overlay(row->insertion);
      // The line lies over the row, so pointer input has to pass through it to reach the controls
      // beneath.
      row->overlay.set_overlay_pass_through(row->insertion, true);
      row->insertion.set_no_show_all(true);
      Row* raw = row.get();
      // The gesture reports an offset from where it began, so the row's own middle plus dy gives
      // its position in the list: a middle at 50 dragged by -35 gives 15. The index is searched on
      // each event because the list may change during a drag.
      row->drag->signal_drag_update().connect([this, raw](double, double dy) {
        for (int i = 0; i < static_cast<int>(fields_.size()); ++i) {
          if (fields_[static_cast<std::size_t>(i)] != raw->field) continue;
          const auto middles = rowMiddles();
          dragTo(i, middles[static_cast<std::size_t>(i)] + dy);
        }
      });
      row->drag->signal_drag_end().connect([this, raw](double, double dy) {
        for (int i = 0; i < static_cast<int>(fields_.size()); ++i) {
          if (fields_[static_cast<std::size_t>(i)] != raw->field) continue;
          const auto middles = rowMiddles();
          const double y = middles[static_cast<std::size_t>(i)] + dy;
          // Index and position are taken now, but the drop runs outside the gesture's own signal.
          // A press without movement ends with dy 0, which gives the row its own index back and
          // moves nothing.
          platform::runLater(scope_, [this, i, y] { dropRow(i, y); });
          return;
        }
      });
    }
    // Refreshed on kept rows too: the drag handlers find their row by comparing this pointer with
    // those in fields_.
    row->field = field;
    row->name.set_markup(customFieldSpan(field->name, 140));
    row->name.set_tooltip_text(field->name);
    // Just text and number editors survive, and only while the field's type is unchanged. Tap
    // editors leave textEditor null and are therefore rebuilt on every pass, which is how they get
    // a new value.
    if (row->textEditor && row->editorType == field->fieldType) {
      row->textEditor->setValue(std::move(value));
    } else {
      for (auto& child : row->editorSlot.get_children()) row->editorSlot.remove(*child);
      row->textEditor = nullptr;
      row->editorType = field->fieldType;
      Gtk::Widget* editor = buildEditor(field, std::move(value));
      // The number editor derives from the text editor, so this catches both and gives null for
      // the rest.
      row->textEditor = dynamic_cast<CustomFieldTextEditor*>(editor);
      row->editorSlot.pack_start(*editor, true, true);
    }
    list_.pack_start(row->overlay, false, false);
    kept[id] = std::move(row);
  }
  // Rows of fields no longer in the list are destroyed here, along with anything typed in them.
  rows_ = std::move(kept);
  list_.show_all();
  // A refresh in the middle of a drag takes the mark away; the next drag event puts it back.
  for (auto& [id, row] : rows_) row->insertion.set_visible(false);
}

// The returned widget is managed, so the caller must pack it into a container that takes
// ownership. The save action holds the id by value and calls back into the section.
Gtk::Widget* CustomFieldSection::buildEditor(const Field& field, std::optional<Json> value) {
  const std::string id = field->id.value_or("");
  CustomFieldSave saving = [this, id](std::optional<Json> next) { save(id, std::move(next)); };
  const std::string name = "custom_field_editor_" + id;
  switch (field->fieldType) {
    case CustomFieldType::TEXT:
      return Gtk::make_managed<CustomFieldTextEditor>(name, std::move(value), std::move(saving));
    case CustomFieldType::NUMBER:
      return Gtk::make_managed<CustomFieldNumberEditor>(name, std::move(value), std::move(saving));
    case CustomFieldType::DATE:
      return Gtk::make_managed<CustomFieldDateEditor>(container_, field, std::move(value), std::move(saving));
    case CustomFieldType::SINGLE_SELECT:
    case CustomFieldType::MULTI_SELECT:
      return Gtk::make_managed<CustomFieldSelectEditor>(container_, field, std::move(value), std::move(saving));
    case CustomFieldType::PEOPLE:
      return Gtk::make_managed<CustomFieldPeopleEditor>(container_, projectId_, field, std::move(value),
                                                        std::move(saving));
  }
  // Reached just for a type outside the cases above, which is then edited as text.
  return Gtk::make_managed<CustomFieldTextEditor>(name, std::move(value), std::move(saving));
}

// issue_ is read when the edit happens, so an editor kept across an update saves against the
// newest issue.
void CustomFieldSection::save(std::string fieldId, std::optional<Json> value) {
  // Not awaited: the editor is back on its display at once and shows the value once the detail publishes it.
  const auto writer = container_.read(customFieldValueWriterProvider);
  (void)writer->save({CustomFieldWriteRoute::issueDetail, projectId_, issue_}, std::move(fieldId), std::move(value),
                     toast_);
}

// Gives one entry per field, in the order of fields_, so that indices match. Both allocations are
// measured in the same window, and subtracting the list's origin gives list coordinates: a row at
// 72, 30 high, in a list at 40 has its middle at 47.
std::vector<double> CustomFieldSection::rowMiddles() const {
  std::vector<double> middles;
  for (const Field& field : fields_) {
    const auto found = rows_.find(field->id.value_or(""));
    if (found == rows_.end()) {
      // Keeps the later entries at their index when a field has no row.
      middles.push_back(0);
      continue;
    }
    const Gtk::Allocation box = found->second->overlay.get_allocation();
    const Gtk::Allocation list = list_.get_allocation();
    middles.push_back(box.get_y() - list.get_y() + box.get_height() / 2.0);
  }
  return middles;
}

void CustomFieldSection::dragTo(int from, double y) {
  const int to = customFieldDropIndex(from, rowMiddles(), y);
  const auto& scheme = tessarel::ThemeStyleProvider::currentTheme().colorScheme;
  for (auto& [id, row] : rows_) row->insertion.set_visible(false);
  // Staying in place shows no line. With one field its index is always 0, so this return also
  // keeps others from being empty below.
  if (to == from || fields_.empty()) return;
  // The line goes above the row the moved one would take the place of, or below the last.
  std::vector<Field> others;
  for (int i = 0; i < static_cast<int>(fields_.size()); ++i) {
    if (i != from) others.push_back(fields_[static_cast<std::size_t>(i)]);
  }
  // With A, B, C and A dragged to 2, others is B, C and the line goes below C; dragged to 1, it
  // goes above C.
  const bool last = to >= static_cast<int>(others.size());
  const Field& marked = last ? others.back() : others[static_cast<std::size_t>(to)];
  const auto found = rows_.find(marked->id.value_or(""));
  if (found == rows_.end()) return;
  found->second->insertion.bind(last ? tessarel::InsertionLineAlignment::bottom : tessarel::InsertionLineAlignment::top,
                                0, scheme.primary);
  found->second->insertion.set_visible(true);
}

void CustomFieldSection::dropRow(int from, double y) {
  for (auto& [id, row] : rows_) row->insertion.set_visible(false);
  // Measured anew, since the call was deferred and the layout may have changed since the drag
  // ended.
  const int to = customFieldDropIndex(from, rowMiddles(), y);
  if (to == from) return;
  platform::spawn(scope_, reordering(this, scope_.token(), from, to));
}

Future<void> CustomFieldSection::reordering(CustomFieldSection* self, platform::CancellationToken alive, int from,
                                            int to) {
  // The inner coroutine turns an exception from finding the notifier or starting the move into a
  // failure of moving, which failureOf can return. It holds the container and its own copy of the
  // project id, so it does not need the section.
  Future<void> moving = [](platform::ProviderContainer* container, std::string projectId, int from,
                           int to) -> Future<void> {
    Future<void> moved = container->notifier(customFieldsProvider(projectId)).reorderField(from, to);
    co_await moved;
  }(&self->container_, self->projectId_, from, to);
  const std::exception_ptr failure = co_await platform::failureOf(moving);
  // A section that is gone has nowhere to show the toast, so self is left alone then.
  if (failure && !alive.isCancelled()) {
    showErrorToast(*self, "Failed to reorder fields: " + tessarel::describeException(failure).text);
  }
}

Future<void> CustomFieldSection::adding(CustomFieldSection* self, platform::CancellationToken alive) {
  // Nothing after the wait uses self, so there is no check of the token, and the flow's outcome is
  // dropped here.
  Future<std::optional<Field>> flow = showAddCustomFieldFlow(*self->add_, self->container_, self->projectId_);
  (void)co_await flow;
  (void)alive;
}

// Field is taken by value, so the definition stays alive while a dialog is open even if the list
// is replaced meanwhile.
Future<void> CustomFieldSection::acting(CustomFieldSection* self, platform::CancellationToken alive, Field field,
                                        bool rename) {
  // Both branches run inside one future, so a failure in either the dialog or the notifier call
  // reaches the single handler below.
  Future<void> steps = [](CustomFieldSection* self, platform::CancellationToken alive, Field field,
                          bool rename) -> Future<void> {
    CustomFieldsNotifier& notifier = self->container_.notifier(customFieldsProvider(self->projectId_));
    if (rename) {
      Future<std::optional<std::string>> asking = askCustomFieldName(*self, field->name);
      const std::optional<std::string> name = co_await asking;
      // Cancel, a blank name and a destroyed section all end quietly here, with no failure to
      // report.
      if (alive.isCancelled() || !name || name->empty()) co_return;
      Future<void> renaming = notifier.renameField(field, *name);
      co_await renaming;
    } else {
      Future<bool> asking = tessarel::confirm(
          *self, {.title = "Delete field",
                  .message = "Delete \"" + field->name + "\"? Values on existing tasks will be orphaned.",
                  .confirmLabel = "Delete",
                  .name = "custom_field_delete"});
      const bool yes = co_await asking;
      // Checked before the container is reached through self; declining ends without a message.
      if (alive.isCancelled() || !yes) co_return;
      Future<void> deleting = self->container_.notifier(customFieldsProvider(self->projectId_)).deleteField(field);
      co_await deleting;
    }
  }(self, alive, std::move(field), rename);
  const std::exception_ptr failure = co_await platform::failureOf(steps);
  if (!failure) co_return;
  const std::string message = std::string("Failed to ") + (rename ? "rename" : "delete") +
                              " field: " + tessarel::describeException(failure).text;
  // Logged even when the section is already gone, whereas the toast needs it alive.
  tessarel::logError(message);
  if (!alive.isCancelled()) showErrorToast(*self, message);
}

}  // namespace cadix
