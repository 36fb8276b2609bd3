#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/scrollbar.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_draggable_row.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_row_context.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_row_parts.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_total_bar.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_view_environment.h"
#include "app/screens/assessments/widgets/line_item_views/review_approval_button.h"
#include "app/services/line_items/line_item_table_edit_state.h"
#include "platform/async/cancellation_scope.h"
#include "platform/router/navigator.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/frame_animation.h"
#include "shared/src/widgets/recycling_row_list.h"

namespace tessarel {

struct LineItemTableRowData;

// What the grid says of a save it asked for once it ended, while the grid is shown: the prefix of the failure's
// toast, and the toast of a success (none: nothing).
struct LineItemSaveToasts {
  std::string failurePrefix = "Failed to update line item: ";
  std::optional<std::string> success;
};

struct LineItemTableOptions {
  // The assessment's line-item queue (LineItemEditor); without one the grid is read-only.
  std::shared_ptr<LineItemTableSaves> saves;
  LineItemSaveToasts saveToasts;
  std::optional<std::string> unitSystem;
  bool readOnly = false;
  bool showTotals = false;
  bool showMarkup = false;
  bool showCostBeforeMargin = false;
  std::optional<double> taxRate;
  std::optional<std::string> taxName;  // none: "GST"
  // Placed above the header row; the caller keeps it.
  Gtk::Widget* leadingHeader = nullptr;
  // Every item row goes into a draggable row whose 24 px handle lane also leads the header; called on each bind so
  // that the owner binds the row's drag and drops.
  std::function<void(LineItemDraggableRow& wrapper, const LineItemTableRowData& row)> rowWrapper;
  // The view of each shown item row by its id, so that the owner can scroll to a row.
  LineItemRowContextCallback onRegisterRowContext;
  LineItemRowContextCallback onUnregisterRowContext;
  // The rows scroll with the nearest scrolled window above the table instead of by themselves.
  bool embedded = false;
  std::function<void(const std::string& id)> onToggleExpansion;
  LineItemAction onItemTap;
  LineItemAction onOpenDetails;
  LineItemAction onEditInDialog;  // none: no button
  LineItemAction onDelete;        // none: no button
  // Opens a cited document, image, annotation, web page or line item; none leaves the sources' entries disabled.
  std::function<platform::Future<void>(LineItemCitation citation)> onOpenCitation;
};

// One visible row as the list hands it over: its place in the tree and its check box.
struct LineItemTableRowData {
  LineItemVisibleRow row;
  bool isExpanded = false;
  bool hasChildren = false;
  std::optional<bool> selectionState;
  std::function<void(bool)> onSelectionChanged;            // none: no check box
  std::optional<ReviewApprovalButtonInputs> reviewAction;  // the approval button in review mode
};

// The line items as a spreadsheet: a 42 px header whose column edges resize (a double click restores the default;
// widths are stored when a drag ends), one 48 px row per visible row of which only those in view are made and bound,
// and the total bar. Header and rows scroll sideways on one adjustment. A selected cell moves by the arrow keys and
// opens by F2, Enter or typing; the editor's own keys (Tab, Enter, Escape) come before the toolkit's. Edits go out
// through the assessment's save queue, which goes on saving after the table went. Main loop only.
// The grid rows of the list's visible rows: expansion and check boxes from the list's state (none on banners and
// dependency rows, or while nothing can be ticked).
[[nodiscard]] std::vector<LineItemTableRowData> lineItemTableRowsOf(HierarchicalLineItemsListState& state,
                                                                    const std::vector<LineItemVisibleRow>& rows);

class LineItemTable : public Gtk::Box, private RecyclingRowSource, private LineItemTableEditHost {
 public:
  explicit LineItemTable(LineItemTableOptions options);
  ~LineItemTable() override;

  void setRows(std::vector<std::shared_ptr<LineItem>> items, std::vector<LineItemTableRowData> rows);

  [[nodiscard]] LineItemTableEditState& state() { return state_; }
  [[nodiscard]] RecyclingRowList& rowList() { return rowList_; }
  [[nodiscard]] Gtk::ScrolledWindow& scroller() { return scroller_; }
  [[nodiscard]] Gtk::Scrollbar& sidewaysBar() { return sidewaysBar_; }
  [[nodiscard]] Gtk::Widget& grid() { return grid_; }
  [[nodiscard]] LineItemTotalBar& totalBar() { return totalBar_; }
  [[nodiscard]] const LineItemTableColumnWidths& columnWidths() const { return widths_; }
  [[nodiscard]] double tableWidth() const;

  // The header's resize handle: a drag by `delta`, its end, and a double click.
  void resizeColumn(LineItemTableColumn column, double delta);
  void finishColumnResize();
  void resetColumnWidth(LineItemTableColumn column);

  class Row;

 private:
  friend class Row;

  [[nodiscard]] int kindOf(std::size_t index) const override;
  [[nodiscard]] std::string keyOf(std::size_t index) const override;
  [[nodiscard]] std::unique_ptr<Gtk::Widget> create(int kind) override;
  void bind(Gtk::Widget& widget, std::size_t index) override;
  [[nodiscard]] int estimateHeight(std::size_t index, int width) const override;
  [[nodiscard]] bool bindsBesideViewAfterFirstPaint() const override { return true; }

  void rebuild() override;
  void selectionMoved() override;
  void focusEditor(std::uint64_t serial, bool selectAll) override;
  void focusGrid() override;
  void revealCell(const LineItemTableCellAddress& cell) override;
  void editorTextReplaced(bool selectAll) override;
  void saveEnded(const std::exception_ptr& failure) override;
  // Eases both scrolls towards the revealed cell.
  void stepScroll(double progress);

  // Asked before the page goes back: yes while nothing is open or saving; else the open editor is committed and the
  // saves awaited, and the page goes back by itself once they succeeded.
  [[nodiscard]] bool allowLeave();
  [[nodiscard]] static platform::Future<void> leaveOnceSaved(LineItemTable* table, platform::CancellationToken owner);
  // Embedded: follows the nearest scrolled window above it, or scrolls by itself outside one.
  void embedInOwner();
  void buildHeader();
  void applyWidths();
  void bindTotals();
  bool onGridKey(GdkEventKey* event);
  bool onTapOutside(GdkEventButton* event);
  void onWindowFocusMoved(Gtk::Widget* focus);
  // The open editor's entry in its bound row, or null.
  [[nodiscard]] Gtk::Entry* openEntry();
  [[nodiscard]] Row* boundRowOf(const std::string& id);
  // The item row a bound widget holds, or null.
  [[nodiscard]] static Row* rowIn(Gtk::Widget* widget);
  [[nodiscard]] bool dragLane() const { return options_.rowWrapper != nullptr; }

  LineItemTableOptions options_;
  LineItemTableEditState state_;
  std::vector<std::shared_ptr<LineItem>> items_;
  std::vector<LineItemTableRowData> rows_;
  LineItemTableColumnWidths widths_;
  bool inRebuild_ = false;
  int itemCount_ = 0;
  bool rowsChanged_ = true;
  guint heldKey_ = 0;
  sigc::connection tapOutside_;
  sigc::connection focusMoved_;
  Gtk::Widget* owner_ = nullptr;
  platform::Navigator navigator_;

  // Embedded, the rows run down the owner's page, so the scroller's own bar would sit below the last row, out of
  // view: this one, on the same adjustment, stands above the header instead, shown while the columns overflow.
  Gtk::Scrollbar sidewaysBar_;
  Gtk::ScrolledWindow scroller_;  // sideways, for header and rows alike
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL};
  DecoratedBox headerFrame_{BoxDecoration{}};
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Separator headerDivider_;
  std::vector<Gtk::Widget*> headerCells_;
  std::vector<Gtk::Label*> headerLabels_;
  Gtk::Widget* headerLane_ = nullptr;
  Gtk::EventBox grid_;  // the focus of the grid's keys
  Gtk::ScrolledWindow rowsScroller_;
  RecyclingRowList rowList_;
  LineItemTotalBar totalBar_;
  // Sideways and down, from where the scroll to a revealed cell began to where it ends.
  std::array<double, 2> scrollFrom_{};
  std::array<double, 2> scrollTo_{};
  FrameAnimation scrollAnimation_;
  LineItemViewEnvironment environment_;  // a new theme rebinds the header, the rows and the totals
  platform::CancellationScope scope_;
};

}  // namespace tessarel
