/*
 * Takes the editor view away, or disposes the controller under it, while work is still pending,
 * and checks that what remains is undisturbed. The controller is a separate object from the view,
 * so a test can drop the view with destroyContent and still ask the controller for its scroll
 * offset or markdown. Where silence matters, a count of log lines is taken just before the risky
 * step and compared once the loop has run.
 */
#include "shared/src/widgets/markdown_editor/markdown_rich_editor.h"

#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/widgets/markdown_editor/markdown_editor_test_window.h"
#include "tests/support/log_capture.h"

namespace tessarel {
namespace {

class MarkdownRichEditorCancellationTest : public test::MarkdownEditorWindowTest {};

std::string longDocument() {
  std::string markdown;
  // Two hundred paragraphs stand far taller than the 200 pixel box of the first test, so a scroll
  // offset of 300 lies within the range and is not clamped.
  for (int i = 0; i < 200; ++i) markdown += "Paragraph " + std::to_string(i) + "\n\n";
  return markdown;
}

TEST_F(MarkdownRichEditorCancellationTest, ANewViewOpensWhereTheLastOneWasScrolled) {
  show(longDocument(), 900, true, 200.0);
  controller_->editorScrollController().setOffset(300);
  destroyContent();
  editor_ = Gtk::make_managed<MarkdownRichEditor>(*controller_, true, 200.0);
  window_->add(*editor_);
  window_->show_all();
  auto* scroller = test::findWidgetAs<Gtk::ScrolledWindow>(*editor_, "markdown_editor_scroller");
  ASSERT_NE(scroller, nullptr);
  // The value is polled, because the new view restores the offset in a later turn of the loop, not
  // in its constructor.
  EXPECT_TRUE(test::runLoopUntil([&] { return scroller->get_vadjustment()->get_value() == 300; }));
}

TEST_F(MarkdownRichEditorCancellationTest, AViewDestroyedBeforeItsScrollIsRestoredTouchesNothing) {
  test::LogCapture::install();
  show("text");
  controller_->editorScrollController().setOffset(300);
  destroyContent();
  auto* placeholder = Gtk::make_managed<Gtk::Label>("placeholder");
  window_->add(*placeholder);
  window_->show_all();
  // This view is held by a unique_ptr and never added to the window, so reset() destroys it at a
  // known moment, before the loop has turned.
  auto editor = std::make_unique<MarkdownRichEditor>(*controller_, true, 200.0);
  const std::size_t lines = test::LogCapture::lines().size();
  editor.reset();
  // Frames are drawn and the loop runs dry: the restore the view had asked for never comes.
  EXPECT_TRUE(test::waitForPaintedFrame(*placeholder));
  test::runPendingEvents();
  EXPECT_EQ(controller_->editorScrollController().offset(), 300);
  EXPECT_EQ(test::LogCapture::lines().size(), lines);
  // A new view over the same controller still works.
  (void)controller_->setMarkdown("after");
  EXPECT_EQ(controller_->markdown(), "after");
}

TEST_F(MarkdownRichEditorCancellationTest, AControllerDisposedUnderItsViewLeavesTheViewInert) {
  test::LogCapture::install();
  show("kept text");
  const std::size_t lines = test::LogCapture::lines().size();
  controller_->dispose();
  test::pumpEvents();
  type("more");
  key(GDK_KEY_Return);
  key(GDK_KEY_z, GDK_CONTROL_MASK);
  press("markdown_toolbar_bold");
  EXPECT_FALSE(editor_->textView().get_editable());
  // The trailing newline is the buffer's own: it ends each block's line and leaves an empty last
  // line.
  EXPECT_EQ(bufferText(), "kept text\n");
  EXPECT_EQ(test::LogCapture::lines().size(), lines);
}

TEST_F(MarkdownRichEditorCancellationTest, AViewDestroyedBeforeItsAtomsAreMadeTouchesNothing) {
  show("text");
  test::useTelemetryInThisTest();
  destroyContent();
  // The old view is gone before this assignment frees the controller it was built on. The new
  // document holds a divider, a table and an image, three blocks that need widgets.
  controller_ = std::make_unique<MarkdownRichEditorController>("---\n\n|a|b|\n|-|-|\n\n![](u.png)");
  auto* editor = Gtk::make_managed<MarkdownRichEditor>(*controller_);
  window_->add(*editor);
  window_->show_all();
  // Laid out, the view asks for its atoms' widgets at the next idle turn; it goes before that.
  window_->check_resize();
  destroyContent();
  const std::size_t records = AppLoggingService::instance().bufferedRecords().size();
  test::LogCapture::install();
  const std::size_t lines = test::LogCapture::lines().size();
  test::runPendingEvents();
  test::pumpEvents();
  EXPECT_EQ(AppLoggingService::instance().bufferedRecords().size(), records);
  EXPECT_EQ(test::LogCapture::lines().size(), lines);
}

}  // namespace
}  // namespace tessarel
