#pragma once

#include <gtkmm/box.h>
#include <gtkmm/menu.h>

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
class SegmentedChoice;

// The assessment's contractor quote requests ("quote_requests_tab"), a beta feature: "Requests" lists them from
// quoteRequestsProvider (title and status, contractor counts, close and delete), a tap opens one; "All quotes" is
// the AllContractorQuotesView, whose picks and inline comparisons the tab keeps across the switch. A close or delete
// that ends after the tab went shows nothing. Amounts use the currency scope above. Follows the screen's theme.
// Main loop only; `container` outlives the tab.
class QuoteRequestsTab : public Gtk::Box {
 public:
  QuoteRequestsTab(platform::ProviderContainer& container, std::string assessmentId,
                   std::shared_ptr<Assessment> assessment);
  ~QuoteRequestsTab() override;

 private:
  using Requests = platform::AsyncValue<std::vector<QuoteRequestSummary>>;
  enum class View { requests, allQuotes };

  void showBanner();
  void showView();
  void showRequests(Gtk::Box& view, const Requests& requests);
  [[nodiscard]] Gtk::Widget* tile(const QuoteRequestSummary& summary);
  void open(const QuoteRequestSummary& summary);
  void closeRequest(const QuoteRequestSummary& summary);
  void deleteRequest(const QuoteRequestSummary& summary);

  static platform::Future<void> closeCall(QuoteRequestsTab* self, platform::CancellationToken token,
                                          std::string quoteRequestId);
  static platform::Future<void> deleteCall(QuoteRequestsTab* self, platform::CancellationToken token,
                                           std::string quoteRequestId);

  platform::ProviderContainer& container_;
  std::string assessmentId_;
  std::shared_ptr<Assessment> assessment_;
  ThemeData theme_;
  View view_ = View::requests;
  QuoteTabChoices choices_;
  std::optional<Requests> shown_;
  Gtk::Box banner_{Gtk::ORIENTATION_VERTICAL, 0};
  SegmentedChoice* segments_ = nullptr;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
  std::vector<std::unique_ptr<Gtk::Menu>> menus_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
