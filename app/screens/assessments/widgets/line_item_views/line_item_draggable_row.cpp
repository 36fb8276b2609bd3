/*
 * Lays out a list row as an overlay: a box with the drag handle and the caller's child, and above
 * it the border frame, the insertion line and the drop badge. bind() stores the item, the dragged
 * group and the callbacks and gives the base row its rules for bands, acceptance and drops. Theme
 * changes, drop-state changes and a rebind of the same item run applyLook(), which derives one
 * look from the current state and passes it to the handle, the line and the badge. The two draw
 * methods paint fill and border from that same look.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_draggable_row.h"

#include <gtkmm/selectiondata.h>

#include <utility>

#include "app/services/providers/line_item_tree_helpers.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/widgets/drag_feedback_chip.h"
#include "shared/src/widgets/overlay_pass_through.h"

namespace tessarel {

namespace {

// Colour channels run to 255 and Cairo expects 0 to 1, so 255 becomes 1.0 and 51 becomes 0.2.
void setSourceColor(const Cairo::RefPtr<Cairo::Context>& cr, Color color) {
  cr->set_source_rgba(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, color.alpha() / 255.0);
}

// The theme's small shape, inset by `inset` on every side.
void roundedRect(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height, double inset) {
  const double radius = AppShape::smBorder.topLeft;
  const double x = inset;
  const double y = inset;
  const double w = width - 2 * inset;
  const double h = height - 2 * inset;
  // Starts a fresh sub-path, so no line runs from an earlier current point to the first arc. Cairo
  // joins the arcs with straight edges, clockwise from the top right corner.
  cr->begin_new_sub_path();
  cr->arc(x + w - radius, y + radius, radius, -M_PI / 2, 0);
  cr->arc(x + w - radius, y + h - radius, radius, 0, M_PI / 2);
  cr->arc(x + radius, y + h - radius, radius, M_PI / 2, M_PI);
  cr->arc(x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
  cr->close_path();
}

// The id alone is what the list's checks and drops read.
std::shared_ptr<LineItem> lineItemDraggedById(const std::string& id) { return std::make_shared<LineItem>(id); }

}  // namespace

std::unique_ptr<DragFeedbackChip> lineItemDragFeedback(const std::vector<std::shared_ptr<LineItem>>& group) {
  return std::make_unique<DragFeedbackChip>(DragFeedbackChipLook{.text = lineItemDragFeedbackLabel(group),
                                                                 .icon = group.size() > 1 ? "layers" : "description"});
}

LineItemDraggableRow::LineItemDraggableRow()
    : DropTargetRow(kLineItemDragTarget),
      environment_(*this, [this] { applyLook(); }),
      row_(Gtk::ORIENTATION_HORIZONTAL, 0) {
  set_name("line_item_draggable_row");
  row_.pack_start(handle_, Gtk::PACK_SHRINK);
  overlay_.add(row_);
  frame_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) { return drawFrame(cr); });
  line_.set_name("line_item_insertion_line");
  badge_.set_name("line_item_drop_badge");
  badge_.set_halign(Gtk::ALIGN_END);
  badge_.set_valign(Gtk::ALIGN_CENTER);
  badge_.set_margin_end(12);
  for (Gtk::Widget* shown : std::initializer_list<Gtk::Widget*>{&frame_, &line_, &badge_}) {
    addPassThroughOverlay(overlay_, *shown);
  }
  add(overlay_);
  show_all();
  // Set after show_all() above, so the contents of both are already shown, while a later
  // show_all() from a parent cannot reveal them before applyLook() wants them.
  line_.set_no_show_all(true);
  badge_.set_no_show_all(true);
  line_.hide();
  badge_.hide();
}

LineItemDraggableRow::~LineItemDraggableRow() = default;

void LineItemDraggableRow::setChild(Gtk::Widget& child) {
  if (child_ == &child) return;
  if (child_) row_.remove(*child_);
  child_ = &child;
  row_.pack_start(child, Gtk::PACK_EXPAND_WIDGET);
  child.show();
}

void LineItemDraggableRow::bind(std::shared_ptr<LineItem> item, std::vector<std::shared_ptr<LineItem>> dragGroup,
                                LineItemDropRowCallbacks callbacks, bool touch) {
  // Compared before item_ is replaced. A null on either side counts as another item, so the first
  // bind of a new row takes the reset path.
  const bool another = !item_ || !item || lineItemIdOf(*item_) != lineItemIdOf(*item);
  item_ = std::move(item);
  group_ = std::move(dragGroup);
  callbacks_ = std::move(callbacks);
  touch_ = touch;
  // With touch the handle stays where it is, as the child may have taken it; otherwise the lane
  // must have it back.
  if (!touch_) returnHandleToLane();
  setDropRules(
      {.bandAt = [this](std::optional<double> height, double y) { return lineItemDropBandAt(height, y, touch_); },
       .accepts =
           [this](const LineItem& dragged, DropBand band) {
             // The upper and lower bands share one question, so the list is not told which side is
             // meant until the drop. A missing callback refuses the drag.
             const auto& ask = band == DropBand::middle ? callbacks_.canDropOnParent : callbacks_.canDropRelativeTo;
             return ask && ask(std::string(lineItemIdOf(dragged)));
           },
       .onDrop =
           [this](std::shared_ptr<LineItem> dragged, DropBand band) {
             const std::string id(lineItemIdOf(*dragged));
             if (band == DropBand::middle) {
               if (callbacks_.onDropOnParent) callbacks_.onDropOnParent(id);
             } else if (callbacks_.onDropRelativeTo) {
               callbacks_.onDropRelativeTo(
                   id, band == DropBand::upper ? LineItemDropPosition::above : LineItemDropPosition::below);
             }
           }});
  if (another) {
    resetDropState();
  } else {
    applyLook();
  }
}

void LineItemDraggableRow::returnHandleToLane() {
  if (handle_.get_parent() == &row_) return;
  // A GTK widget has one parent at a time, so the handle leaves its holder before it is packed
  // here. Packing puts it after the child, hence the move to index 0.
  if (auto* holder = handle_.get_parent()) holder->remove(handle_);
  row_.pack_start(handle_, Gtk::PACK_SHRINK);
  row_.reorder_child(handle_, 0);
  handle_.show();
}

std::optional<LineItemDropIntent> LineItemDraggableRow::dropIntent() const {
  if (!dropBand()) return std::nullopt;
  return lineItemDropIntentOf(*dropBand());
}

std::optional<LineItemDropIntent> LineItemDraggableRow::dragMotion(const std::string& draggedId, double y) {
  const std::optional<DropBand> band = moveDrag(lineItemDraggedById(draggedId), y);
  if (!band) return std::nullopt;
  return lineItemDropIntentOf(*band);
}

bool LineItemDraggableRow::dragDrop(const std::string& draggedId, double y) {
  return dropDrag(lineItemDraggedById(draggedId), y);
}

void LineItemDraggableRow::applyLook() {
  const ThemeData& theme = environment_.theme();
  look_ = lineItemDropRowLook(
      {.hovered = hovered(), .intent = dropIntent(), .refusedDragOver = refusesDragOver(), .touch = touch_},
      theme.colorScheme);
  if (item_) {
    // Starts from the handle's present inputs, so those not set here keep their values.
    DragHandleInputs inputs = handle_.inputs();
    inputs.items = group_;
    inputs.target = kLineItemDragTarget;
    // Captures a copy of the group, so a rebind that replaces group_ does not alter the card this
    // closure builds.
    inputs.feedback = [group = group_]() -> std::unique_ptr<Gtk::Widget> { return lineItemDragFeedback(group); };
    // The touch layout has no hover to wake the handle: it is always at full strength.
    inputs.active = touch_ || look_.handleActive;
    inputs.size = touch_ ? 28 : 24;
    inputs.touch = touch_;
    inputs.longPress = false;
    handle_.bind(std::move(inputs));
  }
  line_.set_visible(look_.line.has_value());
  if (look_.line) {
    line_.bind(
        *look_.line == LineItemDropPosition::above ? InsertionLineAlignment::top : InsertionLineAlignment::bottom,
        look_.lineInset, theme.colorScheme.primary);
  }
  badge_.set_visible(look_.badge);
  if (look_.badge) {
    badge_.bind({.label = kLineItemDropBadgeLabel,
                 .background = theme.colorScheme.secondary,
                 .foreground = theme.colorScheme.onSecondary});
  }
  // The look is plain data that GTK does not watch, so both painters have to be asked to redraw.
  frame_.queue_draw();
  queue_draw();
}

bool LineItemDraggableRow::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // Painted first, so the children that the base class draws lie over the fill.
  if (look_.fill.alpha() > 0) {
    roundedRect(cr, get_allocated_width(), get_allocated_height(), 0);
    setSourceColor(cr, look_.fill);
    cr->fill();
  }
  return Gtk::EventBox::on_draw(cr);
}

bool LineItemDraggableRow::drawFrame(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (look_.border.alpha() > 0) {
    // The 2 px stroke is centred on its path: inset by 1 px it covers 0 to 2 px from the edge,
    // while with no inset its outer half would be cut off.
    roundedRect(cr, frame_.get_allocated_width(), frame_.get_allocated_height(), 1);
    setSourceColor(cr, look_.border);
    cr->set_line_width(2);
    cr->stroke();
  }
  return true;
}

}  // namespace tessarel
