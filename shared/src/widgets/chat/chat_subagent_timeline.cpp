/*
 * Turns a list of parts into rows of icon, title and optional preview, built once in the
 * constructor. Helper rules choose a row's key, icon state, title and detail; subagentPart lays
 * them out, and theme callbacks set the colours. Nothing updates a row's content later, so changed
 * parts need a new widget.
 */
#include "shared/src/widgets/chat/chat_subagent_timeline.h"

#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/chat/chat_tool_preview_surface.h"
#include "shared/src/widgets/chat/state/chat_timeline_fold_rules.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

// running leaves the switch instead of returning, so it shares the loading icon with a value
// outside the enumerators.
const char* iconNameFor(SubagentPartIcon icon) {
  switch (icon) {
    case SubagentPartIcon::failed:
      return "dialog-error-symbolic";
    case SubagentPartIcon::blocked:
      return "action-unavailable-symbolic";
    case SubagentPartIcon::done:
      return "emblem-ok-symbolic";
    case SubagentPartIcon::thinking:
      return "dialog-information-symbolic";
    case SubagentPartIcon::running:
      break;
  }
  return "content-loading-symbolic";
}

Gtk::Widget* subagentPart(const Part& part) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->set_name(subagentPartKey(part));
  const SubagentPartIcon state = subagentPartIcon(part);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name(iconNameFor(state), Gtk::ICON_SIZE_MENU);
  icon->set_pixel_size(14);
  icon->set_valign(Gtk::ALIGN_START);
  row->pack_start(*icon, false, false);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* title = Gtk::make_managed<Gtk::Label>(subagentPartTitle(part));
  title->set_name("subagent_part_title");
  title->set_xalign(0);
  title->set_line_wrap(true);
  // GTK applies the line limit only to a label that both wraps and ellipsizes, so all three
  // settings are needed for a long title to end after two lines.
  title->set_lines(2);
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  title->get_style_context()->add_class("chat_timeline_title");
  column->pack_start(*title, false, false);
  // Worked out apart from the icon state: an error status is enough, and so is a tool with
  // non-empty error text whatever its status. An error that is present but empty does not count.
  const bool failed =
      part.status == ToolPartState::error || (part.tool && part.tool->error && !part.tool->error->empty());
  if (const std::optional<ToolPreview> detail = subagentPartDetail(part)) {
    column->pack_start(*Gtk::make_managed<ChatToolPreviewSurface>(*detail, failed), false, false);
  }
  row->pack_start(*column, true, true);
  followScreenTheme(*row, [icon, title, state](const ThemeData& theme) {
    const AppAgentUiColors colors = agentUiColors(theme);
    // Only failed and blocked replace the muted tint; done, thinking and running keep it, as the
    // title does in each state.
    Color tint = colors.timelineMuted;
    if (state == SubagentPartIcon::failed) tint = colors.toolFailed;
    if (state == SubagentPartIcon::blocked) tint = colors.toolBlocked;
    icon->override_color(Gdk::RGBA(tint.css()));
    title->override_color(Gdk::RGBA(colors.timelineMuted.css()));
  });
  return row;
}

}  // namespace

ChatSubagentTimeline::ChatSubagentTimeline(const std::vector<Part>& parts) : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8) {
  set_name("chat_subagent_timeline");
  if (parts.empty()) {
    // Without this a parent's show_all would make the empty box visible again after hide.
    set_no_show_all(true);
    hide();
    return;
  }
  auto* rule = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
  rule->set_size_request(2, -1);
  pack_start(*rule, false, false);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  for (const Part& part : parts) column->pack_start(*subagentPart(part), false, false);
  pack_start(*column, true, true);
  followScreenTheme(
      *rule, [rule](const ThemeData& theme) { rule->setDecoration({.color = theme.colorScheme.outlineVariant}); });
  show_all();
}

}  // namespace tessarel
