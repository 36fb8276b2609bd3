/*
 * Holds a project's custom field definitions and carries their creation, renaming, ordering and
 * deletion to the server. Public methods gather what they need from the notifier and hand it to
 * static coroutines, which keep a weak reference and look the notifier up again after waiting.
 * Those coroutines fetch the API through the ref, send the request and then publish a new list
 * state. The lists are copies, but the definitions in them are shared objects, so a reply merged
 * into one shows wherever it is held.
 */
#include "hub/providers/custom_fields_notifier.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "hub/src/cadix_custom_field_api.h"
#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_notifier_provider.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_over_client.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/date_time.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::Json;
using Field = CustomFieldsNotifier::Field;
using Fields = CustomFieldsNotifier::Fields;
using FieldsValue = platform::AsyncValue<Fields>;

// Gives a strong reference, or null once the notifier is destroyed or unmounted. Ask again after a
// co_await, since either can happen while the coroutine is suspended.
std::shared_ptr<CustomFieldsNotifier> mountedOf(const std::weak_ptr<CustomFieldsNotifier>& self) {
  auto notifier = self.lock();
  return notifier && notifier->mounted() ? notifier : nullptr;
}

Fields heldOf(const CustomFieldsNotifier& notifier) {
  const Fields* fields = notifier.state().value();
  return fields ? *fields : Fields{};
}

}  // namespace

// Missing keys count as 0 and the search starts at 0, so keys 0, none and 4 give 5, and a single
// definition without a key gives 1.
std::int64_t CustomFieldsNotifier::nextOrderKey(const Fields& fields) {
  if (fields.empty()) return 0;
  std::int64_t largest = 0;
  for (const Field& field : fields) largest = std::max(largest, field->orderKey.value_or(0));
  return largest + 1;
}

Fields CustomFieldsNotifier::heldFields() const { return heldOf(*this); }

Future<Fields> CustomFieldsNotifier::build() { return load(ref(), projectId_); }

// Static, with its arguments taken by value, so nothing here reaches into the notifier after a
// suspension.
Future<Fields> CustomFieldsNotifier::load(platform::Ref ref, std::string projectId) {
  Future<CadixCustomFieldApi> reading = tessarel::readApiOverClient<CadixCustomFieldApi>(ref, std::move(projectId));
  const CadixCustomFieldApi api = co_await reading;
  Future<Fields> listing = api.list();
  co_return co_await listing;
}

Future<void> CustomFieldsNotifier::refresh() { return reloading(weak_from_this(), ref(), projectId_); }

Future<void> CustomFieldsNotifier::reloading(Self self, platform::Ref ref, std::string projectId) {
  if (auto notifier = mountedOf(self)) notifier->setState(FieldsValue::loading());
  Future<void> attempt = [](Self self, platform::Ref ref, std::string projectId) -> Future<void> {
    Future<Fields> loading = load(ref, std::move(projectId));
    Fields fields = co_await loading;
    if (auto notifier = mountedOf(self)) notifier->setState(FieldsValue::data(std::move(fields)));
  }(self, std::move(ref), std::move(projectId));
  // Cancellation is asked for as a returned failure too, so it also ends in the error state
  // instead of leaving the list loading.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  if (auto notifier = mountedOf(self)) notifier->setState(FieldsValue::error({failure, {}}));
}

Future<Field> CustomFieldsNotifier::createField(tessarel::CustomFieldType type, std::string name,
                                                std::optional<std::vector<tessarel::CustomFieldOption>> options) {
  // Built before the first suspension, so the order key comes from the list held at the moment of
  // the call.
  Json body = {{"name", std::move(name)},
               {"fieldType", std::string(type.toJson())},
               {"orderKey", nextOrderKey(heldFields())},
               {"assessment", {{"id", projectId_}}}};
  if (options && !options->empty()) {
    Json list = Json::array();
    for (const tessarel::CustomFieldOption& option : *options) list.push_back(option.toJson());
    // The array is dumped to a string, so the member holds JSON text and not a nested array.
    body["options"] = list.dump();
  }
  return creating(weak_from_this(), ref(), projectId_, std::move(body));
}

Future<Field> CustomFieldsNotifier::creating(Self self, platform::Ref ref, std::string projectId, Json body) {
  Future<CadixCustomFieldApi> reading = tessarel::readApiOverClient<CadixCustomFieldApi>(ref, std::move(projectId));
  const CadixCustomFieldApi api = co_await reading;
  Future<CustomFieldReply> sending = api.create(std::move(body));
  const CustomFieldReply created = co_await sending;
  if (auto notifier = mountedOf(self)) {
    // Starts from the list held now, not the one at the call, so changes made while the request
    // ran are kept.
    Fields fields = heldOf(*notifier);
    fields.push_back(created.field);
    notifier->setState(FieldsValue::data(std::move(fields)));
  }
  co_return created.field;
}

Future<void> CustomFieldsNotifier::renameField(Field field, std::string name) {
  return renaming(weak_from_this(), ref(), projectId_, std::move(field), std::move(name));
}

Future<void> CustomFieldsNotifier::renaming(Self self, platform::Ref ref, std::string projectId, Field field,
                                            std::string name) {
  Future<CadixCustomFieldApi> reading = tessarel::readApiOverClient<CadixCustomFieldApi>(ref, std::move(projectId));
  const CadixCustomFieldApi api = co_await reading;
  Future<CustomFieldReply> sending = api.update(field->id.value_or(""), Json{{"name", std::move(name)}});
  const CustomFieldReply updated = co_await sending;
  // Changes the shared definition in place, even if the notifier has gone by now. A failed request
  // throws before this line, so the old name stays.
  field->updateFromJson(updated.json);
  if (auto notifier = mountedOf(self)) notifier->setState(FieldsValue::data(heldOf(*notifier)));
}

Future<void> CustomFieldsNotifier::reorderField(int oldIndex, int newIndex) {
  Fields fields = heldFields();
  const int length = static_cast<int>(fields.size());
  // Also catches the empty list, which keeps the clamp's upper bound below from being -1.
  if (oldIndex < 0 || oldIndex >= length) return Future<void>::ready();
  const int target = std::clamp(newIndex, 0, length - 1);
  if (target == oldIndex) return Future<void>::ready();
  Field moved = fields[static_cast<std::size_t>(oldIndex)];
  // The target is the position after removal. Moving index 0 to 2 in A, B, C, D leaves B, C, D and
  // then gives B, C, A, D; a new index of 9 is clamped to 3, which is the end of the shortened
  // list and still a valid place to insert.
  fields.erase(fields.begin() + oldIndex);
  fields.insert(fields.begin() + target, std::move(moved));
  // Shown before the server is asked.
  setState(FieldsValue::data(fields));
  return reordering(weak_from_this(), ref(), projectId_, std::move(fields));
}

Future<void> CustomFieldsNotifier::reordering(Self self, platform::Ref ref, std::string projectId, Fields reordered) {
  Future<void> sending = [](platform::Ref ref, std::string projectId, Fields reordered) -> Future<void> {
    Future<CadixCustomFieldApi> reading = tessarel::readApiOverClient<CadixCustomFieldApi>(ref, projectId);
    const CadixCustomFieldApi api = co_await reading;
    for (std::size_t position = 0; position < reordered.size(); ++position) {
      const Field& field = reordered[position];
      const auto key = static_cast<std::int64_t>(position);
      // Skips definitions that already have their position as key; a missing key compares unequal
      // and is written. Keys 1, 2, 0, 3 after a move cost three requests, and the last is left
      // alone.
      if (field->orderKey == key) continue;
      Future<CustomFieldReply> sending = api.update(field->id.value_or(""), Json{{"orderKey", key}});
      const CustomFieldReply updated = co_await sending;
      // Merged after each reply, so the keys stored before a later failure are already in the
      // shared definitions.
      field->updateFromJson(updated.json);
    }
  }(std::move(ref), projectId, reordered);
  const std::exception_ptr failure = co_await platform::failureOf(sending, platform::Cancellation::returned);
  auto notifier = mountedOf(self);
  if (!failure) {
    if (notifier) notifier->setState(FieldsValue::data(std::move(reordered)));
    co_return;
  }
  // A cancellation skips the log and the refetch but is still rethrown below.
  if (!platform::isCancellation(failure)) {
    tessarel::logError("Custom field reorder failed project=" + projectId + ": " +
                       tessarel::describeException(failure).text);
    if (notifier) {
      // Refresh puts its own failure into the state, so the error rethrown afterwards is the one
      // from the reorder.
      Future<void> refetching = notifier->refresh();
      co_await refetching;
    }
  }
  std::rethrow_exception(failure);
}

Future<void> CustomFieldsNotifier::deleteField(Field field) {
  return deleting(weak_from_this(), ref(), projectId_, field->id.value_or(""));
}

Future<void> CustomFieldsNotifier::deleting(Self self, platform::Ref ref, std::string projectId, std::string fieldId) {
  Future<CadixCustomFieldApi> reading = tessarel::readApiOverClient<CadixCustomFieldApi>(ref, std::move(projectId));
  const CadixCustomFieldApi api = co_await reading;
  // The clock gives milliseconds and the constructor takes microseconds, hence the factor: 1,500
  // becomes 1,500,000.
  const std::string now =
      tessarel::DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true)
          .toIso8601Utc();
  Future<CustomFieldReply> sending = api.update(fieldId, Json{{"deletedAt", now}});
  (void)co_await sending;
  auto notifier = mountedOf(self);
  if (!notifier) co_return;
  Fields fields = heldOf(*notifier);
  // Matches by id, since a refresh during the request may have replaced the definition objects.
  std::erase_if(fields, [&fieldId](const Field& field) { return field->id == fieldId; });
  notifier->setState(FieldsValue::data(std::move(fields)));
}

const platform::AsyncNotifierProviderFamily<CustomFieldsNotifier, std::string> customFieldsProvider =
    platform::AsyncNotifierProviderFamily<CustomFieldsNotifier, std::string>("customFieldsProvider").autoDispose(false);

}  // namespace cadix
