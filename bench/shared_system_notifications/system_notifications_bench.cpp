/*
 * Times two kinds of work on system notifications that need no server: finding links in a long
 * message, and deriving the state after a refresh. The linking and its baseline run over the same
 * text and both report bytes per second, so the gap between them is what
 * linkifySystemNotificationBareUrls costs beyond a plain pattern walk. Inputs are built before
 * each timed loop, which leaves only the work itself in the figures.
 */
#include <benchmark/benchmark.h>
#include <glib.h>

#include <string>
#include <vector>

#include "shared/src/system_notifications/system_notification_links.h"
#include "shared/src/system_notifications/system_notification_state.h"

namespace tessarel {
namespace {

// A 2 KB message of words, bare addresses and a written link.
std::string twoKilobyteMessage() {
  std::string message;
  while (message.size() < 2048) {
    message +=
        "Prices change on Monday; read www.example.com/rates. See [the guide](https://docs.example.com/a) "
        "or mail support@example.com about it, then visit https://status.example.com today. ";
  }
  // The loop stops at the first whole repeat that reaches 2048 bytes, so the text is cut back to
  // exactly that size and may end inside a word. It is plain ASCII, so the cut can't split a
  // character.
  message.resize(2048);
  return message;
}

// The banner's linking of one long notice.
void linkTwoKilobyteMessage(benchmark::State& state) {
  const std::string message = twoKilobyteMessage();
  for (auto _ : state) benchmark::DoNotOptimize(linkifySystemNotificationBareUrls(message));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(message.size()));
}
BENCHMARK(linkTwoKilobyteMessage);

// The baseline: the links' pattern (copied here), compiled once, only walking its matches over the same message.
void bareMatchesOfThePattern(benchmark::State& state) {
  const std::string message = twoKilobyteMessage();
  // The lookbehind refuses a match that starts right after "](", where the address of a written
  // link begins.
  GRegex* pattern =
      g_regex_new(R"((?<!\]\()\b((?:https?:\/\/|www\.)[^\s<>()]+|[a-zA-Z0-9][a-zA-Z0-9.-]+\.[a-zA-Z]{2,}[^\s<>()]*))",
                  G_REGEX_OPTIMIZE, static_cast<GRegexMatchFlags>(0), nullptr);
  for (auto _ : state) {
    int matches = 0;
    GMatchInfo* info = nullptr;
    // The match info refers to the message's bytes without copying them, so the message must
    // outlive it.
    g_regex_match_full(pattern, message.data(), static_cast<gssize>(message.size()), 0,
                       static_cast<GRegexMatchFlags>(0), &info, nullptr);
    while (g_match_info_matches(info)) {
      ++matches;
      g_match_info_next(info, nullptr);
    }
    // GLib allocates the info even when nothing matches, so it is freed on every pass.
    g_match_info_free(info);
    benchmark::DoNotOptimize(matches);
  }
  g_regex_unref(pattern);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(message.size()));
}
BENCHMARK(bareMatchesOfThePattern);

// The state a refresh derives from 50 notices and 50 deliveries, with the unread ids the bell counts.
void deriveStateOfOneRefresh(benchmark::State& state) {
  ActiveSystemNotificationResponse response{.serverTime = DateTime::utc(2025, 5, 3, 12)};
  std::vector<NotificationDelivery> deliveries;
  for (int i = 0; i < 50; ++i) {
    SystemNotification n;
    n.id = "n" + std::to_string(i);
    n.type = i % 2 ? SystemNotificationType::announcement : SystemNotificationType::dashboard;
    n.status = SystemNotificationStatus::published;
    response.notifications.push_back(n);
    NotificationDelivery d;
    d.id = "d" + std::to_string(i);
    // The notice pushed above is a copy and keeps its "n" id; n is then reused with a "p" id for
    // the delivery. Pass 7 gives n7 and p7, so the 100 notices all have different ids.
    n.id = "p" + std::to_string(i);
    n.source = SystemNotificationSource::ticketReplied;
    d.notification = n;
    d.channel = SystemNotificationChannel::inApp;
    d.status = NotificationDeliveryStatus::delivered;
    deliveries.push_back(d);
  }
  for (auto _ : state) {
    const SystemNotificationState derived = SystemNotificationState::fromActiveResponse(response, deliveries);
    benchmark::DoNotOptimize(unreadSystemNotificationIds(derived, {}, {}));
  }
}
BENCHMARK(deriveStateOfOneRefresh);

}  // namespace
}  // namespace tessarel

BENCHMARK_MAIN();
