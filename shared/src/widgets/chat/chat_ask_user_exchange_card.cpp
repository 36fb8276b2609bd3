/*
 * Builds the card once from an exchange and afterwards changes just its colours. The constructor
 * packs the optional header, the question and a row with the reply icon and the answer, then gives
 * followScreenTheme a callback that derives the background, border, icon and header colours from
 * the theme's primary colour. The exchange is not kept, so a changed one needs a new card.
 */
#include "shared/src/widgets/chat/chat_ask_user_exchange_card.h"

#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/chat/chat_text_label.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
ChatAskUserExchangeCard::ChatAskUserExchangeCard(const AskUserExchange& exchange) : DecoratedBox(BoxDecoration{}) {
  set_name("chat_ask_user_exchange_card");
  set_orientation(Gtk::ORIENTATION_VERTICAL);
  set_spacing(4);
  set_margin_start(36);
  set_margin_end(36);
  get_style_context()->add_class("chat_ask_user_card");
  // Stays null when the exchange has no header, which the theme callback tests before colouring
  // it.
  Gtk::Label* header = nullptr;
  if (exchange.header) {
    header = makeChatTextLabel(*exchange.header, "chat_ask_user_header", "chat_ask_user_header");
    pack_start(*header, false, false);
  }
  pack_start(*makeChatTextLabel(exchange.question, "chat_ask_user_question", "chat_ask_user_question"), false, false);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* reply = Gtk::make_managed<Gtk::Image>();
  reply->set_from_icon_name("mail-reply-sender-symbolic", Gtk::ICON_SIZE_MENU);
  reply->set_pixel_size(14);
  reply->set_valign(Gtk::ALIGN_START);
  row->pack_start(*reply, false, false);
  row->pack_start(*makeChatTextLabel(exchange.answer, "chat_ask_user_answer", "chat_ask_user_answer"), true, true);
  pack_start(*row, false, false);
  // The callback holds bare pointers to managed children, so neither may be removed from the card
  // while it can still run.
  followScreenTheme(*this, [this, header, reply](const ThemeData& theme) {
    const Color primary = theme.colorScheme.primary;
    setDecoration({.color = primary.withOpacity(0.06),
                   .border = BoxBorder{primary.withOpacity(0.18), 1},
                   .radius = BorderRadius::circular(8)});
    reply->override_color(Gdk::RGBA(primary.css()));
    if (header) header->override_color(Gdk::RGBA(primary.css()));
  });
  show_all();
}

}  // namespace tessarel
