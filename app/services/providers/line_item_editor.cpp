#include "app/services/providers/line_item_editor.h"

#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "app/services/api/line_item_edit_service.h"
#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/line_items_notifications.h"
#include "app/services/providers/tender_assessment_controller.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/state_error.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

namespace {

// Reads every returned entry as an object: one that is none fails the edit with a decoding error.
bool returnsItem(const std::vector<Json>& entries, const std::string& lineItemId) {
  bool found = false;
  for (const Json& entry : entries) {
    const Json* uid = findValue(expectObject(entry, "items"), "uid");
    found = found || (uid && uid->is_string() && uid->get_ref<const std::string&>() == lineItemId);
  }
  return found;
}

void mergePatch(Json& into, Json next) {
  if (!into.is_object()) into = Json::object();
  for (auto& [key, value] : next.items()) into[key] = std::move(value);
}

// The assessment's tree, looked up again after every wait: it may have gone, and one nobody holds is not made for an
// edit.
AssessmentLineItems* treeOf(const platform::Ref& ref, const std::string& assessmentId) {
  const auto provider = assessmentLineItemsProvider(assessmentId);
  return ref.mounted() && ref.container().exists(provider) ? &ref.container().notifier(provider) : nullptr;
}

}  // namespace

LineItemEditor::~LineItemEditor() = default;

LineItemSaves LineItemEditor::build() {
  (void)queue();
  LineItemSaves saves;
  return saves;
}

const std::shared_ptr<LineItemEditor::Queue>& LineItemEditor::queue() {
  if (queue_) return queue_;
  queue_ = Queue::create(
      [ref = ref(), assessmentId = assessmentId_](std::string itemId, Json fields) {
        return send(ref, assessmentId, std::move(itemId), std::move(fields));
      },
      {.name = "line item of assessment " + assessmentId_,
       .describe = [](const std::string& itemId) { return itemId; },
       .merge = mergePatch,
       .holdBehindFailure = true});
  changes_ = queue_->listen([this](const std::string&) { publish(); });
  return queue_;
}

platform::Future<void> LineItemEditor::update(std::string itemId, Json patch) {
  return queue()->putAndWait(itemId, std::move(patch));
}

void LineItemEditor::publish() {
  LineItemSaves saves;
  const std::shared_ptr<Queue>& saving = queue();
  for (const std::string& id : saving->keys()) {
    if (saving->busy(id)) saves.saving.insert(id);
    if (saving->hasFailed(id)) saves.failed.insert(id);
  }
  setState(std::move(saves));
}

platform::Future<void> LineItemEditor::send(platform::Ref ref, std::string assessmentId, std::string itemId,
                                            Json fields) {
  // A container that went (a backend switch) takes its edits with it.
  if (!ref.mounted()) throw platform::CancelledError();
  // The tree is the one holder of the items: every view of them (the tender's as well) hears of the edit from its
  // publication, so the counter is bumped only where no tree was there to tell.
  std::optional<LineItemOptimisticMutation> mutation;
  if (AssessmentLineItems* tree = treeOf(ref, assessmentId)) mutation = tree->applyOptimisticUpdate(itemId, fields);
  if (!mutation) notifyLineItemsChanged(ref.container(), {});
  platform::Future<void> sending = [](platform::Ref ref, std::string assessmentId, std::string itemId, Json fields,
                                      std::optional<LineItemOptimisticMutation> mutation) -> platform::Future<void> {
    Json entry = Json{{"uid", itemId}};
    for (const auto& [key, value] : fields.items()) entry[key] = value;
    platform::Future<std::shared_ptr<HttpClientWrapper>> clientLoad = ref.future(httpClientProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<std::vector<Json>> editing = LineItemEditService(client).batchEditLineItems({entry});
    const std::vector<Json> returned = co_await editing;
    if (!returnsItem(returned, itemId)) {
      throw platform::StateError("Line item " + itemId + " was not returned by the batch edit API");
    }
    if (!ref.mounted()) co_return;
    AssessmentLineItems* tree = treeOf(ref, assessmentId);
    if (tree) {
      // Publishes only what the reply changed against the optimistic record.
      tree->applyUpdatedItems(returned);
      if (mutation) tree->completeOptimisticUpdate(*mutation);
    }
    notifyLineItemsChanged(ref.container(), {.assessmentLists = true, .bumpVersion = !tree});
  }(ref, assessmentId, itemId, std::move(fields), mutation);
  const std::exception_ptr failure = co_await platform::failureOf(sending);
  if (!failure) co_return;
  if (mutation && ref.mounted()) {
    if (AssessmentLineItems* tree = treeOf(ref, assessmentId)) tree->restoreItemSnapshot(*mutation);
  }
  logError(std::string(kLineItemUpdateFailedLog) + describeException(failure).text);
  std::rethrow_exception(failure);
}

const platform::NotifierProviderFamily<LineItemEditor, std::string> lineItemEditorProvider =
    platform::NotifierProviderFamily<LineItemEditor, std::string>("lineItemEditorProvider").autoDispose(false);

}  // namespace tessarel
