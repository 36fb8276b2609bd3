/*
 * Checks that the text buffer on screen and the document state stay two forms of one thing.
 * expectedBuffer builds the text a list of blocks should give, independently of the view, and the
 * tests compare it with the real buffer after loading, pasting and long runs of edits. Edits come
 * from both sides: through document commands, which the buffer must follow, and through the
 * buffer's own calls, which must end up in the document. Tags, positions and list numbers are
 * checked separately, as plain text can't show them.
 */
#include "shared/src/widgets/markdown_editor/markdown_text_view.h"

#include <random>

#include "shared/src/widgets/markdown_document/editing_commands.h"
#include "shared/src/widgets/markdown_document/formatting_commands.h"
#include "tests/shared/src/widgets/markdown_editor/markdown_editor_test_window.h"

namespace tessarel {
namespace {

// U+FFFC in UTF-8, the character a GTK text buffer reports where a widget is anchored.
constexpr const char* kAnchor = "\xEF\xBF\xBC";

// The buffer a document should give: one line per block (an anchor in place of an atom, a block's own line breaks
// as line separators) and the empty last line.
std::string expectedBuffer(const std::vector<Block>& blocks) {
  std::string out;
  for (const Block& block : blocks) {
    if (!holdsText(block.type)) out += kAnchor;
    if (holdsText(block.type)) {
      for (char c : block.delta.plainText()) {
        if (c == '\n') {
          // U+2028 in UTF-8. It breaks the line on screen without ending the buffer line, so the
          // line number stays equal to the block index; a plain newline here would shift all
          // blocks after it.
          out += "\xE2\x80\xA8";
        } else {
          out += c;
        }
      }
    }
    out += '\n';
  }
  return out;
}

class MarkdownTextViewTest : public test::MarkdownEditorWindowTest {
 protected:
  // Whether a tag whose name holds `part` lies on the character after `position`.
  bool taggedAt(Position position, const std::string& part) {
    for (const Glib::RefPtr<Gtk::TextTag>& tag : text().iterAt(position).get_tags()) {
      // A part of the name is enough, so "marks-" asks for any inline mark and "block-quote"
      // matches at whatever level or depth the full name goes on to give.
      if (tag->property_name().get_value().find(part) != Glib::ustring::npos) return true;
    }
    return false;
  }
};

TEST_F(MarkdownTextViewTest, EachBlockIsOneLineWithItsTags) {
  // Offsets below count shown characters: in "Some bold and code." the bold word covers 5 to 8 and
  // the code 14 to 17, so 6 and 15 fall inside them and 1 is unmarked.
  show("# Title\n\nSome **bold** and `code`.\n\n- [x] done\n\n---\n\n> quoted\n\n```\na\nb\n```");
  EXPECT_EQ(bufferText(), expectedBuffer(state().blocks()));
  EXPECT_TRUE(taggedAt({0, 1}, "block-heading-l1"));
  EXPECT_TRUE(taggedAt({1, 6}, "marks-bold"));
  EXPECT_FALSE(taggedAt({1, 1}, "marks-"));
  EXPECT_TRUE(taggedAt({1, 15}, "marks-code"));
  EXPECT_TRUE(taggedAt({2, 1}, "block-todo_list-l1-d0-checked"));
  EXPECT_TRUE(taggedAt({4, 1}, "block-quote"));
  EXPECT_TRUE(taggedAt({5, 1}, "block-code"));
}

TEST_F(MarkdownTextViewTest, PlacesMapBetweenTheDocumentAndTheBuffer) {
  show("- [ ] task\n\nplain\n\n---");
  const Glib::RefPtr<Gtk::TextBuffer> buffer = text().get_buffer();
  EXPECT_EQ(text().positionAt(buffer->get_iter_at_line_offset(0, 0)), (Position{0, 0}));
  EXPECT_EQ(text().positionAt(buffer->get_iter_at_line_offset(1, 3)), (Position{1, 3}));
  // A divider has no text but still two positions, 0 before its anchor and 1 after it.
  EXPECT_EQ(text().positionAt(buffer->get_iter_at_line_offset(2, 1)), (Position{2, 1}));
  EXPECT_EQ(text().positionAt(buffer->end()), (Position{2, 1})) << "the empty last line is the document's end";
}

TEST_F(MarkdownTextViewTest, TheCaretLeavesTheEmptyLastLine) {
  show("end");
  // The empty last line belongs to no block, so a caret put there is moved back to the end of the
  // last block, offset 3 in "end".
  text().get_buffer()->place_cursor(text().get_buffer()->end());
  test::pumpEvents();
  EXPECT_EQ(state().selection(), Selection::caret({0, 3}));
  EXPECT_EQ(text().get_buffer()->get_insert()->get_iter().get_line(), 0);
}

TEST_F(MarkdownTextViewTest, NumberedItemsCountOnWithinTheirList) {
  // Only a list's first number counts: 3 makes the outer items 3, 4 and 5 whatever is written on
  // them. The nested item counts from its own 1 without breaking the outer run, while the
  // paragraph ends it, so block 5 starts again at 1.
  show("3. a\n1. b\n\t1. nested\n1. c\n\npara\n\n1. again");
  EXPECT_EQ(text().displayNumber(0), 3);
  EXPECT_EQ(text().displayNumber(1), 4);
  EXPECT_EQ(text().displayNumber(2), 1);
  EXPECT_EQ(text().displayNumber(3), 5);
  EXPECT_EQ(text().displayNumber(5), 1);
}

TEST_F(MarkdownTextViewTest, PastedTextIsReadAsTheDocumentTakesIt) {
  show("ab");
  select({0, 1}, {0, 1});
  // The carriage return with newline and the U+2029 after "2" each start a new block, and the
  // U+FFFC is dropped, since pasted text brings no widget with it. The literal is split before "3"
  // because a hex escape would otherwise take that digit in.
  text().get_buffer()->insert_interactive_at_cursor(
      "1\r\n2\xE2\x80\xA9"
      "3\xEF\xBF\xBC");
  test::pumpEvents();
  EXPECT_EQ(controller_->markdown(), "a1\n\n2\n\n3b");
  EXPECT_EQ(bufferText(), expectedBuffer(state().blocks()));
}

TEST_F(MarkdownTextViewTest, TagsAppliedFromOutsideTheDocumentDoNotStick) {
  show("# Title\n\nplain");
  const Glib::RefPtr<Gtk::TextBuffer> buffer = text().get_buffer();
  // The heading tag is laid over the whole buffer, including the paragraph, which must not keep
  // it.
  buffer->apply_tag(buffer->get_tag_table()->lookup("block-heading-l1-d0"), buffer->begin(), buffer->end());
  EXPECT_FALSE(taggedAt({1, 2}, "block-heading"));
  EXPECT_EQ(controller_->markdown(), "# Title\n\nplain");
}

// A seeded run of 300 random edits, some through the toolkit's own buffer calls as typing and deleting make them:
// after each, the buffer holds exactly what the document says.
TEST_F(MarkdownTextViewTest, TheBufferFollowsARandomHistory) {
  show("# Start\n\n* one\n* two\n\n- [ ] todo\n\n---\n\n> quote\n\nlast **bold** line");
  // The seed is fixed, so a failing step number leads to the same edits on the next run.
  std::mt19937 random(7676);
  // The offset is drawn from length + 1 values, so the end of a block can come up too.
  const auto anywhere = [&] {
    const int block = static_cast<int>(random() % state().blocks().size());
    return Position{block,
                    static_cast<int>(random() % (state().blocks()[static_cast<std::size_t>(block)].length() + 1))};
  };
  const Glib::RefPtr<Gtk::TextBuffer> buffer = text().get_buffer();
  for (int step = 0; step < 300; ++step) {
    const Position a = anywhere(), b = anywhere();
    // The two places are in no order, so backward selections and bare carets occur as well.
    select(a, b);
    switch (random() % 9) {
      case 0:
        buffer->insert_interactive_at_cursor("xy");
        break;
      case 1:
        buffer->insert_interactive_at_cursor("p\nq");
        break;
      case 2:
        buffer->erase_selection(true, true);
        break;
      case 3:
        insertNewline(state());
        break;
      case 4:
        deleteBackward(state());
        break;
      case 5:
        toggleInline(state(), kInlineAttributes[random() % kInlineAttributes.size()]);
        break;
      case 6:
        toggleBlock(state(), random() % 2 ? BlockType::todoList : BlockType::quote);
        break;
      case 7:
        state().undo();
        break;
      default:
        insertText(state(), " ");
        break;
    }
    // This stops at the first mismatch, as each later step builds on the buffer that went wrong.
    ASSERT_EQ(bufferText(), expectedBuffer(state().blocks())) << "step " << step;
  }
  while (state().canUndo()) state().undo();
  EXPECT_EQ(bufferText(), expectedBuffer(state().blocks()));
}

}  // namespace
}  // namespace tessarel
