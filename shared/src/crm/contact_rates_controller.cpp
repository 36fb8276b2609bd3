/*
 * Drives a paged, searchable and sortable list of one supplier's rates and builds the texts shown
 * around it. A change of page, search or sort updates the state and calls load(), which raises a
 * generation counter and starts a coroutine; that coroutine stores its answer only if the counter
 * has not moved since. open() has to come first, because it sets the contact whose uid the loads
 * and the change subscriptions use.
 */
#include "shared/src/crm/contact_rates_controller.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/crm/contacts_api.h"
#include "shared/src/crm/contacts_provider.h"
#include "shared/src/crm/crm_view_rules.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// With this cap the page index ends at 998, since nextPage() stops at the page count.
constexpr std::int64_t kMaxPages = 999;

std::string rateTrimmed(const std::optional<std::string>& text) {
  return text ? std::string(trimText(*text)) : std::string();
}

// An unlisted source is shown with spaces for underscores, so "price_list" reads "price list".
std::string sourceLabel(const std::string& source) {
  if (source == "manual") return "Added manually";
  if (source == "rate_book_upload") return "Rate book upload";
  if (source == "agent_extraction") return "Extracted by AI";
  if (source == "supplier_invoice") return "Supplier invoice";
  if (source == "quote") return "Quote";
  std::string spaced = source;
  std::replace(spaced.begin(), spaced.end(), '_', ' ');
  return spaced;
}

}  // namespace

const std::vector<ContactRatesSort>& contactRatesSorts() {
  static const std::vector<ContactRatesSort> sorts{
      {"name", "Name"}, {"price", "Price"}, {"category", "Category"}, {"observed_at", "Document date"}};
  return sorts;
}

// Adding the page size less one rounds the division up: 120 gives 169 / 50 = 3. A total of 0 or
// below gives 0 pages, which the clamp raises to 1.
std::int64_t contactRatesPageCount(std::int64_t total) {
  const std::int64_t pages = (std::max<std::int64_t>(total, 0) + kContactRatesPageSize - 1) / kContactRatesPageSize;
  return std::clamp<std::int64_t>(pages, 1, kMaxPages);
}

// Pages count from 0: page 1 with 7 rows of 57 gives first 51 and last 57.
std::string contactRatesRangeText(std::int64_t page, std::size_t onPage, std::int64_t total) {
  const std::int64_t first = page * kContactRatesPageSize + 1;
  // A page past the end (the rates changed elsewhere) still reads sensibly: last never falls below first.
  const std::int64_t last =
      std::max(first, std::min(page * kContactRatesPageSize + static_cast<std::int64_t>(onPage), total));
  return "Showing " + std::to_string(first) + "–" + std::to_string(last) + " of " + std::to_string(total);
}

std::string contactRatesPageText(std::int64_t page, std::int64_t total) {
  return "Page " + std::to_string(page + 1) + " of " + std::to_string(contactRatesPageCount(total));
}

// The parts are gathered before they are joined, so an absent one leaves no stray separator.
std::string contactRateProvenance(const Product& rate) {
  std::vector<std::string> parts;
  if (const std::string source = rateTrimmed(rate.source); !source.empty()) parts.push_back(sourceLabel(source));
  if (rate.observedAt) parts.push_back("dated " + crmDateText(*rate.observedAt));
  if (const std::string reference = rateTrimmed(rate.sourceRef); !reference.empty()) parts.push_back(reference);
  std::string line;
  for (const auto& part : parts) line += (line.empty() ? "" : " · ") + part;
  return line;
}

// A price of 0 is still formatted as a price; only a missing one gives the dash.
std::string contactRatePriceText(const std::optional<double>& price, const std::string& symbol) {
  return price ? symbol + formatFixed(*price, 2) : std::string("—");
}

std::string contactRateName(const Product& rate) {
  const std::string name = rateTrimmed(rate.name);
  return name.empty() ? std::string("Unnamed rate") : name;
}

std::string contactRateSubtitle(const Product& rate) {
  const std::string brand = rateTrimmed(rate.brand);
  const std::string category = rateTrimmed(rate.category);
  if (!brand.empty() && !category.empty()) return brand + " · " + category;
  return brand.empty() ? category : brand;
}

std::string contactRatesEmptyText(const std::string& search) {
  return search.empty() ? std::string("No rates are attributed to this supplier yet.")
                        : "No rate matches “" + search + "”.";
}

// The note is cleared on a copy, so the summary is built without it and the caller's contact keeps
// it.
std::optional<std::string> contactRatesPreferenceLine(const Contact& contact) {
  if (!contact.supplierPreferenceRank) return std::nullopt;
  Contact withoutNote = contact;
  withoutNote.supplierPreferenceNote.reset();
  return crmSupplierPreferenceSummary(withoutNote);
}

ContactRatesController::ContactRatesController(const std::string& /*contactId*/) {}

// A second call returns before it stores its contact, which also keeps the subscriptions below
// from being made twice.
void ContactRatesController::open(Contact contact) {
  if (std::exchange(opened_, true)) return;
  contact_ = std::move(contact);
  // The banner shows the contact as it is stored: an edit elsewhere reads it again.
  platform::followChanges(ref(), record_kinds::contact, [this](const platform::RecordChange& change) {
    // A removal is passed over, so the banner keeps the last contact read.
    if (!change.removed && (change.wholeKind() || change.id == contact_.uid)) {
      spawn(scope(), readingContact(self<ContactRatesController>()));
    }
  });
  // A rate of the supplier edited, attributed or deleted in the rate book: the page is read again.
  platform::followChanges(ref(), record_kinds::contactRates, [this](const platform::RecordChange& change) {
    // The change id is compared with the contact's uid: for this kind it names the supplier, not a
    // single rate.
    if (change.wholeKind() || change.id == contact_.uid) load();
  });
  load();
}

// The shared pointer lives in the coroutine's frame and keeps the controller alive across each
// wait.
platform::Future<void> ContactRatesController::readingContact(std::shared_ptr<ContactRatesController> self) {
  platform::Future<std::shared_ptr<ContactsApi>> obtaining = self->container().future(contactsApiProvider);
  const std::shared_ptr<ContactsApi> api = co_await obtaining;
  platform::Future<Contact> reading = api->getContact(self->contact_.uid);
  const std::exception_ptr failure = co_await platform::failureOf(reading);
  if (failure) {
    // The banner keeps what it showed.
    logWarning("ContactSupplierRatesScreen: failed to read contact " + self->contact_.uid + ": " +
               apiErrorMessageOr(failure));
    co_return;
  }
  self->contact_ = reading.get();
  self->changed();
}

// The old rows and total stay in place while the new load runs; only the error is cleared.
void ContactRatesController::load() {
  loading_ = true;
  error_.reset();
  changed();
  spawn(scope(), loading(self<ContactRatesController>(), ++generation_));
}

platform::Future<void> ContactRatesController::loading(std::shared_ptr<ContactRatesController> self,
                                                       std::uint64_t generation) {
  // Copied up front, because readingContact() may replace contact_ while this load waits; the
  // request and the log line then name the same contact.
  const std::string uid = self->contact_.uid;
  // The filters are read once the client is there, so a load asks for the page as it is then.
  platform::Future<ContactRatesPage> asking = [](std::shared_ptr<ContactRatesController> self,
                                                 std::string uid) -> platform::Future<ContactRatesPage> {
    // Getting the client and asking for the rates share this inner coroutine, so a failure of
    // either reaches the one failureOf below. The lambda captures nothing: its closure is gone
    // after the call, while parameters live on in the coroutine's frame.
    platform::Future<std::shared_ptr<ContactsApi>> obtaining = self->container().future(contactsApiProvider);
    const std::shared_ptr<ContactsApi> api = co_await obtaining;
    // The offset counts rows, so page 2 starts at 100. An empty search is sent as none.
    platform::Future<ContactRatesPage> fetching =
        api->getContactRates(uid, self->page_ * kContactRatesPageSize,
                             self->search_.empty() ? std::nullopt : std::optional<std::string>(self->search_),
                             self->ascending_, self->sortField_);
    ContactRatesPage page = co_await fetching;
    co_return page;
  }(self, uid);
  // A superseded load still logs its failure, but leaves loading_ and error_ to the load that
  // replaced it.
  const std::exception_ptr failure = co_await platform::failureOf(asking);
  if (failure)
    logError("ContactSupplierRatesScreen: failed to load rates for " + uid + ": " + apiErrorMessageOr(failure));
  // Only the newest load's answer shows.
  if (generation != self->generation_) co_return;
  self->loading_ = false;
  // After a failure the earlier rows and total remain beside the error.
  if (failure) {
    self->error_ = apiErrorMessageOr(failure);
  } else {
    self->rates_ = asking.get().rates;
    self->total_ = asking.get().total;
  }
  self->changed();
}

// The typed text changes at once, the applied search only when the timer fires. Sending the same
// text again does not restart the wait.
void ContactRatesController::typeSearch(std::string text) {
  if (text == typed_) return;
  typed_ = text;
  debounce_ = platform::Clock::current().timer(std::chrono::milliseconds(400), [this, text] {
    search_ = std::string(trimText(text));
    // A narrower search may have fewer pages than the current index, so it starts from the first.
    page_ = 0;
    load();
  });
}

// Document dates start descending, with the newest first, and the other fields ascending. Picking
// the current field again does nothing; flipDirection() turns the order.
void ContactRatesController::pickSort(const std::string& field) {
  if (field.empty() || field == sortField_) return;
  sortField_ = field;
  ascending_ = field != "observed_at";
  page_ = 0;
  load();
}

void ContactRatesController::flipDirection() {
  ascending_ = !ascending_;
  page_ = 0;
  load();
}

void ContactRatesController::previousPage() {
  if (page_ == 0) return;
  --page_;
  load();
}

// The limit comes from the last total stored: 120 makes three pages, so index 2 is the last.
// Before the first answer the total is 0 and this does nothing.
void ContactRatesController::nextPage() {
  if (page_ + 1 >= contactRatesPageCount(total_)) return;
  ++page_;
  load();
}

const platform::NotifierProviderFamily<ContactRatesController, std::string> contactRatesControllerProvider(
    "contactRatesControllerProvider");

}  // namespace tessarel
