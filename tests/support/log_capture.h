#pragma once

// Every log line written through GLib in this process, kept for the tests that prove no secret reaches one.

#include <cstddef>
#include <string>
#include <vector>

namespace tessarel::test {

class LogCapture {
 public:
  // Routes GLib's writer through the capture from the first call on; later calls do nothing, as GLib takes the
  // writer only once per process. The lines still go on to GLib's own writer.
  static void install();

  // The lines since install, each as the "KEY=value " pairs of its text fields.
  static std::vector<std::string>& lines();
  // How many of the lines from index `since` on are complaints of GTK or GObject (a widget used after it went, a
  // handler on a freed object).
  static int toolkitComplaints(std::size_t since);
};

}  // namespace tessarel::test
