#pragma once

// Every log line written through GLib in this process, kept for the tests that prove no secret reaches one; and the
// toolkit's complaints, which fail a test that asks for it.

#include <cstddef>
#include <string>
#include <vector>

namespace tessarel::test {

class LogCapture {
 public:
  // Keeps the lines written from the first call on; later calls do nothing. The lines still go on to GLib's own
  // writer.
  static void install();

  // The lines since install, each as the "KEY=value " pairs of its text fields.
  static std::vector<std::string>& lines();
  // How many of the lines from index `since` on are complaints of GTK or GObject (a widget used after it went, a
  // handler on a freed object).
  static int toolkitComplaints(std::size_t since);
};

// While one lives, each critical or warning message of the GLib, GObject, GTK or ATK domains fails the running test
// (from any thread); the messages still go on to GLib's own writer. Main loop only.
class ToolkitMessagesFail {
 public:
  ToolkitMessagesFail();
  ~ToolkitMessagesFail();
  ToolkitMessagesFail(const ToolkitMessagesFail&) = delete;
  ToolkitMessagesFail& operator=(const ToolkitMessagesFail&) = delete;
};

}  // namespace tessarel::test
