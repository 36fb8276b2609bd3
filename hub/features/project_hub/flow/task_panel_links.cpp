/*
 * Builds the two link sections of the task inspector as managed GTK widgets: the tasks a task
 * waits for, and the tasks that wait for it. Both sections draw their entries through the same row
 * helper, a card that calls back with the task's id when tapped. The upstream section adds a
 * remove button beside each card and a link button below the list. Nothing here changes a task:
 * clicks go out through the callbacks passed in, and these are copied into the handlers so that
 * they last as long as the widgets do.
 */
#include "hub/features/project_hub/flow/task_panel_links.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "hub/features/project_hub/flow/flow_functions.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace cadix {
namespace {

using tessarel::SpanStyle;
using tessarel::ThemeData;

// Colours and text styles are written into the markup when a section is built, so these labels
// show a new theme only after the section is built again.
const ThemeData& linkTheme() { return tessarel::ThemeStyleProvider::currentTheme(); }

Gtk::Label* inspectorLinkEmptyText(const std::string& text, const std::string& name) {
  const ThemeData& theme = linkTheme();
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(name);
  label->set_xalign(0);
  label->set_markup("<i>" + tessarel::styledText(text, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant) +
                    "</i>");
  return label;
}

// A card with the task icon and the label on one line; the whole card opens the task.
Gtk::Widget* inspectorDependencyRow(const std::string& label, const std::string& name, std::function<void()> onTap) {
  const ThemeData& theme = linkTheme();
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* icon = Gtk::make_managed<Gtk::Label>();
  icon->set_markup(tessarel::materialIconMarkup("check_circle", 16, theme.colorScheme.primary));
  content->pack_start(*icon, Gtk::PACK_SHRINK);
  auto* text = Gtk::make_managed<Gtk::Label>();
  text->set_name(name + "_label");
  text->set_markup(tessarel::styledText(label, theme.textTheme.bodyMedium, theme.colorScheme.onSurface));
  text->set_xalign(0);
  // An ellipsized label asks for little width, so a long task name is cut with an ellipsis instead
  // of widening the panel. Single-line mode keeps a name that contains a line break on one line.
  text->set_ellipsize(Pango::ELLIPSIZE_END);
  text->set_single_line_mode(true);
  content->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  auto* card = Gtk::make_managed<tessarel::AppCard>(
      *content, theme,
      tessarel::AppCardOptions{.padding = tessarel::EdgeInsets::symmetric(10, 8), .onTap = std::move(onTap)});
  card->set_name(name);
  return card;
}

// A missing name and a blank one both end as "Untitled task": the null becomes "" first, then
// trimming reduces "   " to "" as well, while " Pour slab " is shown as "Pour slab".
std::string inspectorLinkLabel(const tessarel::LineItem& link) {
  const std::string stored = link.name.value_or("");
  const std::string name(tessarel::trimText(stored));
  return name.empty() ? "Untitled task" : name;
}

}  // namespace

Gtk::Widget* buildTaskUpstreamSection(const tessarel::LineItem& task, const TaskUpstreamActions& actions) {
  const ThemeData& theme = linkTheme();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  column->set_name("task_inspector_upstream");
  if (task.dependencyLineItems.empty()) {
    column->pack_start(*inspectorLinkEmptyText("No upstream dependencies.", "task_inspector_upstream_empty"),
                       Gtk::PACK_SHRINK);
  }
  for (const PanelTask& link : task.dependencyLineItems) {
    // Null links are passed over because the lines below dereference the pointer.
    if (!link) continue;
    // The id is copied because the click handlers run long after this loop. A link without an id
    // still gets its row, and its callbacks then receive "".
    const std::string id = link->id.value_or("");
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    line->pack_start(*inspectorDependencyRow(inspectorLinkLabel(*link), "task_inspector_upstream_row_" + id,
                                             [open = actions.open, id] { open(id); }),
                     Gtk::PACK_EXPAND_WIDGET);
    // The button sits beside the card and not inside it, because the whole card reacts to a tap
    // and removing a link must not open the task too.
    auto* remove = Gtk::make_managed<Gtk::Button>();
    remove->set_name("task_inspector_upstream_remove_" + id);
    remove->set_relief(Gtk::RELIEF_NONE);
    remove->set_tooltip_text("Remove dependency");
    remove->set_valign(Gtk::ALIGN_CENTER);
    auto* mark = Gtk::make_managed<Gtk::Label>();
    mark->set_markup(tessarel::materialIconMarkup("close", 16, theme.colorScheme.onSurfaceVariant));
    remove->add(*mark);
    remove->signal_clicked().connect([removing = actions.remove, id] { removing(id); });
    line->pack_start(*remove, Gtk::PACK_SHRINK);
    column->pack_start(*line, Gtk::PACK_SHRINK);
  }
  auto* link = Gtk::make_managed<Gtk::Button>();
  link->set_name("task_inspector_link");
  link->set_relief(Gtk::RELIEF_NONE);
  link->set_halign(Gtk::ALIGN_START);
  link->set_tooltip_text("Link a task");
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* icon = Gtk::make_managed<Gtk::Label>();
  icon->set_markup(tessarel::materialIconMarkup("link", 16, theme.colorScheme.primary));
  content->pack_start(*icon, Gtk::PACK_SHRINK);
  auto* text = Gtk::make_managed<Gtk::Label>();
  text->set_markup(tessarel::textSpan(
      "LINK A TASK",
      SpanStyle{.color = theme.colorScheme.primary, .points = 8.5, .weight = 600, .letterSpacingPoints = 0.8}));
  content->pack_start(*text, Gtk::PACK_SHRINK);
  link->add(*content);
  // The handler belongs to the button it captures, so the pointer is valid whenever the handler
  // runs. The button passes itself on so that the receiver can place its menu there.
  link->signal_clicked().connect([linking = actions.link, link] { linking(*link); });
  column->pack_start(*link, Gtk::PACK_SHRINK);
  return column;
}

// These rows have no remove button, since such a link is stored on the waiting task and not on the
// inspected one. Entries must be non-null, and an empty list gives the text alone.
Gtk::Widget* buildTaskDownstreamSection(const PanelTasks& downstream,
                                        const std::function<void(const std::string&)>& open) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  column->set_name("task_inspector_downstream");
  if (downstream.empty()) {
    column->pack_start(*inspectorLinkEmptyText("This task blocks nothing.", "task_inspector_downstream_empty"),
                       Gtk::PACK_SHRINK);
  }
  for (const PanelTask& waiting : downstream) {
    const std::string id = waiting->id.value_or("");
    column->pack_start(*inspectorDependencyRow(taskNameOrUntitled(*waiting), "task_inspector_downstream_row_" + id,
                                               [open, id] { open(id); }),
                       Gtk::PACK_SHRINK);
  }
  return column;
}

}  // namespace cadix
