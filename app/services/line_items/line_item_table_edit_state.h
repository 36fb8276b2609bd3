#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/line_items/hierarchical_line_items_list_state.h"
#include "app/services/line_items/line_item_table_cells.h"
#include "app/services/line_items/line_item_table_navigation.h"
#include "platform/async/future.h"
#include "platform/async/save_queue.h"
#include "platform/json/json_reader.h"

namespace tessarel {

class LineItem;

// Where the grid's patches go, by item id ({"unitPrice": 12.5}): the assessment's line-item queue
// (LineItemEditor). The owner hands the grid new items once saved.
using LineItemTableSaves = platform::SaveQueue<std::string, Json>;

// What the grid shows, as its owner hands it over; each change runs the draft synchronisation.
struct LineItemTableInputs {
  std::vector<std::shared_ptr<LineItem>> items;  // the roots
  std::vector<LineItemVisibleRow> rows;          // the visible rows, in display order
  std::shared_ptr<LineItemTableSaves> saves;     // none: every patch counts as saved at once
  bool readOnly = false;
  bool showMarkup = false;
};

// The view under the state. Calls come on the main loop, never after dispose().
class LineItemTableEditHost {
 public:
  virtual ~LineItemTableEditHost() = default;
  // The rows and the totals again from the drafts; may come several times a turn.
  virtual void rebuild() = 0;
  // Only the selected cell moved: nothing but the selection's look changed.
  virtual void selectionMoved() { rebuild(); }
  // The open editor (serial `serial`) wants the keyboard focus after the next frame, while it is still open; with
  // `selectAll` its whole text is selected.
  virtual void focusEditor(std::uint64_t serial, bool selectAll) = 0;
  virtual void focusGrid() = 0;
  // Scrolls the cell into view after the next frame.
  virtual void revealCell(const LineItemTableCellAddress& cell) = 0;
  // The state replaced the open editor's text: show editor()->text, all of it selected or the caret at its end.
  virtual void editorTextReplaced(bool selectAll) = 0;
  // A save the grid asked for ended, with its failure or none; only while the view is there.
  virtual void saveEnded(const std::exception_ptr& /*failure*/) {}
};

// The one open cell editor.
struct LineItemTableOpenEditor {
  LineItemTableCellAddress cell;
  std::string text;
  std::string openingText;
  LineItemRowDraft openingDraft;  // the field's value and the recalculate mark it opened with
  std::optional<std::string> error;
  std::uint64_t serial = 0;  // tells one opening from the next, for work done after a frame
};

// The editing half of the grid, toolkit-free: row drafts, the cell selection and the one open editor, and the group
// pricing held back while the user moves among a group's quantity, unit and unit price. Committed patches go into the
// assessment's save queue, which sends one merged patch per item at a time while edits go on; a failed save keeps its
// patch (what was queued behind it joins it) for a retry, and the next change of the item sends both. The queue is
// not the view's: its saves go on after the view went, and tell it nothing then. Activations run one after another
// on one chain. Main loop only.
class LineItemTableEditState {
 public:
  explicit LineItemTableEditState(LineItemTableEditHost& host);
  // Disposes (see dispose()).
  ~LineItemTableEditState();
  LineItemTableEditState(const LineItemTableEditState&) = delete;
  LineItemTableEditState& operator=(const LineItemTableEditState&) = delete;

  // The first inputs rebuild every draft; later ones leave drafts that are being edited or saved alone, except a
  // group whose pricing changed under a held-back patch, which drops that patch and closes its editor.
  void setInputs(LineItemTableInputs inputs);
  [[nodiscard]] const LineItemTableInputs& inputs() const;
  [[nodiscard]] bool editable() const;

  // The row's draft, built from the item when it has none.
  [[nodiscard]] const LineItemRowDraft& draftOf(const LineItem& item);
  // The drafts' pricing values, for the row amounts and the totals.
  [[nodiscard]] LineItemPricingValuesOf pricingValues();
  [[nodiscard]] const std::optional<LineItemTableCellAddress>& selectedCell() const;
  [[nodiscard]] const std::optional<LineItemTableOpenEditor>& editor() const;
  [[nodiscard]] bool isEditing(const LineItemTableCellAddress& cell) const;
  // Saving while its save runs or a patch waits; "Retry update" while not saving with a failed patch.
  [[nodiscard]] bool isSaving(const std::string& itemId) const;
  [[nodiscard]] bool hasFailedSave(const std::string& itemId) const;

  // Commits the open editor and opens the cell's, queued behind earlier activations. A refused commit keeps the
  // old editor with its error. An activation that throws is logged and the next one still runs.
  platform::Future<void> activateCell(std::shared_ptr<LineItem> item, LineItemTableField field);
  // Opens the cell with `character` as its whole text.
  platform::Future<void> typeIntoCell(std::shared_ptr<LineItem> item, LineItemTableField field, std::string character);
  // The arrow keys: selects and reveals.
  void selectCell(const LineItemTableCellAddress& cell);
  // The editor's text changed: the row and the totals follow a valid value at once.
  void previewText(std::string text);
  // False when the text is refused: the editor stays with its error and takes the focus again.
  bool commitActive(bool deferGroupPricing = false, bool restoreGridFocus = true);
  // Escape: back to the value the editor opened with.
  void cancelActive();
  // Tab, Shift+Tab (horizontal), Enter, Shift+Enter (vertical): commits and opens the neighbour, or commits in place
  // at the ends.
  platform::Future<void> commitAndMove(bool backward, bool vertical);
  void retrySave(const std::string& itemId);

  // A press on a pricing group's quantity or unit price while its unit is blank opens the unit instead.
  [[nodiscard]] LineItemTableField effectiveField(const LineItem& item, LineItemTableField field);
  // A cell press opens at once, the unit (with its suggestions) on release.
  void beginCellPointer(const std::shared_ptr<LineItem>& item, LineItemTableField field);
  void endCellPointer(const std::shared_ptr<LineItem>& item, LineItemTableField field);
  // The view clears the pressed row a frame after the release, so the row tap that follows still sees it.
  void releaseCellPointer(const std::string& itemId);
  [[nodiscard]] const std::optional<std::string>& pressedRowId() const;

  // True once every running save ended and no failed or queued patch remains.
  [[nodiscard]] platform::Future<bool> waitForSaves();
  // Leaving the page: true at once for a grid that cannot save or was cleared to leave; else commits the editor
  // (false when refused) and waits for the saves. A second attempt while one waits gives false at once.
  [[nodiscard]] bool canLeaveAtOnce() const;
  [[nodiscard]] platform::Future<bool> attemptLeave();

  // The view goes: an open editor's changed valid value is still queued (over the group's held-back patch), else the
  // held-back patch is sent; then nothing calls the host any more. Running saves go on. Idempotent.
  void dispose();

  struct Core;

 private:
  std::shared_ptr<Core> core_;
  platform::Future<void> chain_;
};

}  // namespace tessarel
