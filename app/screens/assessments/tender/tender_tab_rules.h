#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/services/providers/tender_assessment_state.h"

namespace tessarel {

// The pages of the tender workspace, in the order of the wide tab bar. The chat page exists only on narrow windows,
// where it sits between the material list and the files.
enum class TenderPage : std::uint8_t {
  overview,
  todos,
  estimation,
  lineItems,
  materialList,
  chat,
  files,
  team,
  memory,
  reports,
  quoteRequests,
  customerQuotes,
};

// The two tab bars of the workspace and how their indexes map to the tab number the tender state records (the wide
// index without the Todos tab). Pure: the screen owns the tab controllers and asks these where a page sits.
// Todos and the narrow chat page are never recorded, so the state keeps the tab the user came from.
struct TenderTabLayout {
  bool narrow = false;
  bool todosVisible = false;

  // The pages of this bar, in order: wide 10 (11 with Todos), narrow 11 (12).
  [[nodiscard]] std::vector<TenderPage> pages() const;
  [[nodiscard]] std::vector<std::string> labels() const;
  [[nodiscard]] int count() const { return static_cast<int>(pages().size()); }
  // Where `page` sits in this bar; none when the bar lacks it (Todos while hidden, the chat on wide windows).
  [[nodiscard]] std::optional<int> indexOf(TenderPage page) const;
  // The page at `index`; none outside the bar.
  [[nodiscard]] std::optional<TenderPage> pageAt(int index) const;
  // The tab number a change to `index` records; none for Todos, the chat page and indexes outside the bar.
  [[nodiscard]] std::optional<std::int64_t> recordedTab(int index) const;
  // Where a navigation request moves this bar: the line items or the Measure ("Preview") page.
  [[nodiscard]] int indexFor(AssessmentNavTarget target) const;
  // The index `index` becomes when the Todos tab comes (`nowVisible`) or goes: the same page stays shown, except
  // that the Todos tab itself falls back to Overview; clamped to the new bar.
  [[nodiscard]] int indexAfterTodosChange(int index, bool nowVisible) const;
};

// "Overview", "Measure", "Line Items", ...; the narrow bar's shorter labels ("Preview", "Items", "Materials", ...); the quote pages keep their wide labels.
[[nodiscard]] std::string wideTabLabel(TenderPage page);
[[nodiscard]] std::string narrowTabLabel(TenderPage page);
// The icon of a page's narrow tab (an icon-font glyph name).
[[nodiscard]] const char* narrowTabIcon(TenderPage page);
// The page a recorded tab number stands for: 0 Overview, 1 Measure ... 9 Customer Quotes; none otherwise.
[[nodiscard]] std::optional<TenderPage> recordedPage(std::int64_t recorded);

// Answers a navigation request once per new sequence number: what the screen listens to by selection.
class TenderNavigationFollower {
 public:
  // The target of `request` when its sequence differs from the last one seen; none for a repeat or no request
  // (going back to none forgets nothing).
  [[nodiscard]] std::optional<AssessmentNavTarget> take(const std::optional<AssessmentNavRequest>& request);

 private:
  std::optional<std::int64_t> lastSequence_;
};

}  // namespace tessarel
