#include "app/services/line_items/line_item_grounding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <unordered_set>

#include "app/services/providers/line_item_tree_helpers.h"
#include "shared/src/models/line_item_pricing.h"
#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

// The grammar is small enough to match by hand, which keeps resolving every row of a large tree cheap. All
// matching ignores ASCII letter case; blanks are Unicode white space, a no-break space included. A grounding line is
// "**Grounding:**" and the rest of its text line; an axis in that rest is its word at a word start, blanks, a band
// word ending at a word end, and optionally blanks and a remark in parentheses.
constexpr std::string_view kGroundingLabel = "**grounding:**";
constexpr std::array<std::string_view, 3> kBandWords = {"grounded", "assumed", "allowed"};

struct BandLook {
  std::string_view label;
  std::uint32_t light;
  std::uint32_t dark;
};
constexpr std::array<BandLook, 3> kBandLooks = {{
    {"Grounded", 0xFF176B3A, 0xFF78D69A},
    {"Assumed", 0xFF805600, 0xFFFFCB66},
    {"Allowed", 0xFF9A3412, 0xFFFF9F7A},
}};

bool isWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The first place from `at` on that is no blank.
std::size_t skipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size()) {
    const TextCharacter character = characterAt(text, at);
    if (!isUnicodeSpace(character.point)) break;
    at += character.length;
  }
  return at;
}

char lowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `lowerWord` stands at `at` in `text`, in any letter case.
bool wordAt(std::string_view text, std::size_t at, std::string_view lowerWord) {
  if (at + lowerWord.size() > text.size()) return false;
  for (std::size_t i = 0; i < lowerWord.size(); ++i) {
    if (lowerChar(text[at + i]) != lowerWord[i]) return false;
  }
  return true;
}

// The first place from `from` on where `lowerWord` stands.
std::size_t findWord(std::string_view text, std::string_view lowerWord, std::size_t from) {
  for (std::size_t at = from; at + lowerWord.size() <= text.size(); ++at) {
    if (lowerChar(text[at]) == lowerWord.front() && wordAt(text, at, lowerWord)) return at;
  }
  return std::string_view::npos;
}

// The next grounding label from `from` on; "**" is found by the library's fast search.
std::size_t findGroundingLabel(std::string_view text, std::size_t from) {
  for (std::size_t at = text.find("**", from); at != std::string_view::npos; at = text.find("**", at + 1)) {
    if (wordAt(text, at, kGroundingLabel)) return at;
  }
  return std::string_view::npos;
}

// The axis that `lowerAxisWord` names at `at`, if one stands there.
std::optional<LineItemGroundingAxis> axisAt(std::string_view rest, std::size_t at, std::string_view lowerAxisWord) {
  if (!wordAt(rest, at, lowerAxisWord) || (at > 0 && isWordChar(rest[at - 1]))) return std::nullopt;
  const std::size_t blanks = at + lowerAxisWord.size();
  const std::size_t next = skipBlanks(rest, blanks);
  if (next == blanks) return std::nullopt;
  for (std::size_t band = 0; band < kBandWords.size(); ++band) {
    const std::size_t end = next + kBandWords[band].size();
    if (!wordAt(rest, next, kBandWords[band]) || (end < rest.size() && isWordChar(rest[end]))) continue;
    LineItemGroundingAxis axis{static_cast<LineItemGroundingBand>(band), std::nullopt};
    const std::size_t open = skipBlanks(rest, end);
    if (open < rest.size() && rest[open] == '(') {
      if (const std::size_t close = rest.find(')', open + 1); close != std::string_view::npos) {
        const std::string_view note = trimUnicodeSpace(rest.substr(open + 1, close - open - 1));
        if (!note.empty()) axis.note = std::string(note);
      }
    }
    return axis;
  }
  return std::nullopt;
}

// The first axis of that word in the rest of a grounding line.
std::optional<LineItemGroundingAxis> parseAxis(std::string_view rest, std::string_view lowerAxisWord) {
  for (std::size_t at = findWord(rest, lowerAxisWord, 0); at != std::string_view::npos;
       at = findWord(rest, lowerAxisWord, at + 1)) {
    if (auto axis = axisAt(rest, at, lowerAxisWord)) return axis;
  }
  return std::nullopt;
}

// Keeps the first axis, replacing it only by a strictly weaker one.
void holdWeaker(std::optional<LineItemGroundingAxis>& held, std::optional<LineItemGroundingAxis> found) {
  if (found && (!held || found->band > held->band)) held = std::move(found);
}

std::optional<LineItemGroundingSummary> groundingBelow(const LineItem& item, bool isRoot,
                                                       std::unordered_set<std::string_view>& visited) {
  if (!visited.insert(lineItemIdOf(item)).second) return std::nullopt;
  std::optional<LineItemGroundingSummary> weakest;
  for (const auto& child : costableChildren(item)) {
    auto summary = groundingBelow(*child, false, visited);
    if (summary && (!weakest || summary->band() > weakest->band())) weakest = std::move(summary);
  }
  if (weakest) return weakest;
  auto own = resolveLineItemGrounding(item);
  if (!own || isRoot) return own;
  return own->attributedTo(lineItemDisplayName(item));
}

std::string axisDescription(std::string_view name, const std::optional<LineItemGroundingAxis>& axis) {
  std::string text(name);
  if (!axis) return text + ": Not classified";
  text += ": ";
  text += lineItemGroundingBandLabel(axis->band);
  if (axis->note) text += " - " + *axis->note;
  return text;
}

}  // namespace

std::string_view lineItemGroundingBandLabel(LineItemGroundingBand band) {
  return kBandLooks[static_cast<std::size_t>(band)].label;
}

Color lineItemGroundingColor(Brightness brightness, LineItemGroundingBand band) {
  const BandLook& look = kBandLooks[static_cast<std::size_t>(band)];
  return Color{brightness == Brightness::dark ? look.dark : look.light};
}

LineItemGroundingSummary::LineItemGroundingSummary(std::optional<LineItemGroundingAxis> quantityAxis,
                                                   std::optional<LineItemGroundingAxis> costAxis,
                                                   std::optional<std::string> attribution)
    : quantityAxis_(std::move(quantityAxis)), costAxis_(std::move(costAxis)), attribution_(std::move(attribution)) {
  if (!quantityAxis_ && !costAxis_) throw std::invalid_argument("Grounding summary requires at least one axis");
  if (quantityAxis_ && costAxis_) {
    band_ = std::max(quantityAxis_->band, costAxis_->band);
  } else {
    band_ = quantityAxis_ ? quantityAxis_->band : costAxis_->band;
  }
}

LineItemGroundingSummary LineItemGroundingSummary::attributedTo(std::string name) const {
  LineItemGroundingSummary copy = *this;
  copy.attribution_ = std::move(name);
  return copy;
}

std::optional<LineItemGroundingSummary> resolveLineItemGrounding(const LineItem& item) {
  std::optional<LineItemGroundingAxis> quantity;
  std::optional<LineItemGroundingAxis> cost;
  for (const auto* text : {&item.costExplanation, &item.explanation}) {
    if (!*text || (*text)->empty()) continue;
    const std::string_view source = **text;
    for (std::size_t at = findGroundingLabel(source, 0); at != std::string_view::npos;) {
      const std::size_t start = at + kGroundingLabel.size();
      std::size_t end = start;
      while (end < source.size() && source[end] != '\r' && source[end] != '\n') ++end;
      const std::string_view rest = source.substr(start, end - start);
      holdWeaker(quantity, parseAxis(rest, "qty"));
      holdWeaker(cost, parseAxis(rest, "cost"));
      at = findGroundingLabel(source, end);
    }
  }
  if (!quantity && !cost) return std::nullopt;
  return LineItemGroundingSummary(std::move(quantity), std::move(cost));
}

std::optional<LineItemGroundingSummary> resolveLineItemGroundingRecursive(const LineItem& item) {
  std::unordered_set<std::string_view> visited;
  return groundingBelow(item, true, visited);
}

std::string lineItemGroundingTooltip(const LineItemGroundingSummary& summary) {
  const std::string_view band = lineItemGroundingBandLabel(summary.band());
  std::string text = "Evidence: " + std::string(band);
  text += "\n" + axisDescription("Quantity", summary.quantityAxis());
  text += "\n" + axisDescription("Cost", summary.costAxis());
  text += "\nEffective band: " + std::string(band);
  if (summary.attribution()) text += "\nWeakest item: " + *summary.attribution();
  return text;
}

}  // namespace tessarel
