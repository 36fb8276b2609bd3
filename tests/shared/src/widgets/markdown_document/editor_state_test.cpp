/*
 * Exercises the state that holds the document, its selection and its undo history, and the notices
 * it sends to an observer. An observer that rebuilds the document from the reported steps alone is
 * compared with the state after edits, undos and redos, which shows that the steps tell the whole
 * story. The last test does this over a long random history. An observer has to outlive the state
 * or be detached first, since the state calls it when it goes.
 */
#include "shared/src/widgets/markdown_document/editor_state.h"

#include <gtest/gtest.h>

#include <random>

#include "shared/src/widgets/markdown_document/editing_commands.h"
#include "shared/src/widgets/markdown_document/formatting_commands.h"
#include "tests/shared/src/widgets/markdown_document/markdown_test_blocks.h"

namespace tessarel {
namespace {

// Keeps its own copy of the document by applying every step it is told of, as the text view does.
class MirroringObserver : public EditorStateObserver {
 public:
  // Must be given the same blocks as the state, since the steps describe only changes to them.
  explicit MirroringObserver(std::vector<Block> blocks) : blocks_(std::move(blocks)) {}

  void transactionApplied(const AppliedTransaction& transaction) override {
    ++transactions_;
    // Applied in the order given, because the indices of a step refer to the document as the
    // earlier steps left it.
    for (const EditStep& step : transaction.steps) {
      std::visit(
          [this](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, ReplaceTextStep>) {
              Delta& delta = blocks_[static_cast<std::size_t>(s.block)].delta;
              // Compared before the replacement, so a copy that has drifted is noticed at the step
              // where it happens and not just at the end.
              EXPECT_EQ(delta.slice(s.from, s.from + s.removed.length()), s.removed);
              delta = delta.replaced(s.from, s.from + s.removed.length(), s.inserted);
            } else if constexpr (std::is_same_v<S, InsertBlocksStep>) {
              blocks_.insert(blocks_.begin() + s.index, s.blocks.begin(), s.blocks.end());
            } else if constexpr (std::is_same_v<S, DeleteBlocksStep>) {
              // The step carries the deleted blocks themselves, and their number gives the end of
              // the range.
              blocks_.erase(blocks_.begin() + s.index, blocks_.begin() + s.index + static_cast<int>(s.blocks.size()));
            } else {
              // The remaining kind of step swaps one whole block, carrying it as it was and as it
              // becomes.
              EXPECT_EQ(blocks_[static_cast<std::size_t>(s.index)], s.before);
              blocks_[static_cast<std::size_t>(s.index)] = s.after;
            }
          },
          step);
    }
  }
  void selectionChanged() override { ++selections_; }
  void editorStateDisposed() override { disposed_ = true; }

  std::vector<Block> blocks_;
  int transactions_ = 0;
  int selections_ = 0;
  bool disposed_ = false;
};

TEST(EditorStateTest, AnEmptyDocumentHoldsOneEmptyParagraph) {
  EditorState state;
  EXPECT_EQ(state.blocks(), std::vector<Block>{Block::paragraph()});
  EXPECT_FALSE(state.selection().has_value());
}

TEST(EditorStateTest, SelectionsAreClampedToTheDocument) {
  EditorState state({test::paragraph("abc"), test::divider()});
  // Block -1 becomes 0 and offset 5 shrinks to 3, the length of "abc". Block 7 becomes 1, the last
  // one, and offset 9 shrinks to 1, the length a divider counts as.
  state.setSelection(Selection{{-1, 5}, {7, 9}});
  EXPECT_EQ(state.selection(), (Selection{{0, 3}, {1, 1}}));
}

TEST(EditorStateTest, TheObserverMirrorsEveryTransactionUndoAndRedo) {
  const std::vector<Block> start = {test::paragraph("one"), test::ofType(BlockType::bulletedList, "two")};
  EditorState state(start);
  MirroringObserver observer(start);
  state.setObserver(&observer);
  state.setSelection(Selection::caret({0, 3}));
  insertNewline(state);
  insertText(state, "x");
  // Enter and the typed x have made three blocks, "one", "x" and "two", and this selection reaches
  // from the first into the last, so both toggles touch several blocks at once.
  state.setSelection(Selection{{0, 1}, {2, 2}});
  toggleInline(state, InlineAttribute::bold);
  toggleBlock(state, BlockType::quote);
  EXPECT_EQ(observer.blocks_, state.blocks());
  while (state.canUndo()) state.undo();
  EXPECT_EQ(state.blocks(), start);
  EXPECT_EQ(observer.blocks_, start);
  while (state.canRedo()) state.redo();
  EXPECT_EQ(observer.blocks_, state.blocks());
  EXPECT_GT(observer.selections_, 0);
  // The observer was declared after the state and is destroyed before it, so it has to be detached
  // or the state's closing call would reach a dead object.
  state.setObserver(nullptr);
}

TEST(EditorStateTest, ATransactionOutsideTheHistoryClearsIt) {
  EditorState state({test::paragraph("a")});
  state.setSelection(Selection::caret({0, 1}));
  insertText(state, "b");
  // The unrecorded "z" at the front shifts the text, so offsets kept for undoing the "b" would no
  // longer fit. The history is dropped for that reason, while the text "zab" stays.
  state.transact([](Transaction& t) { t.replaceText(0, 0, 0, Delta("z")); }, {.recordUndo = false});
  EXPECT_FALSE(state.canUndo());
  EXPECT_EQ(state.blocks()[0], test::paragraph("zab"));
}

TEST(EditorStateTest, ATransactionWithoutStepsIsNotRecorded) {
  EditorState state({test::paragraph("a")});
  // Replacing "a" by an equal "a" changes nothing, so no step comes of it and no history entry
  // either.
  state.transact([](Transaction& t) { t.replaceText(0, 0, 1, Delta("a")); });
  EXPECT_FALSE(state.canUndo());
}

TEST(EditorStateTest, TheObserverHearsWhenTheStateGoes) {
  // Declared outside the inner scope so that it is still alive when the state is destroyed.
  MirroringObserver observer({});
  {
    EditorState state;
    state.setObserver(&observer);
  }
  EXPECT_TRUE(observer.disposed_);
}

// A seeded history of 500 random edits: undoing step by step passes through every earlier document, and redoing
// all of it returns to the last; the observer's copy follows throughout. An edit may leave the document as it was
// (Enter over two empty paragraphs deletes one and makes one): it is a step back all the same.
TEST(EditorStateTest, ARandomHistoryUndoesThroughEverySnapshot) {
  const std::vector<Block> start = {test::paragraph("alpha"), test::heading(2, "beta"), test::todo("gamma", false),
                                    test::divider(), test::ofType(BlockType::quote, "delta")};
  EditorState state(start);
  MirroringObserver observer(start);
  state.setObserver(&observer);
  // The fixed seed gives the same numbers on every run, so a failing step can be reproduced.
  // Taking remainders instead of using a standard distribution keeps the sequence equal across
  // standard libraries too.
  std::mt19937 random(76);
  std::vector<std::vector<Block>> snapshots = {state.blocks()};
  const auto anywhere = [&] {
    const int block = static_cast<int>(random() % state.blocks().size());
    // The added 1 admits the place behind the last character and avoids a remainder by zero in an
    // empty block.
    return Position{block, static_cast<int>(random() % (state.blocks()[static_cast<std::size_t>(block)].length() + 1))};
  };
  for (int step = 0; step < 500; ++step) {
    // The two are not put in order, so commands also meet selections and ranges that run backward.
    const Position a = anywhere(), b = anywhere();
    // Moving away first ends a run of typing, so that each edit is one step back.
    state.setSelection(std::nullopt);
    state.setSelection(Selection{a, b});
    switch (random() % 7) {
      case 0:
        insertText(state, "xy");
        break;
      case 1:
        insertText(state, "p\nq");
        break;
      case 2:
        insertNewline(state);
        break;
      case 3:
        deleteBackward(state);
        break;
      case 4:
        toggleInline(state, kInlineAttributes[random() % kInlineAttributes.size()]);
        break;
      case 5:
        toggleBlock(state, BlockType::numberedList);
        break;
      default:
        deleteRange(state, a, b);
        break;
    }
    // With n snapshots there should be n - 1 undo steps. If the edit was recorded the count is
    // exactly n, and its result becomes a new snapshot; an edit that recorded nothing must have
    // left the document as it was.
    if (state.undoSteps() != snapshots.size() - 1) {
      ASSERT_EQ(state.undoSteps(), snapshots.size()) << "step " << step;
      snapshots.push_back(state.blocks());
    } else {
      ASSERT_EQ(state.blocks(), snapshots.back()) << "step " << step;
    }
    ASSERT_EQ(observer.blocks_, state.blocks()) << "step " << step;
  }
  // The last snapshot is the current document, so the walk back starts at the one before it.
  for (auto snapshot = snapshots.rbegin() + 1; snapshot != snapshots.rend(); ++snapshot) {
    ASSERT_TRUE(state.canUndo());
    state.undo();
    ASSERT_EQ(state.blocks(), *snapshot);
  }
  EXPECT_FALSE(state.canUndo());
  while (state.canRedo()) state.redo();
  EXPECT_EQ(state.blocks(), snapshots.back());
  EXPECT_EQ(observer.blocks_, state.blocks());
  state.setObserver(nullptr);
}

}  // namespace
}  // namespace tessarel
