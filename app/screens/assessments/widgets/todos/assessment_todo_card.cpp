#include "app/screens/assessments/widgets/todos/assessment_todo_card.h"

#include <glibmm/markup.h>
#include <gtkmm/box.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <utility>

#include "app/screens/assessments/widgets/todos/assessment_todo_labels.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

namespace {

// The frame clock counts in microseconds, so this is 160 ms.
constexpr gint64 kFadeMicroseconds = 160000;

// Takes markup, so callers escape plain text first. GTK honours the line limit only on a label
// that both wraps and ellipsizes, which is why the three settings go together: with a limit of 2,
// a longer text ends in an ellipsis on its second line.
Gtk::Label* wrappedLabel(const std::string& markup, int lines, const std::string& name) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(markup);
  label->set_name(name);
  label->set_xalign(0);
  label->set_line_wrap(true);
  label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  label->set_lines(lines);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  return label;
}

}  // namespace

Gtk::Widget* makeTodoMetaChip(const ThemeData& theme, const std::string& icon, const std::string& label, Color color,
                              const std::string& name) {
  auto* chip =
      Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = color.withOpacity(0.12), .radius = AppShape::pillBorder});
  chip->set_name(name);
  chip->set_valign(Gtk::ALIGN_CENTER);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  row->set_margin_start(8);
  row->set_margin_end(8);
  row->set_margin_top(3);
  row->set_margin_bottom(3);
  row->pack_start(*makeColoredIcon(icon, 13, color), Gtk::PACK_SHRINK);
  TextStyle style = theme.textTheme.labelSmall;
  style.fontWeight = 600;
  row->pack_start(*makeSingleLineLabel(label, style, color, name + "_text"), Gtk::PACK_SHRINK);
  chip->pack_start(*row, Gtk::PACK_SHRINK);
  return chip;
}

AssessmentTodoCard::AssessmentTodoCard(const ThemeData& theme, std::shared_ptr<LineItem> todo, Options options)
    : todo_(std::move(todo)), options_(std::move(options)) {
  const ColorScheme& scheme = theme.colorScheme;
  const LineItem& item = *todo_;
  const std::string id = item.id.value_or("");
  const bool done = isTodoDone(item);
  set_name("todo_card_" + id);
  add_events(Gdk::BUTTON_RELEASE_MASK);
  signal_button_release_event().connect([this](GdkEventButton* event) {
    if (event->button != 1 || !options_.open) return false;
    // The check box's own click completes the todo; it is no tap on the card.
    GtkWidget* target = gtk_get_event_widget(reinterpret_cast<GdkEvent*>(event));
    if (check_ != nullptr && target != nullptr &&
        (target == GTK_WIDGET(check_->gobj()) || gtk_widget_is_ancestor(target, GTK_WIDGET(check_->gobj())))) {
      return false;
    }
    options_.open();
    return true;
  });

  auto* face = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = scheme.surfaceContainerLow,
                                                             .border = BoxBorder{.color = scheme.outlineVariant},
                                                             .radius = AppShape::mdBorder});
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->property_margin() = 12;
  if (options_.updating) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("todo_spinner_" + id);
    spinner->set_size_request(18, 18);
    spinner->start();
    spinner->set_valign(Gtk::ALIGN_START);
    row->pack_start(*spinner, Gtk::PACK_SHRINK);
  } else {
    auto* check = Gtk::make_managed<Gtk::CheckButton>();
    check_ = check;
    check->set_name("todo_checkbox_" + id);
    check->set_active(done);
    check->set_sensitive(static_cast<bool>(options_.toggle));
    check->set_valign(Gtk::ALIGN_START);
    check->get_accessible()->set_name(todoCheckboxLabel(item));
    check->signal_toggled().connect([this, check] {
      if (options_.toggle) options_.toggle(check->get_active());
    });
    row->pack_start(*check, Gtk::PACK_SHRINK);
  }

  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  TextStyle titleStyle = theme.textTheme.titleSmall;
  titleStyle.fontWeight = 700;
  // The title is escaped before the strike-through tags go round it, so a title such as "A & B"
  // stays valid markup and the tags still work.
  std::string title = Glib::Markup::escape_text(todoTitle(item));
  if (done) title = "<s>" + title + "</s>";
  column->pack_start(*wrappedLabel(styledSpan(title, titleStyle, scheme.onSurface), 2, "todo_title_" + id),
                     Gtk::PACK_SHRINK);
  const AssessmentTodoGuidance guidance = AssessmentTodoGuidance::fromTask(item);
  // Only one line of guidance fits the card: the recommended action if there is one, else the
  // reason, and no label when both are empty.
  const std::string line = guidance.recommendedAction.empty() ? guidance.why : guidance.recommendedAction;
  if (!line.empty()) {
    column->pack_start(
        *wrappedLabel(styledSpan(Glib::Markup::escape_text(line), theme.textTheme.bodySmall, scheme.onSurfaceVariant),
                      2, "todo_guidance_" + id),
        Gtk::PACK_SHRINK);
  }
  auto* chips = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  chips->pack_start(*makeTodoMetaChip(theme, "flag", priorityLabel(item.priority), priorityColor(theme, item.priority),
                                      "todo_priority_" + id),
                    Gtk::PACK_SHRINK);
  if (const std::string assignee = assigneeLabel(item); !assignee.empty()) {
    chips->pack_start(*makeTodoMetaChip(theme, "person", assignee, scheme.tertiary, "todo_assignee_" + id),
                      Gtk::PACK_SHRINK);
  }
  if (!item.messages.empty()) {
    chips->pack_start(*makeTodoMetaChip(theme, "chat_bubble_outline", std::to_string(item.messages.size()),
                                        scheme.secondary, "todo_messages_" + id),
                      Gtk::PACK_SHRINK);
  }
  if (!item.attachments.empty()) {
    chips->pack_start(*makeTodoMetaChip(theme, "attach_file", std::to_string(item.attachments.size()), scheme.secondary,
                                        "todo_attachments_" + id),
                      Gtk::PACK_SHRINK);
  }
  column->pack_start(*chips, Gtk::PACK_SHRINK);
  row->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Label* arrow = makeColoredIcon("chevron_right", 22, scheme.onSurfaceVariant);
  arrow->set_tooltip_text("Open todo");
  arrow->set_name("todo_open_" + id);
  row->pack_start(*arrow, Gtk::PACK_SHRINK);
  face->pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  add(*face);

  // fade reads target_, so it is set first. With the default fromOpacity of 1.0 a done card fades
  // down to 0.62, while an open one is at its target already.
  target_ = done ? kDoneOpacity : 1.0;
  fade(options_.fromOpacity);
}

// Moves the opacity in a straight line on the frame clock. From 1.0 to 0.62, a frame 80 ms after
// the first has progress 0.5 and shows 0.81.
void AssessmentTodoCard::fade(double from) {
  if (from == target_) {
    set_opacity(target_);
    return;
  }
  set_opacity(from);
  // -1 means that no frame has come yet. The first tick sets the start, so time between building
  // the card and its first frame does not eat into the fade. The value is shared because it has to
  // outlast this method and be seen by each tick.
  auto start = std::make_shared<gint64>(-1);
  add_tick_callback([this, from, start](const Glib::RefPtr<Gdk::FrameClock>& clock) {
    const gint64 now = clock->get_frame_time();
    if (*start < 0) *start = now;
    // Capped at 1.0, so a late frame lands on the target instead of passing it.
    const double progress = std::min(1.0, static_cast<double>(now - *start) / kFadeMicroseconds);
    set_opacity(from + (target_ - from) * progress);
    // Returning false at full progress removes the tick callback.
    return progress < 1.0;
  });
}

}  // namespace tessarel
