/*
 * Builds a button header above a revealer and keeps the two in step: a click goes through
 * setExpanded(), which lets a subclass fill the content, then shows the revealer and turns the
 * arrow. The revealer alone stores whether the row is open. Colours are set widget by widget in
 * applyTheme(), from the theme callback and whenever setIcon() brings a new colour.
 */
#include "shared/src/widgets/chat/chat_timeline_row.h"

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/revealer.h>

#include <utility>

#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

ChatTimelineRow::ChatTimelineRow(const std::string& name, const std::string& iconName, ColorFor iconColor,
                                 ColorFor titleColor)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), iconColor_(std::move(iconColor)), titleColor_(std::move(titleColor)) {
  set_name(name);
  set_margin_start(kAvatarIndent);
  header_ = Gtk::make_managed<Gtk::Button>();
  header_->set_name(name + "_header");
  header_->set_relief(Gtk::RELIEF_NONE);
  header_->get_style_context()->add_class("chat_timeline_header");
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  icon_ = Gtk::make_managed<Gtk::Image>();
  icon_->set_from_icon_name(iconName, Gtk::ICON_SIZE_MENU);
  icon_->set_valign(Gtk::ALIGN_START);
  line->pack_start(*icon_, false, false);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  title_ = Gtk::make_managed<Gtk::Label>();
  title_->set_name(name + "_title");
  title_->get_style_context()->add_class("chat_timeline_title");
  subtitle_ = Gtk::make_managed<Gtk::Label>();
  subtitle_->set_name(name + "_subtitle");
  subtitle_->get_style_context()->add_class("chat_timeline_subtitle");
  // GTK applies the limit of two lines only to a label that both wraps and ellipsizes, so these
  // settings belong together.
  for (Gtk::Label* label : {title_, subtitle_}) {
    label->set_xalign(0);
    label->set_line_wrap(true);
    label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
    label->set_lines(2);
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    texts->pack_start(*label, false, false);
  }
  // Keeps the show_all() below, or one on a parent, from bringing back an empty subtitle;
  // setSubtitle() alone decides.
  subtitle_->set_no_show_all(true);
  line->pack_start(*texts, true, true);
  arrow_ = Gtk::make_managed<Gtk::Image>();
  arrow_->set_from_icon_name("pan-end-symbolic", Gtk::ICON_SIZE_MENU);
  arrow_->set_valign(Gtk::ALIGN_START);
  line->pack_end(*arrow_, false, false);
  header_->add(*line);
  pack_start(*header_, false, false);

  revealer_ = Gtk::make_managed<Gtk::Revealer>();
  revealer_->set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_NONE);
  content_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  content_->set_name(name + "_content");
  content_->set_margin_start(24);
  content_->set_margin_top(4);
  revealer_->add(*content_);
  // Shut, the content is hidden as well: a hidden revealer's content is not even measured.
  revealer_->set_no_show_all(true);
  // The show_all() on the row stops at the revealer, so the content box is shown by itself.
  // Children added later must be shown by whoever adds them.
  content_->show_all();
  pack_start(*revealer_, false, false);
  header_->signal_clicked().connect([this] { setExpanded(!expanded()); });
  followScreenTheme(*this, [this](const ThemeData& theme) { applyTheme(theme); });
  show_all();
}

void ChatTimelineRow::setTitle(const std::string& title) { title_->set_text(title); }

void ChatTimelineRow::setSubtitle(const std::optional<std::string>& subtitle) {
  subtitle_->set_text(subtitle.value_or(""));
  subtitle_->set_visible(subtitle && !subtitle->empty());
}

void ChatTimelineRow::setIcon(const std::string& iconName, ColorFor iconColor) {
  icon_->set_from_icon_name(iconName, Gtk::ICON_SIZE_MENU);
  iconColor_ = std::move(iconColor);
  // Colours the new icon now rather than at the next theme change.
  applyTheme(ThemeStyleProvider::currentTheme());
}

bool ChatTimelineRow::expanded() const { return revealer_->get_reveal_child(); }

void ChatTimelineRow::setExpanded(bool expanded) {
  // Runs while the content is still hidden. It also runs for setExpanded(true) on a row already
  // open, so an override must bear repeated calls.
  if (expanded) opening();
  revealer_->set_visible(expanded);
  revealer_->set_reveal_child(expanded);
  arrow_->set_from_icon_name(expanded ? "pan-down-symbolic" : "pan-end-symbolic", Gtk::ICON_SIZE_MENU);
}

std::string ChatTimelineRow::title() const { return title_->get_text(); }

// Reads the label's own flag, not whether it is on screen, so a row inside a shut fold still
// reports its subtitle.
std::string ChatTimelineRow::subtitle() const { return subtitle_->get_visible() ? subtitle_->get_text() : ""; }

void ChatTimelineRow::applyTheme(const ThemeData& theme) {
  const AppAgentUiColors colors = agentUiColors(theme);
  // An empty colour function means muted: the folds pass nullptr and get a muted icon.
  icon_->override_color(Gdk::RGBA((iconColor_ ? iconColor_(theme) : colors.timelineMuted).css()));
  title_->override_color(Gdk::RGBA((titleColor_ ? titleColor_(theme) : colors.timelineMuted).css()));
  subtitle_->override_color(Gdk::RGBA(colors.timelineMuted.css()));
}

}  // namespace tessarel
