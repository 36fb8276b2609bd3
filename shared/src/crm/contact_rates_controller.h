#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/crm/contact.h"
#include "shared/src/models/product.h"

namespace tessarel {

// The supplier rates screen without a window: its texts, and the loads of pages, searches and sorts.

// "name", "price", "category", "observed_at" with their labels "Name", "Price", "Category", "Document date".
struct ContactRatesSort {
  std::string field;
  std::string label;
};
[[nodiscard]] const std::vector<ContactRatesSort>& contactRatesSorts();

// ceil(total / 50), from 1 to 999.
[[nodiscard]] std::int64_t contactRatesPageCount(std::int64_t total);
// "Showing 101–120 of 120": first page × 50 + 1, last clamped from first to total.
[[nodiscard]] std::string contactRatesRangeText(std::int64_t page, std::size_t onPage, std::int64_t total);
// "Page 3 of 3".
[[nodiscard]] std::string contactRatesPageText(std::int64_t page, std::int64_t total);
// The source label, "dated 2024-03-07" and the reference, those present, joined by " · ".
[[nodiscard]] std::string contactRateProvenance(const Product& rate);
// The symbol and the price with two decimals, or "—".
[[nodiscard]] std::string contactRatePriceText(const std::optional<double>& price, const std::string& symbol);
// The trimmed name, or "Unnamed rate".
[[nodiscard]] std::string contactRateName(const Product& rate);
// The trimmed brand and category present, joined by " · ".
[[nodiscard]] std::string contactRateSubtitle(const Product& rate);
// "No rate matches “x”." with a search, else "No rates are attributed to this supplier yet.".
[[nodiscard]] std::string contactRatesEmptyText(const std::string& search);
// The banner line, "Preferred supplier #2 for timber, electrical"; none without a rank.
[[nodiscard]] std::optional<std::string> contactRatesPreferenceLine(const Contact& contact);

// The screen's work: the loads of pages, searches and sorts of one supplier's rates through the contacts client.
// Every load asks for the current page, search and sort; only the newest load's answer is kept, so a slow older
// reply never replaces a newer one. The search applies 400 ms after its last change (through the Clock). The contact
// is read again whenever a change of it is published to the change hub. Keyed by
// the contact's id, so a rebuilt screen finds the page, search and sort it showed; disposed with the screen.
// Main loop only.
class ContactRatesController final : public platform::ControllerNotifier {
 public:
  explicit ContactRatesController(const std::string& contactId);

  // The screen opens on it: the first load, once.
  void open(Contact contact);
  void load();
  void typeSearch(std::string text);
  void pickSort(const std::string& field);
  void flipDirection();
  void previousPage();
  void nextPage();

  [[nodiscard]] const Contact& contact() const { return contact_; }
  [[nodiscard]] const std::vector<Product>& rates() const { return rates_; }
  [[nodiscard]] std::int64_t total() const { return total_; }
  [[nodiscard]] std::int64_t page() const { return page_; }
  // The search as typed, and as it applies.
  [[nodiscard]] const std::string& typed() const { return typed_; }
  [[nodiscard]] const std::string& search() const { return search_; }
  [[nodiscard]] const std::string& sortField() const { return sortField_; }
  [[nodiscard]] bool ascending() const { return ascending_; }
  [[nodiscard]] bool loading() const { return loading_; }
  [[nodiscard]] const std::optional<std::string>& error() const { return error_; }

 private:
  [[nodiscard]] static platform::Future<void> loading(std::shared_ptr<ContactRatesController> self,
                                                      std::uint64_t generation);
  [[nodiscard]] static platform::Future<void> readingContact(std::shared_ptr<ContactRatesController> self);

  bool opened_ = false;
  Contact contact_;
  std::vector<Product> rates_;
  std::int64_t total_ = 0;
  std::int64_t page_ = 0;
  std::string typed_;
  std::string search_;
  std::string sortField_ = "name";
  bool ascending_ = true;
  bool loading_ = true;
  std::optional<std::string> error_;
  std::uint64_t generation_ = 0;
  platform::Timer debounce_;
};

extern const platform::NotifierProviderFamily<ContactRatesController, std::string> contactRatesControllerProvider;

}  // namespace tessarel
