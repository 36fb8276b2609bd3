// Editing a text on the canvas in a real window: the editor opens on a tap of the selected text, fades over the
// canvas, stores the trimmed text with the current style as one undo step or removes a blank one, caps its input
// and closes once; the host hears of both outcomes.

#include "canvas/src/views/edit_text_widget.h"

#include <gtest/gtest.h>

#include <string>

#include "canvas/src/views/canvas_navigator.h"
#include "canvas/src/views/text_widget.h"
#include "tests/canvas/src/views/canvas_test_window.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {
namespace {

// Drives the canvas's text editor through clicks and checks what is left in the controller, the
// navigator and the host's lists. Most tests build a window holding a text at kText, open the
// editor with two taps, change its buffer and end the edit by a backdrop tap, a lost focus, a
// closing keyboard or a direct call. Ending the edit clears the navigator's top at once, but the
// page still counts until its fade is over, so the two are checked separately. The margin cases
// need no window and call a static function.
constexpr Point2D kText{200, 150};

const TextStyle kEditedStyle{.fontSize = 16, .fontWeight = 700, .color = Color{0xFFDC2626}};

// The node is shared, not handed over: a caller that passes one keeps its own reference, and null
// leaves the settings without a node.
PainterSettings textSettings(std::shared_ptr<FocusNode> node = nullptr) {
  PainterSettings settings;
  settings.textSettings = {.textStyle = kEditedStyle, .focusNode = std::move(node)};
  return settings;
}

class EditTextWidgetTest : public testing::Test {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  // Selects the text at the centre and taps it again, then waits for the editor's field to take the focus and for
  // the page to have faded in: GTK hands no pointer to a page still wholly transparent.
  static EditTextWidget* open(CanvasTestWindow& w) {
    w.tap(kText);
    w.tap(kText);
    EditTextWidget* editor = w.canvas->textLayer().editor();
    if (!editor) return nullptr;
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions need a function returning
    // void; a failed wait is reported and the editor is still returned. Callers must check for the
    // null returned above when no editor opened.
    EXPECT_TRUE(runLoopUntil([editor] { return editor->textFieldNode().hasFocus() && editor->get_opacity() >= 1; }));
    return editor;
  }

  static void setText(EditTextWidget& editor, const std::string& text) { editor.field().get_buffer()->set_text(text); }

  // After the loop has turned, an ended edit is seen on the navigator: the faded page, and the editor with it, may
  // already be gone.

  // A tap on the backdrop beside the field.
  static void tapBackdrop(EditTextWidget& editor) {
    // The click ends the edit and the loop then turns, so callers look at the controller and
    // navigator afterwards, not at the editor.
    CanvasTestWindow::clickOn(editor, {5, 5});
    pumpEvents();
  }
};

TEST_F(EditTextWidgetTest, ATapOnTheSelectedTextOpensTheEditorFocusedAndHoldingTheText) {
  const auto text = textAt(kText, "Kitchen");
  CanvasTestWindow w(textSettings(), {text});
  EditTextWidget* editor = open(w);
  ASSERT_TRUE(editor);
  // open() waited on the FocusNode; this asks GTK whether the field itself holds the focus.
  EXPECT_TRUE(editor->field().is_focus());
  EXPECT_EQ(editor->field().get_buffer()->get_text(), "Kitchen");
  EXPECT_EQ(w.controller.doneActions().size(), 0u) << "opening records nothing";
}

TEST_F(EditTextWidgetTest, ATapOnASelectedLineOrRectangleOpensNothing) {
  CanvasTestWindow w({}, {std::make_shared<const LineDrawable>(Point2D{100, 100}, 80), rectangleAt({280, 200})});
  // Two taps each, since it is the second one, on an object already selected, that opens the
  // editor for a text.
  for (const Point2D at : {Point2D{100, 100}, Point2D{280, 200}}) {
    w.tap(at);
    w.tap(at);
    EXPECT_EQ(w.canvas->navigator().pageCount(), 0u);
  }
}

TEST_F(EditTextWidgetTest, TheBackdropIsBlackAt38PercentAndThePageFadesIn300msAndOutAgain) {
  // The clock and its installation are declared before the window and so outlive it; the fade
  // moves only as the test advances this time.
  platform::VirtualClock clock;
  platform::ScopedClock installed(clock);
  CanvasTestWindow w(textSettings(), {textAt(kText, "Kitchen")});
  // open() can't be used here: it waits for full opacity, which a standing clock never brings.
  w.tap(kText);
  w.tap(kText);
  EditTextWidget* editor = w.canvas->textLayer().editor();
  ASSERT_TRUE(editor);
  EXPECT_DOUBLE_EQ(editor->get_opacity(), 0);
  // Half of the 300 ms gives 0.5, as a linear fade would; the opacity is read once a frame has
  // been painted at the new time.
  clock.advance(std::chrono::milliseconds(150));
  ASSERT_TRUE(waitForPaintedFrame(*editor));
  EXPECT_NEAR(editor->get_opacity(), 0.5, 0.01);
  clock.advance(std::chrono::milliseconds(150));
  ASSERT_TRUE(waitForPaintedFrame(*editor));
  EXPECT_DOUBLE_EQ(editor->get_opacity(), 1);
  const std::uint32_t backdrop = pixelAt(w.render(), 20, 20);
  // The top byte is alpha: 0.38 * 255 is 96.9, and the tolerance admits 96 to 98 for rounding.
  EXPECT_NEAR(static_cast<double>(backdrop >> 24), 0.38 * 255, 1.5);
  EXPECT_EQ(backdrop & 0xFFFFFF, 0u);
  saveScreenshot(w.window, "canvas_text_editor_open");

  tapBackdrop(*editor);
  EXPECT_EQ(w.canvas->navigator().top(), nullptr) << "closed at once";
  EXPECT_EQ(w.canvas->navigator().pageCount(), 1u) << "still fading";
  clock.advance(std::chrono::milliseconds(300));
  ASSERT_TRUE(runLoopUntil([&w] { return w.canvas->navigator().pageCount() == 0; }));
}

TEST_F(EditTextWidgetTest, AnEditIsStoredTrimmedInTheCurrentStyleAsOneUndoStepAndReachesTheHost) {
  const auto text = textAt(kText, "Kitchen");
  CanvasTestWindow w(textSettings(), {text});
  EditTextWidget* editor = open(w);
  ASSERT_TRUE(editor);
  setText(*editor, "  \tLiving room \n ");
  // The style current at the end of the edit is the one that counts.
  PainterSettings later = w.controller.settings();
  later.textSettings.textStyle.fontSize = 24;
  w.controller.setSettings(later);
  tapBackdrop(*editor);

  // The new text takes the old one's index. The raw pointer belongs to an object in the
  // controller's list, so it is read before the undo replaces that entry.
  const auto* edited = dynamic_cast<const TextDrawable*>(w.controller.drawables()[0].get());
  ASSERT_TRUE(edited);
  EXPECT_EQ(edited->text(), "Living room");
  EXPECT_EQ(edited->style(), later.textSettings.textStyle);
  EXPECT_EQ(edited->position(), text->position());
  EXPECT_EQ(w.controller.doneActions().size(), 1u);
  ASSERT_EQ(w.edited.size(), 1u);
  EXPECT_EQ(w.edited[0], w.controller.drawables()[0]);
  EXPECT_TRUE(w.deleted.empty());
  EXPECT_TRUE(w.created.empty());
  w.controller.undo();
  // Pointers are compared: undo must bring back the original object, not an equal copy.
  EXPECT_EQ(w.controller.drawables()[0], text);
}

TEST_F(EditTextWidgetTest, ABlankTextRemovesTheDrawableInOneStepAndTheHostHearsOfIt) {
  for (const std::string blank : {"", "   \n\t  "}) {
    SCOPED_TRACE("\"" + blank + "\"");
    const auto text = textAt(kText, "Kitchen");
    // The rectangle shows that only the text goes; after the undo the text must be back at index
    // 1, above it.
    CanvasTestWindow w(textSettings(), {rectangleAt({60, 60}, {40, 30}), text});
    EditTextWidget* editor = open(w);
    ASSERT_TRUE(editor);
    setText(*editor, blank);
    tapBackdrop(*editor);
    EXPECT_EQ(w.controller.drawables().size(), 1u);
    EXPECT_EQ(w.controller.doneActions().size(), 1u);
    ASSERT_EQ(w.deleted.size(), 1u);
    EXPECT_EQ(w.deleted[0], text);
    EXPECT_TRUE(w.edited.empty());
    w.controller.undo();
    EXPECT_EQ(w.controller.drawables()[1], text);
  }
}

TEST_F(EditTextWidgetTest, InsertedTextIsCappedAt1000Characters) {
  CanvasTestWindow w(textSettings(), {textAt(kText, "Kitchen")});
  EditTextWidget* editor = open(w);
  ASSERT_TRUE(editor);
  auto buffer = editor->field().get_buffer();
  std::string pasted;
  // A repeating alphabet rather than one letter, so the comparison below shows that the first 1000
  // characters are kept in order.
  for (int i = 0; i < 1500; ++i) pasted += static_cast<char>('a' + i % 26);
  buffer->set_text("");
  // What a paste inserts goes through the buffer's interactive insertion, as here.
  buffer->insert_interactive_at_cursor(pasted);
  EXPECT_EQ(buffer->get_char_count(), 1000);
  EXPECT_EQ(buffer->get_text().raw(), pasted.substr(0, 1000));
  buffer->insert_interactive_at_cursor("more");
  EXPECT_EQ(buffer->get_char_count(), 1000) << "a full field takes nothing";

  buffer->set_text("Kitchen");
  const std::string accented(995, 'e');
  // 7 + 2 + 995 makes 1004 characters, so 991 of the e's fit. Each accented letter takes two bytes
  // in UTF-8, which is why the 9 leading characters fill 11 bytes below; a cap on bytes would stop
  // at 998 characters.
  buffer->insert_interactive_at_cursor("\xC3\xA9\xC3\xA9" + accented);
  EXPECT_EQ(buffer->get_char_count(), 1000) << "characters, not bytes";
  EXPECT_EQ(buffer->get_text().raw().substr(0, 11), "Kitchen\xC3\xA9\xC3\xA9");
}

TEST_F(EditTextWidgetTest, ThePageClosesOnceHoweverOftenTheEditEnds) {
  CanvasTestWindow w(textSettings(), {textAt(kText, "Kitchen")});
  EditTextWidget* editor = open(w);
  ASSERT_TRUE(editor);
  setText(*editor, "  ");
  // Both calls come before the loop turns, so the editor still exists for the second one and for
  // the backdrop tap, which is a third ending.
  editor->onEditingComplete();
  editor->onEditingComplete();
  tapBackdrop(*editor);
  EXPECT_EQ(w.controller.doneActions().size(), 1u) << "one removal, no second step";
  EXPECT_EQ(w.deleted.size(), 1u);
  EXPECT_EQ(w.canvas->navigator().top(), nullptr);
  ASSERT_TRUE(runLoopUntil([&w] { return w.canvas->navigator().pageCount() == 0; }));
}

TEST_F(EditTextWidgetTest, TheSettingsFocusNodeIsUsedAndLeftToItsOwner) {
  auto node = std::make_shared<FocusNode>();
  CanvasTestWindow w(textSettings(node), {textAt(kText, "Kitchen")});
  EditTextWidget* editor = open(w);
  ASSERT_TRUE(editor);
  EXPECT_EQ(&editor->textFieldNode(), node.get());
  EXPECT_TRUE(node->hasFocus());
  node->unfocus();
  pumpEvents();
  EXPECT_EQ(w.canvas->navigator().top(), nullptr) << "losing the focus ends the edit";
  ASSERT_TRUE(runLoopUntil([&w] { return w.canvas->navigator().pageCount() == 0; }));
  // One reference is this test's, the other the copy in the controller's settings; a third would
  // mean the closed editor still held the node.
  EXPECT_EQ(node.use_count(), 2) << "held by the settings and this test only";
  EXPECT_FALSE(node->hasFocus());
}

TEST_F(EditTextWidgetTest, AKeyboardClosingWhileTheFieldHasTheFocusEndsTheEdit) {
  CanvasTestWindow w(textSettings(), {textAt(kText, "Kitchen")});
  EditTextWidget* editor = open(w);
  ASSERT_TRUE(editor);
  // The edit ends on the drop from 280 to 0, not on the rise to 280.
  editor->didChangeMetrics(280);
  EXPECT_FALSE(editor->editingDone()) << "a keyboard opening ends nothing";
  editor->didChangeMetrics(0);
  pumpEvents();
  EXPECT_EQ(w.canvas->navigator().top(), nullptr);
}

TEST(EditTextWidgetMarginTest, TheFieldIsLiftedByThePartOfTheKeyboardOverTheCanvas) {
  // The canvas spans top to top + height, and only the overlap counts: in a window 800 high an
  // inset of 300 starts at 500, so a canvas from 100 to 700 is covered by 200. An inset of 80
  // starts at 720, below the canvas, and gives 0. An inset of 2000 is held to the window's 800.
  const struct {
    const char* name;
    double window, inset;
    std::optional<double> top, height;
    double margin;
  } cases[] = {
      {"no keyboard", 800, 0, 100, 600, 0},
      {"a keyboard below the canvas", 800, 80, 100, 600, 0},
      {"a keyboard over the canvas's lower part", 800, 300, 100, 600, 200},
      {"no canvas surface: the window", 800, 300, std::nullopt, std::nullopt, 300},
      {"never beyond the window", 800, 2000, 0, 800, 800},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(EditTextWidget::bottomMargin(c.window, c.inset, c.top, c.height), c.margin) << c.name;
  }
}

}  // namespace
}  // namespace tessarel::test
