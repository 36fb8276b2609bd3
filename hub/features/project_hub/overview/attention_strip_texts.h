#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "hub/shared/cadix/cadix_theme.h"

namespace cadix {

struct CadixAttentionItem;
struct CadixAttentionSource;

// The attention strip's texts, as pure functions of the feed's records, so that a table checks them without a
// window.

// The kind with every "_" a blank, case kept: "INVALID PROGRAMME BASELINE".
[[nodiscard]] std::string attentionKindLabel(std::string_view kind);
// The card's caption: the rank padded to two digits and the kind label, "01 · INVALID PROGRAMME BASELINE".
[[nodiscard]] std::string attentionCaption(const CadixAttentionItem& item);
// "why? · daily log · weather": the type in lower case with blanks for "_", then the locator when there is one.
[[nodiscard]] std::string attentionSourceLabel(const CadixAttentionSource& source);

struct AttentionChipLook {
  std::string label;
  CadixChipVariant variant;

  friend bool operator==(const AttentionChipLook&, const AttentionChipLook&) = default;
};

// "7 AWAITING" (warn), "0 AWAITING" (ok): the backend's total, which may exceed the cards shown.
[[nodiscard]] AttentionChipLook attentionAwaitingChip(std::int64_t total);

}  // namespace cadix
