#pragma once

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/services/providers/customer_quotes_provider.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/logging/screen_notice.h"
#include "shared/src/models/customer_quote.h"
#include "shared/src/models/linked_project_summary.h"

namespace tessarel {

// The linked project card's content: not yet loaded, failed, or loaded with the project or none.
struct CustomerQuoteLinkedProject {
  bool isLoading = true;
  bool hasError = false;
  std::optional<LinkedProjectSummary> project;
};

// What the page shown when an action ended still does with it: a toast, or a step that needs a window.
struct CustomerQuoteFollowUp {
  enum class Kind {
    // `notice`.
    toast,
    // The hub project `id` was made: the page opens it.
    openProject,
    // The link of `quote` was extended: the page opens the reminder to `email` with `link`.
    composeReminder,
    // The modification went out: its new `link` is copied; with `emailError` (and its `emailErrorCode`) the page
    // offers the mailbox setup first.
    revised,
    // The modification failed with `failure`: the page offers the mailbox setup, else shows the failure.
    reviseFailed,
  };
  Kind kind = Kind::toast;
  ScreenNotice notice;
  std::string id;
  CustomerQuote quote;
  std::string email;
  std::string link;
  std::optional<std::string> emailError;
  std::optional<std::string> emailErrorCode;
  std::exception_ptr failure;
};

// The actions of one customer quote's page, by the quote, below its views: one runs at a time (busy from the call
// until it ended), and how it ended is left for the page bound then, also when the page was built anew meanwhile. The
// linked project is read once, for an accepted quote. Disposed with the last page of the quote once no action runs.
// Main loop only.
class CustomerQuoteDetailController final : public platform::ControllerNotifier {
 public:
  explicit CustomerQuoteDetailController(CustomerQuoteKey key);

  [[nodiscard]] bool busy() const { return busy_; }
  [[nodiscard]] const CustomerQuoteLinkedProject& project() const { return project_; }
  // Reads the linked project the first time it is asked for.
  void loadProject();

  // Each starts nothing while an action runs. The questions are the page's, asked before.
  void createProject();
  void resend(CustomerQuote quote, std::string email);
  void revise();
  void cancel();

  [[nodiscard]] std::vector<CustomerQuoteFollowUp> takeFollowUps() { return followUps_.take(); }

 private:
  [[nodiscard]] bool begin();
  void end(CustomerQuoteFollowUp followUp);
  void failed(const std::exception_ptr& failure);
  [[nodiscard]] static platform::Future<void> readProject(std::shared_ptr<CustomerQuoteDetailController> self);
  [[nodiscard]] static platform::Future<void> creatingProject(std::shared_ptr<CustomerQuoteDetailController> self);
  [[nodiscard]] static platform::Future<void> resending(std::shared_ptr<CustomerQuoteDetailController> self,
                                                        CustomerQuote quote, std::string email);
  [[nodiscard]] static platform::Future<void> revising(std::shared_ptr<CustomerQuoteDetailController> self);
  [[nodiscard]] static platform::Future<void> cancelling(std::shared_ptr<CustomerQuoteDetailController> self);

  CustomerQuoteKey key_;
  bool busy_ = false;
  bool projectRequested_ = false;
  CustomerQuoteLinkedProject project_;
  Notices<CustomerQuoteFollowUp> followUps_;
};

extern const platform::NotifierProviderFamily<CustomerQuoteDetailController, CustomerQuoteKey>
    customerQuoteDetailControllerProvider;

}  // namespace tessarel
