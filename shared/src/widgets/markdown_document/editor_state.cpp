/*
 * Holds the document as a list of blocks and changes it through transactions made of four kinds of
 * reversible steps. transact() runs an edit whose Transaction methods check a step and write it to
 * the live blocks at once; it then settles the selection, tells the observer and hands the steps
 * to record(), which groups them into undo entries. undo() and redo() move an entry between two
 * stacks and replay its steps without recording. After a transaction the list holds at least one
 * block.
 */
#include "shared/src/widgets/markdown_document/editor_state.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/async/soft_assert.h"

namespace tessarel {

// A step carries both the old and the new content, so swapping them is enough: "ab" replaced by
// "xyz" at 2 becomes "xyz" replaced by "ab" at 2.
EditStep invertedStep(const EditStep& step) {
  return std::visit(
      [](const auto& s) -> EditStep {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, ReplaceTextStep>) {
          return ReplaceTextStep{s.block, s.from, s.inserted, s.removed};
        } else if constexpr (std::is_same_v<S, InsertBlocksStep>) {
          return DeleteBlocksStep{s.index, s.blocks};
        } else if constexpr (std::is_same_v<S, DeleteBlocksStep>) {
          return InsertBlocksStep{s.index, s.blocks};
        } else {
          return ReplaceBlockStep{s.index, s.after, s.before};
        }
      },
      step);
}

bool PendingStyles::empty() const {
  // A style switched off is a value too, so false counts as set.
  return std::none_of(values.begin(), values.end(), [](const std::optional<bool>& value) { return value.has_value(); });
}

// Starts from the current selection, so an edit that sets none keeps it.
Transaction::Transaction(EditorState& state) : state_(state), selectionAfter_(state.selection()) {}

const std::vector<Block>& Transaction::blocks() const { return state_.blocks_; }

// Has no range checks: callers check first, or replay steps in the order that fits the document.
// The step is stored once it is applied, so steps_ mirrors what happened to the blocks.
void Transaction::apply(EditStep step) {
  std::vector<Block>& blocks = state_.blocks_;
  std::visit(
      [&blocks](const auto& s) {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, ReplaceTextStep>) {
          Block& block = blocks[static_cast<std::size_t>(s.block)];
          block.delta = block.delta.replaced(s.from, s.from + s.removed.length(), s.inserted);
        } else if constexpr (std::is_same_v<S, InsertBlocksStep>) {
          blocks.insert(blocks.begin() + s.index, s.blocks.begin(), s.blocks.end());
        } else if constexpr (std::is_same_v<S, DeleteBlocksStep>) {
          blocks.erase(blocks.begin() + s.index, blocks.begin() + s.index + static_cast<int>(s.blocks.size()));
        } else {
          blocks[static_cast<std::size_t>(s.index)] = s.after;
        }
      },
      step);
  steps_.push_back(std::move(step));
}

void Transaction::replaceText(int block, int from, int to, Delta inserted) {
  const int count = static_cast<int>(blocks().size());
  if (!platform::softAssert(block >= 0 && block < count && holdsText(this->block(block).type),
                            "replaceText outside the text blocks")) {
    return;
  }
  const Delta& text = this->block(block).delta;
  const int size = text.length();
  from = std::clamp(from, 0, size);
  to = std::clamp(to, from, size);
  Delta removed = text.slice(from, to);
  // A change that changes nothing leaves no step, so transact() records no undo entry for it.
  if (removed == inserted) return;
  apply(ReplaceTextStep{block, from, std::move(removed), std::move(inserted)});
}

void Transaction::insertBlocks(int index, std::vector<Block> blocks) {
  if (blocks.empty()) return;
  if (!platform::softAssert(index >= 0 && index <= static_cast<int>(this->blocks().size()),
                            "insertBlocks past the end")) {
    return;
  }
  apply(InsertBlocksStep{index, std::move(blocks)});
}

void Transaction::deleteBlocks(int index, int count) {
  const int size = static_cast<int>(blocks().size());
  if (count <= 0) return;
  if (!platform::softAssert(index >= 0 && index + count <= size, "deleteBlocks past the end")) return;
  // The step takes the blocks over; what it leaves behind is erased.
  std::vector<Block>& document = state_.blocks_;
  std::vector<Block> removed(std::make_move_iterator(document.begin() + index),
                             std::make_move_iterator(document.begin() + index + count));
  apply(DeleteBlocksStep{index, std::move(removed)});
}

void Transaction::replaceBlock(int index, Block block) {
  if (!platform::softAssert(index >= 0 && index < static_cast<int>(blocks().size()), "replaceBlock past the end")) {
    return;
  }
  if (this->block(index) == block) return;
  apply(ReplaceBlockStep{index, this->block(index), std::move(block)});
}

EditorState::EditorState(std::vector<Block> blocks) : blocks_(std::move(blocks)) {
  if (blocks_.empty()) blocks_.push_back(Block::paragraph());
}

EditorState::~EditorState() {
  if (EditorStateObserver* observer = std::exchange(observer_, nullptr)) observer->editorStateDisposed();
}

Position EditorState::clamp(Position position) const {
  const int last = static_cast<int>(blocks_.size()) - 1;
  // Block first, since the offset's limit is that block's length: {5, 9} among three blocks, the
  // last 4 long, gives {2, 4}. Relies on the list holding a block.
  position.block = std::clamp(position.block, 0, std::max(0, last));
  position.offset = std::clamp(position.offset, 0, blocks_[static_cast<std::size_t>(position.block)].length());
  return position;
}

void EditorState::setSelection(std::optional<Selection> selection) {
  if (selection) selection = Selection{clamp(selection->anchor), clamp(selection->head)};
  if (selection == selection_) return;
  selection_ = selection;
  // Pending styles belong to the old caret, and the next typed character starts a new undo entry.
  pending_ = {};
  typingRun_ = false;
  notifySelection();
}

void EditorState::setPendingStyle(InlineAttribute attribute, bool value) {
  pending_.set(attribute, value);
  notifySelection();
}

void EditorState::notifySelection() {
  if (observer_) observer_->selectionChanged();
}

void EditorState::transact(const std::function<void(Transaction&)>& edit, TransactionOptions options) {
  const std::optional<Selection> before = selection_;
  Transaction transaction(*this);
  edit(transaction);
  // An edit may delete every block; the paragraph goes in as a step, so undo takes it out again.
  if (blocks_.empty()) transaction.insertBlocks(0, {Block::paragraph()});
  std::optional<Selection> after = transaction.selectionAfter_;
  if (after) after = Selection{clamp(after->anchor), clamp(after->head)};
  if (transaction.steps_.empty()) {
    if (options.typing && after != selection_) {
      // Typing that changed nothing still moves the caret, and keeps what the toolbar set for it.
      const PendingStyles pending = pending_;
      setSelection(after);
      pending_ = pending;
    } else {
      setSelection(after);
    }
    return;
  }
  // Typing keeps the pending styles for the characters that follow; another edit drops them once
  // the selection moves.
  if (!options.typing && after != selection_) pending_ = {};
  // Assigned directly: setSelection() would end the typing run that record() still has to look at.
  selection_ = after;
  AppliedTransaction applied{std::move(transaction.steps_), before, after};
  if (observer_) {
    observer_->transactionApplied(applied);
    observer_->selectionChanged();
  }
  if (options.recordUndo) {
    record(std::move(applied), options.typing);
  } else {
    // The recorded steps would not fit the document any more.
    clearHistory();
  }
}

void EditorState::record(AppliedTransaction applied, bool typing) {
  redo_.clear();
  // Typing joins the last entry only if the caret is where that entry left it: "a" moves it from 0
  // to 1, "b" starts at 1, and one undo removes both.
  const bool joinsTyping = typing && typingRun_ && !undo_.empty() && undo_.back().typing &&
                           undo_.back().transactions.back().selectionAfter == applied.selectionBefore;
  // groupOpen_ means an edit of the current group has been recorded, so the last entry is the one
  // to extend.
  if ((groupDepth_ > 0 && groupOpen_) || joinsTyping) {
    UndoEntry& entry = undo_.back();
    entry.typing = entry.typing && typing;
    entry.transactions.push_back(std::move(applied));
  } else {
    undo_.push_back({{std::move(applied)}, typing});
  }
  if (groupDepth_ > 0) groupOpen_ = true;
  typingRun_ = typing;
}

void EditorState::replay(const std::vector<AppliedTransaction>& transactions, bool inverted) {
  Transaction transaction(*this);
  if (inverted) {
    for (auto t = transactions.rbegin(); t != transactions.rend(); ++t) {
      // The latest step goes first, as each step's indices fit only the document it left behind:
      // steps 1, 2, 3 are undone as 3, 2, 1.
      for (auto step = t->steps.rbegin(); step != t->steps.rend(); ++step) transaction.apply(invertedStep(*step));
    }
    transaction.selectionAfter_ = transactions.front().selectionBefore;
  } else {
    for (const AppliedTransaction& t : transactions) {
      for (const EditStep& step : t.steps) transaction.apply(step);
    }
    transaction.selectionAfter_ = transactions.back().selectionAfter;
  }
  std::optional<Selection> after = transaction.selectionAfter_;
  if (after) after = Selection{clamp(after->anchor), clamp(after->head)};
  const std::optional<Selection> before = selection_;
  selection_ = after;
  pending_ = {};
  typingRun_ = false;
  if (observer_) {
    observer_->transactionApplied({std::move(transaction.steps_), before, after});
    observer_->selectionChanged();
  }
}

void EditorState::undo() {
  if (undo_.empty()) return;
  UndoEntry entry = std::move(undo_.back());
  undo_.pop_back();
  replay(entry.transactions, true);
  // Pushed directly, since record() would clear the redo stack. The entry is unchanged; replay()
  // derives the inverse each time.
  redo_.push_back(std::move(entry));
}

void EditorState::redo() {
  if (redo_.empty()) return;
  UndoEntry entry = std::move(redo_.back());
  redo_.pop_back();
  replay(entry.transactions, false);
  undo_.push_back(std::move(entry));
}

void EditorState::clearHistory() {
  undo_.clear();
  redo_.clear();
  typingRun_ = false;
  // The depth stays: inside a group the next recorded edit starts a new entry instead of extending
  // one that is gone.
  groupOpen_ = false;
}

void EditorState::beginUndoGroup() {
  // Groups nest; only the outermost begin and end count, and a group without edits leaves no
  // entry.
  if (groupDepth_++ == 0) groupOpen_ = false;
}

void EditorState::endUndoGroup() {
  if (groupDepth_ > 0 && --groupDepth_ == 0) groupOpen_ = false;
}

}  // namespace tessarel
