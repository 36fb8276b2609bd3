/*
 * Draws an issue's custom fields as a row of small buttons and starts a write when one of them is
 * edited. The row listens to the project's field definitions; a new state or a theme change goes
 * through show(), which drops the old chips and builds new ones from the issue's value map, so a
 * chip keeps the value it was built with. A click runs the editing() coroutine: it waits for the
 * popover, checks its cancellation token, gives the edit to the shared writer and passes the
 * running write to the follow callback.
 */
#include "hub/widgets/custom_field_chip_row.h"

#include <gtkmm/box.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>

#include <utility>

#include "hub/providers/custom_field_value_rules.h"
#include "hub/providers/custom_field_value_writer.h"
#include "hub/providers/custom_fields_notifier.h"
#include "hub/providers/project_notifier.h"
#include "hub/shared/cadix/cadix_toasts.h"
#include "hub/widgets/custom_field_editor_popovers.h"
#include "hub/widgets/issue_badges.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/custom_field_definition.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::Json;

constexpr int kChipGap = 4;

// The pill's fill and border from the theme's highest container colour, stronger when a value is present.
void paintCustomFieldChip(Gtk::Widget& chip, bool present) {
  const auto& scheme = tessarel::ThemeStyleProvider::currentTheme().colorScheme;
  // Alphas are out of 255: a chip with a value is filled at 160 (about 63 %) and bordered at 80,
  // an empty one at half of each.
  const tessarel::Color fill = withAlpha(scheme.surfaceContainerHighest, present ? 160 : 80);
  const tessarel::Color border = withAlpha(scheme.surfaceContainerHighest, present ? 80 : 40);
  auto css = Gtk::CssProvider::create();
  // The background image is switched off as well, since a theme's button gradient would otherwise
  // cover the fill. The provider is added to this chip's own style context, so other buttons keep
  // their look.
  css->load_from_data("button { background: " + fill.css() + "; background-image: none; border: 1px solid " +
                      border.css() + "; border-radius: 999px; padding: 2px 8px; min-height: 0; box-shadow: none; }");
  chip.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace

CustomFieldChipRow::CustomFieldChipRow(platform::ProviderContainer& container, std::string projectId,
                                       std::shared_ptr<tessarel::LineItem> issue, CustomFieldFollow follow)
    : container_(container), projectId_(std::move(projectId)), issue_(std::move(issue)), follow_(std::move(follow)) {
  set_name("custom_field_chip_row");
  set_selection_mode(Gtk::SELECTION_NONE);
  set_homogeneous(false);
  set_row_spacing(kChipGap);
  set_column_spacing(kChipGap);
  set_max_children_per_line(64);
  // A show_all() on a parent must not reveal the row while it has no chips; show() alone decides
  // its visibility.
  set_no_show_all(true);
  // The error is tested first, so a failed state hides the row whatever value() would give.
  platform::bindProvider(
      *this, container_, customFieldsProvider(projectId_),
      [this](const CustomFieldsNotifier::State& state) { show(state.hasError() ? nullptr : state.value()); });
  // The chips paint with the theme's colours: drawn again when it changes.
  tessarel::followScreenTheme(*this, [this](const tessarel::ThemeData&) {
    // show() overwrites fields_ while it still reads its argument, so it is given a copy.
    const auto fields = fields_;
    show(fields ? &*fields : nullptr);
  });
}

CustomFieldChipRow::~CustomFieldChipRow() = default;

void CustomFieldChipRow::show(const std::vector<std::shared_ptr<tessarel::CustomFieldDefinition>>* fields) {
  tessarel::discardChildren(*this);
  if (fields) {
    fields_ = *fields;
  } else {
    // Forgetting the list keeps a later theme change from bringing back chips of definitions that
    // no longer hold.
    fields_.reset();
  }
  if (fields == nullptr || fields->empty()) {
    set_visible(false);
    return;
  }
  const Json values = issue_->customFieldValuesMap();
  for (const auto& field : *fields) {
    // Stays empty when the issue's map has no entry under the field's id; the chip then shows the
    // "no value" text.
    std::optional<Json> value;
    if (const auto found = values.find(field->id.value_or("")); found != values.end()) value = *found;
    auto* chip = Gtk::make_managed<CustomFieldChip>(container_, projectId_, issue_, field, std::move(value), follow_);
    add(*chip);
    // The flow box's own child would take the focus and the selection look: the chip is the control.
    if (auto* cell = chip->get_parent()) cell->set_can_focus(false);
  }
  set_visible(true);
  // Needed besides set_visible(): with no-show-all set, show_all() on the row itself would do
  // nothing, so the chips are shown through their parent.
  show_all_children();
}

CustomFieldChip::CustomFieldChip(platform::ProviderContainer& container, std::string projectId,
                                 std::shared_ptr<tessarel::LineItem> issue,
                                 std::shared_ptr<tessarel::CustomFieldDefinition> field, std::optional<Json> value,
                                 CustomFieldFollow follow)
    : container_(container),
      projectId_(std::move(projectId)),
      issue_(std::move(issue)),
      field_(std::move(field)),
      value_(std::move(value)),
      follow_(std::move(follow)),
      toast_(std::make_shared<std::function<void(const std::string&)>>(
          [this](const std::string& text) { showErrorToast(*this, text); })) {
  set_name("custom_field_chip_" + field_->id.value_or(""));
  set_relief(Gtk::RELIEF_NONE);
  const Json* held = value_ ? &*value_ : nullptr;
  const bool present = customFieldHasValue(held);
  paintCustomFieldChip(*this, present);
  const auto& scheme = tessarel::ThemeStyleProvider::currentTheme().colorScheme;
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  auto* glyph = Gtk::make_managed<Gtk::Label>();
  glyph->set_markup(
      tessarel::materialIconMarkup(customFieldTypeGlyph(field_->fieldType), 12,
                                   withAlpha(scheme.onSurface, present ? 160 : 100).over(scheme.surface)));
  line->pack_start(*glyph, false, false);
  auto* name = Gtk::make_managed<Gtk::Label>();
  name->set_markup(customFieldSpan(field_->name, 140));
  line->pack_start(*name, false, false);
  // Read once, without a subscription: a later change of the project's users does not redraw this
  // chip. While the projects are not loaded, the display text is worked out with an empty user
  // list.
  const auto* projects = container_.read(projectProvider).value();
  const CustomFieldUsers users = projects ? customFieldProjectUsers(*projects, projectId_) : CustomFieldUsers{};
  const std::optional<std::string> shown = customFieldDisplayText(*field_, held, users);
  auto* text = Gtk::make_managed<Gtk::Label>();
  text->set_name("custom_field_chip_value_" + field_->id.value_or(""));
  text->set_markup(shown ? customFieldSpan(*shown, 255, 600) : customFieldSpan(std::string(kCustomFieldNoValue), 100));
  text->set_ellipsize(Pango::ELLIPSIZE_END);
  // About 120 px of small text, then the ellipsis.
  text->set_max_width_chars(20);
  line->pack_start(*text, false, false);
  add(*line);
  signal_clicked().connect([this] { platform::spawn(scope_, editing(this, scope_.token())); });
}

CustomFieldChip::~CustomFieldChip() = default;

// Static, with the chip as a pointer and a token beside it, because the chip can be rebuilt while
// the popover is open.
platform::Future<void> CustomFieldChip::editing(CustomFieldChip* self, platform::CancellationToken alive) {
  platform::Future<std::optional<CustomFieldEdit>> asking =
      editCustomFieldValue(*self, self->container_, self->projectId_, self->field_, self->value_, self->field_->name);
  const std::optional<CustomFieldEdit> edit = co_await asking;
  // The token is asked before `self` is touched again. An absent edit means that nothing is to be
  // saved, whereas an edit holding no value goes on to the writer and clears the field.
  if (alive.isCancelled() || !edit) co_return;
  const auto writer = self->container_.read(customFieldValueWriterProvider);
  // The write is not awaited here: its future moves to follow_, so this coroutine ends once the
  // write has been started.
  platform::Future<void> saving = writer->save({CustomFieldWriteRoute::issueList, self->projectId_, self->issue_},
                                               self->field_->id.value_or(""), edit->value, self->toast_);
  if (self->follow_) self->follow_(std::move(saving));
}

}  // namespace cadix
