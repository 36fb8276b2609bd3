#pragma once

// What a user is told of a write, decided by the write's own answer. Each case runs a screen's write three times
// against the fake backend, each time on a screen opened anew:
// - answered 2xx while the read that follows it fails: the user is told it was done, never that it failed;
// - answered 2xx with a body that refuses ("success": false and an "error"): the user is told it failed;
// - its connection closed once the request was read, so no answer came: the user is told it was not confirmed (a
//   write not safe to repeat), and the control is offered again only after a read found out.
// One table of cases per area runs every write through runWriteOutcomes.

#include <functional>
#include <ostream>
#include <string>

#include "tests/support/fake_backend.h"

namespace tessarel::test {

struct WriteOutcomeCase {
  // Printed when the case fails.
  std::string name;
  // The write: a method and an exact path, and the body of its ordinary 2xx answer.
  std::string method;
  std::string path;
  std::string doneBody = "{}";
  unsigned doneStatus = 200;
  // In place of doneBody, the 2xx made by a handler (the backend's own route, which echoes what it was sent).
  FakeHandler done;
  // The read that follows the write (a re-read of the list, the record), failed with 500 in the first run once the
  // screen is open, and answered as before again after that run; none when the write is followed by no read.
  std::string followUpMethod = "GET";
  std::string followUpPath;
  // Opens the screen anew with its record shown, ready to write (the backend's other routes are the case's).
  std::function<void()> open;
  // Presses the write's control (and confirms its dialog, if it has one).
  std::function<void()> press;
  // What the user is told now: the toast, the banner or the inline message, joined; empty while nothing is.
  std::function<std::string()> told;
  // A part of what the user is told in each run.
  std::string toldDone;
  std::string toldRefused;
  std::string toldNotConfirmed;
  // Whether the control is offered again now; for the lost answer, which offers it only once a read found out.
  std::function<bool()> offeredAgain;
  // A write that may be sent again with the same effect (a PUT that sets a value): the client may repeat it when
  // its answer is lost, so the lost answer's run does not count its requests.
  bool safeToRepeat = false;
};

inline void PrintTo(const WriteOutcomeCase& write, std::ostream* out) { *out << write.name; }

// Runs the three runs of `write` against `backend` (whose routes for the write and its follow-up it replaces) and
// reports every broken expectation as a non-fatal GoogleTest failure naming the case and the run.
void runWriteOutcomes(FakeBackend& backend, const WriteOutcomeCase& write);

}  // namespace tessarel::test
