/*
 * Shows the tree's visible issues as recycled rows that together look like one card per root
 * issue. IssueTreeView answers the list's questions about count, key, content, shape and height
 * from the controller's state, and bind() hands a row widget its issue and a set of callbacks.
 * IssueTreeRowView::show() then builds the row's children, while applyLook() and on_draw() handle
 * the drag looks, the shadow and the outline. Toggles and selection go back to the controller,
 * which the owner answers with refresh(); opening goes to the navigation callback or the router,
 * and drops go to the callbacks set by the owner.
 */
#include "hub/features/project_hub/list/issue_tree_view.h"

#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <cmath>
#include <utility>

#include "hub/providers/issue_batch_controller.h"
#include "hub/providers/issue_drop_rules.h"
#include "hub/providers/issue_list_view_state.h"
#include "hub/shared/cadix/cadix_config_scope.h"
#include "hub/widgets/indent_guidelines_painter.h"
#include "hub/widgets/issue_badges.h"
#include "hub/widgets/issue_card.h"
#include "hub/widgets/issue_row_views.h"
#include "hub/widgets/issue_tree_views.h"
#include "hub/widgets/issue_type_style.h"
#include "platform/http/url_encoding.h"
#include "platform/router/navigator.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/box_decoration.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/drag_handle.h"
#include "shared/src/widgets/drop_indicators.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_pass_through.h"

namespace cadix {
namespace {

using tessarel::BorderRadius;
using tessarel::BoxDecoration;
using tessarel::Color;
using tessarel::ThemeData;

constexpr int kCardGap = 12;
// Each card's shadow is drawn by its rows, inside them: half the gap above a card's first row and below its last, and
// the list's side margins inside every row.
constexpr int kCardRoomAbove = kCardGap / 2;
// Taken as the remainder so that the two parts add up to the gap even if it is odd: 12 gives 6 and
// 6, 13 would give 6 and 7.
constexpr int kCardRoomBelow = kCardGap - kCardRoomAbove;
constexpr int kListSideMargin = 12;

// The room a row keeps free above its piece: 6 for the first or only row of a card, 0 for a row
// that continues one. The row's margins, its shadow band and the height estimate all use this pair
// of functions and have to agree.
int cardRoomAbove(IssueCardPiece piece) {
  return piece == IssueCardPiece::top || piece == IssueCardPiece::single ? kCardRoomAbove : 0;
}

int cardRoomBelow(IssueCardPiece piece) {
  return piece == IssueCardPiece::bottom || piece == IssueCardPiece::single ? kCardRoomBelow : 0;
}
constexpr double kCornerRadius = 12;

const ThemeData& rowTheme() { return tessarel::ThemeStyleProvider::currentTheme(); }

// Joins the assignees' ids for contentOf(), so that a changed assignment changes the row's content
// string. A missing user or id still counts, as "-": ids 7 and none give "7,-,".
std::string assigneeKey(const tessarel::LineItem& issue) {
  std::string key;
  for (const auto& user : issue.assignedUser) key += (user && user->id ? *user->id : "-") + ",";
  return key;
}

bool darkTheme(const ThemeData& theme) { return theme.brightness == tessarel::Brightness::dark; }

// Cycles through three accents by depth: 0 is primary, 1 tertiary, 2 secondary, and 3 is primary
// again.
Color depthAccent(const ThemeData& theme, int depth) {
  switch (depth % 3) {
    case 1:
      return theme.colorScheme.tertiary;
    case 2:
      return theme.colorScheme.secondary;
    default:
      return theme.colorScheme.primary;
  }
}

// Rounds only the corners where the card really ends, so that neighbouring rows of a card join
// without notches. A single row leaves the switch and gets all four.
BorderRadius pieceCorners(IssueCardPiece piece) {
  const double r = kCornerRadius;
  switch (piece) {
    case IssueCardPiece::top:
      return {r, r, 0, 0};
    case IssueCardPiece::bottom:
      return {0, 0, r, r};
    case IssueCardPiece::middle:
      return {};
    case IssueCardPiece::single:
      break;
  }
  return BorderRadius::circular(r);
}

// The read-only card of a row until the editing card replaces it: a tap opens the issue, the chevron toggles the
// children.
class IssueRowCard : public Gtk::EventBox {
 public:
  // Has two forms. With `editing` set the row is an IssueCard, which gets the toggle callback;
  // without it the row is a plain line built from labels. Either way the release handler below
  // opens the issue for clicks that no child has handled.
  IssueRowCard(const IssueTreeRow& row, bool active, std::function<void()> onToggle, std::function<void()> onOpen,
               std::shared_ptr<bool> longPressed, tessarel::platform::ProviderContainer* editing,
               const std::string& projectId)
      : onOpen_(std::move(onOpen)), longPressed_(std::move(longPressed)), depth_(row.depth) {
    set_name("issue_row_card");
    set_visible_window(false);
    // The `false` adds the flag without clearing the others.
    if (active) set_state_flags(Gtk::STATE_FLAG_SELECTED, false);
    if (editing) {
      auto* card = Gtk::make_managed<IssueCard>(*editing, IssueCardOptions{.issue = row.issue,
                                                                           .projectId = projectId,
                                                                           .depth = row.depth,
                                                                           .hasChildren = row.hasChildren,
                                                                           .isExpanded = row.expanded,
                                                                           .onToggleExpanded = std::move(onToggle)});
      add(*card);
      return;
    }
    const tessarel::LineItem& issue = *row.issue;
    // The editing card's inset and guides, so that rows keep their places in selection mode.
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    line->set_margin_start(IndentGuidelinesPainter::contentInset(row.depth));
    line->set_margin_top(8);
    line->set_margin_bottom(8);
    line->set_margin_end(12);
    auto* chevron = Gtk::make_managed<Gtk::EventBox>();
    chevron->set_visible_window(false);
    // The box is packed with this size even for an issue without children, so that the type icons
    // of all rows at one depth line up.
    chevron->set_size_request(22, 22);
    chevron->set_valign(Gtk::ALIGN_CENTER);
    if (row.hasChildren) {
      chevron->set_name("issue_row_chevron");
      auto* glyph = Gtk::make_managed<Gtk::Label>();
      glyph->set_markup(tessarel::materialIconMarkup(row.expanded ? "expand_more" : "chevron_right", 18,
                                                     rowTheme().colorScheme.onSurfaceVariant));
      tessarel::hideIconGlyph(*glyph);
      chevron->add(*glyph);
      tessarel::nameIconControl(*chevron, row.expanded ? "Collapse" : "Expand");
      // Returning true ends the event here. Otherwise it would go on to the row card, whose own
      // release handler would open the issue as well.
      chevron->signal_button_release_event().connect([onToggle = std::move(onToggle)](GdkEventButton* event) {
        if (event->button != 1 || !onToggle) return false;
        onToggle();
        return true;
      });
    }
    line->pack_start(*chevron, Gtk::PACK_SHRINK);
    line->pack_start(*Gtk::make_managed<TypeIconTile>(tessarel::LineItemType::fromString(issue.lineItemType),
                                                      std::function<void()>{}),
                     Gtk::PACK_SHRINK);
    auto* name = Gtk::make_managed<IssueNameBlock>(issue);
    name->set_valign(Gtk::ALIGN_CENTER);
    line->pack_start(*name, true, true);
    auto* pill = Gtk::make_managed<StatusPill>(issue.status, StatusPill::colorFor(rowTheme(), issue.status));
    pill->set_valign(Gtk::ALIGN_CENTER);
    line->pack_end(*pill, Gtk::PACK_SHRINK);
    add(*line);
    if (active) set_state_flags(Gtk::STATE_FLAG_SELECTED, false);
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    // The editing card draws its own guides.
    if (!get_child() || !dynamic_cast<IssueCard*>(get_child())) {
      // Painted before the base class draws the child, so the guides lie beneath the row's
      // content.
      IndentGuidelinesPainter(depth_, IndentGuidelinesPainter::colorFor(rowTheme())).paint(cr, get_allocated_height());
    }
    return Gtk::EventBox::on_draw(cr);
  }
  // Each new press starts with the flag cleared. Returning false lets the press travel on to the
  // tile around the card, whose long press callback sets the flag.
  bool on_button_press_event(GdkEventButton* event) override {
    if (event->button == 1) *longPressed_ = false;
    return false;
  }
  bool on_button_release_event(GdkEventButton* event) override {
    if (event->button != 1) return false;
    // The press that turned into a long press started selection mode; its release opens nothing.
    if (*longPressed_ || !onOpen_) return true;
    onOpen_();
    return true;
  }

 private:
  std::function<void()> onOpen_;
  std::shared_ptr<bool> longPressed_;
  int depth_;
};

}  // namespace

IssueTreeRowView::IssueTreeRowView() : DropTargetRow(kIssueDragTarget) {}

// Translates the band under the dragged issue into an intent; empty while no band is set.
std::optional<IssueDropIntent> IssueTreeRowView::dropIntent() const {
  if (!dropBand()) return std::nullopt;
  return issueDropIntentOf(*dropBand());
}

std::optional<IssueDropIntent> IssueTreeRowView::dragMotion(const std::shared_ptr<tessarel::LineItem>& dragged,
                                                            double y) {
  const std::optional<tessarel::DropBand> band = moveDrag(dragged, y);
  if (!band) return std::nullopt;
  return issueDropIntentOf(*band);
}

bool IssueTreeRowView::dragDrop(const std::shared_ptr<tessarel::LineItem>& dragged, double y) {
  return dropDrag(dragged, y);
}

// Works out the whole look from the present drag and hover state, so it can be called at any time;
// before show() has built a piece it does nothing. A subtask drop comes first, then a refused
// drag, then hover. Tints are laid over face_, the colour kept by show(), and not over the current
// colour, so repeated calls do not add up.
void IssueTreeRowView::applyLook() {
  if (!piece_) return;
  const ThemeData& theme = rowTheme();
  const std::optional<IssueDropIntent> intent = dropIntent();
  // Only a row that is dragged shows the pointer over it.
  const bool hover = hovered() && takesDrops();
  const bool subtask = intent == IssueDropIntent::makeSubtask;
  BoxDecoration look{.color = face_, .radius = corners_};
  if (subtask) {
    look.color = withAlpha(theme.colorScheme.primaryContainer, 70).over(face_);
    look.border = tessarel::BoxBorder{.color = theme.colorScheme.primary, .width = 1.5};
  } else if (refusesDragOver()) {
    look.border = tessarel::BoxBorder{.color = withAlpha(theme.colorScheme.error, 140), .width = 1.2};
  } else if (hover) {
    look.color = rowHoverBackground(theme).over(face_);
    look.border = tessarel::BoxBorder{.color = withAlpha(theme.colorScheme.primary, 140), .width = 1};
  }
  piece_->setDecoration(look);
  // A drop look's border stands in for the card's outline on this row.
  outlined_ = !look.border;
  // The outline is painted by this row's on_draw() and not by the piece, so a change of outlined_
  // needs a redraw of the row itself.
  queue_draw();
  top_->bind(tessarel::InsertionLineAlignment::top, kIssueDragHandleWidth, theme.colorScheme.primary);
  bottom_->bind(tessarel::InsertionLineAlignment::bottom, kIssueDragHandleWidth, theme.colorScheme.primary);
  top_->set_visible(intent == IssueDropIntent::above);
  bottom_->set_visible(intent == IssueDropIntent::below);
  if (subtask) badge_->bind(issueDropBadgeLook(theme));
  badge_->set_visible(subtask);
  // There is a handle only if show() was given canReorder.
  if (handle_) handle_->bind(issueDragHandleInputs(issue_, intent.has_value() || hover));
}

// Paints in three layers: the shadow, then the children, then the outline, which has to lie over
// the piece's face to be seen.
bool IssueTreeRowView::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!card_ || !piece_) return DropTargetRow::on_draw(cr);
  const ThemeData& theme = rowTheme();
  const Gtk::Allocation own = get_allocation();
  const Gtk::Allocation at = piece_->get_allocation();
  // Subtracting the row's origin gives the piece's place in the row's own coordinates: a row at y
  // 100 with its piece at y 106 yields 6.
  const RootCardPieceShape shape =
      rootCardPieceShape(pieceKind_, {double(at.get_x() - own.get_x()), double(at.get_y() - own.get_y()),
                                      double(at.get_width()), double(at.get_height())});
  const bool dark = darkTheme(theme);
  // The whole card's shadow, cut to this row's share of it and to the ring the card's own face leaves uncovered:
  // filled under the face as well, it would cost a row's whole area eight times over on every frame.
  cr->save();
  cr->rectangle(0, shape.bandTop, get_allocated_width(), shape.bandBottom - shape.bandTop);
  cr->clip();
  constexpr double kFaceInset = 16;  // past the corners' radius
  // Cuts a hole into the clip: under the even-odd rule the area covered by both rectangles is left
  // out. A card at x 12 and 600 wide gets a hole from 28 to 596, which leaves a 16 px ring on each
  // side. A card of 32 px or less in either direction has no inside to leave out and skips this.
  if (shape.card.width > 2 * kFaceInset && shape.card.height > 2 * kFaceInset) {
    cr->set_fill_rule(Cairo::FILL_RULE_EVEN_ODD);
    // Rounded to whole units, outwards for the band and inwards for the hole, so that the clip has
    // no fractional edges and the ring is never too thin.
    cr->rectangle(0, std::floor(shape.bandTop), get_allocated_width(),
                  std::ceil(shape.bandBottom) - std::floor(shape.bandTop));
    cr->rectangle(std::ceil(shape.card.x + kFaceInset), std::ceil(shape.card.y + kFaceInset),
                  std::floor(shape.card.width - 2 * kFaceInset), std::floor(shape.card.height - 2 * kFaceInset));
    cr->clip();
    // The shadow's own fills have to use the normal rule again.
    cr->set_fill_rule(Cairo::FILL_RULE_WINDING);
  }
  tessarel::paintBoxDecoration(
      cr, shape.card,
      BoxDecoration{.radius = tessarel::AppShape::mdBorder,
                    .shadows = {tessarel::BoxShadow{
                        .color = withAlpha(theme.colorScheme.shadow, dark ? 28 : 10), .offsetY = 1, .blurRadius = 8}}});
  cr->restore();
  DropTargetRow::on_draw(cr);
  if (outlined_) {
    const Color variant = theme.colorScheme.outlineVariant;
    cr->save();
    // Clipped to the piece and not to the shadow's band, so the sides of a card that runs on past
    // this row stop at the piece's edge.
    cr->rectangle(0, shape.pieceTop, get_allocated_width(), shape.pieceBottom - shape.pieceTop);
    cr->clip();
    // A 1 px stroke is centred on its path, so the path is moved in by half a pixel to fill whole
    // pixels. For x 12 and width 600 it runs from 12.5 to 611.5 and covers 12 to 13 and 611 to
    // 612.
    tessarel::roundedRectanglePath(
        cr, {shape.card.x + 0.5, shape.card.y + 0.5, shape.card.width - 1, shape.card.height - 1},
        tessarel::AppShape::mdBorder);
    // A theme whose outline colour is fully transparent gets its line from onSurface instead.
    tessarel::setColorSource(cr, withAlpha(variant.alpha() > 0 ? variant : theme.colorScheme.onSurface, 150));
    cr->set_line_width(1);
    cr->stroke();
    cr->restore();
  }
  return true;
}

// Works out, for one row, the rectangle of the card to draw and the two ranges to clip it to. A
// middle piece at y 0 with height 54 gives a card from -40 with height 134 and a band from 0 to
// 54. A top piece at y 6 with the same height keeps y 6, gets height 94 and a band from 0 to 60.
RootCardPieceShape rootCardPieceShape(IssueCardPiece piece, tessarel::PaintRect at) {
  // Past an open edge the card goes on beyond the reach of its shadow and corners, so cutting the whole card's
  // drawing to the row leaves only the row's share: sides for a middle row, the rounded top for the first.
  constexpr double kBeyond = 40;
  const bool openAbove = piece == IssueCardPiece::middle || piece == IssueCardPiece::bottom;
  const bool openBelow = piece == IssueCardPiece::middle || piece == IssueCardPiece::top;
  RootCardPieceShape shape{.card = at, .pieceTop = at.y, .pieceBottom = at.y + at.height};
  if (openAbove) {
    // The height has to grow by the same amount, or moving the top up would lift the bottom edge
    // too.
    shape.card.y -= kBeyond;
    shape.card.height += kBeyond;
  }
  if (openBelow) shape.card.height += kBeyond;
  // At a closed edge the band reaches into the free room beside the piece, where the shadow falls;
  // at an open edge it stops at the piece, so two rows never both paint the same strip.
  shape.bandTop = openAbove ? at.y : at.y - kCardRoomAbove;
  shape.bandBottom = openBelow ? at.y + at.height : at.y + at.height + kCardRoomBelow;
  return shape;
}

// Makes a recycled widget show another row by rebuilding all of its children. The pointers into
// the old children are cleared at once, so that a look or a draw asked for before the new ones
// exist finds null and does nothing with them.
void IssueTreeRowView::show(const IssueTreeRow& row, bool selectionMode, bool selected, bool active, Actions actions) {
  tessarel::discardChildren(*this);
  piece_ = nullptr;
  handle_ = nullptr;
  card_ = nullptr;
  outlined_ = true;
  issue_ = row.issue;
  // Without these two the row gets neither drop rules nor a drag handle below.
  if (selectionMode) {
    actions.canReorder = nullptr;
    actions.canReparent = nullptr;
  }
  // Copied and not moved, because the local `actions` still supplies the card's and the tile's
  // callbacks further down. The drop rules read the member.
  actions_ = actions;
  resetDropState();
  tessarel::DropTargetRules rules;
  if (actions_.canReorder) {
    rules.bandAt = [](std::optional<double> height, double y) { return issueDropBandAt(y, height.value_or(0)); };
    rules.accepts = [this](const tessarel::LineItem& dragged, tessarel::DropBand band) {
      // The middle band asks whether the dragged issue may become a child, the outer bands whether
      // it may stand beside this one. A question without a callback is answered with no.
      const auto& ask = band == tessarel::DropBand::middle ? actions_.canReparent : actions_.canReorder;
      return ask && ask(dragged);
    };
    rules.onDrop = [this](std::shared_ptr<tessarel::LineItem> dragged, tessarel::DropBand band) {
      if (band == tessarel::DropBand::middle) {
        if (actions_.onReparent) actions_.onReparent(std::move(dragged));
      } else if (actions_.onReorder) {
        actions_.onReorder(std::move(dragged),
                           band == tessarel::DropBand::upper ? IssueDropPosition::above : IssueDropPosition::below);
      }
    };
  }
  // Set even when the rules are empty, so that a recycled row does not keep those of the issue it
  // showed before.
  setDropRules(std::move(rules));
  const ThemeData& theme = rowTheme();
  const std::string id = row.issue->id.value_or("");
  set_name("issue_" + id);
  pieceKind_ = row.piece;
  const bool dark = darkTheme(theme);
  Color face = theme.colorScheme.surfaceContainerLow;
  // The tints are laid one over the other, first the depth accent for a parent and then primary
  // for the active row, so an active parent shows both.
  if (row.hasChildren) face = withAlpha(depthAccent(theme, row.depth), dark ? 34 : 16).over(face);
  if (active) face = withAlpha(theme.colorScheme.primary, 28).over(face);
  auto* piece =
      Gtk::make_managed<tessarel::DecoratedBox>(BoxDecoration{.color = face, .radius = pieceCorners(row.piece)});
  piece->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  piece->set_name("issue_card_piece");
  // The issue open in the pane is marked by a primary bar over the card's own colour.
  auto* bar = Gtk::make_managed<tessarel::DecoratedBox>(BoxDecoration{
      .color = active ? theme.colorScheme.primary
                      : withAlpha(IssueTypeStyle::colorFor(row.root->lineItemType.value_or("TASK")), 170),
      .radius = pieceCorners(row.piece) == BorderRadius{} ? BorderRadius{} : BorderRadius::circular(1.5)});
  bar->set_name("issue_card_bar");
  bar->set_size_request(3, -1);
  piece->pack_start(*bar, Gtk::PACK_SHRINK);
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // Only a piece with another row of the same card above it needs a line between the two.
  if (row.piece == IssueCardPiece::middle || row.piece == IssueCardPiece::bottom) {
    auto* divider = Gtk::make_managed<tessarel::DecoratedBox>(
        BoxDecoration{.color = withAlpha(theme.colorScheme.outlineVariant, 150)});
    divider->set_size_request(-1, 1);
    body->pack_start(*divider, Gtk::PACK_SHRINK);
  }
  // Shared by two widgets: the tile's long press sets it, and the card reads it when the button is
  // released. It is set before selection mode is entered, so that the release that follows is
  // already known not to be a tap.
  auto longPressed = std::make_shared<bool>(false);
  // In selection mode the card is given no editing container and so takes its read-only form.
  auto* card = Gtk::make_managed<IssueRowCard>(row, active, actions.onToggleExpand, actions.onOpen, longPressed,
                                               selectionMode ? nullptr : actions.editing, actions.projectId);
  auto* tile = Gtk::make_managed<SelectableIssueTile>(
      *card, SelectableIssueTile::Options{.selectionMode = selectionMode,
                                          .selected = selected,
                                          .onToggle = actions.onToggleSelection,
                                          .onLongPress = [longPressed, enter = actions.onEnterSelection] {
                                            *longPressed = true;
                                            if (enter) enter();
                                          }});
  if (actions_.canReorder) {
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    handle_ = Gtk::make_managed<tessarel::DragHandle>();
    handle_->bind(issueDragHandleInputs(row.issue, false));
    handle_->set_name("drag_" + id);
    line->pack_start(*handle_, Gtk::PACK_SHRINK);
    line->pack_start(*tile, true, true);
    body->pack_start(*line, Gtk::PACK_SHRINK);
  } else {
    body->pack_start(*tile, Gtk::PACK_SHRINK);
  }
  piece->pack_start(*body, true, true);
  // These three are what applyLook() works from: the piece to redecorate and the resting colour
  // and corners to return to.
  piece_ = piece;
  face_ = face;
  corners_ = pieceCorners(row.piece);
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  overlay->add(*piece);
  top_ = Gtk::make_managed<tessarel::InsertionLine>();
  top_->set_name("insertion_line_top");
  bottom_ = Gtk::make_managed<tessarel::InsertionLine>();
  bottom_->set_name("insertion_line_bottom");
  badge_ = Gtk::make_managed<tessarel::DropBadge>();
  badge_->set_halign(Gtk::ALIGN_END);
  badge_->set_valign(Gtk::ALIGN_CENTER);
  badge_->set_margin_end(12);
  for (Gtk::Widget* mark : std::initializer_list<Gtk::Widget*>{top_, bottom_, badge_}) {
    // The marks show their own insides and stay hidden until a drag's intent shows them.
    tessarel::addPassThroughOverlay(*overlay, *mark);
    mark->hide();
  }
  card_ = overlay;
  // The room and side margins lie inside the row, because on_draw() can paint the shadow only
  // within the row's own area. The margins above and below must match the room used by
  // rootCardPieceShape(), or the shadow would be cut short.
  card_->set_margin_start(kListSideMargin);
  card_->set_margin_end(kListSideMargin);
  card_->set_margin_top(cardRoomAbove(row.piece));
  card_->set_margin_bottom(cardRoomBelow(row.piece));
  add(*card_);
  show_all();
}

// list_ gets this object as the source of its rows. The row count is set from the controller's
// current state, so the view does not depend on a first refresh() to know its size.
IssueTreeView::IssueTreeView(IssueBatchController& list,
                             std::function<std::string(const tessarel::LineItem&)> projectIdFor)
    : controller_(list), projectIdFor_(std::move(projectIdFor)), list_(*this) {
  set_name("issue_tree");
  // No sideways scrolling, so rows are laid out to the width of the view.
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  add(list_);
  list_.show();
  list_.setRowCount(state().tree().rows().size());
}

IssueTreeView::~IssueTreeView() = default;

const IssueListViewState& IssueTreeView::state() const { return controller_.state(); }

// The navigation is stored first, because contentOf() and bind() read it. When the active issue
// changes, the "a" flag changes in the content strings of the old and the new row, so those two
// count as changed even though their issues are the same.
void IssueTreeView::refresh(IssueTreeNavigation navigation) {
  navigation_ = std::move(navigation);
  list_.setRowCount(state().tree().rows().size());
  list_.rebindChangedKeys();
}

// There is one kind of row, so any row widget can be reused for any index.
int IssueTreeView::kindOf(std::size_t) const { return 0; }

std::string IssueTreeView::keyOf(std::size_t index) const {
  const IssueTreeRow& row = state().tree().rows()[index];
  return "issue_" + row.issue->id.value_or("");
}

// Puts what a row displays into one string, by which a changed row can be told from an unchanged
// one. Something new drawn by show() belongs here too, or a row could go on showing its old value.
// The flags have fixed places: an expanded parent without a gap above, outside selection mode and
// not active, gives "-ce---".
std::string IssueTreeView::contentOf(std::size_t index) const {
  const IssueTreeRow& row = state().tree().rows()[index];
  const std::string id = row.issue->id.value_or("");
  const tessarel::LineItem& issue = *row.issue;
  return std::to_string(row.depth) + "|" + std::to_string(static_cast<int>(row.piece)) + "|" +
         (row.gapAbove ? "g" : "-") + (row.hasChildren ? "c" : "-") + (row.expanded ? "e" : "-") +
         (state().selectionMode() ? "m" : "-") + (state().isSelected(id) ? "s" : "-") +
         (navigation_.activeIssueId == id ? "a" : "-") + "|" + row.root->lineItemType.value_or("") + "|" +
         std::string(issue.status ? issue.status->toJson() : "") + "|" + issue.name.value_or("") + "|" +
         issue.description.value_or("") + "|" + issue.lineItemType.value_or("") + "|" + issue.priority.value_or("") +
         "|" + (issue.timeStart ? issue.timeStart->toIso8601Utc() : "") + "|" +
         (issue.timeEnd ? issue.timeEnd->toIso8601Utc() : "") + "|" + assigneeKey(issue);
}

std::unique_ptr<Gtk::Widget> IssueTreeView::create(int) { return std::make_unique<IssueTreeRowView>(); }

void IssueTreeView::bind(Gtk::Widget& widget, std::size_t index) {
  const IssueTreeRow row = state().tree().rows()[index];
  const std::string id = row.issue->id.value_or("");
  // The callbacks live as long as the row's widget. A weak pointer keeps them from holding on to
  // an issue that the list has since dropped; each one locks it first and does nothing if it is
  // gone.
  std::weak_ptr<tessarel::LineItem> issue = row.issue;
  IssueTreeRowView::Actions actions{
      .onToggleExpand =
          [this, id] { controller_.update([&id](IssueListViewState& state) { state.tree().toggleExpanded(id); }); },
      .onToggleSelection =
          [this, id] { controller_.update([&id](IssueListViewState& state) { state.toggleSelection(id); }); },
      .onEnterSelection = [this,
                           id] { controller_.update([&id](IssueListViewState& state) { state.enterSelection(id); }); },
      .onOpen =
          [this, issue] {
            if (auto held = issue.lock()) open(*held);
          },
      .editing = editing_,
      .projectId = projectOf(*row.issue)};
  // Both drop callbacks are required. Otherwise canReorder stays empty, and show() builds the row
  // without a handle and without drop rules.
  if (drops_.onReorder && drops_.onReparent && !state().selectionMode()) {
    // The rules ask the whole list, so an ancestor the filters hide still counts.
    auto rules = std::make_shared<IssueDropRules>(state().issues());
    actions.canReorder = [this, rules, issue](const tessarel::LineItem& dragged) {
      auto target = issue.lock();
      // Reordering is also told whether both issues belong to the same project; the question about
      // a new parent below is put without that.
      return target && rules->canReorder(dragged, *target, projectOf(dragged) == projectOf(*target));
    };
    actions.canReparent = [rules, issue](const tessarel::LineItem& dragged) {
      auto target = issue.lock();
      return target && rules->canReparent(dragged, *target);
    };
    actions.onReorder = [this, issue](std::shared_ptr<tessarel::LineItem> dragged, IssueDropPosition position) {
      if (auto target = issue.lock()) drops_.onReorder(std::move(dragged), target, position);
    };
    actions.onReparent = [this, issue](std::shared_ptr<tessarel::LineItem> dragged) {
      if (auto target = issue.lock()) drops_.onReparent(std::move(dragged), target);
    };
  }
  // The cast relies on create() making nothing but IssueTreeRowView.
  static_cast<IssueTreeRowView&>(widget).show(row, state().selectionMode(), state().isSelected(id),
                                              navigation_.activeIssueId == id, std::move(actions));
}

std::string IssueTreeView::projectOf(const tessarel::LineItem& issue) const {
  return projectIdFor_ ? projectIdFor_(issue) : std::string();
}

std::string IssueTreeView::shapeOf(std::size_t index) const {
  // What picks a card's lines at one width: its inset, its piece's room, its type's controls and its update time.
  const IssueTreeRow& row = state().tree().rows()[index];
  // The update time counts only as present or absent, since its value does not decide which lines
  // the card has.
  return std::to_string(row.depth) + "|" + std::to_string(static_cast<int>(row.piece)) + "|" +
         row.issue->lineItemType.value_or("") + (row.issue->updatedAt ? "|u" : "|-") +
         (state().selectionMode() ? "m" : "-");
}

// A first guess that includes the card's outer room: 66 for a single row, 60 for the first or last
// row of a card and 54 for one in the middle.
int IssueTreeView::estimateHeight(std::size_t index, int) const {
  const IssueCardPiece piece = state().tree().rows()[index].piece;
  return 54 + cardRoomAbove(piece) + cardRoomBelow(piece);
}

// Uses the owner's callback when there is one, as when the side pane has room, and otherwise
// pushes the issue's page. The ids are encoded as path segments, so a slash inside an id cannot
// split the route.
void IssueTreeView::open(const tessarel::LineItem& issue) {
  const std::string id = issue.id.value_or("");
  const std::string projectId = projectIdFor_ ? projectIdFor_(issue) : std::string();
  if (navigation_.onOpenIssue) {
    navigation_.onOpenIssue(id, projectId);
    return;
  }
  tessarel::platform::Navigator::of(*this).push(
      CadixConfigScope::of(*this).resolve("/projects/" + tessarel::platform::encodePathSegment(projectId) + "/issues/" +
                                          tessarel::platform::encodePathSegment(id)));
}

}  // namespace cadix
