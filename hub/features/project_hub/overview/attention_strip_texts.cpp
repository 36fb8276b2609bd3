/*
 * Makes the attention strip's captions, source labels and total chip from single values or
 * records, keeping no state. Kinds and source types share the same replacement of underscores, and
 * only the source type is put in lower case as well.
 */
#include "hub/features/project_hub/overview/attention_strip_texts.h"

#include <algorithm>

#include "hub/models/cadix_attention.h"

namespace cadix {
namespace {

std::string blanksForUnderscores(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '_', ' ');
  return out;
}

}  // namespace

std::string attentionKindLabel(std::string_view kind) { return blanksForUnderscores(kind); }

std::string attentionCaption(const CadixAttentionItem& item) {
  std::string rank = std::to_string(item.rank);
  // Pads to two characters: 7 becomes "07", while 12 and 100 stay as they are. The test also keeps
  // the unsigned 2 - size() from wrapping round for longer ranks.
  if (rank.size() < 2) rank.insert(0, 2 - rank.size(), '0');
  return rank + " · " + attentionKindLabel(item.kind);
}

std::string attentionSourceLabel(const CadixAttentionSource& source) {
  std::string type = blanksForUnderscores(source.type);
  // Changes only A to Z, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
  // through untouched.
  std::transform(type.begin(), type.end(), type.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  std::string label = "why? · " + type;
  if (!source.locator.empty()) label += " · " + source.locator;
  return label;
}

AttentionChipLook attentionAwaitingChip(std::int64_t total) {
  return {std::to_string(total) + " AWAITING", total != 0 ? CadixChipVariant::warn : CadixChipVariant::ok};
}

}  // namespace cadix
