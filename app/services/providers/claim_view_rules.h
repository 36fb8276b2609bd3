#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/services/providers/pagination_state.h"

namespace tessarel {

class ClaimPhoto;
class Event;
class ProcessingStatus;

// What the claims screens decide without a window: the status menu, the filters of a shown page, the texts of a
// row, a card and the page controls, and the parts of a claim's detail page.

enum class ClaimStatusFilter { all, open, closed, pending, inProgress };

struct ClaimStatusOption {
  std::string_view label;
  std::string_view value;
  ClaimStatusFilter filter;
};

// "All Status", "Open", "Closed", "Pending", "In Progress", in menu order.
[[nodiscard]] std::span<const ClaimStatusOption> claimStatusOptions();
// The option of `value`; "all" for none or an unknown value.
[[nodiscard]] ClaimStatusFilter claimStatusFilterOf(std::string_view value);
// No wire value reads "open", "closed" or "pending": each stands for a set. Closed: SUCCEEDED, APPROVED, REJECTED,
// CANCELLED, EXPIRED, ARCHIVED, PUBLISHED. Pending: NOT_STARTED, QUEUED, DRAFT, SUBMITTED, UNDER_REVIEW, BACKLOG.
// Open: every status that is not closed. In Progress: IN_PROGRESS only. A claim without a status matches only "all".
[[nodiscard]] bool claimStatusMatches(ClaimStatusFilter filter, const std::optional<ProcessingStatus>& status);

// The page's claims that pass the status and then the search (lower-case containment in the embedded property's
// address, the claim number or the name; the search text untrimmed), in page order.
[[nodiscard]] std::vector<std::shared_ptr<Event>> filterClaims(const std::vector<std::shared_ptr<Event>>& events,
                                                               std::string_view search, ClaimStatusFilter filter);

// What the claims area shows for a loaded page once it is filtered.
enum class ClaimsAreaContent { empty, noMatch, list };
[[nodiscard]] ClaimsAreaContent claimsAreaContent(std::size_t shown, std::string_view search, ClaimStatusFilter filter);

// The embedded property's address, else the extracted "address" text, else "No address".
[[nodiscard]] std::string claimAddressText(const Event& event);
// The claim number, else the id.
[[nodiscard]] std::string claimNumberText(const Event& event);
// The claim date, else the creation date, as "MMM d, yyyy"; else "Not set".
[[nodiscard]] std::string claimDateText(const Event& event);
// The status's wire value as sent, else "Unknown".
[[nodiscard]] std::string claimStatusText(const Event& event);

// The page controls of a shown page holding `shown` claims after filtering.
struct ClaimsPageControls {
  std::string showing;  // "Showing 1-20 of 21+ claims"
  std::string range;    // "1-20"
  std::string page;     // "Page 1"
  bool previousEnabled = false;
  bool nextEnabled = false;
};
[[nodiscard]] ClaimsPageControls claimsPageControls(const PaginationState& pagination, std::size_t shown,
                                                    bool isLoading);

// The detail header: the name or "Claim Details", and "Claim #<number>" only with a number.
[[nodiscard]] std::string claimTitleText(const Event& event);
[[nodiscard]] std::optional<std::string> claimNumberLine(const Event& event);
// "IN_PROGRESS" reads "In Progress".
[[nodiscard]] std::string claimStatusBadgeText(const ProcessingStatus& status);

using ClaimField = std::pair<std::string, std::string>;  // label, value

// The overview pairs in order: "Status", "Type", "Date of Loss", "Date of Claim", "Property", "Owner", "Insurer",
// "Property Type"; missing values without a fallback are left out.
[[nodiscard]] std::vector<ClaimField> claimOverviewPairs(const Event& event);

struct ExtractedDetailGroup {
  std::string caption;  // "INCIDENT", "PROPERTY", "POLICY", "OTHER"
  std::vector<ClaimField> rows;
};
// The extracted details grouped in display order, each key made readable; empty text and null are not shown,
// other values in their text form. No groups for details that are no object.
[[nodiscard]] std::vector<ExtractedDetailGroup> extractedDetailGroups(const Event& event);
// "propertyOwnerName" reads "Property Owner Name".
[[nodiscard]] std::string readableDetailKey(std::string_view key);

// The claim's photos that have a stored file.
[[nodiscard]] std::vector<std::shared_ptr<ClaimPhoto>> evidencePhotos(const Event& event);
struct EvidenceGrid {
  int columns = 3;
  int gap = 8;
  double tileWidth = 0;
};
// Narrow: 3 columns, gaps of 8. Wide: the width over 180, held between 3 and 6, gaps of 12.
[[nodiscard]] EvidenceGrid evidenceGrid(double availableWidth, bool narrow);

}  // namespace tessarel
