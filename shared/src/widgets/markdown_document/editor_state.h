#pragma once

#include <array>
#include <compare>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "shared/src/widgets/markdown_document/markdown_block.h"

namespace tessarel {

// A place between characters: the block's index in the document and the character offset in its text (0 or 1 in
// a divider, image or table: before or after it).
struct Position {
  int block = 0;
  int offset = 0;

  friend auto operator<=>(const Position&, const Position&) = default;
};

struct Selection {
  Position anchor;
  Position head;

  [[nodiscard]] static Selection caret(Position at) { return {at, at}; }
  [[nodiscard]] bool collapsed() const { return anchor == head; }
  [[nodiscard]] Position start() const { return std::min(anchor, head); }
  [[nodiscard]] Position end() const { return std::max(anchor, head); }

  friend bool operator==(const Selection&, const Selection&) = default;
};

// The steps a transaction is made of. Each is applied to the document as it stands after the steps before it, and
// each can be inverted, which is what undo applies.
struct ReplaceTextStep {
  int block = 0;
  int from = 0;
  Delta removed;  // the characters from `from` on that the step replaced
  Delta inserted;
};
struct InsertBlocksStep {
  int index = 0;
  std::vector<Block> blocks;
};
struct DeleteBlocksStep {
  int index = 0;
  std::vector<Block> blocks;  // what was there
};
struct ReplaceBlockStep {
  int index = 0;
  Block before;
  Block after;
};
using EditStep = std::variant<ReplaceTextStep, InsertBlocksStep, DeleteBlocksStep, ReplaceBlockStep>;
[[nodiscard]] EditStep invertedStep(const EditStep& step);

// A transaction as it was applied: its steps in order and the selection around it.
struct AppliedTransaction {
  std::vector<EditStep> steps;
  std::optional<Selection> selectionBefore;
  std::optional<Selection> selectionAfter;
};

struct TransactionOptions {
  // False for a transaction that undo must not reach (the document replaced as a whole).
  bool recordUndo = true;
  // Typing keeps the pending styles, and a run of typing without a move in between is undone in one step.
  bool typing = false;
};

// The styles the next typed text takes, set by the toolbar at a caret: each attribute on, off or not pending.
struct PendingStyles {
  std::array<std::optional<bool>, kInlineAttributes.size()> values{};

  [[nodiscard]] std::optional<bool> get(InlineAttribute attribute) const {
    return values[static_cast<std::size_t>(attribute)];
  }
  void set(InlineAttribute attribute, bool value) { values[static_cast<std::size_t>(attribute)] = value; }
  [[nodiscard]] bool empty() const;

  friend bool operator==(const PendingStyles&, const PendingStyles&) = default;
};

// Who mirrors the document (the text view). Told synchronously, on the main loop, inside the call that changed it.
class EditorStateObserver {
 public:
  virtual ~EditorStateObserver() = default;
  // The steps have been applied to the document: the observer applies them in order to its copy.
  virtual void transactionApplied(const AppliedTransaction& transaction) = 0;
  // The selection or the pending styles changed.
  virtual void selectionChanged() = 0;
  // The state is going (its controller was disposed): the observer lets go of it.
  virtual void editorStateDisposed() = 0;
};

class EditorState;

// The one way to change a document: every edit goes into the document at once and is recorded as a step; the
// transaction's end tells the observer and files the steps for undo.
class Transaction {
 public:
  [[nodiscard]] const std::vector<Block>& blocks() const;
  [[nodiscard]] const Block& block(int index) const { return blocks()[static_cast<std::size_t>(index)]; }

  // Replaces the characters from `from` to `to` of a text block with `inserted`.
  void replaceText(int block, int from, int to, Delta inserted);
  void insertBlocks(int index, std::vector<Block> blocks);
  void deleteBlocks(int index, int count);
  void replaceBlock(int index, Block block);
  void setSelection(std::optional<Selection> selection) { selectionAfter_ = selection; }
  [[nodiscard]] bool empty() const { return steps_.empty(); }

 private:
  friend class EditorState;
  explicit Transaction(EditorState& state);
  void apply(EditStep step);

  EditorState& state_;
  std::vector<EditStep> steps_;
  std::optional<Selection> selectionAfter_;
};

// The document with its selection, its pending styles and its undo history. Headless: the text view is one
// observer of it; the toolbar's commands and the tests use it directly. Main loop only.
class EditorState {
 public:
  // `blocks` empty gives one empty paragraph: a document always has a block to put the caret in.
  explicit EditorState(std::vector<Block> blocks = {});
  ~EditorState();
  EditorState(const EditorState&) = delete;
  EditorState& operator=(const EditorState&) = delete;

  [[nodiscard]] const std::vector<Block>& blocks() const { return blocks_; }
  [[nodiscard]] const std::optional<Selection>& selection() const { return selection_; }
  // Clamped to the document. A different selection drops the pending styles.
  void setSelection(std::optional<Selection> selection);
  [[nodiscard]] const PendingStyles& pendingStyles() const { return pending_; }
  void setPendingStyle(InlineAttribute attribute, bool value);

  // Runs `edit` as one transaction: its steps are applied as it makes them; then the selection is set (to what
  // the transaction set, else kept where it was, clamped), the observer is told and the steps are recorded for undo
  // when the options say so. A transaction that made no step changes nothing but the selection.
  void transact(const std::function<void(Transaction&)>& edit, TransactionOptions options = {});

  [[nodiscard]] bool canUndo() const { return !undo_.empty(); }
  // How many steps undo can go back.
  [[nodiscard]] std::size_t undoSteps() const { return undo_.size(); }
  [[nodiscard]] bool canRedo() const { return !redo_.empty(); }
  void undo();
  void redo();
  void clearHistory();
  // Transactions between these calls are undone in one step (the toolkit's user actions: a typed key that
  // replaced the selection is a deletion and an insertion). Nested calls count.
  void beginUndoGroup();
  void endUndoGroup();

  // One observer at a time; null to detach. The observer detaches before it goes.
  void setObserver(EditorStateObserver* observer) { observer_ = observer; }

  // `position` moved into the document.
  [[nodiscard]] Position clamp(Position position) const;

 private:
  friend class Transaction;
  struct UndoEntry {
    std::vector<AppliedTransaction> transactions;
    bool typing = false;
  };

  void record(AppliedTransaction applied, bool typing);
  void replay(const std::vector<AppliedTransaction>& transactions, bool inverted);
  void notifySelection();

  std::vector<Block> blocks_;
  std::optional<Selection> selection_;
  PendingStyles pending_;
  std::vector<UndoEntry> undo_;
  std::vector<UndoEntry> redo_;
  int groupDepth_ = 0;
  bool groupOpen_ = false;  // the current group already has its entry on the undo stack
  bool typingRun_ = false;  // the last entry is typing that the next typed text may join
  EditorStateObserver* observer_ = nullptr;
};

}  // namespace tessarel
