/*
 * Draws one report as a row or a tile and turns clicks into calls of the given actions, running
 * none of the work itself. The constructor makes the pills and the menu button once, then packs
 * them into whichever of the two layouts was asked for. Outside the assessment tab, buildMenu()
 * fills the popup from the actions that are set, the right to manage and the busy state. The card
 * is not updated in place: a changed report, theme or busy state needs a new card. The handlers
 * pass on the shared report the card holds.
 */
#include "app/screens/reports/report_card.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/separatormenuitem.h>

#include <string>

#include "app/screens/reports/report_card_text.h"
#include "app/screens/reports/report_view_parts.h"
#include "shared/src/models/report.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

// Tiles request one height whether the title takes one line or two, so that a grid of them lines
// up.
constexpr int kTileHeight = 154;

// The switch has no default, so a compiler can warn when a tone is added without a colour. The
// return after it covers a value outside the enum, drawn as muted.
Color toneColor(ReportPillTone tone, const ThemeData& theme) {
  const AppSemanticColors semantic = semanticColors(theme);
  switch (tone) {
    case ReportPillTone::green:
      return semantic.emerald;
    case ReportPillTone::violet:
      return semantic.violet;
    case ReportPillTone::blue:
      return semantic.blue;
    case ReportPillTone::error:
      return theme.colorScheme.error;
    case ReportPillTone::muted:
      return theme.colorScheme.onSurfaceVariant;
  }
  return theme.colorScheme.onSurfaceVariant;
}

Gtk::Label* reportCardTextLabel(const std::string& text, const TextStyle& style, Color color, int lines = 1) {
  return makeReportLabel(text, style, color, {.lines = lines});
}

// A small label on its own colour at 12 %, rounded.
Gtk::Widget* pill(const std::string& text, Color color, const ThemeData& theme, const std::string& name) {
  // A radius far above half the pill's height, for fully round ends at whatever height the font
  // gives.
  auto* box = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = color.withOpacity(0.12), .radius = BorderRadius::circular(999)});
  box->set_name(name);
  // Copied, so that the weight set next does not reach the theme's labelSmall.
  TextStyle style = theme.textTheme.labelSmall;
  style.fontWeight = 600;
  auto* label = reportCardTextLabel(text, style, color);
  label->set_name(name + "_text");
  label->set_margin_start(8);
  label->set_margin_end(8);
  label->set_margin_top(2);
  label->set_margin_bottom(2);
  box->pack_start(*label, false, false);
  box->set_valign(Gtk::ALIGN_CENTER);
  box->set_halign(Gtk::ALIGN_START);
  return box;
}

// A height of -1 makes the bar fill its parent from top to bottom, as the tile uses it; a positive
// one, such as the row's 36, keeps that size and is centred.
Gtk::Widget* accentBar(Color color, int width, int height) {
  auto* bar = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = color, .radius = BorderRadius::circular(2)});
  bar->set_size_request(width, height);
  bar->set_valign(height > 0 ? Gtk::ALIGN_CENTER : Gtk::ALIGN_FILL);
  return bar;
}

}  // namespace

// `now` is read during construction only, so a relative date does not move on while the card stays
// up. `report` must not be null: it is dereferenced at once, though its id may be missing, which
// leaves the widget names ending in "_".
ReportCard::ReportCard(std::shared_ptr<Report> report, bool isTile, bool canManage, const DateTime& now,
                       ReportCardActions actions, bool busy)
    : report_(std::move(report)), actions_(std::move(actions)) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& colors = theme.colorScheme;
  const std::string id = report_->id.value_or("");
  set_name((isTile ? "report_grid_" : "report_card_") + id);
  // The event box then takes input without painting a background of its own, which would show as a
  // square behind the frame's rounded corners.
  set_visible_window(false);

  auto* frame = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = colors.surfaceContainerLowest,
                                                              .border = BoxBorder{colors.outlineVariant, 1},
                                                              .radius = BorderRadius::circular(12)});
  add(*frame);
  frame->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  frame->set_spacing(12);

  TextStyle titleStyle = theme.textTheme.titleSmall;
  titleStyle.fontWeight = isTile ? 700 : 600;
  // The tab form shows the number instead of the assessment's name, which would be the same on
  // every card of one assessment.
  const std::string subtitle = actions_.assessmentTab ? "Report #" + id : reportCardSubtitle(*report_);
  const ReportStatusPillLook status = reportStatusPill(report_->displayStatus());
  auto* typePill = pill("Report", colors.primary, theme, "report_type_pill_" + id);
  auto* statusPill = pill(status.label, toneColor(status.tone, theme), theme, "report_status_pill_" + id);

  // Held as the base class, so that both kinds of button share the styling and packing below.
  Gtk::Button* menuButton = nullptr;
  if (actions_.assessmentTab) {
    menuButton = Gtk::make_managed<Gtk::Button>();
    menuButton->set_name("report_edit_" + id);
    nameIconControl(*menuButton, "Edit report");
    menuButton->add(*makeMaterialIcon("edit", 18));
    // The "Edit report" button calls actions_.open, the same action as a click on the card;
    // actions_.edit is not used in this form.
    menuButton->signal_clicked().connect([this] {
      if (actions_.open) actions_.open(report_);
    });
    // Left empty and attached to nothing, so that menu() still has an object to return in this
    // form.
    menu_ = std::make_unique<Gtk::Menu>();
  } else {
    auto* menu = Gtk::make_managed<Gtk::MenuButton>();
    menu->set_name("report_menu_" + id);
    nameIconControl(*menu, "Report actions");
    menu->add(*makeMaterialIcon("more_vert", 20));
    // Must come before set_popup(), since this call creates the menu that menu_ points to.
    buildMenu(canManage, busy);
    menu->set_popup(*menu_);
    menuButton = menu;
  }
  menuButton->set_relief(Gtk::RELIEF_NONE);
  menuButton->set_valign(Gtk::ALIGN_START);

  if (isTile) {
    frame->set_size_request(-1, kTileHeight);
    frame->pack_start(*accentBar(colors.primary, 4, -1), false, false);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    column->set_margin_top(12);
    column->set_margin_bottom(12);
    column->set_margin_end(12);
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    // The tile allows the title two lines, the row one.
    auto* title = reportCardTextLabel(report_->displayTitle(), titleStyle, colors.onSurface, 2);
    title->set_name("report_title_" + id);
    title->set_valign(Gtk::ALIGN_START);
    top->pack_start(*title, true, true);
    // A report without an update time gets no date label at all, and the title takes the space.
    if (report_->updatedAt) {
      auto* date = reportCardTextLabel(formatReportRelativeDate(*report_->updatedAt, now), theme.textTheme.labelSmall,
                                       colors.onSurfaceVariant);
      date->set_name("report_date_" + id);
      date->set_valign(Gtk::ALIGN_START);
      top->pack_start(*date, false, false);
    }
    top->pack_start(*menuButton, false, false);
    column->pack_start(*top, false, false);
    auto* sub = reportCardTextLabel(subtitle, theme.textTheme.bodySmall, colors.onSurfaceVariant);
    sub->set_name("report_subtitle_" + id);
    column->pack_start(*sub, false, false);
    auto* bottom = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    bottom->pack_start(*typePill, false, false);
    bottom->pack_end(*statusPill, false, false);
    // Packed from the end, so the pills sit at the tile's lower edge whatever height the title
    // takes.
    column->pack_end(*bottom, false, false);
    frame->pack_start(*column, true, true);
    // Tiles share out the width of their grid evenly where there is room; rows do not ask for
    // this.
    set_hexpand(true);
  } else {
    frame->pack_start(*accentBar(colors.primary, 4, 36), false, false);
    auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    text->set_margin_top(10);
    text->set_margin_bottom(10);
    auto* title = reportCardTextLabel(report_->displayTitle(), titleStyle, colors.onSurface);
    title->set_name("report_title_" + id);
    text->pack_start(*title, false, false);
    auto* sub = reportCardTextLabel(subtitle, theme.textTheme.bodySmall, colors.onSurfaceVariant);
    sub->set_name("report_subtitle_" + id);
    text->pack_start(*sub, false, false);
    if (report_->updatedAt) {
      auto* updated = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
      auto* icon = makeMaterialIcon("schedule", 12);
      icon->set_markup(materialIconMarkup("schedule", 12, colors.onSurfaceVariant));
      updated->pack_start(*icon, false, false);
      auto* date = reportCardTextLabel("Updated " + formatReportRelativeDate(*report_->updatedAt, now),
                                       theme.textTheme.labelSmall, colors.onSurfaceVariant);
      date->set_name("report_date_" + id);
      updated->pack_start(*date, false, false);
      text->pack_start(*updated, false, false);
    }
    frame->pack_start(*text, true, true);
    frame->pack_start(*typePill, false, false);
    frame->pack_start(*statusPill, false, false);
    // Replaces the top alignment set above, which suits the tile: in a row the button is centred
    // with the pills.
    menuButton->set_valign(Gtk::ALIGN_CENTER);
    frame->pack_start(*menuButton, false, false);
  }

  add_events(Gdk::BUTTON_RELEASE_MASK);
  // Acts on the primary button only. Returning false for other buttons, or when no open action is
  // set, lets the event travel on to the parents; true stops it here.
  signal_button_release_event().connect([this](GdkEventButton* event) {
    if (event->button != 1 || !actions_.open) return false;
    actions_.open(report_);
    return true;
  });
}

// Defined here because the header only declares Gtk::Menu, and destroying the unique_ptr needs the
// full type.
ReportCard::~ReportCard() = default;

// Starts a new menu, so calling it again would not add the entries twice; the menu button would
// then need the new popup set.
void ReportCard::buildMenu(bool canManage, bool busy) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  menu_ = std::make_unique<Gtk::Menu>();
  const std::string id = report_->id.value_or("");
  // An action that is not set adds no entry, while one that is set but not `offered` adds a greyed
  // one. The handler keeps its own copy of the action and reads report_ when the entry is chosen.
  const auto item = [this](const std::string& name, const std::string& markup,
                           const std::function<void(std::shared_ptr<Report>)>& action, bool offered = true) {
    if (!action) return;
    auto* entry = Gtk::make_managed<Gtk::MenuItem>();
    entry->set_name(name);
    entry->set_sensitive(offered);
    auto* label = Gtk::make_managed<Gtk::Label>();
    label->set_markup(markup);
    label->set_halign(Gtk::ALIGN_START);
    entry->add(*label);
    entry->signal_activate().connect([this, action] { action(report_); });
    menu_->append(*entry);
  };
  // Copying the id changes nothing, so it depends neither on canManage nor on busy.
  item("report_menu_copy_id_" + id, textSpan(id, {}), actions_.copyId);
  // The two flags differ in effect: without canManage the entries are absent, while busy keeps
  // them visible but greyed, so a second archive or delete cannot be started from this card's
  // menu.
  if (canManage) {
    item("report_menu_edit_" + id, textSpan("Edit", {}), actions_.edit, !busy);
    item("report_menu_archive_" + id, textSpan("Archive", {}), actions_.archive, !busy);
    item("report_menu_delete_" + id, styledText("Delete", theme.textTheme.bodyMedium, theme.colorScheme.error),
         actions_.remove, !busy);
  }
  // The popup is not among the card's children, so showing the card would leave its entries
  // hidden.
  menu_->show_all();
}

}  // namespace tessarel
