/*
 * Shows that an answer is on its way: a spinner beside one line of text, with reasoning below when
 * the inputs carry some. inputs_ and verb_ are what the display is made from; setInputs replaces
 * the first, a periodic timer the second, and refresh redraws the line and the reasoning from
 * them.
 */
#include "shared/src/widgets/chat/chat_thinking_indicator.h"

#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <chrono>
#include <utility>

#include "shared/src/models/chat/spinner_verbs.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/chat/chat_markdown_body.h"
#include "shared/src/widgets/daily_mascot_avatar.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

// The verb is drawn at random once per widget and stays through setInputs; only the timer changes
// it.
ChatThinkingIndicator::ChatThinkingIndicator(const std::filesystem::path& assetsDir, ChatThinkingIndicatorInputs inputs)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8), inputs_(std::move(inputs)), verb_(getRandomSpinnerVerb()) {
  set_name("chat_thinking_indicator");
  auto* avatar = Gtk::make_managed<DailyTuvoAvatar>(assetsDir, 28);
  avatar->set_valign(Gtk::ALIGN_START);
  pack_start(*avatar, false, false);
  auto* bubble = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
  bubble->set_orientation(Gtk::ORIENTATION_VERTICAL);
  bubble->set_spacing(6);
  bubble->get_style_context()->add_class("chat_thinking_bubble");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_size_request(14, 14);
  spinner->start();
  row->pack_start(*spinner, false, false);
  line_ = Gtk::make_managed<Gtk::Label>();
  line_->set_name("chat_thinking_indicator_text");
  line_->set_xalign(0);
  line_->set_ellipsize(Pango::ELLIPSIZE_END);
  line_->get_style_context()->add_class("chat_thinking_line");
  row->pack_start(*line_, true, true);
  bubble->pack_start(*row, false, false);
  reasoning_ = Gtk::make_managed<ChatMarkdownBody>(nullptr);
  reasoning_->set_name("chat_thinking_indicator_reasoning");
  reasoning_->get_style_context()->add_class("chat_thinking_reasoning");
  // Keeps the show_all of this widget or a parent from revealing the reasoning; refresh alone
  // decides whether it is seen.
  reasoning_->set_no_show_all(true);
  bubble->pack_start(*reasoning_, false, false);
  pack_start(*bubble, false, false);
  followScreenTheme(*bubble, [bubble, spinner](const ThemeData& theme) {
    bubble->setDecoration(
        {.color = theme.colorScheme.surfaceContainerHighest.withOpacity(0.7), .radius = BorderRadius::circular(14)});
    spinner->override_color(Gdk::RGBA(theme.colorScheme.primary.css()));
  });
  show_all();
  refresh();
  // Each tick reads the current inputs_, so the choice follows the latest setInputs. When
  // nextThinkingVerb gives nothing, the verb and the line stay as they are.
  rotation_ = platform::Clock::current().periodic(std::chrono::seconds(kThinkingVerbPeriodSeconds), [this] {
    if (std::optional<std::string> next = nextThinkingVerb(inputs_, verb_)) {
      verb_ = std::move(*next);
      refresh();
    }
  });
}

void ChatThinkingIndicator::setInputs(ChatThinkingIndicatorInputs inputs) {
  // Equal inputs skip the redraw, so repeated updates don't set the same markdown again.
  if (inputs == inputs_) return;
  inputs_ = std::move(inputs);
  refresh();
}

std::string ChatThinkingIndicator::text() const { return line_->get_text(); }

// Reads the reasoning's own flag, so it can be true while a parent is hidden.
bool ChatThinkingIndicator::showsReasoning() const { return reasoning_->get_visible(); }

void ChatThinkingIndicator::refresh() {
  line_->set_text(thinkingDisplayText(inputs_, verb_));
  const std::optional<std::string> reasoning = thinkingReasoning(inputs_);
  if (reasoning) reasoning_->setMarkdown(*reasoning);
  // Without reasoning the body is hidden but keeps its old markdown, which the next text replaces
  // before it is shown.
  reasoning_->set_visible(reasoning.has_value());
  if (reasoning) reasoning_->show_all();
}

}  // namespace tessarel
