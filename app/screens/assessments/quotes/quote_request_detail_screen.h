/*
 * Declares the state and steps of a page that is drawn from one asynchronous value. A state goes
 * through redraw() to the app bar, which takes the whole asynchronous value, and to the body,
 * which needs a loaded request. Each card is built from the request passed to it, while what the
 * user has chosen, such as the view or the folded cards, lives in members and so outlasts the
 * widgets. Actions are static functions that get the screen as a plain pointer, in most cases with
 * a cancellation token beside it.
 */
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/spinner.h>

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/widgets/shared/quote_attachment_picker_dialog.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/async_value.h"
#include "shared/src/models/quote_request.h"
#include "shared/src/theme/theme_data.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// Forward declarations are enough, as the class holds these types only by pointer or shared_ptr. A
// source file that creates or reads them has to include their headers.
class Assessment;
class CurrencyScope;
class QuoteComparisonState;
class QuoteRequestSummary;
class User;

// The page of one contractor quote request ("quote_request_detail_screen"), from quoteRequestDetailProvider: the
// header with its dates, the files shared with contractors ("Manage"), the scope read-only, and the contractors,
// one card each ("By contractor") or the comparison ("Side-by-side"). The app bar refreshes the prices and closes
// or deletes the request. The last data stays on screen while it is read again. What comes back after the screen
// went is dropped. Follows the screen's theme. Main loop only; `container` outlives the screen.
class QuoteRequestDetailScreen : public Gtk::Box {
 public:
  QuoteRequestDetailScreen(platform::ProviderContainer& container, std::string assessmentId, std::string quoteRequestId,
                           std::shared_ptr<Assessment> assessment, std::shared_ptr<QuoteRequestSummary> summary);
  ~QuoteRequestDetailScreen() override;

 private:
  using Detail = platform::AsyncValue<QuoteRequest>;
  enum class ContractorView { byContractor, sideBySide };

  void redraw();
  // Takes the asynchronous value rather than the request, so the bar can also be drawn while there
  // is no data, for instance on a first load or after an error.
  void showAppBar(const Detail& detail);
  void showBody(const QuoteRequest& request);
  void buildMenu(const QuoteRequest& request);
  // The builders return plain pointers and no member keeps the result, so the caller has to place
  // each widget in a container.
  [[nodiscard]] Gtk::Widget* headerCard(const QuoteRequest& request);
  [[nodiscard]] Gtk::Widget* filesCard(const QuoteRequest& request);
  [[nodiscard]] Gtk::Widget* scopeCard(const QuoteRequest& request);
  [[nodiscard]] Gtk::Widget* contractorsHeader(const QuoteRequest& request);
  [[nodiscard]] Gtk::Widget* contractorsSection(const QuoteRequest& request);
  [[nodiscard]] Gtk::Widget* contractorCard(const QuoteRequest& request, const ContractorQuote& quote);
  [[nodiscard]] std::string symbol() const;
  // An empty optional means that no quote is being applied.
  void setApplying(std::optional<std::string> id);

  // The request is taken by value because the work can wait while newer data replaces the one on
  // screen; a reference could dangle by then. `self` keeps nothing alive, so after a wait the
  // token has to be checked before the screen is touched.
  static platform::Future<void> manageFiles(QuoteRequestDetailScreen* self, platform::CancellationToken token,
                                            QuoteRequest request);
  static platform::Future<void> copyLink(QuoteRequestDetailScreen* self, ContractorQuote quote);
  static platform::Future<void> resendInvite(QuoteRequestDetailScreen* self, platform::CancellationToken token,
                                             ContractorQuote quote);
  static platform::Future<void> sendEmail(QuoteRequestDetailScreen* self, platform::CancellationToken token,
                                          std::string requestTitle, ContractorQuote quote);
  static platform::Future<void> editContractor(QuoteRequestDetailScreen* self, platform::CancellationToken token,
                                               ContractorQuote quote);
  static platform::Future<void> removeCall(QuoteRequestDetailScreen* self, platform::CancellationToken token,
                                           ContractorQuote quote);
  static platform::Future<void> applyCall(QuoteRequestDetailScreen* self, platform::CancellationToken token,
                                          ContractorQuote quote);
  static platform::Future<void> updateFilesCall(QuoteRequestDetailScreen* self, platform::CancellationToken token,
                                                QuoteAttachmentSelection picked);
  // Takes the container instead of the screen, so it can't touch the widgets. The optional result
  // makes "no link" an ordinary answer that the caller must handle.
  static platform::Future<std::optional<std::string>> inviteLink(platform::ProviderContainer* container,
                                                                 std::string contractorQuoteId);
  static platform::Future<void> resendCall(QuoteRequestDetailScreen* self, platform::CancellationToken token,
                                           ContractorQuote quote);
  // The address comes as its own argument, so it has to be settled before this step begins.
  static platform::Future<void> composeCall(QuoteRequestDetailScreen* self, platform::CancellationToken token,
                                            std::string requestTitle, ContractorQuote quote, std::string email);
  static platform::Future<void> closeCall(QuoteRequestDetailScreen* self, platform::CancellationToken token);
  static platform::Future<void> deleteCall(QuoteRequestDetailScreen* self, platform::CancellationToken token);

  platform::ProviderContainer& container_;
  std::string assessmentId_;
  std::string quoteRequestId_;
  std::shared_ptr<Assessment> assessment_;
  std::shared_ptr<QuoteRequestSummary> summary_;
  std::shared_ptr<User> user_;
  ThemeData theme_;
  // Empty until a state has been stored. quoteRequestReloadKeepsShown() takes this type and
  // answers false for an empty one, so a first state counts as a change.
  std::optional<Detail> shown_;
  ContractorView view_ = ContractorView::byContractor;
  std::set<std::string> collapsed_;
  // One optional id rather than a set: at most one quote can be marked as being applied at a time.
  std::optional<std::string> applying_;
  // The side-by-side grid's own state, kept while the page is built anew.
  std::shared_ptr<QuoteComparisonState> comparison_;

  CurrencyScope* currency_ = nullptr;
  Gtk::Label title_;
  Gtk::Button refresh_;
  Gtk::Spinner refreshing_;
  Gtk::Button addContractor_;
  Gtk::MenuButton actions_;
  // Owned here and declared after the button, so it is destroyed before `actions_`.
  std::unique_ptr<Gtk::Menu> menu_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
  // Kept as the last member: members are destroyed in reverse order, so the scope goes first,
  // while the widgets and state above it still exist.
  platform::CancellationScope scope_;
};

}  // namespace tessarel
