#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/http/http_transport.h"
#include "platform/json/json_reader.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

enum class AccountingExportKind { xero, quickBooks, myob };

// What the three accounting panels differ in: texts, the backend's lookup and search paths and the option keys
// (customer, first choice, second choice, group by; the last empty for Xero, which has no grouping).
struct AccountingExportTexts {
  std::string_view integrationId;
  std::string_view searchLabel;
  std::string_view searchHint;
  std::string_view firstLabel;
  std::string_view firstHint;
  std::string_view secondLabel;
  std::string_view secondHint;
  std::string_view searchPath;
  std::string_view searchFailure;
  std::string_view firstPath;
  std::string_view firstFailure;
  std::string_view secondPath;
  std::string_view secondFailure;
  std::string_view defaultsFailure;
  std::array<std::string_view, 4> keys;
};
[[nodiscard]] const AccountingExportTexts& accountingExportTexts(AccountingExportKind kind);

// One attempt of an accounting request on the signed-in user's client (HttpClientWrapper::sendOnce), or none (logged
// "Failed to get access token") when there is no client to send it. A cancellation passes through.
[[nodiscard]] platform::Future<std::optional<platform::HttpRawResponse>> sendAccountingRequest(
    platform::HttpRequest request);

// One entry of a lookup list or of the search results: the value sent and the text shown.
struct AccountingChoice {
  std::string value;
  std::string text;
  friend bool operator==(const AccountingChoice&, const AccountingChoice&) = default;
};

// The group-by entries of QuickBooks and MYOB: "" is "No grouping".
[[nodiscard]] const std::vector<AccountingChoice>& accountingGroupByChoices();

// The overrides of one export to Xero, QuickBooks or MYOB: the saved defaults of the integration's default account
// (announced before the lists load), the two lookup lists and the customer search, each one attempt on the
// signed-in user's client (sendAccountingRequest) to Config::goRestUrl. Lookups and searches tell the user nothing:
// failures are logged, other statuses ignored. Once detached (its panel went) late answers change nothing. Main loop
// only; held by shared_ptr.
class AccountingExportOptionsController : public std::enable_shared_from_this<AccountingExportOptionsController> {
 public:
  static constexpr platform::Clock::Duration kSearchDebounce = std::chrono::milliseconds(500);

  struct Hooks {
    std::function<void(const Json&)> onOptionsChanged;
    // After every change of what the panel shows.
    std::function<void()> onChanged;
  };

  [[nodiscard]] static std::shared_ptr<AccountingExportOptionsController> create(platform::ProviderContainer& container,
                                                                                 AccountingExportKind kind,
                                                                                 Hooks hooks);

  void detach();
  [[nodiscard]] bool attached() const { return attached_; }
  [[nodiscard]] const AccountingExportTexts& texts() const { return accountingExportTexts(kind_); }
  [[nodiscard]] bool hasGroupBy() const { return kind_ != AccountingExportKind::xero; }

  [[nodiscard]] bool loading() const { return loading_; }
  [[nodiscard]] const std::vector<AccountingChoice>& searchResults() const { return searchResults_; }
  [[nodiscard]] const std::vector<AccountingChoice>& firstList() const { return firstList_; }
  [[nodiscard]] const std::vector<AccountingChoice>& secondList() const { return secondList_; }
  [[nodiscard]] const std::optional<std::string>& customer() const { return customer_; }
  [[nodiscard]] const std::optional<std::string>& first() const { return first_; }
  [[nodiscard]] const std::optional<std::string>& second() const { return second_; }
  [[nodiscard]] const std::string& groupBy() const { return groupBy_; }

  // The set choices under the kind's keys, in their order; an empty group by is left out.
  [[nodiscard]] Json options() const;

  // The panel's first frame: nothing while the integration is unknown; else the defaults, then both lists at once.
  [[nodiscard]] platform::Future<void> loadDefaults();
  // Each change of the search text: the search runs 500 ms after the last one; blanks clear the results there
  // without a request.
  void searchChanged(std::string text);
  // The search itself, at once.
  [[nodiscard]] platform::Future<void> search(std::string text);

  void pickCustomer(std::string value);
  void chooseFirst(std::optional<std::string> value);
  void chooseSecond(std::optional<std::string> value);
  void chooseGroupBy(std::string value);

  // For the operations' coroutines.
  [[nodiscard]] platform::Future<void> loadList(bool first);
  void setLoading(bool loading);
  void applyDefaults();
  void setList(bool first, std::vector<AccountingChoice> list);
  void setSearchResults(std::vector<AccountingChoice> results);
  [[nodiscard]] std::vector<AccountingChoice> readList(bool first, const Json& reply) const;
  [[nodiscard]] std::vector<AccountingChoice> readSearch(const Json& reply) const;
  void announce();
  void changed();

 private:
  AccountingExportOptionsController(platform::ProviderContainer& container, AccountingExportKind kind, Hooks hooks)
      : container_(container), kind_(kind), hooks_(std::move(hooks)) {}

  platform::ProviderContainer& container_;
  AccountingExportKind kind_;
  Hooks hooks_;
  bool attached_ = true;
  bool loading_ = false;
  std::optional<std::string> customer_;
  std::optional<std::string> first_;
  std::optional<std::string> second_;
  std::string groupBy_;
  std::vector<AccountingChoice> searchResults_;
  std::vector<AccountingChoice> firstList_;
  std::vector<AccountingChoice> secondList_;
  platform::Timer debounce_;
};

}  // namespace tessarel
