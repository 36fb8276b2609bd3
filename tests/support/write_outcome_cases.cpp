/*
 * Drives one write through three outcomes, changing the backend's route for it before each run and
 * then searching the text the user was shown. The runs depend on their order: the first breaks the
 * follow-up read and puts it back, so the later runs have a working read. The backend's request
 * log carries over from run to run, as do the routes set for the write.
 */
#include "tests/support/write_outcome_cases.h"

#include <gtest/gtest.h>

#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {

namespace {

// Runs the write once and waits until the user is told something; `beforePress` runs once the screen is open.
std::string toldAfterPress(const WriteOutcomeCase& write, const std::function<void()>& beforePress = {}) {
  write.open();
  pumpEvents();
  // The hook comes after the screen has opened, so the 500 it installs meets the read after the
  // write and not the one that fills the screen.
  if (beforePress) beforePress();
  write.press();
  runLoopUntil([&] { return !write.told().empty(); });
  // Something may be told while the follow-up read is still under way, so the loop is drained and
  // the text is read again below.
  runUntilIdle();
  return write.told();
}

}  // namespace

void runWriteOutcomes(FakeBackend& backend, const WriteOutcomeCase& write) {
  SCOPED_TRACE(write.name);
  {
    SCOPED_TRACE("answered 2xx, then the read that follows it failed");
    if (write.done) {
      backend.on(write.method, write.path, write.done);
    } else {
      backend.respond(write.method, write.path, write.doneStatus, write.doneBody);
    }
    // Taken before the hook replaces the route; an empty handler means there is nothing to put
    // back.
    const FakeHandler followUp =
        write.followUpPath.empty() ? FakeHandler{} : backend.handlerOf(write.followUpMethod, write.followUpPath);
    const std::string told = toldAfterPress(write, [&] {
      if (!write.followUpPath.empty()) {
        backend.respond(write.followUpMethod, write.followUpPath, 500, R"({"error":"down"})");
      }
    });
    if (followUp) backend.on(write.followUpMethod, write.followUpPath, followUp);
    EXPECT_NE(told.find(write.toldDone), std::string::npos) << "told: " << told;
  }
  {
    SCOPED_TRACE("answered 2xx with a body that refuses");
    backend.respond(write.method, write.path, 200, R"({"success":false,"error":"Refused by the server"})");
    const std::string told = toldAfterPress(write);
    EXPECT_NE(told.find(write.toldRefused), std::string::npos) << "told: " << told;
    EXPECT_EQ(told.find(write.toldDone), std::string::npos) << "a refusal was reported as done: " << told;
  }
  {
    SCOPED_TRACE("no answer came");
    backend.on(write.method, write.path, [](const FakeRequest&) {
      FakeResponse lost;
      lost.fault = FakeFault::closeBeforeHead;
      return lost;
    });
    // Earlier runs hit the same route, so the count is compared as a difference: 2 before and 3
    // after make 1 request.
    const std::size_t before = backend.requestCount(write.method, write.path);
    const std::string told = toldAfterPress(write);
    EXPECT_NE(told.find(write.toldNotConfirmed), std::string::npos) << "told: " << told;
    EXPECT_EQ(told.find(write.toldDone), std::string::npos) << "a lost answer was reported as done: " << told;
    if (!write.safeToRepeat) {
      EXPECT_EQ(backend.requestCount(write.method, write.path) - before, 1u)
          << "a write not safe to repeat was sent again";
    }
    if (write.offeredAgain) EXPECT_TRUE(write.offeredAgain()) << "the control is not offered again after the read";
  }
}

}  // namespace tessarel::test
