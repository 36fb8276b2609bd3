/*
 * A public method builds the URL and the JSON body, and a coroutine awaits the client and reads
 * the answer into the mailbox models. Listing, labels, counts, batches and new drafts are
 * addressed by an alias's local part; the other calls by a message id. Saving and sending drafts
 * tell a lost answer from a refused one, while markRead and batch let the client's errors through
 * as they are. Page decoding is the one step handed to the worker pool.
 */
#include "shared/src/mailbox/api/mailbox_api.h"

#include <chrono>
#include <utility>

#include "platform/async/worker.h"
#include "platform/http/url_encoding.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/api/retry_config.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

using platform::Future;
using namespace std::chrono_literals;
using Client = std::shared_ptr<HttpClientWrapper>;

// A send is never repeated: a second attempt after a cut connection could mail the recipients twice.
constexpr RetryConfig kSendOnce{.maxAttempts = 1, .initialDelay = 1s, .backoffMultiplier = 2.0, .maxDelay = 30s};
// With a single attempt this is the whole wait for an answer; a shorter limit would leave more
// sends with an unknown outcome, as no retry can settle them.
constexpr std::chrono::milliseconds kSendTimeout = 90s;

// Only the local part is encoded; the suffix is appended as it is so that its slashes still
// separate segments. aliasUri("info", "/messages/batch") asks for
// "/go-api/email-aliases/info/messages/batch". The public methods call this before their coroutine
// starts, so an exception from the encoding leaves the method directly and not through the future.
std::string aliasUri(const std::string& localPart, std::string_view suffix) {
  return goApiUrl("/go-api/email-aliases/" + platform::encodePathSegmentKeepingMarks(localPart) + std::string(suffix));
}

// Follows the same rule as aliasUri: the id is encoded as one segment, and the suffix must already
// be in URL form.
std::string messageUri(const std::string& messageId, std::string_view suffix = {}) {
  return goApiUrl("/go-api/email-messages/" + platform::encodePathSegmentKeepingMarks(messageId) + std::string(suffix));
}

// A body's object; an empty body is null, so no object either.
Json objectOf(const HttpResponse& response, std::string_view what) { return replyObject(response, what); }

// Gives an empty list when readArray finds no array under the key. Entries that are not objects
// are skipped, so the result can be shorter than the space reserved. `list` points into `body`,
// which must stay alive during the loop.
std::vector<MailboxMessage> messagesUnder(const Json& body, std::string_view key) {
  std::vector<MailboxMessage> messages;
  if (const Json* list = readArray(body, key)) {
    messages.reserve(list->size());
    for (const Json& element : *list) {
      if (element.is_object()) messages.push_back(MailboxMessage::fromJson(element));
    }
  }
  return messages;
}

// "message" when present (and then an object), else the body itself.
MailboxMessage draftOf(const HttpResponse& response, std::string_view what) {
  const Json body = objectOf(response, what);
  // `message` points into `body`, so the parsed body has to stay a named local until fromJson has
  // read it.
  const Json* message = readObject(body, "message");
  return MailboxMessage::fromJson(message ? *message : body);
}

// Filters that are blank after trimming are left out. With label " Bills ", query "  ", unreadOnly
// set and cursor "c1", the text after the folder is "&label=Bills&unread=true&after=c1". The
// cursor is not trimmed, since it has to go back exactly as the server gave it.
std::string listQuery(MailboxFolder folder, const std::string& label, const std::string& query, bool unreadOnly,
                      const std::string& cursor) {
  std::string text = "folder=" + platform::encodeQueryValue(folder.name());
  const std::string_view trimmedLabel = trimUnicodeSpace(label);
  if (!trimmedLabel.empty()) text += "&label=" + platform::encodeQueryValue(trimmedLabel);
  if (unreadOnly) text += "&unread=true";
  const std::string_view trimmedQuery = trimUnicodeSpace(query);
  if (!trimmedQuery.empty()) text += "&q=" + platform::encodeQueryValue(trimmedQuery);
  if (!cursor.empty()) text += "&after=" + platform::encodeQueryValue(cursor);
  return text;
}

// In UTC with milliseconds, as the backend reads a time: finer digits are dropped.
std::string scheduledText(const DateTime& at) {
  const std::int64_t micros = at.microsecondsSinceEpoch();
  // Division truncates toward zero, so a negative remainder needs one more step down to round
  // toward the past: 1500 gives 1, -1500 gives -1 - 1 = -2, and -2000 stays -2. Without it, times
  // before 1970 would move forward.
  const std::int64_t millis = micros / 1000 - (micros % 1000 < 0 ? 1 : 0);
  return DateTime::fromMicrosecondsSinceEpoch(millis * 1000, true).toIso8601Utc();
}

Future<MailboxMessagePage> mailboxListing(Client client, std::string url) {
  Future<HttpResponse> getting = client->get(std::move(url), "listMailbox");
  // Not const, unlike in the other coroutines, so that the response can be moved to the worker and
  // a large body is not copied.
  HttpResponse response = co_await getting;
  // A page can run to megabytes: it is parsed and read into its messages on the worker pool, not on the loop that
  // draws.
  Future<MailboxMessagePage> decoding = platform::runOnWorker(&MailboxApi::decodePage, std::move(response));
  co_return co_await decoding;
}

Future<MailboxMessage> gettingMessage(Client client, std::string url) {
  Future<HttpResponse> getting = client->get(std::move(url), "getMailboxMessage");
  const HttpResponse response = co_await getting;
  co_return MailboxMessage::fromJson(objectOf(response, "getMailboxMessage"));
}

Future<std::vector<MailboxMessage>> gettingThread(Client client, std::string url) {
  Future<HttpResponse> getting = client->get(std::move(url), "getMailboxThread");
  const HttpResponse response = co_await getting;
  co_return messagesUnder(objectOf(response, "getMailboxThread"), "messages");
}

// The answer's body is not read: a reply that the client does not turn into an error counts as
// done.
Future<void> markingRead(Client client, std::string url) {
  Future<HttpResponse> posting = client->post(std::move(url), Json{{"read", true}}, "markMailboxRead");
  (void)co_await posting;
}

Future<std::vector<MailboxLabel>> gettingLabels(Client client, std::string url) {
  Future<HttpResponse> getting = client->get(std::move(url), "mailboxLabels");
  const HttpResponse response = co_await getting;
  const Json body = objectOf(response, "mailboxLabels");
  std::vector<MailboxLabel> labels;
  if (const Json* list = readArray(body, "labels")) {
    for (const Json& element : *list) {
      if (!element.is_object()) continue;
      MailboxLabel label = MailboxLabel::fromJson(element);
      // A label without a name is dropped.
      if (!label.name.empty()) labels.push_back(std::move(label));
    }
  }
  co_return labels;
}

Future<MailboxCounts> gettingCounts(Client client, std::string url) {
  Future<HttpResponse> getting = client->get(std::move(url), "mailboxCounts");
  const HttpResponse response = co_await getting;
  co_return MailboxCounts::fromJson(objectOf(response, "mailboxCounts"));
}

Future<std::int64_t> batching(Client client, std::string url, Json body) {
  Future<HttpResponse> posting = client->post(std::move(url), std::move(body), "mailboxBatch");
  const HttpResponse response = co_await posting;
  // A reply without the count also gives 0, so 0 does not prove that no message changed.
  co_return readInt(objectOf(response, "mailboxBatch"), "updated").value_or(0);
}

Future<MailboxMessage> creatingDraft(Client client, std::string url, Json body) {
  Future<HttpResponse> posting = confirmedOrNot(client->post(std::move(url), std::move(body), "createMailboxDraft"),
                                                "Saving the draft was not confirmed");
  const HttpResponse response = co_await posting;
  // Called for its exception alone; the result is not used. It has to come before draftOf, which
  // parses the response again and would otherwise read a refusing body as a draft.
  acceptedOrRefused(objectOf(response, "createMailboxDraft"), "The draft was not saved.");
  co_return draftOf(response, "createMailboxDraft");
}

Future<MailboxMessage> updatingDraft(Client client, std::string url, Json body) {
  // The client repeats a PUT whose answer was lost; when none came at all, the draft may still have been saved.
  Future<HttpResponse> putting = confirmedOrNot(client->put(std::move(url), "updateMailboxDraft", std::move(body)),
                                                "Saving the draft was not confirmed");
  const HttpResponse response = co_await putting;
  acceptedOrRefused(objectOf(response, "updateMailboxDraft"), "The draft was not saved.");
  co_return draftOf(response, "updateMailboxDraft");
}

// A reply that names no status says it was sent only through the message it returns.
std::optional<std::string> statusOfMessage(const std::optional<MailboxMessage>& message) {
  // Yields a status only for a message known to be sent or scheduled, and "SENT" wins if both
  // hold. One that is still a draft gives nothing, which `sending` treats as not confirmed.
  if (!message) return std::nullopt;
  if (message->status == "SENT") return "sent";
  if (message->isScheduled()) return "scheduled";
  return std::nullopt;
}

// Settles the outcome in a fixed order: a lost answer, then a refusal, then the reply's own
// "status", then the status of the returned message. A result is returned only when one of the
// last two names the outcome, so callers never get one with an unset status.
Future<MailboxSendResult> sending(Client client, std::string url, Json body) {
  Future<HttpResponse> posting =
      confirmedOrNot(client->post(std::move(url), std::move(body), "sendMailboxDraft", kSendOnce, kSendTimeout),
                     std::string(kSendNotConfirmed));
  const HttpResponse response = co_await posting;
  const Json reply = objectOf(response, "sendMailboxDraft");
  acceptedOrRefused(reply, "The message was not sent.");
  MailboxSendResult result;
  // Looks the value up without demanding a type: a "message" that is null or not an object is
  // passed over, so its shape alone does not turn an accepted send into an error.
  if (const Json* message = findValue(reply, "message"); message && message->is_object()) {
    result.message = MailboxMessage::fromJson(*message);
  }
  std::optional<std::string> status = readString(reply, "status");
  // {"message": {"status": "SENT"}} without a top-level status gives "sent". A top-level status is
  // taken as it stands, even where the message says something else.
  if (!status) status = statusOfMessage(result.message);
  // An answer that says neither leaves the send unknown, as a lost one does.
  if (!status) throw NotConfirmedError(std::string(kSendNotConfirmed));
  result.status = std::move(*status);
  co_return result;
}

}  // namespace

// Uses nothing but the response, with no client or member state, which lets it run on a worker
// thread. A missing "nextCursor" becomes "", and listMessages sends no "after" for an empty
// cursor, so a caller that pages on has to stop there or it asks for the first page again.
MailboxMessagePage MailboxApi::decodePage(const HttpResponse& response) {
  const Json body = objectOf(response, "listMailbox");
  return MailboxMessagePage{.messages = messagesUnder(body, "messages"),
                            .nextCursor = readString(body, "nextCursor").value_or("")};
}

Future<MailboxMessagePage> MailboxApi::listMessages(std::string localPart, std::string cursor, MailboxFolder folder,
                                                    std::string label, std::string query, bool unreadOnly) const {
  return mailboxListing(client_,
                        aliasUri(localPart, "/messages") + "?" + listQuery(folder, label, query, unreadOnly, cursor));
}

Future<MailboxMessage> MailboxApi::getMessage(std::string messageId) const {
  return gettingMessage(client_, messageUri(messageId));
}

Future<std::vector<MailboxMessage>> MailboxApi::getThread(std::string messageId) const {
  return gettingThread(client_, messageUri(messageId, "/thread"));
}

Future<void> MailboxApi::markRead(std::string messageId) const {
  return markingRead(client_, messageUri(messageId, "/read"));
}

Future<std::vector<MailboxLabel>> MailboxApi::labels(std::string localPart) const {
  return gettingLabels(client_, aliasUri(localPart, "/labels"));
}

Future<MailboxCounts> MailboxApi::counts(std::string localPart) const {
  return gettingCounts(client_, aliasUri(localPart, "/counts"));
}

Future<std::int64_t> MailboxApi::batch(std::string localPart, std::vector<std::string> messageIds, MailboxBatchOp op,
                                       std::optional<std::string> label) const {
  Json body{{"messageIds", std::move(messageIds)}, {"op", op.op()}};
  // An absent label and an empty one are treated alike: the key is left out.
  if (label && !label->empty()) body["label"] = *label;
  return batching(client_, aliasUri(localPart, "/messages/batch"), std::move(body));
}

Future<MailboxMessage> MailboxApi::createDraft(std::string localPart, MailboxDraftInput input) const {
  return creatingDraft(client_, aliasUri(localPart, "/drafts"), input.toJson());
}

// Needs the id of an existing draft, whereas createDraft takes the alias. The input is turned into
// JSON before the coroutine starts, so the request does not depend on `input` living on.
Future<MailboxMessage> MailboxApi::updateDraft(std::string messageId, MailboxDraftInput input) const {
  return updatingDraft(client_, messageUri(messageId, "/draft"), input.toJson());
}

Future<MailboxSendResult> MailboxApi::sendDraft(std::string messageId, std::optional<DateTime> scheduledAt) const {
  // Without a time the body is {} and not null. With one, it carries the time cut to milliseconds:
  // a fraction of .123456 seconds goes out as .123.
  Json body = Json::object();
  if (scheduledAt) body["scheduledAt"] = scheduledText(*scheduledAt);
  return sending(client_, messageUri(messageId, "/send"), std::move(body));
}

}  // namespace tessarel
