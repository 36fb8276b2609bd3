#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/state/async_value.h"
#include "shared/src/models/customer_quote.h"
#include "shared/src/theme/theme_data.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Assessment;

// The quotes sent to an assessment's customers ("customer_quotes_tab"), from customerQuotesProvider: the count and
// the hint that quotes are made from the line items, then one row per quote (title and status chip, customer, "Rev"
// and total, an error mark for a declined quote with a reason), which opens its detail. A re-read keeps what is
// shown until it completes; a failed read offers "Retry". Follows the screen's theme. Main loop only; `container`
// outlives the tab.
class CustomerQuotesTab : public Gtk::Box {
 public:
  CustomerQuotesTab(platform::ProviderContainer& container, std::string assessmentId,
                    std::shared_ptr<Assessment> assessment);

 private:
  void show(const platform::AsyncValue<std::vector<CustomerQuoteSummary>>& quotes);
  void showList(const std::vector<CustomerQuoteSummary>& quotes);
  void showError(const std::string& message);
  void open(const CustomerQuoteSummary& summary);

  platform::ProviderContainer& container_;
  std::string assessmentId_;
  std::shared_ptr<Assessment> assessment_;
  ThemeData theme_;
  std::optional<platform::AsyncValue<std::vector<CustomerQuoteSummary>>> shown_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
};

}  // namespace tessarel
