/*
 * Builds the GTK widgets that show properties, as a wide table or a column of cards, with an empty
 * state, headings and paging buttons around them. The public functions choose the layout and pass
 * `actions` down; the button handlers keep copies of its callbacks and report clicks through them.
 * Where `actions` carries a selection, a drawing first prunes it to the ids it shows, then builds
 * check boxes that write to it and are set again from it. The selection belongs to the caller and
 * carries the ticks from one drawing to the next, while the widgets are managed and go with their
 * parent.
 */
#include "app/screens/properties/property_lists.h"

#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <string>

#include "app/screens/properties/property_list_rules.h"
#include "app/services/providers/paginated_properties_notifier.h"
#include "shared/src/models/property.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"

namespace tessarel {
namespace {

std::string idOf(const Property& property) { return property.id.value_or(""); }

// The boxes of one drawing of a list, kept in step with its selection.
struct SelectionBoxes {
  // Not owned: the toggle handlers write through this pointer, so the selection has to live as
  // long as the drawn boxes.
  PropertySelection* selection = nullptr;
  // The ids of this drawing, handed back to the selection on a toggle so it can tell whether the
  // header box is due.
  std::vector<std::string> shown;
  // Stays null for cards, which have no header box.
  Gtk::CheckButton* header = nullptr;
  std::vector<std::pair<std::string, Gtk::CheckButton*>> rows;
  // True while sync() sets the boxes. GTK emits `toggled` for a change made by code as well, and
  // the handlers return early on this flag instead of taking it for a click.
  bool syncing = false;

  // Copies the selection's state to the boxes. Needed after a toggle because one box can change
  // others: the header sets the rows, and the last row ticked sets the header.
  void sync() {
    syncing = true;
    if (header) header->set_active(selection->allTicked());
    for (const auto& [id, box] : rows) box->set_active(selection->isTicked(id));
    syncing = false;
  }
};
using Boxes = std::shared_ptr<SelectionBoxes>;

// Null without a selection. Drops from the selection what the list no longer shows.
Boxes selectionBoxes(const std::vector<std::shared_ptr<Property>>& properties, const PropertyListActions& actions) {
  if (!actions.selection) return nullptr;
  // Shared by the toggle handlers of this drawing, which keep it alive after the builder returns.
  auto boxes = std::make_shared<SelectionBoxes>();
  boxes->selection = actions.selection;
  for (const auto& property : properties) {
    if (property) boxes->shown.push_back(idOf(*property));
  }
  // Comes before any box is made: rowBox() and headerBox() read their first state from the pruned
  // selection.
  boxes->selection->keepShown(boxes->shown);
  return boxes;
}

Gtk::CheckButton* rowBox(const Boxes& boxes, const std::string& id) {
  auto* box = Gtk::make_managed<Gtk::CheckButton>();
  box->set_name("property_select_" + id);
  nameControl(*box, "Select property");
  box->set_valign(Gtk::ALIGN_CENTER);
  // Set before the handler is connected, so restoring a tick on a redraw does not count as a
  // toggle.
  box->set_active(boxes->selection->isTicked(id));
  boxes->rows.emplace_back(id, box);
  box->signal_toggled().connect([boxes, box, id] {
    if (boxes->syncing) return;
    boxes->selection->setTicked(id, box->get_active(), boxes->shown);
    // Unticking one of three ticked rows leaves two, so the header has to go off. The header's own
    // handler then sees `syncing` and returns; without that it would call setAllTicked(false) and
    // clear the two remaining ticks.
    boxes->sync();
  });
  return box;
}

Gtk::CheckButton* headerBox(const Boxes& boxes) {
  auto* box = Gtk::make_managed<Gtk::CheckButton>();
  box->set_name("property_select_all");
  box->set_valign(Gtk::ALIGN_CENTER);
  box->set_active(boxes->selection->allTicked());
  boxes->header = box;
  box->signal_toggled().connect([boxes, box] {
    if (boxes->syncing) return;
    // The handler works from the box's new state: ticking adds the ids in `shown`, unticking
    // empties the selection. sync() then brings the rows along.
    boxes->selection->setAllTicked(box->get_active(), boxes->shown);
    boxes->sync();
  });
  return box;
}

// `cell` after its box, when the list has boxes.
Gtk::Widget* withBox(Gtk::CheckButton* box, Gtk::Widget& cell) {
  if (!box) return &cell;
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->pack_start(*box, false, false);
  row->pack_start(cell, true, true);
  return row;
}

// The frame that the empty state, the framed lists and the single cards share. The colours come
// from the theme current at the call, and the vertical orientation lets callers pack heading,
// content and footer downwards.
DecoratedBox* listCard() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* card = Gtk::make_managed<DecoratedBox>(BoxDecoration{
      .color = theme.colorScheme.surface,
      .border = BoxBorder{.color = theme.colorScheme.outlineVariant, .width = 1},
      .radius = AppShape::mdBorder,
  });
  card->set_orientation(Gtk::ORIENTATION_VERTICAL);
  return card;
}

// `name` is also the stem for the inner widgets, so "recent_properties_empty" gives
// "recent_properties_empty_text" for the label. `withAdd` is off for the recent list, which then
// shows the text without a button.
Gtk::Widget* emptyCard(bool withAdd, const std::string& text, const std::string& name,
                       const PropertyListActions& actions) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  DecoratedBox* card = listCard();
  card->set_name(name);
  auto* column = makeCentredColumn(name + "_column");
  column->set_spacing(8);
  column->set_margin_top(32);
  column->set_margin_bottom(32);
  column->pack_start(*makeColoredIcon("home_work", 48, theme.colorScheme.onSurfaceVariant), false, false);
  column->pack_start(*makeStyledLabel(text, theme.textTheme.titleMedium, theme.colorScheme.onSurface, name + "_text"),
                     false, false);
  if (withAdd) {
    auto* add = Gtk::make_managed<Gtk::Button>("Add your first property");
    add->set_name("properties_add_first");
    add->set_relief(Gtk::RELIEF_NONE);
    add->set_halign(Gtk::ALIGN_CENTER);
    // Captures `actions` by value, because the reference may be gone by the time of a click; a
    // callback that was left unset makes the click do nothing.
    add->signal_clicked().connect([actions] {
      if (actions.addProperty) actions.addProperty();
    });
    column->pack_start(*add, false, false);
  }
  card->pack_start(*column, true, true);
  return card;
}

// `property` must not be null, as its id is read for the name. The handler holds the shared
// pointer, so the record lives at least as long as the button, and it passes the button itself on
// to showActions.
Gtk::Button* actionsButton(const std::shared_ptr<Property>& property, const PropertyListActions& actions) {
  auto* button = makeIconButton("property_actions_" + idOf(*property), "more_vert", "Actions");
  button->signal_clicked().connect([button, property, actions] {
    if (actions.showActions) actions.showActions(property, *button);
  });
  return button;
}

Gtk::Button* viewButton(const std::shared_ptr<Property>& property, const PropertyListActions& actions,
                        const std::string& label) {
  auto* button = Gtk::make_managed<Gtk::Button>(label);
  button->set_name("property_view_" + idOf(*property));
  button->signal_clicked().connect([property, actions] {
    if (actions.open) actions.open(property);
  });
  return button;
}

Gtk::Widget* heading() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  column->set_margin_start(16);
  column->set_margin_end(16);
  column->set_margin_top(16);
  column->set_margin_bottom(12);
  column->pack_start(*makeStyledLabel("All Properties", theme.textTheme.titleMedium, theme.colorScheme.onSurface,
                                      "properties_heading"),
                     false, false);
  column->pack_start(*makeStyledLabel("View and manage all your properties in one place.", theme.textTheme.bodySmall,
                                      theme.colorScheme.onSurfaceVariant, "properties_heading_text"),
                     false, false);
  return column;
}

Gtk::Label* cell(const std::string& text, bool header = false) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* label = makeSingleLineLabel(text, header ? theme.textTheme.labelLarge : theme.textTheme.bodyMedium,
                                    header ? theme.colorScheme.onSurfaceVariant : theme.colorScheme.onSurface);
  label->set_xalign(0);
  return label;
}

// The wide table: "Name/Address" half again as wide as each other column.
Gtk::Widget* table(const std::vector<std::shared_ptr<Property>>& properties, const PropertyListActions& actions) {
  const Boxes boxes = selectionBoxes(properties, actions);
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_name("properties_table");
  grid->set_column_homogeneous(true);
  grid->set_row_spacing(10);
  grid->set_column_spacing(12);
  grid->set_margin_start(16);
  grid->set_margin_end(16);
  grid->set_margin_top(8);
  grid->set_margin_bottom(8);
  const char* headers[] = {"Name/Address", "Type", "Owner", "Insurer", "Actions"};
  int column = 0;
  for (int i = 0; i < 5; ++i) {
    // The spans add up to 3 + 4 * 2 = 11 equal grid columns, which puts the headers at 0, 3, 5, 7
    // and 9. The rows below attach at the same numbers written out, so a change here has to be
    // made there too.
    const int span = i == 0 ? 3 : 2;
    Gtk::Label* header = cell(headers[i], true);
    // The select-all box shares the first header's cell, as the row boxes do with the title, so
    // boxes take no column of their own.
    grid->attach(*(i == 0 && boxes ? withBox(headerBox(boxes), *header) : header), column, 0, span, 1);
    column += span;
  }
  int row = 1;
  for (const auto& property : properties) {
    // selectionBoxes() skips the same null entries, so `shown` matches the rows drawn. `row` moves
    // on at the end of the body, so a skipped entry leaves no gap.
    if (!property) continue;
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    auto* title = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    title->set_name("property_row_" + idOf(*property));
    title->pack_start(*cell(propertyTitle(*property, false)), false, false);
    if (const std::string subtitle = propertySubtitle(*property); !subtitle.empty()) {
      title->pack_start(*makeSingleLineLabel(subtitle, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant),
                        false, false);
    }
    grid->attach(*(boxes ? withBox(rowBox(boxes, idOf(*property)), *title) : title), 0, row, 3, 1);
    grid->attach(*cell(propertyTypeLabel(*property)), 3, row, 2, 1);
    grid->attach(*cell(propertyOwnerText(*property, false)), 5, row, 2, 1);
    grid->attach(*cell(propertyInsurerText(*property)), 7, row, 2, 1);
    auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    buttons->pack_start(*viewButton(property, actions, "View"), false, false);
    buttons->pack_start(*actionsButton(property, actions), false, false);
    grid->attach(*buttons, 9, row, 2, 1);
    ++row;
  }
  return grid;
}

// Declared ahead for cards(). `box` is null when the list has no selection.
Gtk::Widget* propertyCard(const std::shared_ptr<Property>& property, const PropertyListActions& actions,
                          Gtk::CheckButton* box);

Gtk::Widget* cards(const std::vector<std::shared_ptr<Property>>& properties, const PropertyListActions& actions) {
  const Boxes boxes = selectionBoxes(properties, actions);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->set_margin_top(8);
  column->set_margin_bottom(8);
  for (const auto& property : properties) {
    // Checked here because propertyCard() reads the record without a check.
    if (property) {
      column->pack_start(*propertyCard(property, actions, boxes ? rowBox(boxes, idOf(*property)) : nullptr), false,
                         false);
    }
  }
  return column;
}

// The table scrolls sideways where its columns do not fit, rather than holding the window wider than the cards'
// breakpoint.
Gtk::ScrolledWindow* scrolling(Gtk::Widget& content) {
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
  // A grid or box cannot scroll by itself; GTK puts a viewport around it here.
  scroller->add(content);
  return scroller;
}

// An empty `action` is allowed and makes a click do nothing. `enabled` is read once, when the
// button is made, so a change in the paging state shows with the next drawing.
Gtk::Button* pageButton(const std::string& name, const std::string& label, bool enabled,
                        const std::function<void()>& action) {
  auto* button = Gtk::make_managed<Gtk::Button>(label);
  button->set_name(name);
  button->set_relief(Gtk::RELIEF_NONE);
  // The narrow labels are bare arrows, so the tooltip supplies the word; it is chosen by the
  // widget name, not by the label.
  button->set_tooltip_text(name == "properties_previous" ? "Previous" : "Next");
  button->set_sensitive(enabled);
  button->signal_clicked().connect([action] {
    if (action) action();
  });
  return button;
}

Gtk::Widget* infoItem(const std::string& icon, const std::string& label, const std::string& value) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->pack_start(*makeColoredIcon(icon, 16, theme.colorScheme.primary), false, false);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  texts->pack_start(*makeSingleLineLabel(label, theme.textTheme.labelSmall, theme.colorScheme.onSurfaceVariant), false,
                    false);
  texts->pack_start(*makeSingleLineLabel(value, theme.textTheme.bodySmall, theme.colorScheme.onSurface), false, false);
  row->pack_start(*texts, true, true);
  return row;
}

// The card, its box first when it has one.
Gtk::Widget* propertyCard(const std::shared_ptr<Property>& property, const PropertyListActions& actions,
                          Gtk::CheckButton* box) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  DecoratedBox* card = listCard();
  card->set_name("property_card_" + idOf(*property));
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  body->set_margin_start(12);
  body->set_margin_end(12);
  body->set_margin_top(12);
  body->set_margin_bottom(12);
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  if (box) {
    // Replaces the centring from rowBox(): beside a title and subtitle of up to two lines each,
    // the box stays at the top with the title.
    box->set_valign(Gtk::ALIGN_START);
    top->pack_start(*box, false, false);
  }
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* title = makeStyledLabel(propertyTitle(*property, true), theme.textTheme.titleSmall, theme.colorScheme.onSurface,
                                "property_card_title_" + idOf(*property));
  // GTK applies a line limit just where the label also wraps and ellipsizes, so this goes with the
  // ellipsize mode set next.
  title->set_lines(2);
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  titles->pack_start(*title, false, false);
  if (const std::string subtitle = propertySubtitle(*property); !subtitle.empty()) {
    auto* sub = makeStyledLabel(subtitle, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant);
    sub->set_lines(2);
    sub->set_ellipsize(Pango::ELLIPSIZE_END);
    titles->pack_start(*sub, false, false);
  }
  top->pack_start(*titles, true, true);
  top->pack_start(*actionsButton(property, actions), false, false);
  body->pack_start(*top, false, false);
  body->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
  auto* items = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  items->set_homogeneous(true);
  items->pack_start(*infoItem("apartment", "Type", propertyTypeLabel(*property)), true, true);
  items->pack_start(*infoItem("person", "Owner", propertyOwnerText(*property, true)), true, true);
  body->pack_start(*items, false, false);
  // Read directly rather than through propertyInsurerText(), whose "-" would make the item appear
  // with no insurer.
  if (property->insurer) {
    auto* insurer = infoItem("shield", "Insurer", *property->insurer);
    insurer->set_name("property_card_insurer_" + idOf(*property));
    body->pack_start(*insurer, false, false);
  }
  auto* view = viewButton(property, actions, "View Details");
  view->set_halign(Gtk::ALIGN_END);
  body->pack_start(*view, false, false);
  card->pack_start(*body, true, true);
  return card;
}

}  // namespace

// A card by itself, without a box: a selection set in `actions` is neither pruned nor changed.
// `property` must not be null.
Gtk::Widget* makePropertyCard(const std::shared_ptr<Property>& property, const PropertyListActions& actions) {
  return propertyCard(property, actions, nullptr);
}

Gtk::Widget* makePaginatedPropertiesList(const PaginatedPropertiesResult& result, bool narrow,
                                         const PropertyListActions& actions) {
  // An empty result that is still loading gets past this, so it shows the frame and spinner
  // instead of "No properties found".
  if (result.properties.empty() && !result.isLoading) {
    return emptyCard(true, "No properties found", "properties_empty", actions);
  }
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  DecoratedBox* card = listCard();
  card->set_name("properties_paged_list");
  if (!narrow) {
    card->pack_start(*heading(), false, false);
    card->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
  }
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  overlay->add(*scrolling(narrow ? *cards(result.properties, actions) : *table(result.properties, actions)));
  // The spinner lies over the rows, so the ones already held stay visible while a page loads.
  if (result.isLoading) {
    auto* busy = Gtk::make_managed<Gtk::Spinner>();
    busy->set_name("properties_busy");
    busy->set_size_request(32, 32);
    busy->set_halign(Gtk::ALIGN_CENTER);
    busy->set_valign(Gtk::ALIGN_CENTER);
    busy->start();
    overlay->add_overlay(*busy);
  }
  card->pack_start(*overlay, true, true);
  card->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
  auto* footer = Gtk::make_managed<Gtk::Box>(narrow ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL, 8);
  footer->set_margin_start(16);
  footer->set_margin_end(16);
  footer->set_margin_top(8);
  footer->set_margin_bottom(8);
  // Pages count from 0 inside and from 1 on screen: page 1 reads "Page 2".
  const std::string page = "Page " + std::to_string(result.pagination.page + 1);
  auto* previous =
      pageButton("properties_previous", narrow ? "‹" : "Previous", canLoadPreviousPage(result), actions.previousPage);
  auto* next = pageButton("properties_next", narrow ? "›" : "Next", canLoadNextPage(result), actions.nextPage);
  // Both layouts use the names "properties_showing" and "properties_page" but swap their places:
  // narrow has the range between the buttons and the page above, wide has the page between the
  // buttons and the count at the left.
  if (narrow) {
    auto* label =
        makeStyledLabel(page, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant, "properties_page");
    label->set_halign(Gtk::ALIGN_CENTER);
    footer->pack_start(*label, false, false);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_halign(Gtk::ALIGN_CENTER);
    row->pack_start(*previous, false, false);
    row->pack_start(*makeStyledLabel(pagedRangeText(result), theme.textTheme.bodySmall, theme.colorScheme.onSurface,
                                     "properties_showing"),
                    false, false);
    row->pack_start(*next, false, false);
    footer->pack_start(*row, false, false);
  } else {
    footer->pack_start(*makeStyledLabel(pagedShowingText(result), theme.textTheme.bodySmall,
                                        theme.colorScheme.onSurfaceVariant, "properties_showing"),
                       false, false);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->pack_start(*previous, false, false);
    row->pack_start(*makeStyledLabel(page, theme.textTheme.bodySmall, theme.colorScheme.onSurface, "properties_page"),
                    false, false);
    row->pack_start(*next, false, false);
    footer->pack_end(*row, false, false);
  }
  card->pack_start(*footer, false, false);
  return card;
}

Gtk::Widget* makePropertiesList(const std::vector<std::shared_ptr<Property>>& properties, bool narrow,
                                const PropertyListActions& actions) {
  if (properties.empty()) return emptyCard(true, "No properties found", "properties_empty", actions);
  // The narrow form is just the scrolling cards, without the frame, heading and footer built
  // below.
  if (narrow) return scrolling(*cards(properties, actions));
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  DecoratedBox* card = listCard();
  card->set_name("properties_list");
  card->pack_start(*heading(), false, false);
  card->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
  card->pack_start(*scrolling(*table(properties, actions)), true, true);
  card->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
  auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  footer->set_margin_start(16);
  footer->set_margin_end(16);
  footer->set_margin_top(8);
  footer->set_margin_bottom(8);
  footer->pack_start(
      *makeStyledLabel("Showing " + std::to_string(properties.size()) + " properties", theme.textTheme.bodySmall,
                       theme.colorScheme.onSurfaceVariant, "properties_showing"),
      false, false);
  // The list has no pages: "Previous" never applies and "Next" has nothing to go to.
  footer->pack_end(*pageButton("properties_next", "Next", false, {}), false, false);
  // pack_end() fills from the right edge inwards, so packing this one second puts it to the left
  // of "Next".
  footer->pack_end(*pageButton("properties_previous", "Previous", false, {}), false, false);
  card->pack_start(*footer, false, false);
  return card;
}

Gtk::Widget* makeRecentPropertiesList(const std::vector<std::shared_ptr<Property>>& properties,
                                      const PropertyListActions& actions) {
  if (properties.empty()) return emptyCard(false, "No recent properties", "recent_properties_empty", actions);
  PropertyListActions withoutBoxes = actions;
  // Works on a copy so the caller's `actions` stays as it is. With the selection left in, cards()
  // would prune it to the recent ids and drop the ticks on properties outside them.
  withoutBoxes.selection = nullptr;
  return scrolling(*cards(properties, withoutBoxes));
}

}  // namespace tessarel
