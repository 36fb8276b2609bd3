/*
 * Picks the status for each summary request: environment variables set the start, and next applies
 * the pending failures before the standing status.
 */
#include "tools/dev_backend/summarize_outcomes.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace tessarel::devbackend {

SummarizeOutcomes SummarizeOutcomes::fromEnvironment() {
  SummarizeOutcomes outcomes;
  const char* status = std::getenv("TESSAREL_DEV_SUMMARIZE_STATUS");
  if (status != nullptr)
    outcomes.answerWith(std::string_view(status) == "202" ? 202 : std::string_view(status) == "500" ? 500 : 201);
  if (const char* failures = std::getenv("TESSAREL_DEV_SUMMARIZE_FAILURES")) {
    const std::string_view text(failures);
    std::size_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // The text has to be a number to its end: "3" fails three summaries, "3x" none.
    if (error == std::errc() && end == text.data() + text.size()) outcomes.failNext(count);
  }
  return outcomes;
}

void SummarizeOutcomes::answerWith(unsigned status) { status_ = status == 202 || status == 500 ? status : 201; }

unsigned SummarizeOutcomes::next() {
  unsigned status = status_;
  if (failuresLeft_ > 0) {
    --failuresLeft_;
    status = 500;
  }
  // Told after the count is taken down, so the watcher sees the status really returned, forced
  // 500s included.
  if (watcher_) watcher_(status);
  return status;
}

}  // namespace tessarel::devbackend
