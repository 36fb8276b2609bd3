/*
 * Builds the measurement toolbar from one set of options, as a scrolling icon bar on mobile or as
 * labelled buttons that wrap on the desktop. The constructor first makes the buttons, then
 * arranges the same widgets in one of the two layouts. Clicks go to the callbacks kept in
 * options_, directly or through the shape and zoom menus, which share the single menu_ slot.
 * Highlights, labels and the scale text are fixed at construction, so a changed tool or setting
 * shows only in a newly built toolbar.
 */
#include "app/screens/assessments/widgets/measurement_views/measurement_drawing_toolbar.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include "app/screens/assessments/widgets/measurement_views/measurement_color_menu_button.h"
#include "app/screens/assessments/widgets/measurement_views/measurement_menu.h"
#include "app/services/measurement/measurement_toolbar_choices.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/menu_popup.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/wrap_box.h"

namespace tessarel {

namespace {

constexpr int kMobileBarHeight = 52;
constexpr int kMobileButtonSize = 36;
constexpr int kMobileIconSize = 16;
constexpr int kDesktopIconSize = 18;
constexpr double kScaleBadgeRadius = 14;

// Makes a new separator on each call, because a GTK widget can have only one parent.
Gtk::Separator& divider() {
  auto* separator = Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_VERTICAL);
  separator->set_size_request(1, 28);
  separator->set_valign(Gtk::ALIGN_CENTER);
  return *separator;
}

}  // namespace

MeasurementDrawingToolbar::MeasurementDrawingToolbar(MeasurementDrawingToolbarOptions options)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL), options_(std::move(options)) {
  set_name(options_.isMobile ? "measurement_toolbar_mobile" : "measurement_toolbar");
  // The shape button needs an icon and a label even while another kind of tool is in use, so its
  // highlight is decided separately by shapeActive.
  const MeasurementToolChoice shape = activeMeasurementShapeChoice(options_.currentTool);
  const bool shapeActive = isMeasurementShapeTool(options_.currentTool);
  // Both parts are needed: scaleBadge dereferences the denominator without a check, and the badge
  // is itself the button for editing the scale.
  const bool badge = options_.scaleDenominator && options_.onEditScale;

  Gtk::Widget& shapeButton = menuButton("shape", shape.icon, shape.label, "Shape tool", shapeActive,
                                        [this](Gtk::Widget& anchor) { openShapeMenu(anchor); });
  auto* color =
      Gtk::make_managed<MeasurementColorMenuButton>(options_.selectedColor, options_.onColorChanged, options_.isMobile);
  Gtk::Widget& select = toolButton(kMeasurementSelectTool, options_.currentTool == "select", options_.onSelectTool);
  Gtk::Widget& move = toolButton(kMeasurementMoveTool, options_.currentTool == "move", options_.onMoveTool);
  Gtk::Widget& zoom =
      menuButton("zoom", "zoom_in", "Zoom", "Zoom", false, [this](Gtk::Widget& anchor) { openZoomMenu(anchor); });
  // Undo, redo and clear are shown even without a callback, and a click then does nothing. Links
  // and the AI button below are left out altogether in that case.
  Gtk::Widget& undo = actionButton("undo", "undo", "Undo", options_.onUndo);
  Gtk::Widget& redo = actionButton("redo", "redo", "Redo", options_.onRedo);
  Gtk::Widget& clear = actionButton("clear", "delete_sweep", "Clear", options_.onClear);
  Gtk::Widget& labels = actionButton("labels", "label", "Labels", [this] {
    // Sends the opposite of the value the toolbar was built with. With showLabels true, each click
    // sends false until the host builds a toolbar with the new value.
    if (options_.onShowLabelsChanged) options_.onShowLabelsChanged(!options_.showLabels);
  });
  if (options_.showLabels) labels.get_style_context()->add_class("suggested-action");
  // A null pointer marks an absent button; the layout loops below skip it.
  Gtk::Widget* links = options_.onShowLinks ? &actionButton("links", "link", "Links", options_.onShowLinks) : nullptr;
  Gtk::Widget* ai = options_.onMeasureWithAi
                        ? &actionButton("measure_ai", "auto_awesome", "Measure with AI", options_.onMeasureWithAi)
                        : nullptr;
  Gtk::Widget* scale = badge ? &scaleBadge() : nullptr;

  if (options_.isMobile) {
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    // The bar scrolls sideways when the buttons do not fit, and never vertically.
    scroller->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
    // The bar's top line is part of its height.
    scroller->set_size_request(-1, kMobileBarHeight - 1);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    row->set_valign(Gtk::ALIGN_CENTER);
    row->set_margin_start(8);
    row->set_margin_end(8);
    for (Gtk::Widget* widget :
         std::initializer_list<Gtk::Widget*>{&shapeButton, color, &divider(), &select, &move, &divider(), &zoom,
                                             &divider(), &undo, &redo, &clear, &labels, links, ai}) {
      if (widget) row->pack_start(*widget, Gtk::PACK_SHRINK);
    }
    // The last divider belongs to the badge, so a bar without a badge does not end in a stray
    // line.
    if (scale) {
      row->pack_start(divider(), Gtk::PACK_SHRINK);
      row->pack_start(*scale, Gtk::PACK_SHRINK);
    }
    scroller->add(*row);
    get_style_context()->add_class("measurement-toolbar-mobile");
    set_size_request(-1, kMobileBarHeight);
    pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  } else {
    auto* flow = Gtk::make_managed<WrapBox>(6, 6);
    flow->set_name("measurement_toolbar_rows");
    flow->set_margin_start(8);
    flow->set_margin_end(8);
    flow->set_margin_top(6);
    flow->set_margin_bottom(6);
    // Select and move share a box, so the flow treats them as one child and cannot wrap between
    // them.
    auto* pair = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    pair->pack_start(select, Gtk::PACK_SHRINK);
    pair->pack_start(move, Gtk::PACK_SHRINK);
    // No dividers here: once the buttons wrap, a separator could end up alone at the edge of a
    // line.
    for (Gtk::Widget* widget : std::initializer_list<Gtk::Widget*>{&shapeButton, color, pair, &zoom, &undo, &redo,
                                                                   &clear, &labels, links, ai, scale}) {
      if (widget) flow->add(*widget);
    }
    pack_start(*flow, Gtk::PACK_EXPAND_WIDGET);
  }
  show_all();
}

// The menu is attached to one of the toolbar's buttons. It is detached here, while that button
// still exists, since the child widgets go only after this body and the members.
MeasurementDrawingToolbar::~MeasurementDrawingToolbar() {
  if (menu_ && menu_->get_attach_widget()) menu_->detach();
}

// An actionButton that is also highlighted when its tool is the current one.
Gtk::Widget& MeasurementDrawingToolbar::toolButton(const MeasurementToolChoice& choice, bool active,
                                                   const std::function<void()>& onClick) {
  Gtk::Widget& button = actionButton(choice.key, choice.icon, choice.label, onClick);
  if (active) button.get_style_context()->add_class("suggested-action");
  return button;
}

// The common base of the action and menu buttons; it connects no click handler, which is left to
// the callers. `key` forms the widget name, and `dropDown` adds an arrow on the desktop only.
// Without a `tooltip`, "Undo" gets its label as tooltip on mobile and none on the desktop, while
// the shape button shows "Shape tool" on both.
Gtk::Button& MeasurementDrawingToolbar::makeButton(const std::string& key, const std::string& icon,
                                                   const std::string& label, const std::optional<std::string>& tooltip,
                                                   bool dropDown) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name("measurement_toolbar_" + key);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->set_halign(Gtk::ALIGN_CENTER);
  row->pack_start(*makeMaterialIcon(icon, options_.isMobile ? kMobileIconSize : kDesktopIconSize), Gtk::PACK_SHRINK);
  // Done for both layouts, as the mobile button carries no text of its own.
  nameControl(*button, label);
  if (options_.isMobile) {
    // Icons alone: the label becomes the tooltip where there is no other.
    button->set_size_request(kMobileButtonSize, kMobileButtonSize);
    button->get_style_context()->add_class("measurement-mobile-button");
    button->set_tooltip_text(tooltip.value_or(label));
  } else {
    auto* text = Gtk::make_managed<Gtk::Label>(label);
    text->set_name("measurement_toolbar_" + key + "_label");
    row->pack_start(*text, Gtk::PACK_SHRINK);
    if (dropDown) row->pack_start(*makeMaterialIcon("arrow_drop_down", kDesktopIconSize), Gtk::PACK_SHRINK);
    if (tooltip) button->set_tooltip_text(*tooltip);
  }
  button->add(*row);
  button->set_valign(Gtk::ALIGN_CENTER);
  return *button;
}

// `onClick` may be empty; the handler checks it on each click, so callers can pass optional
// callbacks straight through.
Gtk::Widget& MeasurementDrawingToolbar::actionButton(const std::string& key, const std::string& icon,
                                                     const std::string& label, std::function<void()> onClick) {
  Gtk::Button& button = makeButton(key, icon, label, std::nullopt, false);
  button.signal_clicked().connect([onClick = std::move(onClick)] {
    if (onClick) onClick();
  });
  return button;
}

// `open` receives the button itself as the anchor for the menu. It is called unchecked, so it must
// not be empty.
Gtk::Widget& MeasurementDrawingToolbar::menuButton(const std::string& key, const std::string& icon,
                                                   const std::string& label, const std::string& tooltip, bool active,
                                                   std::function<void(Gtk::Widget&)> open) {
  Gtk::Button& button = makeButton(key, icon, label, tooltip, true);
  if (active) button.get_style_context()->add_class("suggested-action");
  // The reference to the button stays valid because the handler belongs to that button's own
  // signal and goes away with it.
  button.signal_clicked().connect([&button, open = std::move(open)] { open(button); });
  return button;
}

// Requires options_.scaleDenominator to be set; the constructor calls this only when it is.
Gtk::Widget& MeasurementDrawingToolbar::scaleBadge() {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name("measurement_toolbar_scale_badge");
  // The button draws no frame of its own, so the tinted chip inside gives it its outline.
  button->set_relief(Gtk::RELIEF_NONE);
  button->get_style_context()->add_class("measurement-scale-badge");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const Color accent = semanticColors(theme).blue;
  // A chip tinted in the accent, its text and icons in the accent too.
  auto* chip = Gtk::make_managed<DecoratedBox>(
      dec(theme).tintedSurface(accent, {.borderAlpha = 0.4, .radius = BorderRadius::circular(kScaleBadgeRadius)}));
  chip->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  chip->set_spacing(4);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  row->set_margin_start(10);
  row->set_margin_end(10);
  row->set_margin_top(4);
  row->set_margin_bottom(4);
  Gtk::Label* scale = makeMaterialIcon("straighten", 14);
  // Replaces the icon's markup to colour it in the accent; the edit icon below is treated the same
  // way.
  scale->set_markup(materialIconMarkup("straighten", 14, accent));
  row->pack_start(*scale, Gtk::PACK_SHRINK);
  auto* text = Gtk::make_managed<Gtk::Label>();
  const std::string badgeText = measurementScaleBadgeText(*options_.scaleDenominator, options_.paperFormat);
  text->set_markup(textSpan(badgeText, {.color = accent, .weight = 600}));
  text->set_name("measurement_toolbar_scale_badge_text");
  row->pack_start(*text, Gtk::PACK_SHRINK);
  Gtk::Label* edit = makeMaterialIcon("edit", 12);
  edit->set_markup(materialIconMarkup("edit", 12, accent));
  row->pack_start(*edit, Gtk::PACK_SHRINK);
  chip->pack_start(*row, Gtk::PACK_SHRINK);
  button->add(*chip);
  button->set_valign(Gtk::ALIGN_CENTER);
  button->signal_clicked().connect([this] {
    if (options_.onEditScale) options_.onEditScale();
  });
  return *button;
}

// Lists the shape tools and checks the one whose key equals currentTool; with a tool such as
// "select", no entry is checked unless a shape shares that key.
void MeasurementDrawingToolbar::openShapeMenu(Gtk::Widget& anchor) {
  std::vector<MeasurementMenuItem> entries;
  for (const MeasurementToolChoice& choice : kMeasurementShapeTools) {
    entries.push_back(
        {.key = choice.key, .icon = choice.icon, .label = choice.label, .checked = options_.currentTool == choice.key});
  }
  // Filled by position, so the order here must match the order of the struct's fields: draw,
  // erase, line, rectangle, polygon. The menu's handler takes its own copy and does not reach back
  // into the toolbar.
  const MeasurementShapeCallbacks callbacks{options_.onDrawTool, options_.onEraseTool, options_.onLineTool,
                                            options_.onRectangleTool, options_.onPolygonTool};
  popup(buildMeasurementMenu("measurement_shape_menu", entries,
                             [callbacks](const std::string& key) { dispatchMeasurementShapeChoice(key, callbacks); }),
        anchor);
}

void MeasurementDrawingToolbar::openZoomMenu(Gtk::Widget& anchor) {
  std::vector<MeasurementMenuItem> entries;
  // Zoom choices are one-time actions and not a state, so `checked` is left at its default.
  for (const MeasurementToolChoice& choice : kMeasurementZoomChoices)
    entries.push_back({.key = choice.key, .icon = choice.icon, .label = choice.label});
  const MeasurementZoomCallbacks callbacks{options_.onZoomIn, options_.onZoomOut, options_.onResetZoom};
  popup(buildMeasurementMenu("measurement_zoom_menu", entries,
                             [callbacks](const std::string& key) { dispatchMeasurementZoomChoice(key, callbacks); }),
        anchor);
}

// Takes ownership of the menu and keeps it until the next popup or the end of the toolbar. Opening
// the zoom menu therefore destroys an earlier shape menu, which is first detached from the button
// it was opened on.
void MeasurementDrawingToolbar::popup(std::unique_ptr<Gtk::Menu> menu, Gtk::Widget& anchor) {
  if (menu_ && menu_->get_attach_widget()) menu_->detach();
  menu_ = std::move(menu);
  // The anchor is the clicked button and not the toolbar, so the destructor and the next popup
  // must detach the menu from there.
  menu_->attach_to_widget(anchor);
  popUpMenuAt(*menu_, anchor, Gdk::GRAVITY_SOUTH_WEST, Gdk::GRAVITY_NORTH_WEST);
}

}  // namespace tessarel
