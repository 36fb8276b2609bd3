#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/async/clock.h"
#include "shared/src/services/chat/inline_completion_features.h"
#include "shared/src/services/chat/inline_completion_outcome.h"

namespace tessarel {

// Why the composer may or may not ask for an inline completion; the names travel in the telemetry as written.
enum class InlineCompletionGateReason : std::uint8_t { allowed, tooShort, midWord, rejectBackoff };

inline constexpr std::array<std::string_view, 4> kInlineCompletionGateReasonNames = {"allowed", "tooShort", "midWord",
                                                                                     "rejectBackoff"};

[[nodiscard]] constexpr std::string_view inlineCompletionGateReasonName(InlineCompletionGateReason reason) {
  return kInlineCompletionGateReasonNames[static_cast<std::size_t>(reason)];
}

struct InlineCompletionGateDecision {
  bool allowed = false;
  InlineCompletionGateReason reason = InlineCompletionGateReason::allowed;
  InlineCompletionFeatures features;
};

// Decides whether the composer asks for a completion at the caret, and remembers how the user treated earlier
// ones: after kRejectThreshold rejections in a row it asks again only within kBackoff after the last accept. Main
// loop only; one per chat panel.
class InlineCompletionGate {
 public:
  static constexpr std::size_t kMinPrefixLength = 2;
  static constexpr std::int64_t kRejectThreshold = 3;
  static constexpr std::chrono::milliseconds kBackoff{20000};
  static constexpr std::int64_t kFastMsPerChar = 120;
  static constexpr std::int64_t kSlowMsPerChar = 400;
  static constexpr std::chrono::milliseconds kFastDebounce{400};
  static constexpr std::chrono::milliseconds kNormalDebounce{260};
  static constexpr std::chrono::milliseconds kSlowDebounce{160};

  // Lengths count UTF-16 code units, as the service reads the features.
  [[nodiscard]] InlineCompletionGateDecision evaluate(std::optional<platform::Clock::TimePoint> lastKeystrokeAt,
                                                      std::optional<std::int64_t> msPerChar,
                                                      platform::Clock::TimePoint now, std::string_view prefix,
                                                      std::string_view suffix) const;
  void recordOutcome(InlineCompletionOutcome outcome, platform::Clock::TimePoint at);

  // Fast typists wait longest: a request while they are still typing is wasted.
  [[nodiscard]] static std::chrono::milliseconds debounceFor(std::optional<std::int64_t> msPerChar);

  [[nodiscard]] std::int64_t consecutiveRejects() const { return consecutiveRejects_; }
  [[nodiscard]] std::optional<platform::Clock::TimePoint> lastAcceptAt() const { return lastAcceptAt_; }
  [[nodiscard]] std::optional<InlineCompletionOutcome> lastOutcome() const { return lastOutcome_; }

 private:
  std::int64_t consecutiveRejects_ = 0;
  std::optional<platform::Clock::TimePoint> lastAcceptAt_;
  std::optional<InlineCompletionOutcome> lastOutcome_;
};

}  // namespace tessarel
