#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace cadix {

struct ApInboxMatch;

enum class ApMatchVerdict { matched, variance, noData };

// The client's verdict on one inbox invoice: what it was checked against and by how much it differs.
struct MatchAssessment {
  ApMatchVerdict verdict = ApMatchVerdict::noData;
  // "2 lines", "PO PO-1001", or why there is no verdict.
  std::string label;
  // The invoice total minus what it was checked against: positive over, negative under; none without a verdict.
  std::optional<std::int64_t> variance;

  friend bool operator==(const MatchAssessment&, const MatchAssessment&) = default;
};

// Its matched lines when it has lines and a matched amount (a variance the server sent wins), else its purchase
// order when that has an amount above 0, else no verdict. No tolerance: one cent is a variance. Pure.
[[nodiscard]] MatchAssessment assessApMatch(const ApInboxMatch& invoice);

}  // namespace cadix
