#include "tests/support/log_capture.h"

#include <glib.h>

namespace tessarel::test {

std::vector<std::string>& LogCapture::lines() {
  static std::vector<std::string> lines;
  return lines;
}

int LogCapture::toolkitComplaints(std::size_t since) {
  int complaints = 0;
  for (std::size_t i = since; i < lines().size(); ++i) {
    const std::string& line = lines()[i];
    complaints += line.find("GLIB_DOMAIN=Gtk ") != std::string::npos ||
                  line.find("GLIB_DOMAIN=GLib-GObject ") != std::string::npos;
  }
  return complaints;
}

void LogCapture::install() {
  static const bool installed = [] {
    g_log_set_writer_func(
        +[](GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
          std::string line;
          for (gsize i = 0; i < count; ++i) {
            if (fields[i].length < 0) {
              line += std::string(fields[i].key) + "=" + static_cast<const char*>(fields[i].value) + " ";
            }
          }
          lines().push_back(line);
          return g_log_writer_default(level, fields, count, nullptr);
        },
        nullptr, nullptr);
    return true;
  }();
  (void)installed;
}

}  // namespace tessarel::test
