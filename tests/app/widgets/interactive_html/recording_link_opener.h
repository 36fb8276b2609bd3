#pragma once

// What the views of outside HTML hand a clicked link to, recorded; each call waits for the test to answer it.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/widgets/interactive_html/interactive_html_view.h"
#include "platform/async/future.h"
#include "tests/shared/src/logging/telemetry_for_test.h"

namespace tessarel::test {

struct RecordingLinkOpener {
  std::vector<std::string> opened;
  // The answer to the last call.
  std::optional<platform::Completer<bool>> pending;

  InteractiveHtmlLinkOpener opener() {
    return [this](std::string url) {
      opened.push_back(url);
      platform::Completer<bool> completer;
      pending = completer;
      return completer.future();
    };
  }
};

// How many buffered log messages contain `text`.
inline std::size_t countLogLines(const std::string& text) {
  const std::vector<std::string> lines = bufferedLogMessages();
  return static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != line.npos; }));
}

}  // namespace tessarel::test
