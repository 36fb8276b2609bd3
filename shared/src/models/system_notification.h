#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/models/base_model.h"
#include "shared/src/models/system_notification_enumerations.h"

namespace tessarel {

// The smaller enumerations of a notification. Their wire values are the member names, compared exactly; the
// reading of none and of other texts is given with each reader.
enum class SystemNotificationType { announcement, maintenance, dashboard, unknown };
enum class SystemNotificationSeverity { info, warning, critical, unknown };
enum class SystemNotificationAudienceType {
  global,
  user,
  admin,
  projectMembers,
  assessmentMembers,
  companyMembers,
  unknown
};
enum class SystemNotificationStatus { draft, scheduled, published, disabled, cancelled, unknown };
enum class NotificationDeliveryStatus { pending, delivered, read, dismissed, failed, unknown };
enum class SystemNotificationBarSize { small, medium, large, unknown };
enum class SystemNotificationIcon { announcement, maintenance, document, info, warning, critical, unknown };

// Any other text and none read as unknown.
[[nodiscard]] SystemNotificationType systemNotificationTypeFromString(std::optional<std::string_view> text);
[[nodiscard]] SystemNotificationSeverity systemNotificationSeverityFromString(std::optional<std::string_view> text);
[[nodiscard]] SystemNotificationStatus systemNotificationStatusFromString(std::optional<std::string_view> text);
[[nodiscard]] NotificationDeliveryStatus notificationDeliveryStatusFromString(std::optional<std::string_view> text);
[[nodiscard]] SystemNotificationIcon systemNotificationIconFromString(std::optional<std::string_view> text);
// None and "" read as global; other texts as unknown.
[[nodiscard]] SystemNotificationAudienceType systemNotificationAudienceTypeFromString(
    std::optional<std::string_view> text);
// None and "" read as small; other texts as unknown.
[[nodiscard]] SystemNotificationBarSize systemNotificationBarSizeFromString(std::optional<std::string_view> text);
// The wire value ("project_members"); "" for unknown.
[[nodiscard]] std::string_view toJson(SystemNotificationAudienceType value);
// The member's name ("unknown" too).
[[nodiscard]] std::string_view memberName(SystemNotificationType value);
[[nodiscard]] std::string_view memberName(SystemNotificationSeverity value);
[[nodiscard]] std::string_view memberName(SystemNotificationStatus value);
[[nodiscard]] std::string_view memberName(NotificationDeliveryStatus value);
[[nodiscard]] std::string_view memberName(SystemNotificationBarSize value);
[[nodiscard]] std::string_view memberName(SystemNotificationIcon value);

// A notice an administrator scheduled, or the notice a personal delivery carries. A read fails as a whole
// (JsonTypeError, DateFormatError): required texts ("id", "title", "message", "timezone") and a boolean "blocksApp"
// must be there; unlisted enumeration values never fail.
class SystemNotification : public BaseModel {
 public:
  SystemNotification() = default;

  [[nodiscard]] static SystemNotification fromJson(const Json& object);
  [[nodiscard]] Json toJson() const override;
  // All 24 keys, "id" first, then the own fields in order, then "createdAt" and "updatedAt"; empty where unset.
  [[nodiscard]] FieldMap toMap() const override;

  // The question the agent waits on: "questionId" of the metadata, for a blocking question only. Unreadable
  // metadata is logged and gives none.
  [[nodiscard]] std::optional<std::string> blockingQuestionId() const;

  SystemNotificationType type = SystemNotificationType::unknown;
  SystemNotificationAudienceType audienceType = SystemNotificationAudienceType::global;
  std::vector<SystemNotificationChannel> channels{SystemNotificationChannel::inApp};
  SystemNotificationSource source = SystemNotificationSource::adminManual;
  std::string title;
  std::string message;
  SystemNotificationBarSize barSize = SystemNotificationBarSize::small;
  std::optional<SystemNotificationIcon> icon;
  SystemNotificationSeverity severity = SystemNotificationSeverity::unknown;
  SystemNotificationStatus status = SystemNotificationStatus::unknown;
  std::optional<std::string> actionUrl;
  std::optional<std::string> metadataJson;
  std::optional<std::string> actorId;
  std::optional<std::string> lineItemId;
  std::optional<std::string> assessmentId;
  DateTime displayStartAt = DateTime::fromMicrosecondsSinceEpoch(0, true);
  std::optional<DateTime> displayEndAt;
  std::string timezone;
  bool blocksApp = false;
  std::optional<DateTime> maintenanceStartAt;
  std::optional<DateTime> maintenanceEndAt;
};

// Announcements, maintenance notices and the ticket, hub-task and blocking-question notices: what the bell lists.
[[nodiscard]] bool showsInNotificationDialog(const SystemNotification& notification);

// One personal notification as the backend delivered it to the signed-in user.
class NotificationDelivery : public BaseModel {
 public:
  NotificationDelivery() = default;

  [[nodiscard]] static NotificationDelivery fromJson(const Json& object);
  [[nodiscard]] Json toJson() const override;
  // The keys and values of toJson.
  [[nodiscard]] FieldMap toMap() const override;

  std::string notificationId;
  std::optional<SystemNotification> notification;
  std::optional<std::string> recipientId;
  std::optional<std::string> recipientEmail;
  SystemNotificationChannel channel = SystemNotificationChannel::unknown;
  NotificationDeliveryStatus status = NotificationDeliveryStatus::unknown;
  std::optional<std::string> providerMessageId;
  std::optional<std::string> failureReason;
  std::optional<DateTime> readAt;
  std::optional<DateTime> sentAt;
  std::optional<DateTime> failedAt;
};

// The answer of GET "/go-api/notifications/active".
struct ActiveSystemNotificationResponse {
  DateTime serverTime = DateTime::fromMicrosecondsSinceEpoch(0, true);
  std::vector<SystemNotification> notifications;
  std::optional<SystemNotification> blockingMaintenance;

  // FormatError "Active notifications missing serverTime." or "... missing notifications." when those are not a
  // text and a list; the readers' errors otherwise.
  [[nodiscard]] static ActiveSystemNotificationResponse fromJson(const Json& object);
};

}  // namespace tessarel
