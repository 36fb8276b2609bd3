/*
 * Converts system notifications and their deliveries between JSON and records, and decodes the
 * reply that lists the active ones. The small enumerations rest on arrays of names: readNoticeEnum
 * turns a text into an array position, and memberName turns the position back into a text.
 * Decoding tolerates unrecognised enumeration texts, which become unknown, but lets errors in
 * required values and dates reach the caller. Deliveries and the active reply decode nested
 * notifications through SystemNotification::fromJson, so one bad notification fails the whole
 * outer decode. The remaining functions pick out a blocking question's id and decide what the
 * notification dialog shows.
 */
#include "shared/src/models/system_notification.h"

#include <array>
#include <exception>

#include "platform/json/format_error.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {
namespace {

// The wire texts of a small enumeration, in member order, its last member being unknown.
template <class Enum, std::size_t N>
Enum readNoticeEnum(const std::array<std::string_view, N>& names, std::optional<std::string_view> text) {
  if (text) {
    // The loop stops before the last name, since that position is also the result for no match:
    // the text "unknown" and an unlisted text end up at the same member. With the severities,
    // "warning" matches at i = 1 and becomes the member with value 1, while "Warning" matches
    // nothing because the comparison is case-sensitive.
    for (std::size_t i = 0; i + 1 < N; ++i) {
      if (names[i] == *text) return static_cast<Enum>(i);
    }
  }
  return static_cast<Enum>(N - 1);
}

// In this and the following arrays the position of a name must equal the numeric value of its
// enumerator, and "unknown" must stay last. Adding or moving a name without the same change to the
// enumeration shifts both reading and writing, with no error from the compiler.
constexpr std::array<std::string_view, 4> kNoticeTypes{"announcement", "maintenance", "dashboard", "unknown"};
constexpr std::array<std::string_view, 4> kNoticeSeverities{"info", "warning", "critical", "unknown"};
constexpr std::array<std::string_view, 7> kNoticeAudiences{
    "global", "user", "admin", "project_members", "assessment_members", "company_members", "unknown"};
constexpr std::array<std::string_view, 6> kNoticeStatuses{"draft",    "scheduled", "published",
                                                          "disabled", "cancelled", "unknown"};
constexpr std::array<std::string_view, 6> kNoticeDeliveryStatuses{"pending",   "delivered", "read",
                                                                  "dismissed", "failed",    "unknown"};
constexpr std::array<std::string_view, 4> kNoticeBarSizes{"small", "medium", "large", "unknown"};
constexpr std::array<std::string_view, 7> kNoticeIcons{"announcement", "maintenance", "document", "info",
                                                       "warning",      "critical",    "unknown"};

// The view borrows the characters of the given string. The callers pass the temporary from
// readString and use the view within the same full expression; keeping it in a variable beyond
// that would leave it dangling.
std::optional<std::string_view> noticeText(const std::optional<std::string>& text) {
  return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

std::optional<DateTime> readNoticeDate(const Json& object, std::string_view key) {
  // An absent or empty text gives none, while any other text that is not a valid date throws, so a
  // malformed date fails the record instead of vanishing.
  return SkeletonModel::parseDateTime(noticeText(readString(object, key)));
}

bool readNoticeFlag(const Json& object, std::string_view key) {
  const std::optional<bool> value = readBool(object, key);
  // The flag has no default: a missing value is reported as a type error with "null" as the type
  // found.
  if (!value) throw JsonTypeError(std::string(key), "boolean", "null");
  return *value;
}

// Not a list, or nothing listed that is known: in the app only. Duplicates stay.
std::vector<SystemNotificationChannel> readNoticeChannels(const Json& object) {
  std::vector<SystemNotificationChannel> channels;
  for (const std::string& name : readStringEntriesOfAnyList(object, "channels").value_or(std::vector<std::string>())) {
    const SystemNotificationChannel channel = SystemNotificationChannel::fromString(name);
    // Unknown names are dropped one by one, so a list with one known and one unknown name keeps
    // the known one.
    if (channel != SystemNotificationChannel::unknown) channels.push_back(channel);
  }
  // Guarantees that a decoded notification has at least one channel; a list holding only unknown
  // names ends up as exactly inApp.
  if (channels.empty()) channels.push_back(SystemNotificationChannel::inApp);
  return channels;
}

void putNoticeText(Json& json, std::string_view key, const std::optional<std::string>& text) {
  // An empty text is left out just like an unset one, so a record holding "" reads back with none
  // after a round trip.
  if (text && !text->empty()) json[std::string(key)] = *text;
}

void putNoticeDate(Json& json, std::string_view key, const std::optional<DateTime>& date) {
  if (date) json[std::string(key)] = date->toIso8601Utc();
}

}  // namespace

SystemNotificationType systemNotificationTypeFromString(std::optional<std::string_view> text) {
  return readNoticeEnum<SystemNotificationType>(kNoticeTypes, text);
}
SystemNotificationSeverity systemNotificationSeverityFromString(std::optional<std::string_view> text) {
  return readNoticeEnum<SystemNotificationSeverity>(kNoticeSeverities, text);
}
SystemNotificationStatus systemNotificationStatusFromString(std::optional<std::string_view> text) {
  return readNoticeEnum<SystemNotificationStatus>(kNoticeStatuses, text);
}
NotificationDeliveryStatus notificationDeliveryStatusFromString(std::optional<std::string_view> text) {
  return readNoticeEnum<NotificationDeliveryStatus>(kNoticeDeliveryStatuses, text);
}
SystemNotificationIcon systemNotificationIconFromString(std::optional<std::string_view> text) {
  return readNoticeEnum<SystemNotificationIcon>(kNoticeIcons, text);
}
SystemNotificationAudienceType systemNotificationAudienceTypeFromString(std::optional<std::string_view> text) {
  // No text and "" mean global, whereas a non-empty text that is not listed, such as "team",
  // becomes unknown.
  if (!text || text->empty()) return SystemNotificationAudienceType::global;
  return readNoticeEnum<SystemNotificationAudienceType>(kNoticeAudiences, text);
}
SystemNotificationBarSize systemNotificationBarSizeFromString(std::optional<std::string_view> text) {
  // The same split as for the audience: absent or empty gives small, an unlisted text gives
  // unknown.
  if (!text || text->empty()) return SystemNotificationBarSize::small;
  return readNoticeEnum<SystemNotificationBarSize>(kNoticeBarSizes, text);
}

std::string_view toJson(SystemNotificationAudienceType value) {
  // Unknown yields an empty view here, unlike the memberName overloads, which return "unknown" for
  // theirs.
  return value == SystemNotificationAudienceType::unknown ? std::string_view()
                                                          : kNoticeAudiences[static_cast<std::size_t>(value)];
}
// Like the overloads below, indexes the array without a range check, so the value must be a
// declared member. toJson writes these names as the wire texts.
std::string_view memberName(SystemNotificationType value) { return kNoticeTypes[static_cast<std::size_t>(value)]; }
std::string_view memberName(SystemNotificationSeverity value) {
  return kNoticeSeverities[static_cast<std::size_t>(value)];
}
std::string_view memberName(SystemNotificationStatus value) { return kNoticeStatuses[static_cast<std::size_t>(value)]; }
std::string_view memberName(NotificationDeliveryStatus value) {
  return kNoticeDeliveryStatuses[static_cast<std::size_t>(value)];
}
std::string_view memberName(SystemNotificationBarSize value) {
  return kNoticeBarSizes[static_cast<std::size_t>(value)];
}
std::string_view memberName(SystemNotificationIcon value) { return kNoticeIcons[static_cast<std::size_t>(value)]; }

SystemNotification SystemNotification::fromJson(const Json& object) {
  expectObject(object, "notification");
  SystemNotification n;
  n.id = requireString(object, "id");
  n.type = systemNotificationTypeFromString(noticeText(readString(object, "type")));
  n.audienceType = systemNotificationAudienceTypeFromString(noticeText(readString(object, "audienceType")));
  n.channels = readNoticeChannels(object);
  n.source = SystemNotificationSource::fromString(noticeText(readString(object, "source")));
  n.title = requireString(object, "title");
  n.message = requireString(object, "message");
  n.barSize = systemNotificationBarSizeFromString(noticeText(readString(object, "barSize")));
  // An absent or empty icon leaves the field unset, and toJson then omits the key. A non-empty
  // name that is not listed becomes the unknown icon instead, which toJson writes as "unknown".
  if (const std::optional<std::string> icon = readString(object, "icon"); icon && !icon->empty()) {
    n.icon = systemNotificationIconFromString(*icon);
  }
  n.severity = systemNotificationSeverityFromString(noticeText(readString(object, "severity")));
  n.status = systemNotificationStatusFromString(noticeText(readString(object, "status")));
  n.actionUrl = readString(object, "actionUrl");
  n.metadataJson = readString(object, "metadataJson");
  n.actorId = readString(object, "actorId");
  n.lineItemId = readString(object, "lineItemId");
  n.assessmentId = readString(object, "assessmentId");
  // Held in a local because displayStartAt in the record is not optional; its fallback is chosen
  // further down, once the other dates have been read.
  const std::optional<DateTime> displayStart = readNoticeDate(object, "displayStartAt");
  n.displayEndAt = readNoticeDate(object, "displayEndAt");
  n.timezone = requireString(object, "timezone");
  n.blocksApp = readNoticeFlag(object, "blocksApp");
  n.maintenanceStartAt = readNoticeDate(object, "maintenanceStartAt");
  n.maintenanceEndAt = readNoticeDate(object, "maintenanceEndAt");
  n.createdAt = readNoticeDate(object, "createdAt");
  n.updatedAt = readNoticeDate(object, "updatedAt");
  // Must come after updatedAt and createdAt are read. The first date present wins, in the order
  // displayStartAt, updatedAt, createdAt: without a display start, an update on 5 May beats a
  // creation on 1 May. If all three are missing, the field keeps its initial value.
  if (const std::optional<DateTime>& start = displayStart ? displayStart : n.updatedAt ? n.updatedAt : n.createdAt) {
    n.displayStartAt = *start;
  }
  return n;
}

Json SystemNotification::toJson() const {
  Json json = Json::object();
  // An unset id is written as null, so the key is present either way, unlike the optional texts
  // below.
  json["id"] = id ? Json(*id) : Json();
  json["type"] = memberName(type);
  // The qualification is needed because the member function toJson hides the free function of that
  // name inside this class.
  json["audienceType"] = tessarel::toJson(audienceType);
  Json channelList = Json::array();
  for (const SystemNotificationChannel channel : channels) channelList.push_back(channel.toJson());
  json["channels"] = std::move(channelList);
  json["source"] = source.toJson();
  json["title"] = title;
  json["message"] = message;
  json["barSize"] = memberName(barSize);
  if (icon) json["icon"] = memberName(*icon);
  json["severity"] = memberName(severity);
  json["status"] = memberName(status);
  putNoticeText(json, "actionUrl", actionUrl);
  putNoticeText(json, "metadataJson", metadataJson);
  putNoticeText(json, "actorId", actorId);
  putNoticeText(json, "lineItemId", lineItemId);
  putNoticeText(json, "assessmentId", assessmentId);
  // Written unconditionally, so a start that fromJson took from updatedAt or createdAt goes out as
  // an explicit display start.
  json["displayStartAt"] = displayStartAt.toIso8601Utc();
  putNoticeDate(json, "displayEndAt", displayEndAt);
  json["timezone"] = timezone;
  json["blocksApp"] = blocksApp;
  putNoticeDate(json, "maintenanceStartAt", maintenanceStartAt);
  putNoticeDate(json, "maintenanceEndAt", maintenanceEndAt);
  putNoticeDate(json, "createdAt", createdAt);
  putNoticeDate(json, "updatedAt", updatedAt);
  return json;
}

// Holds in-memory values rather than wire texts: enumerations stay enumerations and dates stay
// DateTime. Every key is listed even when its field is unset, in which case fieldValue supplies an
// empty value. A new field has to be added here as well as in fromJson and toJson.
FieldMap SystemNotification::toMap() const {
  return {
      {"id", fieldValue(id)},
      {"type", type},
      {"audienceType", audienceType},
      {"channels", channels},
      {"source", source},
      {"title", title},
      {"message", message},
      {"barSize", barSize},
      {"icon", fieldValue(icon)},
      {"severity", severity},
      {"status", status},
      {"actionUrl", fieldValue(actionUrl)},
      {"metadataJson", fieldValue(metadataJson)},
      {"actorId", fieldValue(actorId)},
      {"lineItemId", fieldValue(lineItemId)},
      {"assessmentId", fieldValue(assessmentId)},
      {"displayStartAt", displayStartAt},
      {"displayEndAt", fieldValue(displayEndAt)},
      {"timezone", timezone},
      {"blocksApp", blocksApp},
      {"maintenanceStartAt", fieldValue(maintenanceStartAt)},
      {"maintenanceEndAt", fieldValue(maintenanceEndAt)},
      {"createdAt", fieldValue(createdAt)},
      {"updatedAt", fieldValue(updatedAt)},
  };
}

std::optional<std::string> SystemNotification::blockingQuestionId() const {
  // Metadata is parsed only for notifications from a blocking question; other sources give none
  // without looking at its content.
  if (source != SystemNotificationSource::blockingQuestion || !metadataJson || metadataJson->empty()) {
    return std::nullopt;
  }
  Json metadata;
  try {
    // A parse failure is logged and answered with none, so one notification with broken metadata
    // does not raise an error in the caller.
    metadata = parseJson(*metadataJson);
  } catch (const FormatError& error) {
    logWarning("Blocking-question notification " + id.value_or("") + " has unreadable metadata: " + error.what());
    return std::nullopt;
  }
  // Text can be valid JSON and still not be an object, such as "[1]"; the key lookup below needs
  // an object.
  if (!metadata.is_object()) return std::nullopt;
  const Json* question = findValue(metadata, "questionId");
  // Only a non-empty text counts: {"questionId": "q7"} gives "q7", while {"questionId": 7} and
  // {"questionId": ""} give none.
  if (!question || !question->is_string() || question->get_ref<const std::string&>().empty()) return std::nullopt;
  // Returns a copy, because the found value belongs to the local metadata and dies with it.
  return question->get<std::string>();
}

bool showsInNotificationDialog(const SystemNotification& notification) {
  // Announcements and maintenance notices show whatever their source; the source decides only for
  // the other types, dashboard and unknown.
  if (notification.type == SystemNotificationType::announcement ||
      notification.type == SystemNotificationType::maintenance) {
    return true;
  }
  switch (notification.source) {
    case SystemNotificationSource::ticketCreated:
    case SystemNotificationSource::ticketReplied:
    case SystemNotificationSource::cadixTaskCreated:
    case SystemNotificationSource::cadixTaskUpdated:
    case SystemNotificationSource::blockingQuestion:
      return true;
    // A source added later stays out of the dialog until it is listed above.
    default:
      return false;
  }
}

NotificationDelivery NotificationDelivery::fromJson(const Json& object) {
  expectObject(object, "notification delivery");
  NotificationDelivery d;
  d.id = requireString(object, "id");
  d.notificationId = requireString(object, "notificationId");
  // The nested notification is optional, but one that is present must decode in full, or the whole
  // delivery fails.
  if (const Json* nested = findValue(object, "notification")) {
    d.notification = SystemNotification::fromJson(expectObject(*nested, "notification"));
  }
  d.recipientId = readString(object, "recipientId");
  d.recipientEmail = readString(object, "recipientEmail");
  // A channel read as unknown is kept here, whereas the channel list of a notification drops it.
  d.channel = SystemNotificationChannel::fromString(noticeText(readString(object, "channel")));
  d.status = notificationDeliveryStatusFromString(noticeText(readString(object, "status")));
  d.providerMessageId = readString(object, "providerMessageId");
  d.failureReason = readString(object, "failureReason");
  d.readAt = readNoticeDate(object, "readAt");
  d.sentAt = readNoticeDate(object, "sentAt");
  d.failedAt = readNoticeDate(object, "failedAt");
  d.createdAt = readNoticeDate(object, "createdAt");
  d.updatedAt = readNoticeDate(object, "updatedAt");
  return d;
}

Json NotificationDelivery::toJson() const {
  Json json = Json::object();
  json["id"] = id ? Json(*id) : Json();
  json["notificationId"] = notificationId;
  if (notification) json["notification"] = notification->toJson();
  putNoticeText(json, "recipientId", recipientId);
  putNoticeText(json, "recipientEmail", recipientEmail);
  json["channel"] = channel.toJson();
  json["status"] = memberName(status);
  putNoticeText(json, "providerMessageId", providerMessageId);
  putNoticeText(json, "failureReason", failureReason);
  putNoticeDate(json, "readAt", readAt);
  putNoticeDate(json, "sentAt", sentAt);
  putNoticeDate(json, "failedAt", failedAt);
  putNoticeDate(json, "createdAt", createdAt);
  putNoticeDate(json, "updatedAt", updatedAt);
  return json;
}

FieldMap NotificationDelivery::toMap() const {
  FieldMap map;
  // Built from the wire form, unlike SystemNotification::toMap: values are Json, dates are texts,
  // and keys that toJson leaves out are missing from the map.
  for (const auto& [key, value] : toJson().items()) map.emplace_back(key, value);
  return map;
}

ActiveSystemNotificationResponse ActiveSystemNotificationResponse::fromJson(const Json& object) {
  expectObject(object, "active notifications");
  const Json* serverTime = findValue(object, "serverTime");
  // Both required entries are checked before anything is decoded, so a reply of the wrong shape is
  // reported by the missing entry's name.
  if (!serverTime || !serverTime->is_string()) throw FormatError("Active notifications missing serverTime.");
  const Json* list = findValue(object, "notifications");
  if (!list || !list->is_array()) throw FormatError("Active notifications missing notifications.");
  ActiveSystemNotificationResponse response;
  // Calls DateTime::parse directly instead of parseDateTime, so an empty text is not quietly taken
  // as no date; the result is then converted to UTC.
  response.serverTime = DateTime::parse(serverTime->get_ref<const std::string&>()).toUtc();
  // Keeps the order of the reply. An entry that fails to decode throws and discards the entries
  // before it too, so callers get the full list or an error.
  for (const Json& item : *list) response.notifications.push_back(SystemNotification::fromJson(item));
  if (const Json* blocking = findValue(object, "blockingMaintenance")) {
    response.blockingMaintenance = SystemNotification::fromJson(expectObject(*blocking, "blockingMaintenance"));
  }
  return response;
}

}  // namespace tessarel
