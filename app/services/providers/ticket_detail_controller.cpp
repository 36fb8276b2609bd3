/*
 * Drives the detail view of one ticket: edits of its name, status and description, new comments
 * and attachments. adopt must run first, since it sets the ticket and creates the save queue that
 * the edits use. Field edits go through that queue to the ticket store, while comments and
 * attachments are sent directly. Each action starts a coroutine that holds the controller, waits
 * for the outcome, logs and shows a failure, resets its busy flag if it has one and calls
 * changed().
 */
#include "app/services/providers/ticket_detail_controller.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "app/core/auth_controller.h"
#include "app/services/providers/bug_metadata.h"
#include "app/services/providers/ticket_notifier.h"
#include "hub/src/cadix_comment_api.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_queue.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/state_error.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/file_picker_lock.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/message.h"
#include "shared/src/models/user.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

using platform::Future;

// One field of one ticket, as the store's update takes it.
struct TicketFieldSave {
  // The ticket travels with its fields, so a queued save still writes to the ticket it was made
  // for after the controller adopts another one.
  std::shared_ptr<LineItem> ticket;
  Json fields;
};

using FieldQueue = platform::SaveQueue<std::string, TicketFieldSave>;

Future<void> savingFields(platform::Ref ref, TicketFieldSave save) {
  // A queued save may start after the container is gone. Inside a coroutine this throw becomes a
  // failed future, which the waiting side receives.
  if (!ref.mounted()) throw platform::CancelledError();
  Future<void> updating = ref.container().notifier(ticketProvider).updateTicket(save.ticket, std::move(save.fields));
  co_await updating;
}

// The reply appended to the ticket the store holds; the store is not asked to publish, as the Part of a comment
// changes only this ticket object.
// The comment of `content` the thread holds now that it did not before, when it holds one.
Future<std::optional<std::shared_ptr<Message>>> findPosted(std::shared_ptr<HttpClientWrapper> client,
                                                           std::string ticketId, std::string content,
                                                           std::vector<std::string> known) {
  Future<std::vector<std::shared_ptr<Message>>> listing = cadix::CadixCommentApi(std::move(client)).list(ticketId);
  const std::vector<std::shared_ptr<Message>> thread = co_await listing;
  for (const std::shared_ptr<Message>& comment : thread) {
    // Equal text alone is not proof, as the same words may have been posted before. If comment 7
    // said "ok" and the thread now holds 7 and 9 with that text, 7 is in `known` and 9 is
    // returned.
    if (comment && comment->content == content && comment->id &&
        std::ranges::find(known, *comment->id) == known.end()) {
      co_return comment;
    }
  }
  co_return std::nullopt;
}

Future<void> postingComment(platform::Ref ref, std::shared_ptr<LineItem> ticket, std::string content,
                            std::string sender) {
  Future<std::shared_ptr<HttpClientWrapper>> reading = ref.future(httpClientProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  const std::string ticketId = ticket->id.value_or("");
  // Collected before the comment is sent, so that findPosted can tell a new comment from those
  // already held. Comments without an id cannot be told apart this way and are left out.
  std::vector<std::string> known;
  for (const std::shared_ptr<Message>& held : ticket->messages) {
    if (held && held->id) known.push_back(*held->id);
  }
  // A comment sent twice is posted twice: when its answer was lost, the thread says whether it landed before Send
  // is offered again.
  Future<std::shared_ptr<Message>> creating = foundOutIfLost<std::shared_ptr<Message>>(
      confirmedOrNot(cadix::CadixCommentApi(client).create(ticketId, content, std::move(sender), "createTicketComment"),
                     "Adding the comment was not confirmed"),
      [client, ticketId, content, known] { return findPosted(client, ticketId, content, known); });
  std::shared_ptr<Message> comment = co_await creating;
  // An update that ended meanwhile put the reply's record in the list: the comment goes to the object held now.
  if (ref.mounted()) {
    const TicketList* held = ref.container().read(ticketProvider).value();
    // When the store has no list or no longer holds the ticket, the comment goes to the object
    // passed in.
    if (std::shared_ptr<LineItem> now = held ? findTicket(*held, ticket->id.value_or("")) : nullptr) ticket = now;
  }
  std::vector<std::shared_ptr<Message>> messages = ticket->messages;
  messages.push_back(std::move(comment));
  ticket->messages = std::move(messages);
}

}  // namespace

// Defined here so that the queue's types stay out of the header.
struct TicketDetailController::Saves {
  std::shared_ptr<FieldQueue> queue;
};

std::shared_ptr<LineItem> findTicket(const std::vector<std::shared_ptr<LineItem>>& tickets,
                                     const std::string& ticketId) {
  for (const std::shared_ptr<LineItem>& ticket : tickets) {
    // A ticket without an id never matches, not even a search for an empty id, because an empty
    // optional differs from every string.
    if (ticket && ticket->id == ticketId) return ticket;
  }
  return nullptr;
}

std::string ticketPersonName(const User* user) {
  // A missing part leaves only a blank that the trim removes: "Ann" with no last name gives "Ann".
  // No user, or neither name, gives "Unknown".
  const std::string joined = user ? user->firstName.value_or("") + " " + user->lastName.value_or("") : "";
  const std::string name(trimText(joined));
  return name.empty() ? "Unknown" : name;
}

void TicketDetailController::toast(const std::string& shown, const std::exception_ptr& failure) {
  notices_.post(UserNotificationSeverity::error, shown + describeException(failure).text);
}

// Can be called again with a newer object of the ticket. The ticket must not be null, as its name
// is read at once.
void TicketDetailController::adopt(std::shared_ptr<LineItem> ticket) {
  // The queue is made once and kept over later calls, so saves already waiting in it are not lost.
  if (!saves_) {
    saves_ = std::make_shared<Saves>();
    // The closure captures the container's ref and not this controller, so a queued save does not
    // depend on the controller being alive.
    saves_->queue =
        FieldQueue::create([ref = container().read(platform::containerRefProvider)](
                               std::string, TicketFieldSave save) { return savingFields(ref, std::move(save)); },
                           {.name = "ticket field", .describe = [](const std::string& key) { return key; }});
  }
  ticket_ = std::move(ticket);
  // While a name is being saved the text field keeps what the user typed; otherwise an update
  // arriving midway would put the old name back.
  if (!state_.savingName) state_.nameText = ticket_->name.value_or("");
}

void TicketDetailController::saveName() {
  const std::string name(trimText(state_.nameText));
  // Compared after trimming, so " Leak " on a ticket named "Leak" saves nothing. An empty name is
  // not saved either.
  if (name.empty() || name == ticket_->name.value_or("")) return;
  // Set before the save is queued, so that an adopt during the save already finds it and leaves
  // the text alone.
  state_.savingName = true;
  changed();
  Json fields = Json::object();
  fields["name"] = name;
  // The key joins ticket and field, as in "42:name", which keeps the name of a ticket apart from
  // its status and description in the queue.
  Future<void> saving = saves_->queue->putAndWait(ticket_->id.value_or("") + ":name", {ticket_, std::move(fields)});
  spawnHeld(awaitingSave(self<TicketDetailController>(), std::move(saving), true,
                         "Failed to update ticket name: ", "Failed to update name: "));
}

void TicketDetailController::updateStatus(ProcessingStatus status) {
  Json fields = Json::object();
  fields["status"] = std::string(status.toJson());
  // Status has no busy flag of its own, so awaitingSave is told below that this is not the name.
  Future<void> saving = saves_->queue->putAndWait(ticket_->id.value_or("") + ":status", {ticket_, std::move(fields)});
  spawnHeld(awaitingSave(self<TicketDetailController>(), std::move(saving), false,
                         "Failed to update ticket status: ", "Failed to update status: "));
}

void TicketDetailController::saveDescription(const std::string& editedText) {
  // The stored description carries the bug fields along with the text. They are parsed from the
  // current one and embedded around the edited text, since saving the text alone would drop them.
  const BugMetadata bugFields = BugMetadata::parse(ticket_->description);
  Json fields = Json::object();
  fields["description"] = bugFields.embed(std::string(trimText(editedText)));
  Future<void> saving =
      saves_->queue->putAndWait(ticket_->id.value_or("") + ":description", {ticket_, std::move(fields)});
  spawnHeld(awaitingSave(self<TicketDetailController>(), std::move(saving), false,
                         "Failed to update ticket description: ", "Failed to update description: "));
}

// `logged` and `shown` are two wordings of the same failure, for the log and for the user. The
// failure ends here and is not rethrown.
Future<void> TicketDetailController::awaitingSave(std::shared_ptr<TicketDetailController> self, Future<void> save,
                                                  bool isName, std::string logged, std::string shown) {
  // The save is the application's once asked for; this only tells the body how it ended.
  const std::exception_ptr failure = co_await platform::failureOf(std::move(save));
  if (failure) logError(logged + describeException(failure).text);
  // Cleared on success and failure alike, or adopt would go on ignoring new names.
  if (isName) self->state_.savingName = false;
  if (failure) self->toast(shown, failure);
  self->changed();
}

void TicketDetailController::addComment() {
  // One comment at a time: a second press while the first is being sent does nothing.
  if (state_.postingComment) return;
  std::string content(trimText(state_.commentText));
  if (content.empty()) return;
  state_.postingComment = true;
  changed();
  const platform::AsyncValue<std::shared_ptr<User>>& auth = container().read(authControllerProvider);
  // Null while no user value is available; the comment is then sent under the name "Unknown".
  const std::shared_ptr<User>* user = auth.value();
  spawnHeld(
      posting(self<TicketDetailController>(), std::move(content), ticketPersonName(user ? user->get() : nullptr)));
}

Future<void> TicketDetailController::posting(std::shared_ptr<TicketDetailController> self, std::string content,
                                             std::string sender) {
  // `content` is copied, not moved, because it is compared with the composer's text after the
  // send.
  Future<void> sending =
      postingComment(self->container().read(platform::containerRefProvider), self->ticket_, content, std::move(sender));
  const std::exception_ptr failure = co_await platform::failureOf(std::move(sending));
  if (failure) logError("Failed to add comment: " + describeException(failure).text);
  self->state_.postingComment = false;
  if (failure) {
    // On failure the composer is not touched, so the text is still there to send again.
    self->toast("Failed to add comment: ", failure);
  } else {
    // What was typed while the comment went out stays in the composer.
    const std::string typed(trimText(self->state_.commentText));
    // If "Done" was sent and the composer now holds "Done and tested", the first 4 characters are
    // cut and "and tested" stays. Text that no longer starts with the sent comment is kept whole.
    // The view points into `typed`, so it is copied into a string before that goes.
    const std::string_view after = std::string_view(typed).substr(typed.starts_with(content) ? content.size() : 0);
    self->state_.commentText = std::string(trimText(after));
  }
  self->changed();
}

void TicketDetailController::addAttachment() {
  // The flag is set only after a file is picked, so this check alone does not stop a second picker
  // from being asked for; attaching checks again.
  if (state_.uploadingAttachment) return;
  spawnHeld(attaching(self<TicketDetailController>()));
}

Future<void> TicketDetailController::attaching(std::shared_ptr<TicketDetailController> self) {
  platform::FileSelectorClient* selector = InstalledFileSelector::get();
  // Without an installed file selector the request ends quietly.
  if (!selector) co_return;
  Future<std::optional<PlatformFile>> choosing = FilePickerLock::pickFile(*selector, PickFilesOptions{});
  std::optional<PlatformFile> picked = co_await choosing;
  // Asked again because another upload may have started while the picker was open. A cancelled
  // picker also ends here, before the flag is set.
  if (!picked || self->state_.uploadingAttachment) co_return;
  self->state_.uploadingAttachment = true;
  self->changed();
  // The store's upload is not the body's: leaving the page does not stop it.
  Future<void> adding = self->container().notifier(ticketProvider).addAttachment(self->ticket_, std::move(*picked));
  const std::exception_ptr failure = co_await platform::failureOf(std::move(adding));
  if (failure) logError("Failed to add attachment: " + describeException(failure).text);
  // Reset before the failure is shown and on both outcomes, so another file can be added at once.
  self->state_.uploadingAttachment = false;
  if (failure) self->toast("Failed to add attachment: ", failure);
  self->changed();
}

const platform::NotifierProviderFamily<TicketDetailController, std::string> ticketDetailControllerProvider(
    "ticketDetailControllerProvider");

}  // namespace tessarel
