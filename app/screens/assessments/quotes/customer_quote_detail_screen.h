#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/async_value.h"
#include "shared/src/models/customer_quote.h"
#include "shared/src/models/linked_project_summary.h"
#include "shared/src/theme/theme_data.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The linked project card's content: not yet loaded, failed, or loaded with the project or none.
struct CustomerQuoteLinkedProject {
  bool isLoading = true;
  bool hasError = false;
  std::optional<LinkedProjectSummary> project;
};

// The page of one customer quote ("customer_quote_detail_screen"), from customerQuoteDetailProvider: the header
// with its status, the customer link while it is out, the decline reason, the project an accepted quote leads to,
// the actions its status allows (resend a reminder, send a modification, cancel), the shared files and the quoted
// line items read-only. The app bar shows the summary's title, else the quote's, else "Customer Quote". One action
// runs at a time; what comes back after the screen went is dropped. Follows the screen's theme. Main loop only;
// `container` outlives the screen.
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
  void setBusy(bool busy);
  void redraw();
  void refresh();
  void maybeLoadLinkedProject(const Detail& detail);

  static platform::Future<void> loadLinkedProject(CustomerQuoteDetailScreen* self, platform::CancellationToken token);
  static platform::Future<void> createProject(CustomerQuoteDetailScreen* self, platform::CancellationToken token);
  static platform::Future<void> copyLink(CustomerQuoteDetailScreen* self, CustomerQuote quote);
  static platform::Future<void> handleResend(CustomerQuoteDetailScreen* self, platform::CancellationToken token,
                                             CustomerQuote quote);
  static platform::Future<void> handleRevise(CustomerQuoteDetailScreen* self, platform::CancellationToken token);
  static platform::Future<void> handleCancel(CustomerQuoteDetailScreen* self, platform::CancellationToken token,
                                             CustomerQuote quote);
  // The calls the four actions above run through runQuoteAction, after its question.
  static platform::Future<void> createProjectCall(CustomerQuoteDetailScreen* self, platform::CancellationToken token);
  static platform::Future<void> resendCall(CustomerQuoteDetailScreen* self, platform::CancellationToken token,
                                           CustomerQuote quote, std::string email);
  static platform::Future<void> reviseCall(CustomerQuoteDetailScreen* self, platform::CancellationToken token);
  static platform::Future<void> cancelCall(CustomerQuoteDetailScreen* self, platform::CancellationToken token);

  platform::ProviderContainer& container_;
  std::string assessmentId_;
  std::string quoteId_;
  std::shared_ptr<CustomerQuoteSummary> summary_;
  ThemeData theme_;
  std::optional<Detail> shown_;
  CustomerQuoteLinkedProject project_;
  bool projectRequested_ = false;
  bool busy_ = false;

  Gtk::Label title_;
  Gtk::Button refresh_;
  Gtk::Spinner refreshing_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
  platform::CancellationScope scope_;
};

}  // namespace tessarel
