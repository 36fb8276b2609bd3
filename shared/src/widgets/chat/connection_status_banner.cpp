/*
 * Renders the connection state as a strip with a spinner, a message and a reconnect button. The
 * constructor builds the widgets once, and setContent() then switches those same widgets between
 * hidden, progress and failure.
 */
#include "shared/src/widgets/chat/connection_status_banner.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <utility>

namespace tessarel {

ConnectionStatusBanner::ConnectionStatusBanner(std::function<void()> onReconnect)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8), onReconnect_(std::move(onReconnect)) {
  set_name("chat_connection_banner");
  spinner_ = Gtk::make_managed<Gtk::Spinner>();
  message_ = Gtk::make_managed<Gtk::Label>();
  message_->set_name("chat_connection_banner_message");
  message_->set_xalign(0);
  message_->set_line_wrap(true);
  reconnect_ = Gtk::make_managed<Gtk::Button>(ConnectionBannerContent::kReconnectText);
  reconnect_->set_name("chat_reconnect_button");
  reconnect_->set_relief(Gtk::RELIEF_NONE);
  reconnect_->signal_clicked().connect([this] {
    if (onReconnect_) onReconnect_();
  });
  pack_start(*spinner_, false, false);
  pack_start(*message_, true, true);
  pack_end(*reconnect_, false, false);
  // A parent's show_all() passes the banner and its children by, so setContent() has to show the
  // label as well as the strip itself.
  set_no_show_all(true);
  setContent({});
}

void ConnectionStatusBanner::setContent(const ConnectionBannerContent& content) {
  content_ = content;
  auto style = get_style_context();
  // Both classes go before one is added, so a step from progress to failure does not keep the
  // progress styling.
  style->remove_class("chat_banner_progress");
  style->remove_class("chat_banner_failure");
  if (content.kind == ConnectionBannerContent::Kind::hidden) {
    spinner_->stop();
    hide();
    return;
  }
  const bool progress = content.kind == ConnectionBannerContent::Kind::progress;
  style->add_class(progress ? "chat_banner_progress" : "chat_banner_failure");
  message_->set_text(content.message);
  message_->show();
  spinner_->set_visible(progress);
  if (progress) {
    spinner_->start();
  } else {
    spinner_->stop();
  }
  reconnect_->set_visible(content.offersReconnect);
  show();
}

}  // namespace tessarel
