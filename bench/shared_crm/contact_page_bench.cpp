// Speed of the contact list's one page, the largest reply of the CRM.
//   BM_ParseContactPageText: a generated page of 100 contacts, each with deals, tasks and activities, parsed by
//   nlohmann alone (the baseline).
//   BM_CheckAndDecodeContactPage: the same text as the contacts client takes it: parsed with the bounded parser,
//   checked field by field and decoded into ContactPage (target: under 10 ms).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>

#include "shared/src/crm/contact_page.h"
#include "shared/src/crm/contact_reply_checks.h"

namespace {

using tessarel::Json;

// Builds one synthetic contact page as JSON text and times two ways of reading it. The text is
// generated once and shared, so both benchmarks read identical bytes and their byte rates can be
// compared directly. One stops at the parsed JSON tree; the other goes on through the checks to
// the typed page, so the gap between them is the cost of that extra work. All values derive from
// the contact's index, which makes every run's input the same.
constexpr int kContacts = 100;

// Pads the day to two digits, so 5 gives 2026-05-05. The day must stay within 1 to 31 to form a
// real date; callers here stay within 1 to 28.
std::string stamp(int day) {
  return "2026-05-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "T10:00:00.000Z";
}

// A uuid whose last group is `n` in hex digits.
std::string uuid(int n) {
  // Twelve hex digits and the terminating null. For example, 1000 becomes 0000000003e8.
  char tail[13];
  std::snprintf(tail, sizeof tail, "%012x", n);
  return std::string("6f1c2a9e-3b4d-4e8a-9c1f-") + tail;
}

// One contact as the backend persists a client with its pipeline: three deals, three tasks, six activities.
Json contactJson(int index) {
  const std::string n = std::to_string(index);
  // The index varies the values within fixed ranges: icpScore runs from 40 to 99 and starts again
  // at index 60, and the modulo 28 keeps days valid in any month. The follow-up wraps too, so
  // index 26 has its last contact on day 27 and its follow-up on day 2.
  Json contact = {
      {"uid", uuid(index)},
      {"displayName", "Client " + n},
      {"email", "client" + n + "@example.com"},
      {"phone", "+61 400 555 " + n},
      {"companyName", "Client " + n + " Pty Ltd"},
      {"stage", index % 2 ? "OPPORTUNITY" : "CUSTOMER"},
      {"status", "OPEN_DEAL"},
      {"category", "CLIENT"},
      {"source", "Referral"},
      {"icpScore", 40 + index % 60},
      {"icpTier", "B"},
      {"doNotContact", false},
      {"lastContactedAt", stamp(1 + index % 28)},
      {"nextFollowUpAt", stamp(1 + (index + 3) % 28)},
      {"tags", {"roofing", "plumbing", "general"}},
      {"insurance",
       {{"category", "Public liability"},
        {"startDate", stamp(1)},
        {"endDate", stamp(28)},
        {"amount", 20000000},
        {"certifications", {{{"id", "f-" + n}, {"name", "Certificate.pdf"}, {"file", {{"url", "https://f/" + n}}}}}}}},
      {"createdAt", stamp(1)},
      {"updatedAt", stamp(2)}};
  // The deals and tasks keys don't exist yet: operator[] adds them as null and push_back turns
  // null into an array.
  for (int i = 0; i < 3; ++i) {
    // Joining contact and position keeps ids unique across the page: contact 7 at position 2 gives
    // d-7-2 and t-7-2.
    const std::string k = n + "-" + std::to_string(i);
    contact["deals"].push_back({{"uid", "d-" + k},
                                {"name", "Job " + k},
                                {"stage", "PRESENTATION_SCHEDULED"},
                                {"amount", 12500.5},
                                {"currency", "AUD"},
                                {"expectedCloseAt", stamp(20)},
                                {"createdAt", stamp(3)},
                                {"updatedAt", stamp(4)}});
    contact["tasks"].push_back({{"uid", "t-" + k},
                                {"title", "Call back " + k},
                                {"description", "About the quote"},
                                {"status", "NOT_STARTED"},
                                {"dueAt", stamp(21)},
                                {"createdAt", stamp(3)},
                                {"updatedAt", stamp(4)}});
  }
  for (int i = 0; i < 6; ++i) {
    // Only the first activity is a stage change, and only it carries the transition fields added
    // below.
    const bool change = i == 0;
    Json activity = {{"uid", "a-" + n + "-" + std::to_string(i)},
                     {"activityType", change ? "STAGE_CHANGE" : "NOTE"},
                     {"subject", "Update " + std::to_string(i)},
                     {"body", "Spoke about the roof and the gutters."},
                     {"occurredAt", stamp(5 + i)},
                     {"createdAt", stamp(5 + i)}};
    if (change) {
      // Starting at 1000 keeps these ids apart from the contacts' own, which use 0 to 99.
      activity["transitionId"] = uuid(1000 + index);
      activity["fromStage"] = "LEAD";
      activity["toStage"] = "OPPORTUNITY";
    }
    contact["activities"].push_back(std::move(activity));
  }
  return contact;
}

const std::string& pageText() {
  // Built on the first call only. Both benchmarks call this before their timed loop, so generating
  // the text is never part of the measurement.
  static const std::string text = [] {
    Json page = {{"items", Json::array()}, {"total", kContacts}, {"offset", 0}, {"limit", kContacts}};
    for (int i = 0; i < kContacts; ++i) page["items"].push_back(contactJson(i));
    return page.dump();
  }();
  return text;
}

void BM_ParseContactPageText(benchmark::State& state) {
  const std::string& text = pageText();
  for (auto _ : state) {
    Json json = Json::parse(text);
    benchmark::DoNotOptimize(json);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseContactPageText)->Unit(benchmark::kMillisecond);

void BM_CheckAndDecodeContactPage(benchmark::State& state) {
  const std::string& text = pageText();
  std::size_t contacts = 0;
  for (auto _ : state) {
    const std::optional<Json> reply = tessarel::parseJson(text);
    // The check takes the optional itself and runs before the dereference on the next line, so
    // keep this order.
    tessarel::requireContactPage(reply);
    tessarel::ContactPage page = tessarel::ContactPage::fromJson(*reply);
    contacts = page.items.size();
    benchmark::DoNotOptimize(page);
  }
  // Shows that the whole page was decoded: anything but 100 means the timing covers a different
  // amount of work.
  state.counters["contacts"] = static_cast<double>(contacts);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CheckAndDecodeContactPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
