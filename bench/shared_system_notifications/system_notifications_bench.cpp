#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "shared/src/system_notifications/system_notification_links.h"
#include "shared/src/system_notifications/system_notification_state.h"

namespace tessarel {
namespace {

// A 2 KB message of words, bare addresses and a written link: the banner's linking of one long notice.
void linkTwoKilobyteMessage(benchmark::State& state) {
  std::string message;
  while (message.size() < 2048) {
    message +=
        "Prices change on Monday; read www.example.com/rates. See [the guide](https://docs.example.com/a) "
        "or mail support@example.com about it, then visit https://status.example.com today. ";
  }
  message.resize(2048);
  for (auto _ : state) benchmark::DoNotOptimize(linkifySystemNotificationBareUrls(message));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(message.size()));
}
BENCHMARK(linkTwoKilobyteMessage);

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
