/*
 * Opens an overlay dialog that lists possible parents for the selected line items and delivers the
 * choice through a future. The size and theme are taken once, at opening, and stored with the
 * targets in a builder that creates the widgets when the overlay asks for them. Each row and the
 * Cancel button hold a copy of the same completion callback: a row passes its item, Cancel passes
 * none.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_move_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <cmath>

#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

// Each side is decided on its own. A window of 400 by 500 gives 360 by 275, and one of 1000 by 500
// gives 420 by 275.
LineItemMoveDialogSize lineItemMoveDialogContentSize(int screenWidth, int screenHeight) {
  return {screenWidth >= 520 ? 420 : static_cast<int>(std::lround(screenWidth * 0.9)),
          screenHeight >= 520 ? 320 : static_cast<int>(std::lround(screenHeight * 0.55))};
}

// Empty strings count as absent: an empty name with the description "Paint walls" gives "Paint
// walls".
std::string lineItemMoveTargetLabel(const LineItem& item) {
  if (item.name && !item.name->empty()) return *item.name;
  if (item.description && !item.description->empty()) return *item.description;
  return "Line Item";
}

namespace {

using Result = std::shared_ptr<LineItem>;

// One dense row; a press picks its target.
class TargetRow : public Gtk::EventBox {
 public:
  // The index is the target's position in the list and serves only to name the row. The item may
  // be null, in which case the row still appears, with the generic label.
  TargetRow(const LineItemMoveTarget& target, int index, const ThemeData& theme, OverlayDialogComplete<Result> complete)
      : item_(target.item), complete_(std::move(complete)) {
    set_name("line_item_move_target_" + std::to_string(index));
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    // Depth 0 starts at 12 px and depth 2 at 12 + 28 = 40 px.
    row->set_margin_start(12 + 14 * target.depth);
    row->set_margin_end(12);
    row->set_margin_top(6);
    row->set_margin_bottom(6);
    Gtk::Label* icon = makeMaterialIcon("subdirectory_arrow_right", 16);
    icon->override_color(Gdk::RGBA(theme.colorScheme.onSurfaceVariant.css()));
    auto* label = Gtk::make_managed<Gtk::Label>();
    label->set_xalign(0);
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    label->set_single_line_mode(true);
    label->set_markup(styledText(item_ ? lineItemMoveTargetLabel(*item_) : "Line Item", theme.textTheme.bodyMedium,
                                 theme.colorScheme.onSurface));
    row->pack_start(*icon, Gtk::PACK_SHRINK);
    row->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
    add(*row);
  }

 protected:
  bool on_button_release_event(GdkEventButton* event) override {
    // Other mouse buttons are left unhandled, so the event can travel on to the parent widgets.
    if (event->button != 1) return false;
    // A row with a null item completes with a value that holds a null pointer, which differs from
    // the none of Cancel; callers have to check both the optional and the pointer.
    complete_(item_);
    return true;
  }

 private:
  // Shared ownership keeps the item alive while the row exists, even if the list it came from
  // changes.
  Result item_;
  OverlayDialogComplete<Result> complete_;
};

// Returns the card as the owner of the whole tree; the widgets inside are managed and go with it.
std::unique_ptr<Gtk::Widget> buildMoveDialog(const std::vector<LineItemMoveTarget>& targets, int selectedCount,
                                             LineItemMoveDialogSize size, const ThemeData& theme,
                                             const OverlayDialogComplete<Result>& complete) {
  const ColorScheme& scheme = theme.colorScheme;
  auto card = std::make_unique<DecoratedBox>(lineItemDialogDecoration(theme));
  card->set_name("line_item_move_dialog");
  auto* column = makeLineItemDialogColumn();
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_name("line_item_move_dialog_title");
  title->set_xalign(0);
  title->set_markup(styledText("Move line items", theme.textTheme.titleLarge, scheme.onSurface));
  auto* message = Gtk::make_managed<Gtk::Label>();
  message->set_name("line_item_move_dialog_message");
  message->set_xalign(0);
  message->set_line_wrap(true);
  message->set_markup(styledText("Select a parent for " + std::to_string(selectedCount) + " selected line item(s).",
                                 theme.textTheme.bodyMedium, scheme.onSurfaceVariant));
  // Keeps the message's natural width tiny, so the text wraps to the width that the list gives the
  // dialog instead of stretching it.
  message->set_max_width_chars(1);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_name("line_item_move_dialog_content");
  // Long lists scroll vertically. There is no sideways scrolling, so long labels are cut with an
  // ellipsis.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_size_request(size.width, size.height);
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // With no targets the list stays empty and Cancel remains as the button to leave by.
  for (std::size_t i = 0; i < targets.size(); ++i) {
    list->pack_start(*Gtk::make_managed<TargetRow>(targets[i], static_cast<int>(i), theme, complete), Gtk::PACK_SHRINK);
  }
  scroller->add(*list);
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel->set_name("line_item_move_dialog_cancel");
  cancel->set_relief(Gtk::RELIEF_NONE);
  cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
  actions->pack_start(*cancel, Gtk::PACK_SHRINK);
  column->pack_start(*title, Gtk::PACK_SHRINK);
  column->pack_start(*message, Gtk::PACK_SHRINK);
  column->pack_start(*scroller, Gtk::PACK_SHRINK);
  column->pack_start(*actions, Gtk::PACK_SHRINK);
  card->pack_start(*column, Gtk::PACK_SHRINK);
  card->show_all();
  return card;
}

}  // namespace

// The size is not updated if the window is resized while the dialog is open. Without a toplevel
// both measures are 0, which gives a content size of 0 by 0.
platform::Future<std::optional<std::shared_ptr<LineItem>>> showLineItemMoveDialog(
    Gtk::Widget& context, std::vector<LineItemMoveTarget> targets, int selectedCount) {
  const Gtk::Widget* window = context.get_toplevel();
  const LineItemMoveDialogSize size = lineItemMoveDialogContentSize(window ? window->get_allocated_width() : 0,
                                                                    window ? window->get_allocated_height() : 0);
  const ThemeData theme = ThemeStyleProvider::currentTheme();
  // The builder owns its targets and a copy of the theme, so it does not depend on this function's
  // locals when it runs.
  OverlayDialogBuilder<Result> builder = [targets = std::move(targets), selectedCount, size,
                                          theme](OverlayDialogComplete<Result> complete) {
    return buildMoveDialog(targets, selectedCount, size, theme, complete);
  };
  return showOverlayDialog<Result>(context, std::move(builder));
}

}  // namespace tessarel
