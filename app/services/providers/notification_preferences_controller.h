#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider.h"
#include "shared/src/models/system_notification_enumerations.h"

namespace tessarel {

// One kind of notification with the channels it supports and the user's choice per channel.
struct NotificationPreferenceSource {
  SystemNotificationSource source = SystemNotificationSource::adminManual;
  std::string label;
  std::string description;
  std::vector<SystemNotificationChannel> channels;
  bool inApp = false;
  bool push = false;
  bool email = false;
  // Reported by the backend and carried through copies; never sent back.
  bool customized = false;

  [[nodiscard]] bool supportsPush() const;
  [[nodiscard]] bool supportsEmail() const;

  // "source" text or null; "channels" keeps its known text items; a flag is on only for the boolean true. Throws
  // JsonTypeError for a "source", "label" or "description" that is neither text nor null.
  [[nodiscard]] static NotificationPreferenceSource fromJson(const Json& object);
  // Exactly "source", "inApp", "push", "email".
  [[nodiscard]] Json toJson() const;
  [[nodiscard]] NotificationPreferenceSource copyWith(std::optional<bool> inApp, std::optional<bool> push,
                                                      std::optional<bool> email) const;
};

struct NotificationPreferencesState {
  std::vector<NotificationPreferenceSource> sources;
  bool isLoading = false;
  bool isSaving = false;
  std::optional<std::string> errorMessage;

  [[nodiscard]] bool hasContent() const { return !sources.empty(); }
};

// Reads and writes the preference list through the two body functions it is given, knowing nothing of HTTP.
class NotificationPreferencesService {
 public:
  using GetBody = std::function<platform::Future<std::string>(std::string endpoint)>;
  using PutBody = std::function<platform::Future<std::string>(std::string endpoint, Json body)>;

  static constexpr const char* kMissingSources = "Preferences response missing sources.";

  NotificationPreferencesService(std::string endpoint, GetBody getBody, PutBody putBody);

  // Both fail with FormatError kMissingSources when the reply object has no "sources" list.
  [[nodiscard]] platform::Future<std::vector<NotificationPreferenceSource>> fetch() const;
  // PUTs {"preferences": [source]} and answers the whole list the backend replies with.
  [[nodiscard]] platform::Future<std::vector<NotificationPreferenceSource>> update(
      NotificationPreferenceSource source) const;

  // The list of one reply body.
  [[nodiscard]] static std::vector<NotificationPreferenceSource> parseSources(const std::string& body);

 private:
  std::string endpoint_;
  GetBody getBody_;
  PutBody putBody_;
};

// The settings tab's preferences: loads the list and applies each switch at once, then sends it. Lives as long as
// the signed-in user's session (a new service gives it a new, empty state). Main loop only; a reply that arrives after
// the controller was disposed or rebuilt changes nothing.
class NotificationPreferencesController : public platform::Notifier<NotificationPreferencesState> {
 public:
  [[nodiscard]] NotificationPreferencesState build() override;

  // Never fails; a failure keeps the list and sets the error's text.
  [[nodiscard]] platform::Future<void> load();
  // Nothing for a source that is not listed. On failure only the entry this change touched goes back to what it
  // was, so a later change that succeeded meanwhile stays. Never fails.
  [[nodiscard]] platform::Future<void> setChannel(SystemNotificationSource source, SystemNotificationChannel channel,
                                                  bool value);

 private:
  [[nodiscard]] static platform::Future<void> loading(NotificationPreferencesController* self,
                                                      std::shared_ptr<NotificationPreferencesService> service,
                                                      platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> saving(NotificationPreferencesController* self,
                                                     std::shared_ptr<NotificationPreferencesService> service,
                                                     NotificationPreferenceSource previous,
                                                     NotificationPreferenceSource changed,
                                                     platform::CancellationToken token);

  std::shared_ptr<NotificationPreferencesService> service_;
  std::unique_ptr<platform::CancellationScope> scope_ = std::make_unique<platform::CancellationScope>();
};

// The environment's base URL and "/go-api/notifications/preferences", read when first asked for.
extern const platform::Provider<std::string> notificationPreferencesEndpointProvider;
extern const platform::Provider<std::shared_ptr<NotificationPreferencesService>> notificationPreferencesServiceProvider;
extern const platform::NotifierProvider<NotificationPreferencesController> notificationPreferencesControllerProvider;

}  // namespace tessarel
