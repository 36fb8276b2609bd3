/*
 * Checks the widget that turns Markdown into a column of labels, one per block, and hands citation
 * links to a callback. setMarkdown() takes the whole text each time and reuses the blocks that did
 * not change, which the tests observe through parseCount() and label pointers. In streaming mode
 * the unfinished last block is kept apart as a tail of short pieces and is parsed as a block only
 * once another block follows it. Links go through followLink(), called directly or by a label's
 * activate-link signal.
 */
#include "shared/src/widgets/chat/chat_markdown_body.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel::chat_markdown_body_test {
namespace {

class ChatMarkdownBodyTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override {
    if (!gtkReady) GTEST_SKIP() << "no display";
  }

  std::vector<std::pair<std::string, std::string>> citations_;
  // Declared after citations_, so the list its callback writes to is built before the body and
  // destroyed after it.
  ChatMarkdownBody body_{
      [this](const std::string& target, const std::string& text) { citations_.emplace_back(target, text); }};
};

TEST_F(ChatMarkdownBodyTest, EachBlockIsItsOwnSelectableLabelAndCodeIsFramed) {
  // Four blocks, in the order of the indexes below: the paragraph, the table, the task list and
  // the code.
  body_.setMarkdown("Intro **bold** and ~~old~~.\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n- [x] done\n\n```\nx < 1\n```");
  ASSERT_EQ(body_.blockLabels().size(), 4U);
  for (Gtk::Label* label : body_.blockLabels()) EXPECT_TRUE(label->get_selectable());
  EXPECT_NE(std::string(body_.blockLabels()[0]->get_label()).find("<s>old</s>"), std::string::npos);
  EXPECT_NE(std::string(body_.blockLabels()[2]->get_text()).find("☑"), std::string::npos);
  EXPECT_NE(dynamic_cast<Gtk::Frame*>(body_.blockLabels()[3]->get_parent()), nullptr);
  EXPECT_EQ(std::string(body_.blockLabels()[3]->get_text()).find("x < 1"), 0U);
}

TEST_F(ChatMarkdownBodyTest, RawHtmlIsShownAsTextAndBareAddressesAreLinks) {
  body_.setMarkdown("<b>not bold</b> see https://example.com");
  // get_label() gives the Pango markup and get_text() what the reader sees, so the link is looked
  // for in the first and the literal tags in the second.
  const Glib::ustring markup = body_.blockLabels().at(0)->get_label();
  EXPECT_NE(std::string(body_.blockLabels()[0]->get_text()).find("<b>not bold</b>"), std::string::npos);
  EXPECT_NE(std::string(markup).find("<a href=\"https://example.com\""), std::string::npos);
}

TEST_F(ChatMarkdownBodyTest, AGrowingTextParsesOnlyItsChangedLastBlock) {
  body_.setMarkdown("First.\n\nSec");
  // Of the two calls that follow, the first parses the changed "Second" block and the second, with
  // the same text, parses nothing, hence one more in total. "First." keeps its label.
  const std::size_t before = body_.parseCount();
  Gtk::Label* first = body_.blockLabels().at(0);
  body_.setMarkdown("First.\n\nSecond");
  body_.setMarkdown("First.\n\nSecond");
  EXPECT_EQ(body_.parseCount(), before + 1);
  EXPECT_EQ(body_.blockLabels().at(0), first);
  std::string many;
  for (int i = 0; i < 130; ++i) many += "Paragraph " + std::to_string(i) + ".\n\n";
  body_.setMarkdown(many);
  ASSERT_EQ(body_.blockLabels().size(), 130U);
  EXPECT_EQ(body_.blockLabels()[129]->get_text(), "Paragraph 129.");
  body_.setMarkdown("Only");
  ASSERT_EQ(body_.blockLabels().size(), 1U);
  EXPECT_EQ(body_.blockLabels()[0]->get_text(), "Only");
}

TEST_F(ChatMarkdownBodyTest, StreamingTheUnfinishedLastBlockGrowsAsMarkdownPiecesAndAFinishedOneIsParsedOnce) {
  ChatMarkdownBody body(nullptr, true);
  const auto tailText = [&body] {
    std::string text;
    for (Gtk::Label* chunk : body.streamingTail()) text += std::string(chunk->get_text()) + "|";
    return text;
  };
  std::string text = "Intro **bold**";
  body.setMarkdown(text);
  EXPECT_EQ(tailText(), "Intro bold|");
  EXPECT_NE(std::string(body.streamingTail().at(0)->get_label()).find("<b>bold</b>"), std::string::npos);
  body.setMarkdown(text + " ([Site notes, p. 1](citation:doc-1#p1))");
  EXPECT_EQ(tailText(), "Intro bold (Site notes, p. 1)|") << "a link shows its text while the block streams";
  // Back to the shorter text without the link, which is the start that the growing block below is
  // built on.
  body.setMarkdown(text);
  // A block of a megabyte that only grows: no parse, and only the tail's last piece changes in a frame.
  Gtk::Label* first = nullptr;
  std::string firstText;
  // 4 * 255 letters and 3 blanks are 1023 bytes; with the separator each frame adds 1 KiB, and
  // 1024 frames add 1 MiB.
  const std::string words =
      std::string(255, 'w') + " " + std::string(255, 'w') + " " + std::string(255, 'w') + " " + std::string(255, 'w');
  for (int frame = 0; frame < 1024; ++frame) {
    text += (frame % 7 == 6 ? "\n" : " ") + words;
    body.setMarkdown(text);
    // By now about 5 KiB have arrived and the first piece is complete. Its label and text are
    // compared after the last frame to show that later growth left it alone.
    if (frame == 4) {
      first = body.streamingTail().front();
      firstText = first->get_text();
    }
  }
  EXPECT_EQ(body.parseCount(), 0U);
  EXPECT_TRUE(body.blockLabels().empty());
  ASSERT_GT(body.streamingTail().size(), 500U);
  EXPECT_EQ(body.streamingTail().front(), first);
  EXPECT_EQ(first->get_text(), firstText);
  std::size_t shown = 0;
  for (const std::string& source : body.streamingTailSources()) {
    EXPECT_LE(source.size(), ChatMarkdownBody::kTailChunkBytes);
    shown += source.size();
  }
  // With n pieces there are n - 1 cuts, each of which drops one byte, so the pieces' bytes plus n
  // - 1 give back the whole text.
  EXPECT_EQ(shown + body.streamingTail().size() - 1, text.size()) << "each cut drops only its break or blank";
  text += "\n\n- item";
  body.setMarkdown(text);
  // The blank line finishes the long block, which now gets its single parse and its label; the
  // list item becomes the new tail.
  ASSERT_EQ(body.blockLabels().size(), 1U);
  EXPECT_EQ(body.parseCount(), 1U);
  EXPECT_EQ(std::string(body.blockLabels()[0]->get_text()).substr(0, 11), "Intro bold ");
  EXPECT_EQ(tailText(), "• item|");
  EXPECT_EQ(body.get_children().back()->get_name(), "chat_streaming_tail") << "the tail stays below the blocks";
  // A text that did not grow (a snapshot) is laid out anew; an empty one leaves no tail.
  body.setMarkdown("Other\n\nLast");
  ASSERT_EQ(body.blockLabels().size(), 1U);
  EXPECT_EQ(body.blockLabels()[0]->get_text(), "Other");
  EXPECT_EQ(tailText(), "Last|");
  body.setMarkdown("");
  EXPECT_TRUE(body.streamingTail().empty());
  EXPECT_TRUE(body.blockLabels().empty());
}

// A run with no blank or line break is cut between characters into short pieces, the last of which grows; a run
// after prose starts a piece of its own. The pieces show the whole text in order, and the finished block is one label.
TEST_F(ChatMarkdownBodyTest, AStreamedRunWithoutBlanksIsCutBetweenCharactersIntoShortPieces) {
  struct Case {
    std::string head;
    std::string unit;
  };
  // A three-byte and a one-byte character, each as a run from the very start and as a run after
  // prose, once after a blank and once after a line break.
  const Case cases[] = {{"", "€"}, {"", "x"}, {"Intro words then ", "x"}, {"Line\n", "€"}};
  for (const Case& each : cases) {
    ChatMarkdownBody body(nullptr, true);
    std::string text = each.head;
    // Streamed a few characters at a time, as tokens arrive.
    for (int i = 0; i < 3000; ++i) {
      text += each.unit;
      if (i % 7 == 0) body.setMarkdown(text);
    }
    body.setMarkdown(text);
    std::string joined;
    for (const std::string& source : body.streamingTailSources()) {
      // A cut falls between characters, so a piece may pass the limit by one unit; the head is
      // allowed for as well.
      EXPECT_LE(source.size(), ChatMarkdownBody::kTailUnbrokenRunBytes + each.unit.size() + each.head.size());
      EXPECT_FALSE(source.empty());
      joined += source;
    }
    const std::size_t dropped = each.head.empty() ? 0 : 1;  // the blank or break before the run
    EXPECT_EQ(joined.size() + dropped, text.size()) << each.head;
    // With the head "Line" and its break, the run starts at byte 5 of the text but at byte 4 of
    // the joined pieces, since the break was dropped.
    EXPECT_EQ(joined.substr(each.head.size() - dropped), text.substr(each.head.size())) << each.head;
    EXPECT_GE(body.streamingTail().size(),
              3000 * each.unit.size() / (ChatMarkdownBody::kTailUnbrokenRunBytes + each.unit.size()));
    body.setMarkdown(text + "\n\nNext");
    ASSERT_EQ(body.blockLabels().size(), 1U);
    EXPECT_NE(std::string(body.blockLabels()[0]->get_text()).find(text.substr(each.head.size())), std::string::npos)
        << "the finished block shows the run unbroken";
  }
}

// A block's or a streamed piece's minimum width is a few characters whatever it holds, so the bubble may narrow
// and the text wraps, a long word between its characters.
TEST_F(ChatMarkdownBodyTest, ABlockOrAStreamedPieceAsksForTheSameNarrowMinimumWhateverItHolds) {
  const std::string cases[] = {"short", std::string(1500, 'w'), "many words of prose, " + std::string(200, 'p'),
                               "**bold** and `code` " + std::string(200, 'c')};
  int firstMinimum = -1;
  for (const bool streaming : {false, true}) {
    for (const std::string& text : cases) {
      ChatMarkdownBody body(nullptr, streaming);
      body.setMarkdown(text);
      const std::vector<Gtk::Label*>& labels = streaming ? body.streamingTail() : body.blockLabels();
      ASSERT_FALSE(labels.empty()) << text.size();
      int minimum = 0;
      int natural = 0;
      labels.front()->get_preferred_width(minimum, natural);
      // The first text's minimum, taken from a finished block, is the measure for the other texts
      // and for the streamed pieces too.
      if (firstMinimum < 0) firstMinimum = minimum;
      EXPECT_GT(minimum, 0);
      EXPECT_EQ(minimum, firstMinimum) << streaming << " " << text.size();
      // The natural width of a long text shows that the small minimum does not come from the text
      // being short.
      if (text.size() > 100) {
        EXPECT_LT(minimum * 10, natural) << streaming << " " << text.size();
      }
    }
  }
}

TEST_F(ChatMarkdownBodyTest, CitationLinksReachTheHandlerWithTheirTextAndOtherSchemesOpenNothing) {
  const std::string citation = "citation:?type=assessment_file&file=file-1001-1&page=1";
  body_.setMarkdown("Per [Insurer instructions, p. 1](" + citation + ") and [run](file:///bin/sh).");
  // True means the link was dealt with here. The file: link is swallowed, true but with no
  // citation recorded, while the https one is declined with false.
  EXPECT_TRUE(body_.followLink(0, citation));
  EXPECT_TRUE(body_.followLink(0, "file:///bin/sh"));
  EXPECT_FALSE(body_.followLink(0, "https://elsewhere.test"));
  ASSERT_EQ(citations_.size(), 1U);
  EXPECT_EQ(citations_[0], std::make_pair(citation, std::string("Insurer instructions, p. 1")));
}

TEST_F(ChatMarkdownBodyTest, ATapOnALinkOfAMegabyteTargetOrTextFindsItsText) {
  // 1 << 20 is 1,048,576 bytes. One link has the long target and the other the long text, so
  // finding a link's text has to work at that size on either side.
  const std::string longTarget = "citation:?type=assessment_file&file=" + std::string(1 << 20, 'f') + "&page=1";
  const std::string longText(1 << 20, 'w');
  const std::string shortTarget = "citation:?type=assessment_file&file=f&page=2";
  body_.setMarkdown("See [the file](" + longTarget + "), then [" + longText + "](" + shortTarget + ").");
  EXPECT_TRUE(body_.followLink(0, longTarget));
  EXPECT_TRUE(body_.followLink(0, shortTarget));
  ASSERT_EQ(citations_.size(), 2U);
  EXPECT_EQ(citations_[0], std::make_pair(longTarget, std::string("the file")));
  EXPECT_EQ(citations_[1], std::make_pair(shortTarget, longText));
}

TEST_F(ChatMarkdownBodyTest, ALabelsActivateLinkSignalRoutesTheLinkAndStopsGtkOpeningIt) {
  const std::string citation = "citation:?type=assessment_file&file=f&page=2";
  body_.setMarkdown("[p. 2](" + citation + ")");
  gboolean handled = FALSE;
  // Emitted on the C object as GTK does for a click. The signal returns a boolean, so the call
  // needs a place to store it, and TRUE keeps GTK's default handler from opening the address.
  g_signal_emit_by_name(body_.blockLabels().at(0)->gobj(), "activate-link", citation.c_str(), &handled);
  EXPECT_TRUE(handled);
  ASSERT_EQ(citations_.size(), 1U);
  EXPECT_EQ(citations_[0].second, "p. 2");
}

}  // namespace
}  // namespace tessarel::chat_markdown_body_test
