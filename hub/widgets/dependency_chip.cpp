/*
 * Shows a small link chip that names the first dependency and counts the rest, and lets a click
 * open the whole list. The constructor builds the widgets once, and a theme follower fills in
 * their text and colours. A click runs open(), which shows the list from buildDependencyList in a
 * popover and starts a coroutine that waits for the picked id. That id goes to the callback given
 * at construction. With no dependencies the chip stays an empty event box and clicks pass through
 * it.
 */
#include "hub/widgets/dependency_chip.h"

#include <gtkmm/button.h>
#include <gtkmm/separator.h>

#include <optional>

#include "hub/widgets/cadix_popover.h"
#include "hub/widgets/issue_badges.h"
#include "platform/async/owned_work.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::BoxDecoration;
using tessarel::SpanStyle;
using tessarel::ThemeData;

// A null issue, a missing name and an empty name all give the fallback; a name of spaces counts as
// a name and is shown as it stands.
std::string nameOr(const std::shared_ptr<tessarel::LineItem>& issue, const char* fallback) {
  return issue && issue->name && !issue->name->empty() ? *issue->name : fallback;
}

// Takes its arguments by value so that they live in the coroutine's frame while the popover is
// open; it touches no member of the chip after the wait.
tessarel::platform::Future<void> opening(tessarel::platform::Future<std::optional<std::string>> picked,
                                         tessarel::platform::CancellationToken token,
                                         std::function<void(std::string)> onOpen) {
  const std::optional<std::string> id = co_await picked;
  // The token is checked after the wait because the chip's scope may have been cancelled
  // meanwhile. A popover that ends without an id, or a chip without a callback, ends here too.
  if (token.isCancelled() || !id || !onOpen) co_return;
  onOpen(*id);
}

}  // namespace

std::string dependencyChipLabel(const DependencyList& dependencies) {
  if (dependencies.empty()) return {};
  std::string label = "Depends on " + nameOr(dependencies.front(), "task");
  // Three dependencies whose first is "Fix login" give "Depends on Fix login +2".
  if (dependencies.size() > 1) label += " +" + std::to_string(dependencies.size() - 1);
  return label;
}

std::string dependencyListHeading(std::size_t count) {
  return count == 1 ? "Depends on 1 task" : "Depends on " + std::to_string(count) + " tasks";
}

DependencyChip::DependencyChip(DependencyList dependencies, std::function<void(std::string)> onOpen)
    : dependencies_(std::move(dependencies)), onOpen_(std::move(onOpen)) {
  set_name("dependency_chip");
  set_visible_window(false);
  set_halign(Gtk::ALIGN_START);
  // An empty chip stops before the theme follower is set up, since the follower dereferences
  // chip_, which stays null here.
  if (dependencies_.empty()) return;
  chip_ = std::make_unique<tessarel::DecoratedBox>(BoxDecoration{});
  row_.set_margin_start(6);
  row_.set_margin_end(6);
  row_.set_margin_top(2);
  row_.set_margin_bottom(2);
  label_.set_name("dependency_chip_label");
  label_.set_ellipsize(Pango::ELLIPSIZE_END);
  label_.set_single_line_mode(true);
  label_.set_max_width_chars(22);
  row_.pack_start(icon_, Gtk::PACK_SHRINK);
  row_.pack_start(label_, Gtk::PACK_SHRINK);
  chip_->add(row_);
  add(*chip_);
  // The label text is worked out once and captured, as the list does not change after
  // construction. The colours are part of the markup, so both labels are written again for each
  // theme.
  tessarel::followScreenTheme(*this, [this, text = dependencyChipLabel(dependencies_)](const ThemeData& theme) {
    const tessarel::Color primary = theme.colorScheme.primary;
    icon_.set_markup(tessarel::materialIconMarkup("link", 12, primary));
    label_.set_markup(tessarel::textSpan(text, SpanStyle{.color = primary, .points = pointsOf(11), .weight = 600}));
    chip_->setDecoration(BoxDecoration{.color = withAlpha(primary, 16), .radius = tessarel::AppShape::xsBorder});
  });
}

void DependencyChip::open() {
  if (dependencies_.empty()) return;
  // The builder holds its own copy of the list. A picked row runs `complete`, whose value is what
  // the coroutine below receives.
  auto picked = showPopover<std::string>(
      *this,
      [dependencies = dependencies_](tessarel::OverlayDialogComplete<std::string> complete) {
        return buildDependencyList(dependencies, [complete](std::string id) { complete(std::move(id)); });
      },
      320, 360);
  tessarel::platform::spawn(scope_, opening(std::move(picked), scope_.token(), onOpen_));
}

// Returning false leaves other buttons, and clicks on an empty chip, to the parent widgets; true
// ends the event here.
bool DependencyChip::on_button_release_event(GdkEventButton* event) {
  if (event->button != 1 || dependencies_.empty()) return false;
  open();
  return true;
}

// The theme is read once, so a list keeps the colours it was built with. The caller owns the
// returned column, and the column owns the managed widgets packed into it.
std::unique_ptr<Gtk::Widget> buildDependencyList(const DependencyList& dependencies,
                                                 std::function<void(std::string)> onPick) {
  const ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  auto column = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_name("dependency_list");
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  header->set_margin_start(12);
  header->set_margin_end(12);
  header->set_margin_top(10);
  header->set_margin_bottom(8);
  auto* headerIcon = Gtk::make_managed<Gtk::Label>();
  headerIcon->set_markup(tessarel::materialIconMarkup("link", 14, theme.colorScheme.primary));
  auto* heading = Gtk::make_managed<Gtk::Label>();
  heading->set_name("dependency_list_heading");
  heading->set_markup(tessarel::styledText(dependencyListHeading(dependencies.size()), theme.textTheme.labelMedium,
                                           theme.colorScheme.onSurface));
  header->pack_start(*headerIcon, Gtk::PACK_SHRINK);
  header->pack_start(*heading, Gtk::PACK_SHRINK);
  column->pack_start(*header, Gtk::PACK_SHRINK);
  column->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), Gtk::PACK_SHRINK);
  for (const auto& dependency : dependencies) {
    if (!dependency) continue;
    const std::string id = dependency->id.value_or("");
    auto* row = Gtk::make_managed<Gtk::Button>();
    row->set_name("dependency_row_" + id);
    row->set_relief(Gtk::RELIEF_NONE);
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    auto* title = Gtk::make_managed<Gtk::Label>();
    title->set_name("dependency_row_title");
    title->set_markup(tessarel::styledText(nameOr(dependency, "Unnamed task"), theme.textTheme.bodySmall,
                                           theme.colorScheme.onSurface));
    title->set_ellipsize(Pango::ELLIPSIZE_END);
    title->set_xalign(0);
    content->pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
    content->pack_start(*Gtk::make_managed<StatusBadge>(dependency->status), Gtk::PACK_SHRINK);
    auto* openIcon = Gtk::make_managed<Gtk::Label>();
    // The colour at alpha 140 of 255, about 55 percent, is blended over the surface first, so the
    // markup gets the finished colour.
    openIcon->set_markup(tessarel::materialIconMarkup(
        "open_in_new", 14, withAlpha(theme.colorScheme.onSurface, 140).over(theme.colorScheme.surface)));
    content->pack_start(*openIcon, Gtk::PACK_SHRINK);
    row->add(*content);
    // Both are captured by value: `id` ends with this pass of the loop, and the row outlives this
    // function.
    row->signal_clicked().connect([onPick, id] { onPick(id); });
    column->pack_start(*row, Gtk::PACK_SHRINK);
  }
  column->show_all();
  return column;
}

}  // namespace cadix
