// The canvas and what it started die together: destroyed with the text editor open, or before its first frame's
// work has run, it changes nothing more, tells the host nothing and logs nothing.

#include <gtest/gtest.h>

#include "canvas/src/views/edit_text_widget.h"
#include "canvas/src/views/text_widget.h"
#include "platform/async/owned_work.h"
#include "tests/canvas/src/views/canvas_test_window.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {
namespace {

class PainterCanvasCancellationTest : public testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    LogCapture::install();
  }
};

TEST_F(PainterCanvasCancellationTest, ACanvasDestroyedWithTheEditorOpenChangesAndSaysNothingMore) {
  CanvasTestWindow w({}, {textAt({200, 150}, "Kitchen")});
  w.tap({200, 150});
  w.tap({200, 150});
  EditTextWidget* editor = w.canvas->textLayer().editor();
  ASSERT_TRUE(editor);
  ASSERT_TRUE(runLoopUntil([editor] { return editor->textFieldNode().hasFocus(); }));
  editor->field().get_buffer()->set_text("   ");
  const DrawableList before = w.controller.drawables();
  const std::size_t steps = w.controller.doneActions().size();
  const std::size_t logged = LogCapture::lines().size();

  w.canvas.reset();
  pumpEvents();
  bool settled = false;
  platform::CancellationScope probe;
  platform::runLater(probe, [&settled] { settled = true; });
  ASSERT_TRUE(runLoopUntil([&settled] { return settled; }));

  EXPECT_EQ(w.controller.drawables(), before);
  EXPECT_EQ(w.controller.doneActions().size(), steps);
  EXPECT_TRUE(w.deleted.empty() && w.edited.empty() && w.created.empty());
  EXPECT_EQ(LogCapture::lines().size(), logged);
  EXPECT_EQ(w.controller.canvasSurfaceKey().currentSurface(), nullptr);
}

TEST_F(PainterCanvasCancellationTest, ACanvasDestroyedBeforeItsFirstFrameWorkRunsLeavesTheControllerAlone) {
  CanvasTestWindow w({}, {textAt({200, 150}, "Kitchen")});
  w.canvas->textLayer()
      .openTextEditor(std::dynamic_pointer_cast<const TextDrawable>(w.controller.drawables()[0]))
      .onComplete([](const platform::Future<void>&) {});
  const std::size_t logged = LogCapture::lines().size();
  // The editor's focus request and the page's fade are still to come.
  w.canvas.reset();
  bool settled = false;
  platform::CancellationScope probe;
  platform::runAfterFrame(probe, [&settled] { settled = true; });
  ASSERT_TRUE(runLoopUntil([&settled] { return settled; }));
  EXPECT_EQ(w.controller.doneActions().size(), 0u);
  EXPECT_TRUE(w.deleted.empty() && w.edited.empty());
  EXPECT_EQ(LogCapture::lines().size(), logged);
}

}  // namespace
}  // namespace tessarel::test
