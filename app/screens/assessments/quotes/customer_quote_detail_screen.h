#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/async_value.h"
#include "shared/src/models/customer_quote.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class CustomerQuoteDetailController;
struct CustomerQuoteFollowUp;

// The page of one customer quote ("customer_quote_detail_screen"), from customerQuoteDetailProvider: the header
// with its status, the customer link while it is out, the decline reason, the project an accepted quote leads to,
// the actions its status allows (resend a reminder, send a modification, cancel), the shared files and the quoted
// line items read-only. The app bar shows the summary's title, else the quote's, else "Customer Quote". The actions
// and the linked project are the quote's CustomerQuoteDetailController's: one runs at a time, also across a page
// built anew, and the page bound when it ends shows how. Follows the screen's theme. Main loop only; `container`
// outlives the screen.
class CustomerQuoteDetailScreen : public Gtk::Box {
 public:
  CustomerQuoteDetailScreen(platform::ProviderContainer& container, std::string assessmentId,
                            std::string customerQuoteId, std::shared_ptr<CustomerQuoteSummary> summary);
  ~CustomerQuoteDetailScreen() override;

 private:
  using Detail = platform::AsyncValue<CustomerQuote>;

  void show(const Detail& detail);
  void showBody(const CustomerQuote& quote);
  void showError(const std::string& message);
  void showAppBar(const Detail& detail);
  [[nodiscard]] Gtk::Widget* headerCard(const CustomerQuote& quote);
  [[nodiscard]] Gtk::Widget* linkCard(const CustomerQuote& quote);
  [[nodiscard]] Gtk::Widget* declineCard(const CustomerQuote& quote);
  [[nodiscard]] Gtk::Widget* projectCard();
  [[nodiscard]] Gtk::Widget* actionsCard(const CustomerQuote& quote);
  [[nodiscard]] Gtk::Widget* attachmentsCard(const CustomerQuote& quote);
  [[nodiscard]] Gtk::Widget* scopeCard(const CustomerQuote& quote);
  void redraw();
  void refresh();
  void maybeLoadLinkedProject(const Detail& detail);
  // How an action ended, shown by this page; the steps that need a window run in its scope.
  void follow(CustomerQuoteFollowUp followUp);

  static platform::Future<void> copyLink(CustomerQuoteDetailScreen* self, CustomerQuote quote);
  // Each asks its question, then hands the action to the controller.
  void handleResend(CustomerQuote quote);
  void handleRevise();
  void handleCancel(CustomerQuote quote);
  static platform::Future<void> confirmThen(CustomerQuoteDetailScreen* self, platform::CancellationToken token,
                                            ConfirmOptions question, std::function<void()> yes);
  static platform::Future<void> composeReminder(CustomerQuoteDetailScreen* self, platform::CancellationToken token,
                                                CustomerQuoteFollowUp followUp);
  static platform::Future<void> revised(CustomerQuoteDetailScreen* self, platform::CancellationToken token,
                                        CustomerQuoteFollowUp followUp);

  platform::ProviderContainer& container_;
  std::string assessmentId_;
  std::string quoteId_;
  std::shared_ptr<CustomerQuoteSummary> summary_;
  ThemeData theme_;
  std::optional<Detail> shown_;
  // The quote's actions, held by the container.
  CustomerQuoteDetailController* work_ = nullptr;

  Gtk::Label title_;
  Gtk::Button refresh_;
  Gtk::Spinner refreshing_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
  platform::CancellationScope scope_;
};

}  // namespace tessarel
