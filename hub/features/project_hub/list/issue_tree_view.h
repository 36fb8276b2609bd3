#pragma once

#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hub/providers/issue_tree.h"
#include "hub/utils/issue_reorder.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/color.h"
#include "shared/src/widgets/drop_target_row.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/recycling_row_list.h"

namespace tessarel {
class DecoratedBox;
class DragHandle;
class DropBadge;
class InsertionLine;
class LineItem;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

namespace cadix {

class IssueBatchController;
class IssueListViewState;
enum class IssueDropIntent;

// What the tree does with a drop; none in selection mode, where rows are not dragged. The handlers are started, not
// awaited: a drop runs to its end whatever becomes of the row.
struct IssueTreeDrops {
  std::function<void(std::shared_ptr<tessarel::LineItem> dragged, std::shared_ptr<tessarel::LineItem> target,
                     IssueDropPosition position)>
      onReorder;
  std::function<void(std::shared_ptr<tessarel::LineItem> dragged, std::shared_ptr<tessarel::LineItem> newParent)>
      onReparent;
};

// Opens an issue (id, project id) in the list's side pane; while none is given, a row opens the issue's own page.
struct IssueTreeNavigation {
  std::function<void(const std::string&, const std::string&)> onOpenIssue;
  std::optional<std::string> activeIssueId;
};

// Where a row draws its share of its root card's shadow and outline, in the row's coordinates: `card` is the whole
// card's shape as far as the row can tell (its piece's rectangle carried on past each open edge), the shadow is cut
// to [bandTop, bandBottom) and the outline to [pieceTop, pieceBottom).
struct RootCardPieceShape {
  tessarel::PaintRect card;
  double bandTop = 0;
  double bandBottom = 0;
  double pieceTop = 0;
  double pieceBottom = 0;
};
[[nodiscard]] RootCardPieceShape rootCardPieceShape(IssueCardPiece piece, tessarel::PaintRect at);

// One row of the forest: its piece of the root's card (the card's corners, its 3 px bar in the root type's colour at
// α 170, the 1 px divider above all but its first row, its share of the card's shadow and 1 px outline), holding the
// issue's SelectableIssueTile over the read-only issue card (chevron, type tile, name block, status pill). Named
// "issue_" + id.
//
// Outside selection mode the row is dragged by a handle at its left and takes drops of the tree's own drag target:
// its upper and lower bands place the dragged issue beside it, its middle makes it a sub-task, each only where the
// checks allow ("insertion_line_top", "insertion_line_bottom", the "drop_badge" with "Make subtask"). The dragged
// issue comes from the drag's source handle. Binding another issue resets the intent.
class IssueTreeRowView : public tessarel::DropTargetRow {
 public:
  struct Actions {
    std::function<void()> onToggleExpand;
    std::function<void()> onToggleSelection;
    std::function<void()> onEnterSelection;
    std::function<void()> onOpen;
    // Empty: the row is neither dragged nor a drop target.
    std::function<bool(const tessarel::LineItem& dragged)> canReorder;
    std::function<bool(const tessarel::LineItem& dragged)> canReparent;
    std::function<void(std::shared_ptr<tessarel::LineItem> dragged, IssueDropPosition position)> onReorder;
    std::function<void(std::shared_ptr<tessarel::LineItem> dragged)> onReparent;
    // Given, outside selection mode the row's card is the editable one, saving for `projectId`.
    tessarel::platform::ProviderContainer* editing = nullptr;
    std::string projectId;
  };

  IssueTreeRowView();
  void show(const IssueTreeRow& row, bool selectionMode, bool selected, bool active, Actions actions);

  // What a drag of `dragged` at `y` px below the row's top does: the intent shown, none when refused. GTK's motion
  // and drop handlers call these; tests call them without a pointer grab.
  std::optional<IssueDropIntent> dragMotion(const std::shared_ptr<tessarel::LineItem>& dragged, double y);
  // True when the drop was taken.
  bool dragDrop(const std::shared_ptr<tessarel::LineItem>& dragged, double y);
  void dragLeave() { leaveDrag(); }
  [[nodiscard]] const tessarel::DragHandle* handle() const { return handle_; }
  [[nodiscard]] std::optional<IssueDropIntent> dropIntent() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void dropStateChanged() override { applyLook(); }

 private:
  void applyLook();

  Actions actions_;
  tessarel::DecoratedBox* piece_ = nullptr;
  Gtk::Widget* card_ = nullptr;
  IssueCardPiece pieceKind_ = IssueCardPiece::single;
  bool outlined_ = true;
  tessarel::Color face_;
  tessarel::BorderRadius corners_;
  tessarel::InsertionLine* top_ = nullptr;
  tessarel::InsertionLine* bottom_ = nullptr;
  tessarel::DropBadge* badge_ = nullptr;
  tessarel::DragHandle* handle_ = nullptr;
  std::shared_ptr<tessarel::LineItem> issue_;
};

// The forest over the list's filtered issues: one recycling list of rows, so only the rows in view have widgets. A
// row's chevron, check box and long press change the list's state in its controller, whose views show it again. Named
// "issue_tree". Main loop only; `list` (a controller of the container) outlives the view.
class IssueTreeView : public Gtk::ScrolledWindow, private tessarel::RecyclingRowSource {
 public:
  IssueTreeView(IssueBatchController& list, std::function<std::string(const tessarel::LineItem&)> projectIdFor);
  ~IssueTreeView() override;

  // The rows, the selection or the navigation changed.
  void refresh(IssueTreeNavigation navigation);
  void setDrops(IssueTreeDrops drops) { drops_ = std::move(drops); }
  // The rows' cards edit their issues through `container`'s issue state.
  void setEditing(tessarel::platform::ProviderContainer* container) { editing_ = container; }

  [[nodiscard]] tessarel::RecyclingRowList& rows() { return list_; }

 private:
  [[nodiscard]] int kindOf(std::size_t index) const override;
  [[nodiscard]] std::string keyOf(std::size_t index) const override;
  [[nodiscard]] std::string contentOf(std::size_t index) const override;
  [[nodiscard]] std::unique_ptr<Gtk::Widget> create(int kind) override;
  void bind(Gtk::Widget& widget, std::size_t index) override;
  [[nodiscard]] int estimateHeight(std::size_t index, int width) const override;
  [[nodiscard]] std::string shapeOf(std::size_t index) const override;

  void open(const tessarel::LineItem& issue);
  [[nodiscard]] std::string projectOf(const tessarel::LineItem& issue) const;

  [[nodiscard]] const IssueListViewState& state() const;

  IssueBatchController& controller_;
  std::function<std::string(const tessarel::LineItem&)> projectIdFor_;
  IssueTreeNavigation navigation_;
  IssueTreeDrops drops_;
  tessarel::platform::ProviderContainer* editing_ = nullptr;
  tessarel::RecyclingRowList list_;
};

}  // namespace cadix
