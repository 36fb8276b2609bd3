#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hub/models/finance/ap_match_assessment.h"
#include "hub/shared/cadix/cadix_theme.h"

namespace cadix {

struct ApInboxMatch;

// What the invoices-in section and its match cards say, decided without a window.

struct ApMatchChip {
  std::string label;
  CadixChipVariant variant = CadixChipVariant::mute;

  friend bool operator==(const ApMatchChip&, const ApMatchChip&) = default;
};

// "1 draft" in the warn variant, "0 drafts" in the ok variant, "3 drafts" warn.
[[nodiscard]] ApMatchChip apQueueChip(std::size_t count);

// The code a card writes the invoice's amounts in: its own currency, else the company's.
[[nodiscard]] std::string apMatchCurrency(const ApInboxMatch& invoice, std::string_view companyCurrency);

// "INV-7 · 5 Mar 2026", or "Supplier invoice" without a number; the date as held, with no move to local time.
[[nodiscard]] std::string apMatchSubtitle(const ApInboxMatch& invoice);

// "MATCHED" (ok), "VARIANCE $-30.00" (warn) or "NO MATCH" (mute).
[[nodiscard]] ApMatchChip apVerdictChip(const MatchAssessment& assessment, std::string_view currency);

// The project (or "UNASSIGNED"), the purchase order, the verdict and a status other than "DRAFT", in that order.
[[nodiscard]] std::vector<ApMatchChip> apMatchChips(const ApInboxMatch& invoice, const MatchAssessment& assessment,
                                                    std::string_view currency);

// "Invoice is $-30.00 under the PO po-7 it was checked against." for a variance, else none.
[[nodiscard]] std::optional<std::string> apVarianceNote(const MatchAssessment& assessment, std::string_view currency);

// Why Post waits, for an invoice travelling down its approval route (approving its last step posts it); none when
// Post may go.
[[nodiscard]] std::optional<std::string> apPostWaitReason(const ApInboxMatch& invoice);

// A project as the filing menu lists it: its trimmed name, else "Untitled project".
[[nodiscard]] std::string apFilingLabel(const std::optional<std::string>& name);
// A project as the draft card lists it: its trimmed name, else its id.
[[nodiscard]] std::string apDraftProjectLabel(const std::string& id, const std::optional<std::string>& name);

}  // namespace cadix
