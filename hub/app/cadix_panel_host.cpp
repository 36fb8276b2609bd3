/*
 * Draws the open context pane, inspector, sheet and toast around a page, and keeps the panel stack
 * and the router's location in step. A stack change goes through stackChanged(), which rebuilds
 * the layers, renews the back guard and then writes the location; a router move goes through
 * syncFromUrl(), which sets the stack after the frame and so ends in the same rebuild. rebuild()
 * discards the old layers and makes new ones from the stack and the host's size, and
 * on_size_allocate() queues it when that size matters. Work that is put off hangs on lifetime_,
 * which the destructor cancels.
 */
#include "hub/app/cadix_panel_host.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/revealer.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/stack.h>

#include <algorithm>
#include <string>

#include "hub/app/cadix_panel_registry.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/panel_controller.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_pass_through.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::BoxBorder;
using tessarel::BoxDecoration;
using tessarel::ThemeData;

// A box painted from the theme, following it while it lives.
tessarel::DecoratedBox* paintedBox(const std::string& name, std::function<BoxDecoration(const ThemeData&)> paint) {
  // The decoration starts empty and comes from the theme callback. That callback keeps `paint`
  // beyond this call, so whatever `paint` captures must be held by value.
  auto* box = Gtk::make_managed<tessarel::DecoratedBox>(BoxDecoration{});
  box->set_name(name);
  tessarel::followScreenTheme(
      *box, [box, paint = std::move(paint)](const ThemeData& theme) { box->setDecoration(paint(theme)); });
  return box;
}

// Aligned to the top, so the button stays level with the title when a second line of older titles
// makes the header taller.
Gtk::Button* chromeButton(const std::string& name, const std::string& icon, const std::string& tooltip) {
  Gtk::Button* button = tessarel::makeIconButton(*tessarel::makeMaterialIcon(icon, 18), tooltip);
  button->set_name(name);
  button->set_valign(Gtk::ALIGN_START);
  return button;
}

// The frame of an inspector or the context pane: back (two or more inspectors), the title upper-cased over the
// older inspectors' titles, close; the body scrolls under a divider.
Gtk::Widget* panelChrome(tessarel::platform::ProviderContainer& container, const PanelRequestPtr& request,
                         const std::vector<PanelRequestPtr>& trail, Gtk::Widget& body) {
  // The widget name given here is a default: rebuild() renames the returned frame after the layer
  // it serves.
  auto* frame = paintedBox("panel_chrome", [](const ThemeData& theme) {
    return BoxDecoration{.color = theme.colorScheme.surfaceContainerLow};
  });
  frame->set_orientation(Gtk::ORIENTATION_VERTICAL);
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->set_name("panel_chrome_header");
  header->set_margin_start(12);
  header->set_margin_end(8);
  header->set_margin_top(10);
  header->set_margin_bottom(10);
  // The click handlers take the layer by value and the controller by pointer; the pointer holds
  // because the container outlives the host.
  const PanelLayer layer = request->layer();
  auto* controller = &container.notifier(panelControllerProvider);
  // A trail of one gives neither the back button nor the second title line, a trail of two gives
  // both. The context pane passes an empty trail and so gets neither.
  if (layer == PanelLayer::inspector && trail.size() >= 2) {
    Gtk::Button* back = chromeButton("panel_back", "arrow_back", "Back");
    back->signal_clicked().connect([controller] { controller->popInspector(); });
    header->pack_start(*back, false, false);
  }
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  titles->set_valign(Gtk::ALIGN_CENTER);
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_name("panel_title");
  title->set_xalign(0);
  titles->pack_start(*title, false, false);
  Gtk::Label* trailLabel = nullptr;
  if (trail.size() >= 2) {
    trailLabel = Gtk::make_managed<Gtk::Label>(inspectorTrailText(trail));
    trailLabel->set_name("panel_trail");
    trailLabel->set_xalign(0);
    trailLabel->set_ellipsize(Pango::ELLIPSIZE_END);
    titles->pack_start(*trailLabel, false, false);
  }
  // The title is copied into the callback, which may run again on a theme change after `request`
  // is gone. The upper-casing goes byte by byte, and the unsigned char parameter keeps bytes above
  // 127 from reaching toupper as negative values.
  tessarel::followScreenTheme(*title, [title, text = std::string(request->title())](const ThemeData& theme) {
    std::string upper = text;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    title->set_markup(tessarel::textSpan(upper, {.color = theme.colorScheme.onSurface.withOpacity(0.7),
                                                 .points = theme.textTheme.labelSmall.fontSize * 0.75,
                                                 .weight = 600,
                                                 .letterSpacingPoints = 1.05}));
  });
  header->pack_start(*titles, true, true);
  Gtk::Button* close = chromeButton("panel_close", "close", "Close");
  close->signal_clicked().connect([controller, layer] {
    // One frame serves several layers, so close picks the call by the layer of the request it was
    // built for.
    if (layer == PanelLayer::sheet) controller->closeSheet();
    if (layer == PanelLayer::inspector) controller->closeInspector();
    if (layer == PanelLayer::context) controller->closeContext();
  });
  header->pack_end(*close, false, false);
  frame->pack_start(*header, false, false);
  frame->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // No sideways scrolling: the body's minimum width becomes part of the panel's own, and only the
  // height scrolls.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  body.set_margin_start(12);
  body.set_margin_end(12);
  body.set_margin_top(12);
  body.set_margin_bottom(12);
  scroller->add(body);
  frame->pack_start(*scroller, true, true);
  frame->show_all();
  return frame;
}

// Shown here because rebuild() shows the slots with show(), which doesn't reach their children.
Gtk::Separator* hostDivider(Gtk::Orientation orientation) {
  auto* line = Gtk::make_managed<Gtk::Separator>(orientation);
  line->show();
  return line;
}

}  // namespace

// The page takes cell (0,0) and expands, so the slots at its right and below get just what their
// panes request. The widgets that stackChanged() and showToast() touch are made before the
// bindings that can call them.
CadixPanelHost::CadixPanelHost(tessarel::platform::ProviderContainer& container, Gtk::Widget& page)
    : container_(container), page_(page) {
  set_name("cadix_panel_host");
  set_can_focus(true);
  base_ = Gtk::make_managed<Gtk::Grid>();
  page.set_hexpand(true);
  page.set_vexpand(true);
  base_->attach(page, 0, 0);
  rightSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  rightSlot_->set_name("panel_pane_right");
  base_->attach(*rightSlot_, 1, 0);
  bottomSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  bottomSlot_->set_name("panel_pane_bottom");
  // Spans both columns, so a pane at the bottom runs under the page and the right slot alike.
  base_->attach(*bottomSlot_, 0, 1, 2, 1);
  add(*base_);
  base_->show();
  page.show();

  toast_ = Gtk::make_managed<Gtk::Revealer>();
  toast_->set_name("cadix_toast");
  toast_->set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_CROSSFADE);
  toast_->set_transition_duration(kToastFadeMs);
  toast_->set_halign(Gtk::ALIGN_CENTER);
  toast_->set_valign(Gtk::ALIGN_END);
  toast_->set_margin_bottom(kToastBottomGap);
  auto* toastBox = paintedBox("cadix_toast_box", [](const ThemeData& theme) {
    return BoxDecoration{.color = theme.colorScheme.inverseSurface, .radius = tessarel::AppShape::mdBorder};
  });
  toastBox->set_orientation(Gtk::ORIENTATION_VERTICAL);
  auto* toastText = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  toastText->set_margin_start(16);
  toastText->set_margin_end(16);
  toastText->set_margin_top(10);
  toastText->set_margin_bottom(10);
  toastTitle_ = Gtk::make_managed<Gtk::Label>();
  toastTitle_->set_name("cadix_toast_title");
  toastSubtitle_ = Gtk::make_managed<Gtk::Label>();
  toastSubtitle_->set_name("cadix_toast_subtitle");
  // Keeps the show_all() below from revealing an empty subtitle; showToast() alone decides whether
  // it is visible.
  toastSubtitle_->set_no_show_all(true);
  toastText->pack_start(*toastTitle_, false, false);
  toastText->pack_start(*toastSubtitle_, false, false);
  toastBox->pack_start(*toastText, false, false);
  toast_->add(*toastBox);
  toastBox->show_all();

  tessarel::addPassThroughOverlay(*this, *toast_);
  toast_->show();
  tessarel::platform::bindProvider(*this, container_, panelControllerProvider,
                                   [this](const PanelStack&) { stackChanged(); });
  tessarel::platform::bindProvider(*this, container_, cadixToastProvider,
                                   [this](const std::optional<CadixToastEvent>&) { showToast(); });
  // Put off because the host has no parent while its constructor runs, so no enclosing router
  // could be found yet.
  tessarel::platform::runLater(lifetime_, [this] { syncFromUrl(); });
}

// Cancels the queued callbacks, which hold `this`, before the members they use are destroyed.
CadixPanelHost::~CadixPanelHost() { lifetime_.cancel(); }

bool CadixPanelHost::pageIsCurrent() {
  const auto navigator = tessarel::platform::Navigator::of(*this);
  // Outside a router (a host shown alone) there is no enclosing route to cover it.
  return !navigator.isActive() || navigator.isCurrent();
}

// The guard is set again even when the location brings no new panels, since the move may have
// changed which page the stack shows.
void CadixPanelHost::locationChanged() {
  syncFromUrl();
  guardBack();
}

// Does nothing while another page covers this one, because the location then belongs to that page.
// An empty result from fromUrl() means there is nothing to apply.
void CadixPanelHost::syncFromUrl() {
  if (!pageIsCurrent()) return;
  const std::string location = tessarel::platform::Navigator::of(*this).location();
  auto& controller = container_.notifier(panelControllerProvider);
  std::optional<PanelStack> parsed = sync_.fromUrl(location, controller.state());
  if (!parsed) return;
  // The parsed stack is moved into the callback since the local is gone by then. settle() comes
  // before setFromUrl(), whose state change can lead back into stackChanged() and toUrl().
  tessarel::platform::runAfterFrame(lifetime_, [this, stack = std::move(*parsed)] {
    sync_.settle();
    container_.notifier(panelControllerProvider).setFromUrl(stack);
  });
}

// The layers and the back guard follow the stack even while the page is covered; only the location
// is left alone then. The isActive() test is still needed after pageIsCurrent(), which also
// answers true outside a router.
void CadixPanelHost::stackChanged() {
  rebuild();
  guardBack();
  if (!pageIsCurrent()) return;
  const auto navigator = tessarel::platform::Navigator::of(*this);
  if (!navigator.isActive()) return;
  const std::optional<std::string> next = sync_.toUrl(navigator.location(), container_.read(panelControllerProvider));
  if (!next) return;
  // A go keeps every page whose key stays, so the section is not rebuilt; it adds no history entry.
  navigator.go(*next);
  // The go can bring locationChanged() back to this host, so the sync is settled after the frame
  // and not straight after the call.
  tessarel::platform::runAfterFrame(lifetime_, [this] { sync_.settle(); });
}

// Must run after each change of the stack or location, because the guard sits on the page shown at
// that moment. When closeTopmost() closes a layer and returns true, the guard answers false and
// the page stays; when nothing was open it answers true and the back request goes on.
void CadixPanelHost::guardBack() {
  // The page the back request would remove: the one a nested navigator's stack shows, else the page itself.
  Gtk::Widget* shown = &page_;
  if (auto* stack = dynamic_cast<Gtk::Stack*>(&page_); stack && stack->get_visible_child()) {
    shown = stack->get_visible_child();
  }
  auto* controller = &container_.notifier(panelControllerProvider);
  tessarel::platform::Navigator::of(*shown).setPopGuard([controller] { return !controller->closeTopmost(); });
}

// A new width counts only when it changes the placement, while any new window height counts,
// because the sheet's height limit is derived from it. A negative builtWidth_ means nothing has
// been built yet. rebuildPending_ folds several allocations before the queued callback into one
// rebuild.
void CadixPanelHost::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Overlay::on_size_allocate(allocation);
  const int height = get_toplevel() ? get_toplevel()->get_allocated_height() : allocation.get_height();
  const bool placementMoved = panePlacementFor(allocation.get_width()) != placement_;
  if ((!placementMoved && height == builtHeight_ && builtWidth_ >= 0) || rebuildPending_) return;
  // Never rebuild inside a layout: after it.
  rebuildPending_ = true;
  tessarel::platform::runLater(lifetime_, [this] {
    rebuildPending_ = false;
    rebuild();
  });
}

// sheet_ doubles as the sign that a sheet is open. With no sheet, or with one that fills the host,
// Escape goes on to the base class.
bool CadixPanelHost::on_key_press_event(GdkEventKey* event) {
  if (event->keyval == GDK_KEY_Escape && sheet_ && placement_ != PanePlacement::fullScreen) {
    container_.notifier(panelControllerProvider).closeSheet();
    return true;
  }
  return Gtk::Overlay::on_key_press_event(event);
}

// Builds everything from the current stack, so it can be called at any time outside a layout.
// Layers are added as context, inspector, sheet, and that order is also their stacking order,
// since a later overlay child lies above an earlier one.
void CadixPanelHost::rebuild() {
  const PanelStack& stack = container_.read(panelControllerProvider);
  // GTK reports a width of 1 before the first allocation, so the first build assumes 1280. If the
  // real width then gives another placement, on_size_allocate() queues a rebuild.
  const int width = get_allocated_width() > 1 ? get_allocated_width() : 1280;
  Gtk::Widget* top = get_toplevel();
  // get_toplevel() returns the topmost ancestor even when that isn't a window; the host's own
  // height is used then.
  const int windowHeight = top && top->get_is_toplevel() ? top->get_allocated_height() : get_allocated_height();
  placement_ = panePlacementFor(width);
  builtWidth_ = width;
  builtHeight_ = windowHeight;
  tessarel::discardChildren(*rightSlot_);
  tessarel::discardChildren(*bottomSlot_);
  // Goes through the addresses of the members so that each is nulled along with its widget.
  // Otherwise the Escape test would see a sheet that is gone.
  for (Gtk::Widget** layer : {&cover_, &inspector_, &sheet_}) {
    if (*layer) {
      tessarel::discardChild(*this, **layer);
      *layer = nullptr;
    }
  }
  // The frame lives inside the sheet layer discarded above, so only the pointer needs clearing.
  sheetFrame_ = nullptr;
  rightSlot_->hide();
  bottomSlot_->hide();

  if (stack.context) {
    Gtk::Widget* pane = panelChrome(container_, stack.context, {}, *panelBodyFor(*this, container_, stack.context));
    pane->set_name("panel_context");
    // Docked panes go into the grid and take room from the page; the remaining placement lays the
    // pane over it as an overlay. A size request of -1 leaves that dimension to the layout.
    if (placement_ == PanePlacement::dockedRight) {
      pane->set_size_request(kDockedRightPaneWidth, -1);
      rightSlot_->pack_start(*hostDivider(Gtk::ORIENTATION_VERTICAL), false, false);
      rightSlot_->pack_start(*pane, false, false);
      rightSlot_->show();
    } else if (placement_ == PanePlacement::dockedBottom) {
      pane->set_size_request(-1, kDockedBottomPaneHeight);
      bottomSlot_->pack_start(*hostDivider(Gtk::ORIENTATION_HORIZONTAL), false, false);
      bottomSlot_->pack_start(*pane, false, false);
      bottomSlot_->show();
    } else {
      cover_ = pane;
      add_overlay(*pane);
    }
  }
  if (!stack.inspector.empty()) {
    // Only the last inspector is drawn. The whole list goes along as the trail, for the back
    // button and the older titles.
    const PanelRequestPtr& newest = stack.inspector.back();
    Gtk::Widget* panel = panelChrome(container_, newest, stack.inspector, *panelBodyFor(*this, container_, newest));
    panel->set_name("panel_inspector");
    // Without this alignment the panel keeps the default fill and covers the host, which is what
    // full screen needs.
    if (placement_ != PanePlacement::fullScreen) {
      panel->set_halign(Gtk::ALIGN_END);
      panel->set_size_request(kInspectorWidth, -1);
    }
    inspector_ = panel;
    add_overlay(*panel);
  }
  if (stack.sheet) {
    const bool full = placement_ == PanePlacement::fullScreen;
    Gtk::Widget* body = panelBodyFor(*this, container_, stack.sheet);
    auto* frame = paintedBox("panel_sheet", [full](const ThemeData& theme) {
      BoxDecoration decoration{.color = theme.colorScheme.surfaceContainerHigh};
      // A sheet that fills the host has no visible edge, so it gets neither rounded corners nor an
      // outline.
      if (!full) {
        decoration.radius = tessarel::AppShape::lgBorder;
        decoration.border = BoxBorder{.color = theme.colorScheme.outline, .width = 1};
      }
      return decoration;
    });
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    // Lets the sheet grow with its body up to the height limit set below, after which the body
    // scrolls.
    scroller->set_propagate_natural_height(true);
    body->set_margin_start(16);
    body->set_margin_end(16);
    body->set_margin_top(16);
    body->set_margin_bottom(16);
    scroller->add(*body);
    frame->pack_start(*scroller, true, true);
    frame->set_can_focus(true);
    // A tap inside the sheet stays there.
    auto* inside = Gtk::make_managed<Gtk::EventBox>();
    inside->add(*frame);
    inside->signal_button_press_event().connect([](GdkEventButton*) { return true; });
    Gtk::Widget* layer = inside;
    if (full) {
      inside->set_name("panel_sheet_layer");
    } else {
      // The host's width caps the sheet: if sheetMaxWidth() gave 560 in a host 400 wide, the sheet
      // would request 400.
      const int sheetWidth = std::min(sheetMaxWidth(*stack.sheet), width);
      inside->set_halign(Gtk::ALIGN_CENTER);
      inside->set_valign(Gtk::ALIGN_CENTER);
      inside->set_size_request(sheetWidth, -1);
      // The 2 leaves room for the 1 px border above and below: a limit of 600 gives the content
      // 598.
      scroller->set_max_content_height(sheetMaxHeight(windowHeight) - 2);
      auto* scrim = paintedBox("panel_sheet_scrim", [](const ThemeData& theme) {
        return BoxDecoration{.color = theme.colorScheme.scrim.withOpacity(kSheetScrimOpacity)};
      });
      auto* tapArea = Gtk::make_managed<Gtk::EventBox>();
      tapArea->set_name("panel_sheet_layer");
      // Without a visible window the event box catches presses but paints no background of its own
      // over the page.
      tapArea->set_visible_window(false);
      auto* controller = &container_.notifier(panelControllerProvider);
      // A press on the scrim bubbles up to here and closes the sheet, while `inside` has already
      // stopped presses on the sheet itself. Returning true ends the press here, so it goes no
      // further up to the host.
      tapArea->signal_button_press_event().connect([controller](GdkEventButton*) {
        controller->closeSheet();
        return true;
      });
      auto* stacked = Gtk::make_managed<Gtk::Overlay>();
      stacked->add(*scrim);
      stacked->add_overlay(*inside);
      tapArea->add(*stacked);
      layer = tapArea;
    }
    sheet_ = layer;
    sheetFrame_ = frame;
    add_overlay(*layer);
    // Shown before the focus is taken, as a hidden widget can't usefully hold it. With the focus
    // in the frame, key presses bubble up from there to on_key_press_event(), where Escape closes
    // the sheet.
    layer->show_all();
    frame->grab_focus();
  }
  // The toast stays above every layer.
  reorder_overlay(*toast_, -1);
}

// When the event is cleared the labels keep their text, so the old message stays readable while
// the revealer fades out. The text colours are read from the theme at each event.
void CadixPanelHost::showToast() {
  const std::optional<CadixToastEvent>& event = container_.read(cadixToastProvider);
  if (event) {
    const ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
    toastTitle_->set_markup(tessarel::textSpan(
        event->title, {.color = theme.colorScheme.onInverseSurface, .points = 12.5 * 0.75, .weight = 600}));
    toastSubtitle_->set_markup(
        tessarel::textSpan(event->subtitle, {.color = theme.colorScheme.onInverseSurface.withOpacity(0.65),
                                             .points = theme.textTheme.bodySmall.fontSize * 0.75}));
    // Hides an empty subtitle altogether, so that it and the spacing of 2 above it take no height.
    toastSubtitle_->set_visible(!event->subtitle.empty());
  }
  toast_->set_reveal_child(event.has_value());
}

}  // namespace cadix
