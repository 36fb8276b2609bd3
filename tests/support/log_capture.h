#pragma once

// Every log line written through GLib in this process, kept for the tests that prove no secret reaches one; and the
// toolkit's complaints, which fail the test that caused them.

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

// Every critical or warning message of the GLib, GObject, GTK or ATK domains fails the running test (from any
// thread), naming its domain and text; the messages still go on to GLib's own writer. The test main turns it on for
// every test of every program, so a window test that makes the toolkit complain fails where it does.
void failTestsOnToolkitMessages();

// While one lives, those messages do not fail the test: for a test that raises one on purpose, and only there.
// Main loop only.
class ToolkitMessagesExpected {
 public:
  ToolkitMessagesExpected();
  ~ToolkitMessagesExpected();
  ToolkitMessagesExpected(const ToolkitMessagesExpected&) = delete;
  ToolkitMessagesExpected& operator=(const ToolkitMessagesExpected&) = delete;
};

}  // namespace tessarel::test
