/*
 * Builds the schedule table from managed widgets and replaces the whole of it whenever its data
 * changes. The three provider bindings, for issues, extras and ordered ids, do no drawing
 * themselves: each asks rebuildLater_ for a rebuild(), which reads the present state from the
 * container. rebuild() hands the data to materialSchedule(), which yields the rows and counts, and
 * the helpers turn each row into four cells on one shared column layout. No widget or row is kept
 * between builds, so the table depends only on what the latest build read.
 */
#include "hub/features/project_hub/materials/material_schedule_card.h"

#include <gtkmm/grid.h>
#include <gtkmm/label.h>

#include <array>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "hub/features/project_hub/materials/material_parts.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/material_providers.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/utils/material_schedule_rows.h"
#include "platform/async/clock.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/utils/civil_date.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::ThemeData;

constexpr const char* kScheduleEmpty =
    "No materials on this project yet. MATERIAL and PRODUCT line items appear here once the job has them.";
// MATERIAL, REQUIRED, QUANTITY, STATUS.
constexpr std::array<int, 4> kColumnWeights = {5, 2, 2, 2};

// One row of the four columns at 5 : 2 : 2 : 2 of its width: equal grid columns spanned by weight, so the header and
// every row split alike whatever their content asks for.
Gtk::Grid* scheduleColumns(const std::array<Gtk::Widget*, 4>& cells) {
  // Each cell starts where the spans before it end: the weights 5, 2, 2, 2 give the left edges 0,
  // 5, 7 and 9 on a grid of 11 equal columns, so the first cell takes 5/11 of the width.
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_column_homogeneous(true);
  grid->set_column_spacing(0);
  int left = 0;
  for (std::size_t at = 0; at < cells.size(); ++at) {
    cells[at]->set_hexpand(true);
    cells[at]->set_halign(Gtk::ALIGN_FILL);
    grid->attach(*cells[at], left, 0, kColumnWeights[at], 1);
    left += kColumnWeights[at];
  }
  return grid;
}

// The cell's widgets stacked from the top: texts across the cell's width (left-aligned, cut with an ellipsis), chips
// at their own width.
Gtk::Box* cell(std::vector<Gtk::Widget*> parts, int spacing) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, spacing);
  box->set_valign(Gtk::ALIGN_START);
  for (Gtk::Widget* part : parts) {
    // The cast looks at the run-time type, so a chip must be passed in directly: inside another
    // box it would be stretched like a text.
    part->set_halign(dynamic_cast<CadixChip*>(part) ? Gtk::ALIGN_START : Gtk::ALIGN_FILL);
    box->pack_start(*part, false, false);
  }
  return box;
}

// Colours both the status chip and the required-by chip, so the two agree within a row.
// `scheduled` leaves the switch and shares the mute fallback. There is no default label, so a
// compiler that checks switches can point out a state added later.
CadixChipVariant statusVariant(MaterialScheduleState state) {
  switch (state) {
    case MaterialScheduleState::ordered:
      return CadixChipVariant::ok;
    case MaterialScheduleState::overdue:
      return CadixChipVariant::bad;
    case MaterialScheduleState::orderSoon:
      return CadixChipVariant::warn;
    case MaterialScheduleState::scheduled:
      break;
  }
  return CadixChipVariant::mute;
}

// The 12 px side margins match those in materialRow(). The columns split the width inside the
// margins, so a different value here would shift the captions off the cells below them.
Gtk::Widget* scheduleHeader() {
  std::array<Gtk::Widget*, 4> captions{};
  const std::array<const char*, 4> texts = {"MATERIAL", "REQUIRED", "QUANTITY", "STATUS"};
  for (std::size_t at = 0; at < texts.size(); ++at) {
    captions[at] = materialCaption(std::string("material_schedule_caption_") + texts[at], texts[at]);
  }
  Gtk::Grid* columns = scheduleColumns(captions);
  columns->set_margin_start(12);
  columns->set_margin_end(12);
  columns->set_margin_top(8);
  columns->set_margin_bottom(8);
  return materialRuledBelow(*columns, "material_schedule_header");
}

// Stacks the name over a muted detail line; an empty detail adds no label, so such a row has no
// blank second line. A nested row puts an arrow before its name and uses the lighter text. The
// ellipsis is set on the label in both shapes, because the box around a nested name cannot cut
// text.
Gtk::Widget* nameCell(const MaterialScheduleRow& row) {
  const std::string name = materialRowName(*row.item);
  Gtk::Widget* title = nullptr;
  if (row.nested) {
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    Gtk::Label* arrow = tessarel::makeMaterialIcon("subdirectory_arrow_right", 12);
    arrow->set_name("material_row_nested_icon");
    line->pack_start(*arrow, false, false);
    Gtk::Label* label = materialBodyLabel("material_row_name", name, false);
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    line->pack_start(*label, true, true);
    title = line;
  } else {
    Gtk::Label* label = materialBodyLabel("material_row_name", name, true, 600);
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    title = label;
  }
  std::vector<Gtk::Widget*> parts = {title};
  if (const std::string detail = materialRowDetail(*row.item); !detail.empty()) {
    Gtk::Label* line = materialMonoLabel("material_row_detail", detail, true);
    line->set_ellipsize(Pango::ELLIPSIZE_END);
    parts.push_back(line);
  }
  // The nested indent is the row's own 12 px margin plus 18 px on this box. It lies inside the
  // first cell, so the grid's spans stay as they are.
  Gtk::Box* names = cell(std::move(parts), 2);
  // A nested row starts its text 30 px in, while its columns stay under the header's.
  if (row.nested) names->set_margin_start(18);
  return names;
}

Gtk::Widget* requiredCell(const MaterialScheduleRow& row) {
  std::vector<Gtk::Widget*> parts = {materialMonoLabel("material_row_required", materialRequiredText(row.extra))};
  // `extra` may be unset or hold no date, and either one rules the chip out. A nested row still
  // shows its date text but gets no chip here, and its state appears in the status column alone.
  // Even with a date, materialRequiredChipText() may return nothing.
  const bool ownDate = row.extra && row.extra->requiredBy;
  if (ownDate && !row.nested) {
    if (std::optional<std::string> chip = materialRequiredChipText(row.state, row.days)) {
      auto* required = Gtk::make_managed<CadixChip>(*chip, statusVariant(row.state));
      required->set_name("material_required_chip");
      parts.push_back(required);
    }
  }
  return cell(std::move(parts), 3);
}

Gtk::Widget* materialRow(const MaterialScheduleRow& row) {
  auto* status = Gtk::make_managed<CadixChip>(materialStatusLabel(row.state), statusVariant(row.state));
  status->set_name("material_status_chip");
  // The quantity and status cells hold one widget each but still go through cell(), which aligns
  // them to the top, level with the first line of the name.
  Gtk::Grid* columns = scheduleColumns(
      {nameCell(row), requiredCell(row),
       cell({materialMonoLabel("material_row_quantity", materialQuantityText(*row.item, row.extra))}, 0),
       cell({status}, 0)});
  columns->set_margin_start(12);
  columns->set_margin_end(12);
  columns->set_margin_top(10);
  columns->set_margin_bottom(10);
  // Each row gets this box, with an empty decoration unless it is nested, so both kinds have the
  // same widget structure. The nested fill is set in a theme callback, so it changes with the
  // theme. The callback is registered on the same widget that it captures.
  auto* fill = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  fill->pack_start(*columns, true, true);
  if (row.nested) {
    tessarel::followScreenTheme(*fill, [fill](const ThemeData& theme) {
      fill->setDecoration({.color = theme.colorScheme.surfaceContainerLow});
    });
  }
  // Items without an id all get the bare name "material_row_", so that name need not be unique.
  return materialRuledBelow(*fill, "material_row_" + row.item->id.value_or(""));
}

// The clock counts milliseconds and the DateTime takes microseconds, hence the factor: 1,500 ms
// become 1,500,000 µs.
tessarel::CivilDate localToday() {
  const std::int64_t millis = tessarel::platform::Clock::current().wallMillis();
  return tessarel::localDate(tessarel::DateTime::fromMicrosecondsSinceEpoch(millis * 1000, false));
}

}  // namespace

MaterialScheduleCard::MaterialScheduleCard(tessarel::platform::ProviderContainer& container, std::string projectId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), projectId_(std::move(projectId)) {
  set_name("material_schedule");
  // `projectId` was moved from in the initialiser list, so the bindings must use projectId_. The
  // failure is logged here and not in rebuild(), which also runs when the extras or the ordered
  // set change and would log it again each time.
  tessarel::platform::bindProvider(*this, container_, issueProvider(projectId_), [this](const auto& issues) {
    if (issues.hasError()) {
      tessarel::logError("Material schedule load failed project=" + projectId_ + ": " + issues.error()->message());
    }
    rebuildLater_.request();
  });
  tessarel::platform::bindProvider(*this, container_, materialExtrasProvider(projectId_),
                                   [this](const auto&) { rebuildLater_.request(); });
  tessarel::platform::bindProvider(*this, container_, materialOrderedProvider(projectId_),
                                   [this](const auto&) { rebuildLater_.request(); });
  // Called directly and not through rebuildLater_, so the card has content when the constructor
  // returns: the table at once if the issues are already held, otherwise the ring or a message.
  rebuild();
}

void MaterialScheduleCard::rebuild() {
  const auto& issues = container_.read(issueProvider(projectId_));
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  std::vector<Gtk::Widget*> afterTitle;
  bool table = false;
  // The error is tested before the value, so a failed load shows its message even if a list is
  // held beside it. Only without an error does a missing value mean that the list is still
  // loading.
  if (issues.hasError()) {
    content->pack_start(
        *materialMutedText("material_schedule_error", "Material schedule unavailable: " + issues.error()->message()),
        false, false);
  } else if (!issues.value()) {
    content->pack_start(*materialLoadingRing("material_schedule_loading"), false, false);
  } else {
    // What the extras and the ordered set last held, loading or failed; nothing before their first load.
    const auto& extras = container_.read(materialExtrasProvider(projectId_));
    const auto& ordered = container_.read(materialOrderedProvider(projectId_));
    // Named empty values, declared ahead of `schedule` so that they outlive it. They let the rows
    // be computed from the issues alone until the other two providers have something.
    const MaterialExtras noExtras;
    const std::unordered_set<std::string> noneOrdered;
    const MaterialSchedule schedule = materialSchedule(*issues.value(), extras.value() ? *extras.value() : noExtras,
                                                       ordered.value() ? *ordered.value() : noneOrdered, localToday());
    if (schedule.rows.empty()) {
      content->pack_start(*materialMutedText("material_schedule_empty", kScheduleEmpty), false, false);
    } else {
      // Made only when there are rows, so the empty sentence has no count beside the title. One
      // item in needOrdering is enough to turn the chip to warn.
      auto* chip =
          Gtk::make_managed<CadixChip>(materialScheduleCountText(schedule),
                                       schedule.needOrdering > 0 ? CadixChipVariant::warn : CadixChipVariant::mute);
      chip->set_name("material_schedule_count");
      chip->set_valign(Gtk::ALIGN_CENTER);
      afterTitle.push_back(chip);
      table = true;
      content->pack_start(*scheduleHeader(), false, false);
      for (const MaterialScheduleRow& row : schedule.rows) content->pack_start(*materialRow(row), false, false);
    }
  }
  // Padding 0 leaves the side spacing to the rows' own margins, so nested fills and the rules
  // between rows are not held in by the card.
  auto* card = Gtk::make_managed<CadixCard>(
      *content, CadixCardOptions{.title = "Material schedule", .leading = afterTitle, .padding = 0});
  card->set_name("material_schedule_card");
  if (table) {
    // After the card set the child's margins from its padding.
    content->set_margin_top(4);
    content->set_margin_bottom(4);
  }
  card->set_margin_bottom(16);
  // The old card goes only once the new one is built, and before that one is packed, so the box
  // holds one card at a time. show_all() is needed because GTK 3 widgets start hidden, and a card
  // built after the view was shown gets no other call.
  tessarel::discardChildren(*this);
  pack_start(*card, false, false);
  card->show_all();
}

}  // namespace cadix
