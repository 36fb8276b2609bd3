#pragma once

#include <gtkmm/box.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/assessments/quotes/quote_requests_tab_rules.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/async_value.h"
#include "shared/src/theme/theme_data.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Assessment;
class QuoteComparisonState;

// Every contractor quote of an assessment ("all_contractor_quotes_view"), from assessmentContractorQuotesProvider,
// grouped by request: one radio per quote to pick it (the applied one by default; open quotes cannot be picked),
// the request's comparison shown inline on "Compare", and below the list the picked quotes with their combined total
// and "Compare", which opens them side by side. Choices go into `choices`, which the tab keeps. Amounts use the
// currency scope above. Follows the screen's theme. Main loop only; `container` and `choices` outlive the view.
class AllContractorQuotesView : public Gtk::Box {
 public:
  AllContractorQuotesView(platform::ProviderContainer& container, std::string assessmentId,
                          std::shared_ptr<Assessment> assessment, QuoteTabChoices& choices);

 private:
  using Quotes = platform::AsyncValue<std::vector<AssessmentContractorQuote>>;

  void redraw();
  void showList(const std::vector<AssessmentContractorQuote>& quotes);
  [[nodiscard]] Gtk::Widget* group(const QuoteGroup& group);
  [[nodiscard]] Gtk::Widget* groupHeader(const QuoteGroup& group, bool expanded);
  [[nodiscard]] Gtk::Widget* inlineComparison(const std::string& requestId);
  [[nodiscard]] Gtk::Widget* compareBar(const std::vector<AssessmentContractorQuote>& picked);
  void select(const std::string& requestId, const std::string& quoteId);
  void toggle(const std::string& requestId);

  platform::ProviderContainer& container_;
  std::string assessmentId_;
  std::shared_ptr<Assessment> assessment_;
  QuoteTabChoices& choices_;
  ThemeData theme_;
  std::optional<Quotes> shown_;
  // One per expanded request, so that an apply, its error and the sideways offset outlive the grid's rebuilds.
  std::map<std::string, std::shared_ptr<QuoteComparisonState>> comparisonStates_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
  platform::CancellationScope scope_;
};

// The picked quotes side by side over the whole window ("all_quotes_compare_dialog"), in the currency of `context`'s
// scope; completes when it is closed. Changes nothing.
[[nodiscard]] platform::Future<void> showQuoteCompareDialog(Gtk::Widget& context,
                                                            std::vector<AssessmentContractorQuote> picked);

}  // namespace tessarel
