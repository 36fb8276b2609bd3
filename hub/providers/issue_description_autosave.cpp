/*
 * Saves an issue's description while it is being typed, through a debounced queue keyed by the
 * issue's id. edited puts the text in the queue, save and discard put theirs and flush at once,
 * and the queue calls savingDescription to do the write. That function compares the text with the
 * description held by the issue's detail notifier and keeps the metadata stored in the same
 * string.
 */
#include "hub/providers/issue_description_autosave.h"

#include <exception>
#include <utility>

#include "hub/providers/issue_detail_notifier.h"
#include "hub/utils/issue_metadata.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_queue.h"
#include "platform/state/async_value.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/line_item.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::Json;

constexpr const char* kAutosaveFailure = "Failed to autosave task description: ";

// None is a discarded edit: nothing to send.
Future<void> savingDescription(platform::Ref ref, std::string issueId, std::optional<std::string> text) {
  if (!text || !ref.mounted()) co_return;
  IssueDetailNotifier& notifier = ref.container().notifier(issueDetailProvider(issueId));
  const IssueDetailNotifier::Issue* held = notifier.state().value();
  // Two separate cases: the notifier has no value yet, or its value is a null pointer. Both log a
  // warning and end without an error.
  if (!held || !*held) {
    tessarel::logWarning(std::string(kAutosaveFailure) + "issue notifier unavailable");
    co_return;
  }
  const std::optional<std::string> stored = (*held)->description;
  const std::string visible(tessarel::trimText(*text));
  // Compared without the metadata and after trimming, so an edit that only adds outer spaces or
  // restores the old text sends nothing.
  if (visible == IssueMetadata::stripMeta(stored)) co_return;
  const IssueMetadata metadata = IssueMetadata::parse(stored);
  Json set = Json::object();
  std::optional<Json> remove;
  // Clearing the text must not lose the metadata. An empty text with metadata present still writes
  // a description holding that metadata; only when both are empty is the field removed.
  if (!visible.empty() || metadata != IssueMetadata{}) {
    set["description"] = metadata.embed(visible);
  } else {
    remove = Json{{"description", true}};
  }
  Future<void> writing = notifier.updateField(std::move(set), std::move(remove));
  const std::exception_ptr failure = co_await platform::failureOf(std::move(writing));
  if (!failure) co_return;
  tessarel::logWarning(std::string(kAutosaveFailure) + tessarel::describeException(failure).text);
  // Thrown again after logging so that this future fails too, and the queue learns that the text
  // was not saved.
  std::rethrow_exception(failure);
}

}  // namespace

// The queue's functions capture the container's ref and never this object, so a save still running
// after the destructor touches no dead member. savingDescription checks that the ref is mounted
// before using it.
IssueDescriptionAutosave::IssueDescriptionAutosave(platform::ProviderContainer& container, std::string issueId)
    : issueId_(std::move(issueId)),
      queue_(Queue::create(
          [ref = container.read(platform::containerRefProvider)](std::string id, std::optional<std::string> text) {
            return savingDescription(ref, std::move(id), std::move(text));
          },
          {.name = "Issue description", .describe = [](const std::string& id) { return id; }, .debounce = kDebounce})) {
}

// Flushes an edit still waiting for its debounce when the editor goes. The future is dropped, so
// nothing waits for the result here.
IssueDescriptionAutosave::~IssueDescriptionAutosave() { (void)queue_->flush(issueId_); }

void IssueDescriptionAutosave::edited(std::string text) { queue_->put(issueId_, std::move(text)); }

// The text has to be in the queue before the flush, or the flush would not include it. The
// returned future is the one from putAndWait, tied to this text.
Future<void> IssueDescriptionAutosave::save(std::string text) {
  Future<void> saving = queue_->putAndWait(issueId_, std::move(text));
  (void)queue_->flush(issueId_);
  return saving;
}

// Puts none in the queue in place of a text; savingDescription returns at once for it, so no
// request is made. The flush spares the debounce wait.
void IssueDescriptionAutosave::discard() {
  queue_->put(issueId_, std::nullopt);
  (void)queue_->flush(issueId_);
}

Future<void> IssueDescriptionAutosave::flush() { return queue_->flush(issueId_); }

bool IssueDescriptionAutosave::busy() const { return queue_->busy(issueId_); }

}  // namespace cadix
