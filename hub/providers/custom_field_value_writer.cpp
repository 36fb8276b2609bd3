/*
 * Saves custom field values by sending an issue's whole values text with the changed fields worked
 * in. An edit enters through save, waits in a queue under its issue id, is merged with others
 * waiting for the same issue, and becomes text when its turn comes. That text starts from the last
 * one stored here, or from what the notifiers hold, and goes out through the route's notifier. A
 * stored text becomes the base for the issue's next write, while a failure leaves the base alone
 * and reaches the edits' toasts.
 */
#include "hub/providers/custom_field_value_writer.h"

#include <exception>
#include <utility>

#include "hub/providers/issue_detail_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_queue.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/line_item.h"

namespace cadix {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::Json;

// Owned jointly by the writer and the queue's send function, so a running write still finds its
// state once the writer is destroyed.
struct CustomFieldValueWriter::Shared {
  platform::ProviderContainer* container = nullptr;
  // The text each issue's last write of this writer stored, by issue id.
  std::map<std::string, std::string> answered;
};

namespace {

using Changes = CustomFieldValueWriter::Changes;

// The issue's text as the route's notifier holds it now, else as the edit was shown it.
std::optional<std::string> customFieldHeldText(platform::ProviderContainer& container,
                                               const CustomFieldWriteTarget& target) {
  const std::string id = target.issue->id.value_or("");
  if (target.route == CustomFieldWriteRoute::issueDetail) {
    // The state may hold no value yet, or a null issue; both fall through to the issue the edit
    // carries.
    if (const auto* held = container.read(issueDetailProvider(id)).value(); held && *held) {
      return (*held)->customFieldValues;
    }
  } else if (const auto* issues = container.read(issueProvider(target.projectId)).value()) {
    for (const auto& issue : *issues) {
      if (issue && issue->id == target.issue->id) return issue->customFieldValues;
    }
  }
  return target.issue->customFieldValues;
}

// Appends the newer fields after the older ones, because applyChanges works in order and the last
// entry for an id wins: A=1 merged with A=2 is applied as 1, then 2, and stores 2.
void mergeCustomFieldChanges(Changes& into, Changes next) {
  // The latest edit's route carries the merged write; both reach the same issue on the server.
  into.target = std::move(next.target);
  for (auto& field : next.fields) into.fields.push_back(std::move(field));
  for (auto& toast : next.toasts) into.toasts.push_back(std::move(toast));
}

// Never fails: a failure is told to the edits' owners, so the queue keeps nothing to send again.
Future<void> writeCustomFieldChanges(std::shared_ptr<CustomFieldValueWriter::Shared> shared, std::string issueId,
                                     Changes changes) {
  platform::ProviderContainer& container = *shared->container;
  const auto answered = shared->answered.find(issueId);
  // Chosen when the write starts, not when the edit was made, so the result of the write before it
  // is already in the base.
  const std::optional<std::string> base =
      answered != shared->answered.end() ? answered->second : customFieldHeldText(container, changes.target);
  std::string text = CustomFieldValueWriter::applyChanges(base, changes.fields);
  // Runs as a coroutine of its own so that an error from either notifier ends up in this future
  // for failureOf to read. The lambda captures nothing and takes its data as parameters, which
  // live in the coroutine frame; captures would die with the temporary lambda at the first
  // suspension.
  Future<void> writing = [](platform::ProviderContainer* container, std::string issueId, CustomFieldWriteTarget target,
                            Json fields) -> Future<void> {
    if (target.route == CustomFieldWriteRoute::issueDetail) {
      Future<void> updating = container->notifier(issueDetailProvider(issueId)).updateField(fields);
      co_await updating;
    } else {
      Future<void> updating = container->notifier(issueProvider(target.projectId)).updateIssue(target.issue, fields);
      co_await updating;
    }
  }(&container, issueId, changes.target, Json{{"customFieldValues", text}});
  const std::exception_ptr failure = co_await platform::failureOf(writing);
  if (!failure) {
    // Recorded after success alone, so a text the server refused can't become the base of the next
    // write.
    shared->answered[issueId] = std::move(text);
    co_return;
  }
  const std::string message = "Failed to save field: " + tessarel::describeException(failure).text;
  tessarel::logError(message);
  for (const auto& toast : changes.toasts) {
    // Locking keeps the toast function alive during the call; an owner that has gone, or an empty
    // function, is skipped.
    if (auto shown = toast.lock(); shown && *shown) (*shown)(message);
  }
}

}  // namespace

CustomFieldValueWriter::CustomFieldValueWriter(platform::ProviderContainer& container)
    : shared_(std::make_shared<Shared>(Shared{.container = &container})) {
  queue_ = Queue::create(
      [shared = shared_](std::string issueId, Changes changes) {
        return writeCustomFieldChanges(shared, std::move(issueId), std::move(changes));
      },
      {.name = "Custom fields of issue",
       .describe = [](const std::string& id) { return id; },
       .merge = mergeCustomFieldChanges});
}

CustomFieldValueWriter::~CustomFieldValueWriter() = default;

Future<void> CustomFieldValueWriter::save(CustomFieldWriteTarget target, std::string fieldId, std::optional<Json> value,
                                          std::weak_ptr<ErrorToast> toast) {
  // The id is read before target is moved from. Without an issue or an id there is no queue key,
  // so the call completes at once and sends nothing.
  const std::string issueId = target.issue ? target.issue->id.value_or("") : "";
  if (issueId.empty()) return Future<void>::ready();
  Changes changes{.target = std::move(target), .fields = {}, .toasts = {std::move(toast)}};
  changes.fields.emplace_back(std::move(fieldId), std::move(value));
  return queue_->putAndWait(issueId, std::move(changes));
}

bool CustomFieldValueWriter::busy(const std::string& issueId) const { return queue_->busy(issueId); }

// Replays the changes on a scratch item. Each result is put back as the item's text, since the
// next set or remove starts from it: with a=1 in the base, setting b=2 and then removing a leaves
// b=2 alone. The text is built once before the loop, so an empty change list still yields the full
// envelope.
std::string CustomFieldValueWriter::applyChanges(
    const std::optional<std::string>& base, const std::vector<std::pair<std::string, std::optional<Json>>>& fields) {
  tessarel::LineItem issue{std::string()};
  issue.customFieldValues = base;
  std::string text = Json{{"v", 1}, {"fields", issue.customFieldValuesMap()}}.dump();
  for (const auto& [id, value] : fields) {
    text = value ? issue.setCustomFieldValue(id, *value) : issue.removeCustomFieldValue(id);
    issue.customFieldValues = text;
  }
  return text;
}

const platform::Provider<std::shared_ptr<CustomFieldValueWriter>> customFieldValueWriterProvider =
    platform::Provider<std::shared_ptr<CustomFieldValueWriter>>(
        "customFieldValueWriterProvider",
        [](platform::Ref& ref) { return std::make_shared<CustomFieldValueWriter>(ref.container()); });

}  // namespace cadix
