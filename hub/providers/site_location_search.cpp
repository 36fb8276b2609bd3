/*
 * Searches site addresses as text is typed and stores the picked one on a project. Text goes from
 * queryChanged through the debounce timer to search, whose coroutine searching writes the outcome
 * back; a pick goes through select to the coroutine storing. Both coroutines take the controller
 * as a shared pointer, put an ordinary failure's text into message_ and call changed() once the
 * new state is complete.
 */
#include "hub/providers/site_location_search.h"

#include "platform/async/owned_work.h"

#include <exception>
#include <utility>

#include "hub/providers/project_notifier.h"
#include "hub/src/cadix_daily_log_api.h"
#include "platform/async/cancellation.h"
#include "platform/async/save_scope.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using Client = std::shared_ptr<tessarel::HttpClientWrapper>;
using Addresses = std::vector<tessarel::Address>;

constexpr std::size_t kShortestQuery = 3;

// Takes the client as a future, so a failure to get it reaches the caller the same way as a failed
// request.
Future<Addresses> sendSearch(Future<Client> reading, std::string query) {
  const Client client = co_await reading;
  Future<Addresses> sending = CadixDailyLogApi(client).searchSiteAddresses(std::move(query));
  co_return co_await sending;
}

// Counts UTF-8 code points by skipping continuation bytes (binary 10xxxxxx). "Øst" is the four
// bytes C3 98 73 74; 98 is skipped, so the count is 3 and the text is long enough to search.
std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (const char byte : text) {
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace

const platform::NotifierProviderFamily<SiteLocationSearch, std::string> siteLocationSearchProvider(
    "siteLocationSearchProvider");

SiteLocationSearch::SiteLocationSearch(std::string projectId) : projectId_(std::move(projectId)) {}

void SiteLocationSearch::queryChanged(const std::string& text) {
  // Cancelled before the length check, so cutting a text below three characters also stops the
  // search its longer form had scheduled.
  debounce_.cancel();
  query_ = std::string(tessarel::trimUnicodeSpace(text));
  if (characterCount(query_) >= kShortestQuery) {
    debounce_ = platform::Clock::current().timer(kDebounce, [this, query = query_] { search(query); });
    return;
  }
  // A reply still on its way is for a query that is gone.
  ++generation_;
  results_.clear();
  searching_ = false;
  message_.reset();
  changed();
}

bool SiteLocationSearch::showsNoMatches() const {
  return !searching_ && !message_ && characterCount(query_) >= kShortestQuery && results_.empty();
}

std::string SiteLocationSearch::addressLabel(const tessarel::Address& address) {
  const std::string display = address.displayAddress.value_or("");
  const std::string_view trimmed = tessarel::trimUnicodeSpace(display);
  // A display address of blanks falls through to the full one; when that is blank too the label is
  // empty and canPick refuses the row.
  if (!trimmed.empty()) return std::string(trimmed);
  const std::string full = address.fullAddress.value_or("");
  return std::string(tessarel::trimUnicodeSpace(full));
}

bool SiteLocationSearch::hasCoordinates(const tessarel::Address& address) {
  if (!address.location || address.location->size() < 2) return false;
  // A single zero is accepted: {0, 9.5} passes, {0, 0} does not.
  return (*address.location)[0] != 0 || (*address.location)[1] != 0;
}

bool SiteLocationSearch::canPick(const tessarel::Address& address) const {
  return !saving_ && hasCoordinates(address) && !addressLabel(address).empty();
}

void SiteLocationSearch::search(std::string query) {
  searching_ = true;
  message_.reset();
  changed();
  // Each search takes the next number: if search 1 answers after search 2 started, its 1 no longer
  // equals generation_ 2 and the reply is dropped.
  const std::int64_t generation = ++generation_;
  platform::spawn(
      scope(), searching(self<SiteLocationSearch>(),
                         sendSearch(container().future(tessarel::httpClientProvider), std::move(query)), generation));
}

// A read of what the sheet shows: it goes with the controller.
Future<void> SiteLocationSearch::searching(std::shared_ptr<SiteLocationSearch> self, Future<Addresses> reply,
                                           std::int64_t generation) {
  Addresses found;
  // The lambda captures nothing, because its closure is gone after this statement while the
  // coroutine may still run; the reply comes in as a parameter instead.
  Future<Addresses> attempt = [](Future<Addresses> reply) -> Future<Addresses> {
    co_return co_await reply;
  }(std::move(reply));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) found = attempt.get();
  // Leaves before touching any flag: after a newer search, searching_ belongs to that one, and
  // after a short query it was already cleared.
  if (generation != self->generation_ || (failure && platform::isCancellation(failure))) co_return;
  self->searching_ = false;
  if (failure) {
    const std::string text = tessarel::describeException(failure).text;
    tessarel::logError("Site address search failed: " + text);
    self->message_ = "Address search failed: " + text;
  } else {
    self->results_ = std::move(found);
  }
  self->changed();
}

Future<void> SiteLocationSearch::select(tessarel::Address address) {
  if (!canPick(address) || !project_) return Future<void>::ready();
  saving_ = true;
  changed();
  // canPick has checked that the location is there and holds at least two numbers. The reference
  // points into this call's parameter, so storing gets the numbers by value.
  const std::vector<double>& location = *address.location;
  Future<void> flow = storing(self<SiteLocationSearch>(), addressLabel(address), location[0], location[1]);
  platform::SaveScope::application().run("Site location of project " + projectId_, flow);
  hold(flow);
  return flow;
}

Future<void> SiteLocationSearch::storing(std::shared_ptr<SiteLocationSearch> self, std::string label, double latitude,
                                         double longitude) {
  Future<void> attempt = [](std::shared_ptr<SiteLocationSearch> self, std::string label, double latitude,
                            double longitude) -> Future<void> {
    Future<ProjectNotifier::Project> setting =
        self->container().notifier(projectProvider).setLocation(self->project_, std::move(label), latitude, longitude);
    co_await setting;
  }(self, std::move(label), latitude, longitude);
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) {
    // The sheet goes; the saving flag stays set, as nothing shows it any more.
    self->stored_ = true;
    self->changed();
    co_return;
  }
  const std::string text = tessarel::describeException(failure).text;
  tessarel::logError("Set site location failed project=" + self->projectId_ + ": " + text);
  // Cleared on failure so that canPick accepts a row again and the user can retry.
  self->saving_ = false;
  self->message_ = "Could not save the site location: " + text;
  self->changed();
}

}  // namespace cadix
