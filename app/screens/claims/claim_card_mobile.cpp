/*
 * Lays out one claim as a vertical card: a title row with a menu, a separator, the claim's facts
 * and a row of buttons. The texts are computed once from the event in the constructor, so a
 * changed claim needs a new card. Opening the claim is a single callback shared by the menu, the
 * details button and the card itself, whereas creating an assessment always goes through the
 * button the caller passes in.
 */
#include "app/screens/claims/claim_card_mobile.h"

#include <gtkmm/button.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/separator.h>

#include <string>

#include "app/services/providers/claim_view_rules.h"
#include "shared/src/models/event.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"

namespace tessarel {
namespace {

// An icon in the primary colour beside a small label over its one-line value.
Gtk::Widget* infoItem(const ThemeData& theme, const std::string& icon, const std::string& label,
                      const std::string& value, const std::string& name) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->pack_start(*makeColoredIcon(icon, 16, theme.colorScheme.primary), false, false);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  column->pack_start(*makeSingleLineLabel(label, theme.textTheme.labelSmall, theme.colorScheme.onSurfaceVariant), false,
                     false);
  // Only the value label takes the given name, so "claim_card_status", for example, finds the
  // status text and not its caption.
  column->pack_start(*makeSingleLineLabel(value, theme.textTheme.bodyMedium, theme.colorScheme.onSurface, name), false,
                     false);
  // The text column takes the width left beside the icon, which gives the single-line labels as
  // much room as the row has.
  row->pack_start(*column, true, true);
  return row;
}

}  // namespace

// `event` must not be null. The card packs `createButton` into its own button row, so the button
// must not already sit in another container.
ClaimCardMobile::ClaimCardMobile(const std::shared_ptr<Event>& event, Gtk::Button& createButton,
                                 std::function<void()> viewDetails)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("claim_card_" + event->id.value_or(""));
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);

  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* address = makeStyledLabel(claimAddressText(*event), theme.textTheme.titleMedium, theme.colorScheme.onSurface,
                                  "claim_card_address");
  // The line limit works only together with wrapping and ellipsizing: GTK ignores it unless both
  // are set. A long address thus fills two lines and ends in an ellipsis instead of stretching the
  // card.
  address->set_lines(2);
  address->set_line_wrap(true);
  address->set_ellipsize(Pango::ELLIPSIZE_END);
  address->set_xalign(0);
  titles->pack_start(*address, false, false);
  // A missing name and an empty one are treated alike: no label is added, so no blank line appears
  // under the address.
  if (event->name && !event->name->empty()) {
    auto* name = makeStyledLabel(*event->name, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant);
    name->set_lines(2);
    name->set_line_wrap(true);
    name->set_ellipsize(Pango::ELLIPSIZE_END);
    name->set_xalign(0);
    titles->pack_start(*name, false, false);
  }
  top->pack_start(*titles, true, true);
  auto* menu = Gtk::make_managed<Gtk::MenuButton>();
  menu->set_name("claim_card_menu");
  nameIconControl(*menu, "More actions");
  menu->set_relief(Gtk::RELIEF_NONE);
  Gtk::Label* menuIcon = makeMaterialIcon("more_vert", 20);
  // The icon is a label whose text is the glyph, so the menu button gets its readable name from
  // nameIconControl above instead.
  hideIconGlyph(*menuIcon);
  menu->add(*menuIcon);
  auto* popup = Gtk::make_managed<Gtk::Menu>();
  auto* createItem = Gtk::make_managed<Gtk::MenuItem>("Create Assessment");
  createItem->set_name("create_assessment");
  // Passes the choice on as a click, so the menu shares the button's own handling and holds no
  // creation code. The captured reference stays usable because the button is packed into the same
  // card as this menu.
  createItem->signal_activate().connect([&createButton] { createButton.clicked(); });
  auto* detailsItem = Gtk::make_managed<Gtk::MenuItem>("View Details");
  detailsItem->set_name("view_details");
  detailsItem->signal_activate().connect(viewDetails);
  popup->append(*createItem);
  popup->append(*detailsItem);
  popup->show_all();
  menu->set_popup(*popup);
  // Keeps the menu button level with the first line when the address or name wraps and the row
  // grows taller.
  menu->set_valign(Gtk::ALIGN_START);
  top->pack_end(*menu, false, false);
  content->pack_start(*top, false, false);
  content->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);

  auto* facts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  // Gives both facts equal width whatever their text: in a row 312 pixels wide, the 12 pixels of
  // spacing leave 150 for each.
  facts->set_homogeneous(true);
  facts->pack_start(*infoItem(theme, "tag", "Claim Number", claimNumberText(*event), "claim_card_number"), true, true);
  facts->pack_start(*infoItem(theme, "calendar_today", "Date", claimDateText(*event), "claim_card_date"), true, true);
  content->pack_start(*facts, false, false);
  content->pack_start(*infoItem(theme, "info", "Status", claimStatusText(*event), "claim_card_status"), false, false);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  // Packed first, so the creation button stands to the left of "View Details" in the right-aligned
  // row.
  actions->pack_start(createButton, false, false);
  auto* details = Gtk::make_managed<Gtk::Button>();
  details->set_name("claim_card_view_details");
  nameControl(*details, "View Details");
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  Gtk::Label* detailsIcon = makeMaterialIcon("visibility", 16);
  hideIconGlyph(*detailsIcon);
  face->pack_start(*detailsIcon, false, false);
  face->pack_start(*Gtk::make_managed<Gtk::Label>("View Details"), false, false);
  details->add(*face);
  // Connecting stores a copy of the callback, so `viewDetails` can still be handed to the card
  // below.
  details->signal_clicked().connect(viewDetails);
  actions->pack_start(*details, false, false);
  content->pack_start(*actions, false, false);
  pack_start(*Gtk::make_managed<AppCard>(*content, theme,
                                         AppCardOptions{.padding = EdgeInsets::all(16), .onTap = viewDetails}),
             false, false);
  show_all();
}

ClaimCardMobile::~ClaimCardMobile() = default;

}  // namespace tessarel
