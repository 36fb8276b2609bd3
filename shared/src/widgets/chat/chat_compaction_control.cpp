/*
 * Builds one button in either of two forms and switches it between idle and running. The
 * constructor makes both the icon and the spinner, adds a label outside the status bar, and ends
 * with setCompacting(false), so that text, tooltip and visibility are settled in that one method.
 * A click just calls onCompact; the running state has to be set from outside.
 */
#include "shared/src/widgets/chat/chat_compaction_control.h"

#include <gtkmm/box.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <utility>

#include "shared/src/widgets/chat/state/chat_composer_rules.h"

namespace tessarel {

ChatCompactionControl::ChatCompactionControl(bool inStatusBar, std::function<void()> onCompact)
    : inStatusBar_(inStatusBar) {
  set_name("chat_compaction_action");
  get_style_context()->add_class(inStatusBar_ ? "chat_compaction_icon" : "chat_compaction_chip");
  set_relief(Gtk::RELIEF_NONE);
  set_halign(Gtk::ALIGN_START);
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  icon_ = Gtk::make_managed<Gtk::Image>("edit-cut-symbolic", Gtk::ICON_SIZE_MENU);
  spinner_ = Gtk::make_managed<Gtk::Spinner>();
  spinner_->set_size_request(16, 16);
  // Keeps the show_all below from revealing the spinner beside the icon.
  spinner_->set_no_show_all(true);
  content->pack_start(*icon_, false, false);
  content->pack_start(*spinner_, false, false);
  if (!inStatusBar_) {
    label_ = Gtk::make_managed<Gtk::Label>();
    content->pack_start(*label_, false, false);
  }
  content->show_all();
  add(*content);
  signal_clicked().connect(std::move(onCompact));
  setCompacting(false);
}

void ChatCompactionControl::setCompacting(bool compacting) {
  const std::string text = chatCompactionLabel(compacting);
  // Null in the status bar form, where the tooltip carries the text instead.
  if (label_) label_->set_text(text);
  set_tooltip_text(inStatusBar_ ? text : "Reduce chat context before it reaches the compaction limit");
  set_sensitive(!compacting);
  icon_->set_visible(!compacting);
  spinner_->set_visible(compacting);
  if (compacting) {
    spinner_->start();
  } else {
    spinner_->stop();
  }
}

}  // namespace tessarel
