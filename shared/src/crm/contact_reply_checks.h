#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// The checks the contacts client runs on every reply before it reads one (contacts_api.h). They trust nothing:
// ids, wire values, dates, numbers, counts and the funnel's consistency are all verified, and a reply that fails
// raises a FormatError whose message begins with the operation's name. They are rules of their own, looser than
// the records' readers in places (a count given as the text "5" passes here, and the record then refuses it).
// Pure functions; they never change the reply.

// ---- Reading rules the checks and the write confirmation share. A value pointer is null for an absent key.

// The text form of the value, trimmed; absent and null give "".
[[nodiscard]] std::string trimmedWireText(const Json* value);
[[nodiscard]] std::string trimmedWireText(const Json& object, std::string_view key);
// The trimmed text of "uid", else of "id".
[[nodiscard]] std::string wireRecordId(const Json& object);
// A JSON integer; a finite number without a fraction; a text that reads as a decimal integer; else none.
[[nodiscard]] std::optional<std::int64_t> wireInteger(const Json* value);
// A finite JSON number; a text that reads as a finite decimal number; else none.
[[nodiscard]] std::optional<double> wireNumber(const Json* value);
// A non-blank text whose trimmed form is an ISO-8601 date-time, as that instant; else none.
[[nodiscard]] std::optional<DateTime> wireDateTime(const Json* value);

// ---- Checks of one record. `expectedId`, when given, must equal the record's id.

[[nodiscard]] bool isValidContact(const Json& value, const std::optional<std::string>& expectedId = std::nullopt);
[[nodiscard]] bool isValidContactDeal(const Json& value, const std::optional<std::string>& expectedId = std::nullopt);
[[nodiscard]] bool isValidContactTask(const Json& value, const std::optional<std::string>& expectedId = std::nullopt);
[[nodiscard]] bool isValidContactActivity(const Json& value);
[[nodiscard]] bool isValidPriorityContact(const Json& value);

// ---- Checks of whole replies; each raises its FormatError. `reply` is none for an empty body.

// The reply as an object, else "<operation> response must be a JSON object".
const Json& requireContactReplyObject(const std::optional<Json>& reply, std::string_view operation);
// "listContacts response missing items, pagination, or valid contact fields" unless "items" is a list of valid
// contacts, "total" and "offset" non-negative and "limit" positive integers.
void requireContactPage(const std::optional<Json>& reply);
// The valid contact under "contact" (with the expected id when one is given), else "<operation> response missing
// valid persisted contact".
const Json& requireContactEnvelope(const std::optional<Json>& reply, std::string_view operation,
                                   const std::optional<std::string>& expectedId);
// The funnel's shape, then its counts, stage buckets, status counts and records, each with its own message.
void requireContactFunnel(const std::optional<Json>& reply);
// After a follow-up: a cleared date must be gone, a date sent must come back as the same instant; else
// "logContactFollowUp response missing matching follow-up fields".
void requireFollowUpConfirmation(const Json& contact, bool clearFollowUp,
                                 const std::optional<DateTime>& nextFollowUpAt);
// "contactId" must be the trimmed id sent and "deleted" the boolean true, else "deleteContact response missing
// matching delete confirmation".
void requireDeleteConfirmation(const std::optional<Json>& reply, const std::string& id);

}  // namespace tessarel
