#pragma once

#include <string>

namespace tessarel {

// Whether the session should be compacted: its input tokens exceed half of its compaction threshold.
struct GoAgentCompactionMetrics {
  friend bool operator==(const GoAgentCompactionMetrics&, const GoAgentCompactionMetrics&) = default;

  bool compactionSuggested = false;
};

// The outcome of a compaction command.
struct GoAgentCompactionResult {
  friend bool operator==(const GoAgentCompactionResult&, const GoAgentCompactionResult&) = default;

  bool success = false;
  std::string message;
};

}  // namespace tessarel
