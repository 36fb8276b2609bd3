#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/state/async_value.h"
#include "shared/src/models/quote_request.h"
#include "shared/src/theme/theme_data.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Assessment;
class QuoteComparisonState;

// The comparison of one quote request's contractor quotes on a page of its own ("quote_comparison_screen"): the
// request from quoteRequestDetailProvider, the assessment as given or else from assessmentByIdProvider (a given one
// is not fetched). Each failing read offers "Retry". The grid keeps its sideways offset and a running apply while
// the request is read again. Follows the screen's theme. Main loop only; `container` outlives the screen.
class QuoteComparisonScreen : public Gtk::Box {
 public:
  QuoteComparisonScreen(platform::ProviderContainer& container, std::string assessmentId, std::string quoteRequestId,
                        std::shared_ptr<Assessment> assessment);
  ~QuoteComparisonScreen() override;

 private:
  using Detail = platform::AsyncValue<QuoteRequest>;
  using Found = platform::AsyncValue<std::shared_ptr<Assessment>>;

  void redraw();
  [[nodiscard]] Gtk::Widget* body();

  platform::ProviderContainer& container_;
  std::string assessmentId_;
  std::string quoteRequestId_;
  std::shared_ptr<Assessment> preloaded_;
  std::optional<Detail> request_;
  std::optional<Found> assessment_;
  std::shared_ptr<QuoteComparisonState> state_;
  ThemeData theme_;
  Gtk::Label title_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
};

}  // namespace tessarel
