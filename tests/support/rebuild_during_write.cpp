/*
 * Plays one write through a view that is rebuilt while the reply is held back. It checks that a
 * second press sends nothing more, that the outcome appears once after the release, and that typed
 * text survives.
 */
#include "tests/support/rebuild_during_write.h"

#include <gtest/gtest.h>

#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {

void runRebuildDuringWrite(FakeBackend& backend, const RebuildDuringWriteCase& write) {
  SCOPED_TRACE(write.name);
  FakeHold hold;
  if (write.holdReply) {
    write.holdReply(hold);
  } else {
    FakeResponse reply = write.reply;
    reply.hold = hold;
    backend.on(write.method, write.path, [reply](const FakeRequest&) { return reply; });
  }
  const auto sent = [&] { return write.requests ? write.requests() : backend.requestCount(write.method, write.path); };

  write.open();
  pumpEvents();
  // Counted after opening has settled, so requests the view sends on opening do not pass for the
  // write.
  const std::size_t before = sent();
  write.press();
  if (!runLoopUntil([&] { return hold.held() > 0; })) {
    ADD_FAILURE() << "the write " << write.method << " " << write.path << " never reached the backend";
    hold.release();
    return;
  }

  write.rebuild();
  pumpEvents();
  write.press();
  // Typed into the rebuilt view while the reply is still held.
  if (write.typeOn) write.typeOn();
  pumpEvents();
  EXPECT_EQ(sent() - before, 1u) << "a press on the rebuilt view sent the write again while the first was out";

  hold.release();
  const bool shown = runLoopUntil([&] { return write.outcomesShown() > 0; });
  EXPECT_TRUE(shown) << "the outcome of the write was never shown by the view shown now";
  // The wait above stops at the first outcome; running until idle gives a second one time to show.
  runUntilIdle();
  EXPECT_EQ(write.outcomesShown(), 1) << "the outcome was shown more than once";
  EXPECT_EQ(sent() - before, 1u);
  if (write.typed) EXPECT_EQ(write.typed(), write.typedAfter) << "what was typed during the write was lost";
}

}  // namespace tessarel::test
