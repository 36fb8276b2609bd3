#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>

#include "app/screens/assessments/quotes/linked_scroll_group.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/models/quote_request.h"
#include "shared/src/theme/theme_data.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Assessment;
class CurrencyScope;
class QuoteComparisonView;
class User;

// What one comparison grid keeps while its embedding screen builds it anew (after an apply the refreshed request
// rebuilds it): the applying flag, a failure still to be shown, the shared sideways offset and the apply under way,
// which belongs to this record and is cancelled when it goes. The grid shown for it is its "mounted" view; an
// outcome that arrives while none is shown is dropped. Main loop only.
class QuoteComparisonState {
 public:
  QuoteComparisonState() = default;
  QuoteComparisonState(const QuoteComparisonState&) = delete;
  QuoteComparisonState& operator=(const QuoteComparisonState&) = delete;

  [[nodiscard]] bool applying() const { return applying_; }
  [[nodiscard]] const std::optional<std::string>& pendingError() const { return pendingError_; }
  [[nodiscard]] LinkedScrollGroup& scroll() { return scroll_; }
  [[nodiscard]] QuoteComparisonView* view() const { return view_; }

 private:
  friend class QuoteComparisonView;

  // Asks, then applies `quote` to the assessment; finished when the question is answered no or the apply ended.
  [[nodiscard]] static platform::Future<void> confirmApply(QuoteComparisonState* self,
                                                           platform::CancellationToken token,
                                                           platform::ProviderContainer* container,
                                                           std::string assessmentId, QuoteRequest request,
                                                           ContractorQuote quote);

  bool applying_ = false;
  std::optional<std::string> pendingError_;
  LinkedScrollGroup scroll_;
  QuoteComparisonView* view_ = nullptr;
  platform::CancellationScope scope_;
};

// The submitted contractor quotes of one request side by side over its scope ("QuoteComparisonView"): the scope
// tree on a fixed 300 px column, 180 px per contractor, the lowest price of each item marked, group subtotals, the
// contractors' totals and apply buttons, and a footer of what they priced outside the scope. The contractor
// columns of every row scroll sideways together. It fills the height it is given, so an embedding screen sets it
// (set_size_request). Amounts are in the assessment's currency for the signed-in user.
//
// An embedding screen that builds the grid anew for a new value of the request passes the same `state` each time,
// so the applying flag, a failure to show and the sideways offset carry over; without one the grid keeps its own.
// Follows the screen's theme. Main loop only; `container` outlives the view.
class QuoteComparisonView : public Gtk::Box {
 public:
  QuoteComparisonView(platform::ProviderContainer& container, QuoteRequest request,
                      std::shared_ptr<Assessment> assessment, std::shared_ptr<QuoteComparisonState> state = nullptr);
  ~QuoteComparisonView() override;

  [[nodiscard]] const std::shared_ptr<QuoteComparisonState>& state() const { return state_; }

 private:
  friend class QuoteComparisonState;

  void rebuild();
  [[nodiscard]] Gtk::Widget* header();
  [[nodiscard]] Gtk::Widget* footer();
  [[nodiscard]] Gtk::Widget* rows();
  void showPendingError();
  void apply(const ContractorQuote& quote);

  platform::ProviderContainer& container_;
  QuoteRequest request_;
  std::shared_ptr<Assessment> assessment_;
  std::shared_ptr<QuoteComparisonState> state_;
  std::shared_ptr<User> user_;
  ThemeData theme_;
  CurrencyScope* currency_ = nullptr;
  bool built_ = false;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 0};
  // The grid's own later work (showing a failure after a rebuild), which ends with the grid.
  platform::CancellationScope scope_;
};

}  // namespace tessarel
