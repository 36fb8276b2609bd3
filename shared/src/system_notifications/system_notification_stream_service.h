#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/async/retry.h"
#include "platform/async/silence_watch.h"
#include "platform/async/stream.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/ref.h"

namespace tessarel {

class HttpStreamingConnection;

enum class SystemNotificationStreamConnectionStatus { disconnected, connecting, connected, reconnecting };

// Keeps the two notification event streams open while wanted ("/go-api/notifications/stream", then
// "/go-api/notifications/me/stream"), watches both with one 60 s heartbeat and reopens both after any failure,
// after 2, 4, 8, 16, then 30 s on the Clock, each drawn at random from its upper half. The waits start over at 2 s
// once an opened stream delivers an event or both stay open for 30 s: a stream that opens and then breaks its
// protocol waits longer each time. Each change event calls `onChange`; the events carry nothing else the client
// uses. Shared so that callbacks can tell when it is gone; main loop
// only. After dispose() nothing is opened or reported again.
class SystemNotificationStreamService : public std::enable_shared_from_this<SystemNotificationStreamService> {
 public:
  static constexpr std::chrono::milliseconds kHeartbeatTimeout = std::chrono::seconds(60);
  // The longest line (and the most data of one event) held; past it the stream counts as broken.
  static constexpr std::size_t kMaxLineBytes = 65536;

  SystemNotificationStreamService(platform::Ref ref, std::function<void()> onChange,
                                  std::function<void(SystemNotificationStreamConnectionStatus)> onStatus);
  ~SystemNotificationStreamService();

  // Nothing while connecting or connected.
  void connect();
  void disconnect();
  void dispose();

  // 2 s times 2 to the attempt (0 to 4), at most 30 s, before its jitter.
  [[nodiscard]] static platform::Clock::Duration reconnectDelay(int attempt);

 private:
  struct Line;
  using Self = std::shared_ptr<SystemNotificationStreamService>;

  [[nodiscard]] static platform::Future<void> establish(Self self, std::uint64_t generation);
  void keep(std::shared_ptr<HttpStreamingConnection> connection);
  void handleChunk(const std::shared_ptr<Line>& line, const std::string& chunk);
  void handleLine(Line& line, std::string_view text);
  void handleDisconnect();
  void scheduleReconnect();
  void watchHeartbeat();
  void closeConnections();
  void emit(SystemNotificationStreamConnectionStatus status);
  [[nodiscard]] bool stale(std::uint64_t generation) const;

  platform::Ref ref_;
  std::function<void()> onChange_;
  std::function<void(SystemNotificationStreamConnectionStatus)> onStatus_;
  std::vector<std::shared_ptr<HttpStreamingConnection>> connections_;
  std::vector<std::shared_ptr<Line>> lines_;
  std::vector<platform::Subscription> subscriptions_;
  platform::SilenceWatch heartbeat_{kHeartbeatTimeout};
  platform::Backoff reconnect_;
  platform::Future<void> attempt_;
  std::uint64_t generation_ = 0;
  bool connecting_ = false;
  bool connected_ = false;
  bool wanted_ = false;
  bool disposed_ = false;
};

// The connection status of the notification streams, which the shell connects after its first frame and
// disconnects when it goes. Change events refresh systemNotificationControllerProvider: the first at once, and those
// that follow within kRefreshSpacing of the refresh before share one refresh at its end, so that a flood of events
// reads the notices about once a second and the last event of a flood is always followed by a read.
class SystemNotificationStreamController : public platform::Notifier<SystemNotificationStreamConnectionStatus> {
 public:
  static constexpr std::chrono::milliseconds kRefreshSpacing = std::chrono::seconds(1);

  ~SystemNotificationStreamController() override;

  [[nodiscard]] SystemNotificationStreamConnectionStatus build() override;
  void connect();
  void disconnect();

 private:
  void refreshForChange();
  void startRefresh();

  std::shared_ptr<SystemNotificationStreamService> service_;
  platform::CancellationScope scope_;
  platform::Timer refreshDue_;
  std::optional<platform::Clock::TimePoint> lastRefresh_;
};

extern const platform::NotifierProvider<SystemNotificationStreamController> systemNotificationStreamControllerProvider;

}  // namespace tessarel
