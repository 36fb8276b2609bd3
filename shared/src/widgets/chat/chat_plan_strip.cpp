/*
 * Turns a session's goal, plan, items and servers into a strip that is either one clickable line
 * or an open block. A provider value goes to apply(), which stores it in inputs_ and calls
 * rebuild(); setExpanded() ends in the same rebuild(), which discards the children and builds the
 * form that expanded_ asks for. State that must survive a rebuild therefore lives in members and
 * not in widgets: expanded_ and the open flags of the two finished groups. The rule functions
 * decide what the rows say, and this code picks their icons, style classes and layout. The plan's
 * text opens in an overlay dialog that works on its own copy.
 */
#include "shared/src/widgets/chat/chat_plan_strip.h"

#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/expander.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/chat/chat_markdown_body.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {
namespace {

// Upper limit of the dialog's column in pixels. openPlan() also uses it as the window width when
// there is no top-level widget; the column is then 0.85 * 560 = 476 wide.
constexpr int kPlanDialogMaxWidth = 560;

// Maps a tone to the style class that the theme's CSS can colour. The switch has no default, so a
// compiler can warn about a tone added later; until it is handled, such a tone gets the normal
// class.
const char* toneClass(ChatPlanStripTone tone) {
  switch (tone) {
    case ChatPlanStripTone::primary:
      return "plan_strip_primary";
    case ChatPlanStripTone::success:
      return "plan_strip_success";
    case ChatPlanStripTone::error:
      return "plan_strip_error";
    case ChatPlanStripTone::muted:
      return "plan_strip_muted";
    case ChatPlanStripTone::normal:
      break;
  }
  return "plan_strip_normal";
}

// Maps a mark to a themed icon name. Pending leaves the switch and takes the last return, as would
// a mark without a case of its own.
const char* markIcon(ChatPlanStripMark mark) {
  switch (mark) {
    case ChatPlanStripMark::done:
      return "emblem-ok-symbolic";
    case ChatPlanStripMark::inProgress:
      return "media-playback-start-symbolic";
    case ChatPlanStripMark::failure:
      return "window-close-symbolic";
    case ChatPlanStripMark::goal:
      return "find-location-symbolic";
    case ChatPlanStripMark::pending:
      break;
  }
  return "media-record-symbolic";
}

// Returns a managed widget, like the other helpers here: the caller has to pack it into a
// container, which then owns it.
Gtk::Image& markImage(ChatPlanStripMark mark, ChatPlanStripTone tone) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(markIcon(mark), Gtk::ICON_SIZE_MENU);
  // Overrides the menu icon size set above, so marks are 14 px in any icon theme.
  image->set_pixel_size(14);
  // Holds the mark beside the first line when the text next to it wraps.
  image->set_valign(Gtk::ALIGN_START);
  image->get_style_context()->add_class(toneClass(tone));
  return *image;
}

Gtk::Image& chevron(const char* icon) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(icon, Gtk::ICON_SIZE_MENU);
  image->get_style_context()->add_class(toneClass(ChatPlanStripTone::muted));
  return *image;
}

// The text is taken literally, not as markup, so characters such as "<" in a plan item show as
// they are. The tone and the size are separate classes and combine freely.
Gtk::Label& label(const std::string& text, const char* name, ChatPlanStripTone tone, bool small = false) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_name(name);
  label->set_xalign(0);
  label->get_style_context()->add_class(toneClass(tone));
  if (small) label->get_style_context()->add_class("plan_strip_small");
  return *label;
}

// Changes the label in place and returns the same reference, so the call can be nested in a
// pack_start. Ellipsizing also lowers the label's minimum width, which stops a long title from
// forcing the strip wider.
Gtk::Label& oneLine(Gtk::Label& label) {
  label.set_ellipsize(Pango::ELLIPSIZE_END);
  label.set_single_line_mode(true);
  return label;
}

// A small label with a chip class on top; it is centred so that it keeps its own height in a
// taller row.
Gtk::Label& chip(const std::string& text, const char* name, ChatPlanStripTone tone) {
  Gtk::Label& chip = label(text, name, tone, true);
  chip.get_style_context()->add_class("plan_strip_chip");
  chip.set_valign(Gtk::ALIGN_CENTER);
  return chip;
}

// Lays out one item as mark, text and optional agent. The text takes the spare width, which pushes
// the agent's name to the right edge.
Gtk::Widget& itemRow(const ChatPlanStripItemRow& row) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  box->set_name("chat_plan_strip_row");
  box->pack_start(markImage(row.mark, row.markTone), false, false);
  Gtk::Label& text =
      label(row.text, "chat_plan_strip_row_text", row.muted ? ChatPlanStripTone::muted : ChatPlanStripTone::normal);
  text.set_line_wrap(true);
  // Breaks inside a word when the word alone is wider than the line, so a long path or identifier
  // cannot widen the strip.
  text.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  text.set_valign(Gtk::ALIGN_START);
  // Strikes the text through with a Pango attribute instead of markup, so the item's text needs no
  // escaping.
  if (row.struck) {
    Pango::AttrList attributes;
    Pango::Attribute strike = Pango::Attribute::create_attr_strikethrough(true);
    attributes.insert(strike);
    text.set_attributes(attributes);
  }
  box->pack_start(text, true, true);
  if (row.agent)
    box->pack_start(label(*row.agent, "chat_plan_strip_row_agent", ChatPlanStripTone::muted, true), false, false);
  return *box;
}

// Like itemRow(), but here the label keeps its natural width and the optional trail takes the
// rest, cut with an ellipsis.
Gtk::Widget& serverRow(const ChatPlanStripServerRow& row) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  box->set_name("chat_plan_strip_server");
  box->pack_start(markImage(row.mark, row.markTone), false, false);
  box->pack_start(label(row.label, "chat_plan_strip_server_label", ChatPlanStripTone::muted, true), false, false);
  if (row.trail) {
    Gtk::Label& trail = oneLine(label(*row.trail, "chat_plan_strip_server_trail", row.trailTone, true));
    // Bold marks a successful trail that says something other than the plain "ready". With the
    // success tone "ready" stays regular and another text turns bold; with another tone nothing
    // turns bold.
    if (row.trailTone == ChatPlanStripTone::success && row.trail != "ready") {
      trail.get_style_context()->add_class("plan_strip_bold");
    }
    box->pack_start(trail, true, true);
  }
  return *box;
}

// The plan as it was when opened: later changes of the plan do not reach it.
std::unique_ptr<Gtk::Widget> planDialogCard(const GoAgentPlanSummary& plan, int screenWidth,
                                            const OverlayDialogComplete<bool>& complete) {
  // The theme is read once, while the card is built, so a dialog that is already open keeps its
  // colours when the theme changes.
  const ThemeData theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  // A fully transparent dialog background counts as not set and gives way to the scheme's surface
  // colour, or the window would show through the card.
  auto card = std::make_unique<DecoratedBox>(BoxDecoration{
      .color = theme.dialogTheme.backgroundColor.alpha() > 0 ? theme.dialogTheme.backgroundColor : scheme.surface,
      .radius = AppShape::mdBorder});
  card->set_name("chat_plan_dialog");
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  // Goes through pointers to the four margin setters to give each side the same 20 px.
  for (auto side : {&Gtk::Widget::set_margin_start, &Gtk::Widget::set_margin_end, &Gtk::Widget::set_margin_top,
                    &Gtk::Widget::set_margin_bottom}) {
    (column->*side)(20);
  }
  // Takes 85 % of the given width up to the limit: 600 gives 510, while 1000 would give 850 and is
  // cut to 560.
  const int width = std::min(static_cast<int>(0.85 * screenWidth), kPlanDialogMaxWidth);
  column->set_size_request(width, -1);
  card->pack_start(*column, true, true);
  auto* title = Gtk::make_managed<Gtk::Label>(chatPlanDialogTitle(plan));
  title->set_name("chat_plan_dialog_title");
  title->set_xalign(0);
  title->get_style_context()->add_class("plan_strip_bold");
  column->pack_start(*title, false, false);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // The scroller takes the height of its text up to the limit below, so a short plan gets a small
  // dialog and a plan taller than 480 px scrolls.
  scroll->set_propagate_natural_height(true);
  scroll->set_max_content_height(480);
  auto* body = Gtk::make_managed<ChatMarkdownBody>();
  body->set_name("chat_plan_dialog_body");
  body->setMarkdown(plan.markdown);
  scroll->add(*body);
  column->pack_start(*scroll, true, true);
  auto* close = Gtk::make_managed<Gtk::Button>("Close");
  close->set_name("chat_plan_dialog_close");
  close->set_relief(Gtk::RELIEF_NONE);
  close->set_halign(Gtk::ALIGN_END);
  // Captures a copy, because the parameter is a reference that need not outlive this call. The
  // value passed just ends the dialog; openPlan() does not read it.
  close->signal_clicked().connect([complete] { complete(true); });
  column->pack_start(*close, false, false);
  card->show_all();
  return card;
}

}  // namespace

ChatPlanStrip::ChatPlanStrip(platform::ProviderContainer& container, std::string sessionKey)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4) {
  set_name("chat_plan_strip");
  // rebuild() alone decides whether the strip is seen; without this a show_all on a parent would
  // reveal it empty.
  set_no_show_all(true);
  get_style_context()->add_class("chat_plan_strip");
  platform::bindProvider(*this, container, chatPlanStripInputsProvider(std::move(sessionKey)),
                         [this](const ChatPlanStripInputs& inputs) { apply(inputs); });
}

void ChatPlanStrip::apply(const ChatPlanStripInputs& inputs) {
  inputs_ = inputs;
  rebuild();
}

// The early return spares a rebuild when nothing changes. The flag is not reset when the inputs
// become empty, so a strip that fills again returns in the form it had.
void ChatPlanStrip::setExpanded(bool expanded) {
  if (expanded == expanded_) return;
  expanded_ = expanded;
  rebuild();
}

// Starts from nothing each time, so the build functions can simply append and need not compare
// with earlier widgets. With empty inputs the strip is hidden after its children are gone.
void ChatPlanStrip::rebuild() {
  discardChildren(*this);
  if (chatPlanStripIsEmpty(inputs_)) {
    hide();
    return;
  }
  if (expanded_) {
    buildExpanded();
  } else {
    buildCollapsed();
  }
  show_all_children();
  show();
}

// The whole line is one button, so a click anywhere on it expands the strip. Absent parts are
// skipped, and the current item, if there is one, takes the spare width.
void ChatPlanStrip::buildCollapsed() {
  const ChatPlanStripCollapsed line = chatPlanStripCollapsed(inputs_);
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name("chat_plan_strip_collapsed");
  button->set_relief(Gtk::RELIEF_NONE);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->pack_start(chevron("pan-end-symbolic"), false, false);
  row->pack_start(oneLine(label(line.title, "chat_plan_strip_title", ChatPlanStripTone::normal)), false, true);
  if (line.progress) {
    row->pack_start(label(*line.progress, "chat_plan_strip_progress", ChatPlanStripTone::muted, true), false, false);
  }
  if (line.mcpSummary) {
    row->pack_start(label(*line.mcpSummary, "chat_plan_strip_mcp", ChatPlanStripTone::muted, true), false, false);
  }
  if (line.currentItem) {
    row->pack_start(markImage(ChatPlanStripMark::inProgress, ChatPlanStripTone::primary), false, false);
    row->pack_start(oneLine(label(*line.currentItem, "chat_plan_strip_current", ChatPlanStripTone::primary)), true,
                    true);
  }
  button->add(*row);
  button->signal_clicked().connect([this] { setExpanded(true); });
  pack_start(*button, false, false);
}

// Appends from top to bottom: goal, header, grouped items, servers. The order of the calls is the
// order on screen.
void ChatPlanStrip::buildExpanded() {
  if (inputs_.goal) {
    const ChatPlanStripGoalRow goal = chatPlanStripGoalRow(*inputs_.goal);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    column->set_name("chat_plan_strip_goal");
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    row->pack_start(markImage(ChatPlanStripMark::goal, goal.tone), false, false);
    Gtk::Label& objective = label(goal.objective, "chat_plan_strip_goal_objective", ChatPlanStripTone::normal);
    objective.get_style_context()->add_class("plan_strip_bold");
    objective.set_line_wrap(true);
    // A line limit takes effect on a label that both wraps and ellipsizes, so the three settings
    // belong together: a long objective ends in an ellipsis on its second line.
    objective.set_lines(2);
    objective.set_ellipsize(Pango::ELLIPSIZE_END);
    row->pack_start(objective, true, true);
    // The status is a plain string, not an optional, so an empty one means no chip.
    if (!goal.status.empty())
      row->pack_start(chip(goal.status, "chat_plan_strip_goal_status", goal.tone), false, false);
    if (goal.progress) {
      row->pack_start(label(*goal.progress, "chat_plan_strip_goal_progress", ChatPlanStripTone::muted, true), false,
                      false);
    }
    column->pack_start(*row, false, false);
    if (goal.blocker) {
      Gtk::Label& blocker = oneLine(label(*goal.blocker, "chat_plan_strip_goal_blocker", ChatPlanStripTone::error));
      // Aligns the blocker with the objective above it: 14 px of mark plus 6 px of row spacing
      // make 20.
      blocker.set_margin_start(20);
      column->pack_start(blocker, false, false);
    }
    pack_start(*column, false, false);
  }

  const ChatPlanStripHeader header = chatPlanStripHeader(inputs_);
  auto* headerBox = Gtk::make_managed<Gtk::EventBox>();
  headerBox->set_name("chat_plan_strip_header");
  // An event box gets no button releases unless it asks for them, and the handler below would not
  // run.
  headerBox->add_events(Gdk::BUTTON_RELEASE_MASK);
  // Returning true ends the handling of the release here, so it does not travel on to the strip's
  // parents.
  headerBox->signal_button_release_event().connect([this](GdkEventButton*) {
    // Collapsing rebuilds the strip: leave the handler first.
    platform::runLater(scope_, [this] { setExpanded(false); });
    return true;
  });
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->pack_start(chevron("pan-down-symbolic"), false, false);
  // Both branches give the title label the same name, so styles and lookups work whether or not it
  // is a link.
  if (header.opensPlan) {
    auto* link = Gtk::make_managed<Gtk::Button>();
    link->set_name("chat_plan_strip_plan_link");
    link->set_relief(Gtk::RELIEF_NONE);
    link->add(oneLine(label(header.title, "chat_plan_strip_title", ChatPlanStripTone::normal)));
    link->signal_clicked().connect([this] { openPlan(); });
    row->pack_start(*link, false, true);
  } else {
    row->pack_start(oneLine(label(header.title, "chat_plan_strip_title", ChatPlanStripTone::normal)), false, true);
  }
  if (header.planStatus) {
    row->pack_start(chip(*header.planStatus, "chat_plan_strip_plan_status", ChatPlanStripTone::primary), false, false);
  }
  // Packed from the end, so the progress sits at the right edge whatever comes before it.
  if (header.progress) {
    row->pack_end(label(*header.progress, "chat_plan_strip_progress", ChatPlanStripTone::muted, true), false, false);
  }
  headerBox->add(*row);
  pack_start(*headerBox, false, false);

  const ChatPlanStripGroups groups = chatPlanStripGroups(inputs_);
  if (!groups.empty()) pack_start(groupedList(groups), false, false);

  const std::vector<ChatPlanStripServerRow> servers = chatPlanStripServerRows(inputs_);
  for (const ChatPlanStripServerRow& server : servers) pack_start(serverRow(server), false, false);
  // Leaves a little room below the last server row; without servers no empty box is added.
  if (!servers.empty()) {
    auto* gap = Gtk::make_managed<Gtk::Box>();
    gap->set_size_request(-1, 4);
    pack_start(*gap, false, false);
  }
}

// Lists active items directly and puts each finished group under an expander. The list grows with
// its rows up to kListMaxHeight and scrolls beyond that.
Gtk::Widget& ChatPlanStrip::groupedList(const ChatPlanStripGroups& groups) {
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_name("chat_plan_strip_list");
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->set_propagate_natural_height(true);
  scroll->set_max_content_height(kListMaxHeight);
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  for (const ChatPlanStripItemRow& row : groups.active) list->pack_start(itemRow(row), false, false);
  // Builds one finished group. The open parameter refers to a member of the strip, so the choice
  // of the user outlasts the expander, which is thrown away on each rebuild.
  auto group = [this, list](const char* title, const char* name, const std::vector<ChatPlanStripItemRow>& rows,
                            bool& open) {
    // A group without rows gets no expander, and its flag stays as it was for the time when rows
    // come back.
    if (rows.empty()) return;
    const std::string text = chatPlanStripGroupTitle(title, rows.size());
    auto* expander = Gtk::make_managed<Gtk::Expander>();
    expander->set_name(name);
    auto* heading = Gtk::make_managed<Gtk::Label>(text);
    heading->set_name(std::string(name) + "_title");
    heading->set_size_request(-1, 48);
    for (const char* each : {"plan_strip_muted", "plan_strip_small", "plan_strip_bold"}) {
      heading->get_style_context()->add_class(each);
    }
    expander->set_label_widget(*heading);
    // Gives assistive technology the same text as the heading, since the label is a custom widget.
    expander->get_accessible()->set_name(text);
    auto* rowsBox = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    for (const ChatPlanStripItemRow& row : rows) rowsBox->pack_start(itemRow(row), false, false);
    expander->add(*rowsBox);
    // Restored before the handler is connected, so building the expander does not write to the
    // flag.
    expander->set_expanded(open);
    // Capturing the reference binds to the member it refers to and not to a local, so the handler
    // can still write to it after this lambda has returned.
    expander->property_expanded().signal_changed().connect([expander, &open] { open = expander->get_expanded(); });
    list->pack_start(*expander, false, false);
  };
  group("Completed", "chat_task_status_group_completed", groups.completed, completedOpen_);
  group("Unsuccessful", "chat_task_status_group_unsuccessful", groups.unsuccessful, unsuccessfulOpen_);
  scroll->add(*list);
  return *scroll;
}

void ChatPlanStrip::openPlan() {
  if (!inputs_.plan || inputs_.plan->markdown.empty()) return;
  // Copied because a new provider value replaces inputs_ while the dialog may still be open; the
  // builder then carries its own copy.
  const GoAgentPlanSummary plan = *inputs_.plan;
  Gtk::Widget* top = get_toplevel();
  // Uses the width of the window as the measure for the dialog, not that of the monitor.
  const int screenWidth = top ? top->get_allocated_width() : kPlanDialogMaxWidth;
  OverlayDialogBuilder<bool> builder = [plan, screenWidth](OverlayDialogComplete<bool> complete) {
    return planDialogCard(plan, screenWidth, complete);
  };
  // Runs the dialog as work on scope_, a member of the strip, and returns without waiting for it
  // to be closed.
  platform::spawn(scope_, showOverlayDialog<bool>(*this, std::move(builder)));
}

}  // namespace tessarel
