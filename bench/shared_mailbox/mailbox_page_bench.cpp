// A page of the mailbox as the backend sends it: 50 messages with two attachments each.
//   BM_ParseMailboxPageText: the page's text parsed by nlohmann alone (the baseline).
//   BM_DecodeAndApplyMailboxPage: the same text read from its answer as the mailbox client reads it, into message
//   records, and set as the mailbox state's list with a listener watching (target: under 5 ms).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/state/provider_container.h"
#include "shared/src/api/http_response.h"
#include "shared/src/mailbox/api/mailbox_api.h"
#include "shared/src/mailbox/providers/mailbox_notifier.h"

namespace {

using tessarel::Json;

// The index alone decides the content, so each run gets the same text. Over indexes 0 to 49, 17
// messages are unread, 10 have an assessment, 8 are starred, and threads hold three messages each
// except the last: 48 and 49 share "thr-16".
Json messageJson(int index) {
  const std::string id = "msg-" + std::to_string(index);
  // Starting from an explicit array makes each push_back below append one attachment object.
  Json attachments = Json::array();
  for (int a = 0; a < 2; ++a) {
    // These ids must match the "attachmentIds" written below: message 7 has "msg-7-att-0" and
    // "msg-7-att-1" in both places.
    const std::string attachmentId = id + "-att-" + std::to_string(a);
    attachments.push_back({{"id", attachmentId},
                           {"name", "photos-" + std::to_string(a) + ".pdf"},
                           {"contentType", "application/pdf"},
                           {"size", 184320 + a},
                           {"downloadUrl", "https://files.example.com/mail/" + attachmentId + "?X-Amz-Signature=abc"}});
  }
  // nlohmann reads a braced list as an object only if each element is a two-element array starting
  // with a string. The outer list of pairs therefore becomes an object, while a list of plain
  // strings such as the labels stays an array.
  return {{"messageId", id},
          {"localPart", "enquiries"},
          {"direction", "INBOUND"},
          {"fromAddress", "customer" + std::to_string(index) + "@example.com"},
          {"fromName", "Customer " + std::to_string(index)},
          {"toAddresses", {"enquiries@mail.example.com"}},
          {"ccAddresses", {"office@example.com", "claims@example.com"}},
          {"subject", "Storm damage to the roof and gutters at unit " + std::to_string(index)},
          {"snippet", "After last night's storm several tiles are missing and water came through the ceiling."},
          {"assessmentId", index % 5 == 0 ? "asm-1001" : ""},
          {"attachmentIds", {id + "-att-0", id + "-att-1"}},
          {"attachments", attachments},
          {"attachmentCount", 2},
          {"status", index % 3 == 0 ? "UNREAD" : "READ"},
          {"receivedAt", "2025-03-05T01:07:00.000Z"},
          {"createdAt", "2025-03-05T01:07:00.000Z"},
          {"textBody", std::string(600, 'x')},
          {"htmlUrl", "https://files.example.com/mail/" + id + ".html?X-Amz-Signature=abc"},
          {"rawS3Key", "mail/raw/" + id + ".eml"},
          {"inReplyTo", ""},
          {"references", ""},
          {"isStarred", index % 7 == 0},
          {"isArchived", false},
          {"labels", {"Urgent", "Insurer"}},
          {"threadId", "thr-" + std::to_string(index / 3)}};
}

// Built on the first call and kept until the program ends, so the returned reference stays valid
// and both benchmarks read identical bytes.
const std::string& pageText() {
  static const std::string text = [] {
    Json messages = Json::array();
    for (int i = 0; i < 50; ++i) messages.push_back(messageJson(i));
    return Json{{"messages", messages}, {"nextCursor", "50"}}.dump();
  }();
  return text;
}

// The parsed tree is destroyed at the end of each iteration, so the baseline includes freeing it
// as well as building it.
void BM_ParseMailboxPageText(benchmark::State& state) {
  const std::string& text = pageText();
  for (auto _ : state) {
    Json json = Json::parse(text);
    benchmark::DoNotOptimize(json);
  }
  // Total bytes over all iterations, from which the library derives a rate. The decode benchmark
  // reports the same measure, so half this rate there means twice the time per page.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseMailboxPageText)->Unit(benchmark::kMillisecond);

// The container, the listener and the response are set up once outside the loop; each iteration
// pays for decoding the page, copying the state with its new list and setting it.
void BM_DecodeAndApplyMailboxPage(benchmark::State& state) {
  tessarel::platform::ProviderContainer container;
  int changes = 0;
  // The subscription is held in a local so the listener stays registered through the loop. The
  // callback only counts, which keeps the listener's own work out of the figure as far as
  // possible.
  const auto listening =
      container.listen(tessarel::mailboxProvider,
                       [&changes](const tessarel::MailboxState*, const tessarel::MailboxState&) { ++changes; });
  tessarel::MailboxNotifier& mailbox = container.notifier(tessarel::mailboxProvider);
  const tessarel::HttpResponse response(tessarel::platform::HttpRawResponse{
      .statusCode = 200, .headers = {{"content-type", "application/json"}}, .body = pageText()});
  for (auto _ : state) {
    tessarel::MailboxMessagePage page = tessarel::MailboxApi::decodePage(response);
    // The page belongs to this iteration and is not read again, so its list and cursor can be
    // moved out. The 50 messages replace the previous ones instead of being appended, so the state
    // does not grow with the iteration count.
    mailbox.setState(mailbox.state().copyWith(
        {.messages = std::move(page.messages), .nextCursor = std::move(page.nextCursor), .isLoadingMessages = false}));
  }
  // Marks the count as used, so the compiler cannot drop the listener's increments as dead work.
  benchmark::DoNotOptimize(changes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pageText().size()));
}
BENCHMARK(BM_DecodeAndApplyMailboxPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
