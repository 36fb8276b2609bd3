#include "app/screens/assessments/tender/tender_tab_rules.h"

#include <algorithm>

namespace tessarel {

namespace {

struct PageEntry {
  TenderPage page;
  const char* wide;
  const char* narrow;
  const char* icon;
  // The recorded tab number; -1 for pages that are not recorded.
  std::int64_t recorded;
};

constexpr PageEntry kPages[] = {
    {TenderPage::overview, "Overview", "Overview", "dashboard", 0},
    {TenderPage::todos, "Todos", "Todos", "checklist", -1},
    {TenderPage::estimation, "Measure", "Preview", "preview", 1},
    {TenderPage::lineItems, "Line Items", "Items", "list_alt", 2},
    {TenderPage::materialList, "Material List", "Materials", "inventory_2", 3},
    {TenderPage::chat, "Chat", "Chat", "chat", -1},
    {TenderPage::files, "Files", "Files", "folder", 4},
    {TenderPage::team, "Team", "Team", "group", 5},
    {TenderPage::memory, "Memory", "Memory", "psychology", 6},
    {TenderPage::reports, "Reports", "Reports", "description", 7},
    // The narrow bar names the two quote pages as the assessment workspace's does.
    {TenderPage::quoteRequests, "Quote Requests", "Quote Requests", "request_quote", 8},
    {TenderPage::customerQuotes, "Customer Quotes", "Customer Quotes", "receipt_long", 9},
};

const PageEntry& entryOf(TenderPage page) { return kPages[static_cast<std::size_t>(page)]; }

}  // namespace

std::vector<TenderPage> TenderTabLayout::pages() const {
  using enum TenderPage;
  std::vector<TenderPage> list;
  if (narrow) {
    list = {overview, lineItems, materialList, chat,          estimation,    files,
            team,     memory,    reports,      quoteRequests, customerQuotes};
  } else {
    list = {overview, estimation, lineItems, materialList, files, team, memory, reports, quoteRequests, customerQuotes};
  }
  if (todosVisible) list.insert(list.begin() + 1, todos);
  return list;
}

std::vector<std::string> TenderTabLayout::labels() const {
  std::vector<std::string> labels;
  for (TenderPage page : pages()) labels.emplace_back(narrow ? narrowTabLabel(page) : wideTabLabel(page));
  return labels;
}

std::optional<int> TenderTabLayout::indexOf(TenderPage page) const {
  const std::vector<TenderPage> list = pages();
  const auto found = std::find(list.begin(), list.end(), page);
  if (found == list.end()) return std::nullopt;
  return static_cast<int>(found - list.begin());
}

std::optional<TenderPage> TenderTabLayout::pageAt(int index) const {
  const std::vector<TenderPage> list = pages();
  if (index < 0 || index >= static_cast<int>(list.size())) return std::nullopt;
  return list[static_cast<std::size_t>(index)];
}

std::optional<std::int64_t> TenderTabLayout::recordedTab(int index) const {
  const std::optional<TenderPage> page = pageAt(index);
  if (!page || entryOf(*page).recorded < 0) return std::nullopt;
  return entryOf(*page).recorded;
}

int TenderTabLayout::indexFor(AssessmentNavTarget target) const {
  // The optional is dereferenced unchecked, which holds only while both pages are in both of the
  // lists in pages().
  return *indexOf(target == AssessmentNavTarget::lineItems ? TenderPage::lineItems : TenderPage::estimation);
}

int TenderTabLayout::indexAfterTodosChange(int index, bool nowVisible) const {
  if (nowVisible == todosVisible) return index;
  int moved = 0;
  if (nowVisible) {
    moved = index >= 1 ? index + 1 : index;
  } else {
    moved = index >= 2 ? index - 1 : 0;
  }
  const int newCount = TenderTabLayout{.narrow = narrow, .todosVisible = nowVisible}.count();
  return std::clamp(moved, 0, newCount - 1);
}

std::string wideTabLabel(TenderPage page) { return entryOf(page).wide; }

std::string narrowTabLabel(TenderPage page) { return entryOf(page).narrow; }

const char* narrowTabIcon(TenderPage page) { return entryOf(page).icon; }

std::optional<TenderPage> recordedPage(std::int64_t recorded) {
  for (const PageEntry& entry : kPages) {
    if (entry.recorded >= 0 && entry.recorded == recorded) return entry.page;
  }
  return std::nullopt;
}

std::optional<AssessmentNavTarget> TenderNavigationFollower::take(const std::optional<AssessmentNavRequest>& request) {
  // Sequences are compared for difference, not order: 4, 4, 5 gives a target, none, a target. A
  // missing request returns before lastSequence_ is touched, so 4 coming back after it is still a
  // repeat.
  if (!request || request->sequence == lastSequence_) return std::nullopt;
  lastSequence_ = request->sequence;
  return request->target;
}

}  // namespace tessarel
