#pragma once

// A screen's write driven while its view is rebuilt under it, the way a user rebuilds a view: a resize across its
// breakpoint, a change of the window's height, a theme change, a list or stack change, a reply arriving. The write's
// reply is held at the fake backend; while it is out the case rebuilds the view, presses the write's control again on
// the view that is there now and types on; then the reply goes. The run asserts that exactly one request of the write
// reached the backend, that the outcome was shown once by the view shown then, and that what was typed is kept.
//
// One table of cases per area runs every screen that writes through runRebuildDuringWrite.

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

#include "tests/support/fake_backend.h"

namespace tessarel::test {

struct RebuildDuringWriteCase {
  // Printed when the case fails.
  std::string name;
  // The write that must reach the backend once: a method and an exact path, answered by `reply` once released.
  std::string method;
  std::string path;
  FakeResponse reply;
  // Opens the screen with its record shown, ready to write. Runs first; the backend's other routes are the case's.
  std::function<void()> open;
  // Presses the write's control on the view shown now (the first time and again after the rebuild).
  std::function<void()> press;
  // Rebuilds the view as the screen really does (resize, height, theme, list or stack change).
  std::function<void()> rebuild;
  // Types on into the view shown now while the write is out; optional.
  std::function<void()> typeOn;
  // What the form shows as typed once the write is over; compared with `typedAfter` when that is set.
  std::function<std::string()> typed;
  std::string typedAfter;
  // How many times the write's outcome (its toast, its confirmation, the record it made) is shown once it is over.
  std::function<int()> outcomesShown;
  // A write that another service answers (the identity service's calls): holds its reply with the hold given and
  // counts its requests so far, in place of the backend's route; `method` and `path` then only name it. Optional.
  std::function<void(FakeHold)> holdReply;
  std::function<std::size_t()> requests;
};

inline void PrintTo(const RebuildDuringWriteCase& write, std::ostream* out) { *out << write.name; }

// Runs `write` against `backend` (whose route for the write it replaces with a held one) and reports every broken
// expectation as a non-fatal GoogleTest failure naming the case. Main loop; the screen's container outlives the run.
void runRebuildDuringWrite(FakeBackend& backend, const RebuildDuringWriteCase& write);

}  // namespace tessarel::test
