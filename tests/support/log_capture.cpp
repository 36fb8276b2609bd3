#include "tests/support/log_capture.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string_view>

namespace tessarel::test {
namespace {

std::atomic<bool> capturing{false};
std::atomic<bool> toolkitMessagesFail{false};
std::atomic<int> toolkitMessagesExpected{0};
// Messages come from worker threads too.
std::mutex linesMutex;

bool isToolkitDomain(std::string_view domain) {
  return domain == "GLib" || domain == "GLib-GObject" || domain == "Gtk" || domain == "Atk";
}

// The system's file chooser, closed while it still lists a folder, asks its own destroyed tree view for the selection
// and the model (seen on slow sanitizer runs). No code of ours uses a tree view, so only the toolkit's dialog raises
// these. Closed just after it moved to another folder, it may also set a folder icon on an image it already destroyed.
bool isFileChooserTeardown(std::string_view message) {
  return message.starts_with("gtk_tree_view_") || message.starts_with("gtk_tree_selection_") ||
         message.starts_with("gtk_image_set_from_gicon") ||
         message == "invalid unclassed pointer in cast to 'GtkImage'";
}

std::string_view fieldText(const GLogField* fields, gsize count, std::string_view key) {
  for (gsize i = 0; i < count; ++i) {
    if (fields[i].key == key && fields[i].value != nullptr) {
      const auto* text = static_cast<const char*>(fields[i].value);
      return fields[i].length < 0 ? std::string_view(text) : std::string_view(text, fields[i].length);
    }
  }
  return {};
}

GLogWriterOutput writeLine(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
  if (capturing) {
    std::string line;
    for (gsize i = 0; i < count; ++i) {
      if (fields[i].length < 0)
        line += std::string(fields[i].key) + "=" + static_cast<const char*>(fields[i].value) + " ";
    }
    const std::lock_guard<std::mutex> lock(linesMutex);
    LogCapture::lines().push_back(std::move(line));
  }
  const GLogWriterOutput written = g_log_writer_default(level, fields, count, nullptr);
  const std::string_view domain = fieldText(fields, count, "GLIB_DOMAIN");
  if (toolkitMessagesFail && toolkitMessagesExpected == 0 && (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) &&
      isToolkitDomain(domain) && !isFileChooserTeardown(fieldText(fields, count, "MESSAGE"))) {
    ADD_FAILURE() << "The toolkit complained (every " << domain
                  << " critical or warning fails a test; mend the code that raised it): " << domain
                  << ((level & G_LOG_LEVEL_CRITICAL) ? "-CRITICAL: " : "-WARNING: ")
                  << fieldText(fields, count, "MESSAGE");
  }
  return written;
}

// GLib takes a writer once per process.
void installWriter() {
  static const bool installed = [] {
    g_log_set_writer_func(writeLine, nullptr, nullptr);
    return true;
  }();
  (void)installed;
}

}  // namespace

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
  installWriter();
  capturing = true;
}

void failTestsOnToolkitMessages() {
  installWriter();
  toolkitMessagesFail = true;
}

ToolkitMessagesExpected::ToolkitMessagesExpected() { ++toolkitMessagesExpected; }

ToolkitMessagesExpected::~ToolkitMessagesExpected() { --toolkitMessagesExpected; }

}  // namespace tessarel::test
