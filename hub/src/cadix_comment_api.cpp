/*
 * Reads and writes issue comments and daily log threads over HTTP, with two degrees of strictness.
 * Issue replies must have the expected shape or the call fails, whereas an unreadable diary thread
 * is taken as empty. Each method starts its request and passes the pending reply to a decoding
 * coroutine, writes going through acceptedWrite on the way.
 */
#include "hub/src/cadix_comment_api.h"

#include <optional>
#include <utility>

#include "hub/src/cadix_write_answer.h"
#include "platform/http/url_encoding.h"
#include "platform/json/format_error.h"
#include "platform/state/state_error.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/message.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::Json;
using Comment = CadixCommentApi::Comment;

std::string issueCommentsUrl(const std::string& issueId) {
  return tessarel::goApiUrl("/go-api/pm/issues/" + platform::encodePathSegment(issueId) + "/comments");
}

// Differs from the issue URL only in the owner segment; both end in "/comments", so the ids of the
// two kinds must not be mixed up.
std::string diaryUrl(const std::string& dailyLogId) {
  return tessarel::goApiUrl("/go-api/pm/daily-logs/" + platform::encodePathSegment(dailyLogId) + "/comments");
}

// The strict reader: one bad element fails the whole list, so a caller never receives a silently
// shortened one.
platform::Future<std::vector<Comment>> commentsOf(platform::Future<tessarel::HttpResponse> sending) {
  const tessarel::HttpResponse response = co_await sending;
  co_return tessarel::decodeStrictList<tessarel::Message>(tessarel::replyArray(response, "comments"), "comment");
}

// The decoded message is put in a shared pointer, the form in which the list also delivers its
// comments.
platform::Future<Comment> commentOf(platform::Future<tessarel::HttpResponse> sending) {
  const tessarel::HttpResponse response = co_await sending;
  co_return std::make_shared<tessarel::Message>(
      tessarel::Message::fromJson(tessarel::replyObject(response, "comment")));
}

// The body as JSON; none for an empty body and for text that is no JSON, which the diary reads as no value.
std::optional<Json> lenientBody(const tessarel::HttpResponse& response) {
  try {
    // Only the parse error is turned into "no value"; any other exception still reaches the
    // caller. The request's own failure was already thrown by the co_await before this is called.
    return response.json();
  } catch (const tessarel::FormatError&) {
    return std::nullopt;
  }
}

platform::Future<std::vector<CadixDiaryComment>> threadOf(platform::Future<tessarel::HttpResponse> sending) {
  const tessarel::HttpResponse response = co_await sending;
  const std::optional<Json> body = lenientBody(response);
  std::vector<CadixDiaryComment> thread;
  // An empty body, malformed text and a JSON object all end here with an empty thread, which the
  // caller cannot tell from a log without comments.
  if (!body || !body->is_array()) co_return thread;
  // Non-object elements are skipped, but an exception from fromJson fails the whole thread.
  for (const Json* element : tessarel::objectElements(*body)) thread.push_back(CadixDiaryComment::fromJson(*element));
  co_return thread;
}

platform::Future<CadixDiaryComment> diaryCommentOf(platform::Future<tessarel::HttpResponse> sending) {
  const tessarel::HttpResponse response = co_await sending;
  const std::optional<Json> body = lenientBody(response);
  // A create must deliver the new comment, so the leniency stops here: where the thread reader
  // would return nothing, this throws. Malformed text therefore surfaces as this StateError, not
  // as a FormatError.
  if (!body || !body->is_object()) throw platform::StateError(kDiaryCommentWithoutBody);
  co_return CadixDiaryComment::fromJson(*body);
}

}  // namespace

CadixCommentApi::CadixCommentApi(std::shared_ptr<tessarel::HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<std::vector<Comment>> CadixCommentApi::list(std::string issueId) const {
  return commentsOf(client_->get(issueCommentsUrl(issueId), "listPMIssueComments"));
}

// Content and sender are sent exactly as given; an empty text is not refused here. The operation
// name only labels the request and does not change the URL or the body.
platform::Future<Comment> CadixCommentApi::create(std::string issueId, std::string content, std::string sender,
                                                  std::string operationName) const {
  Json body = Json::object();
  body["content"] = std::move(content);
  body["sender"] = std::move(sender);
  return commentOf(acceptedWrite(client_->post(issueCommentsUrl(issueId), std::move(body), std::move(operationName))));
}

platform::Future<void> CadixCommentApi::remove(std::string issueId, std::string commentId) const {
  // The comment is addressed beneath its issue, so both ids are needed, each encoded as its own
  // segment.
  return tessarel::emptyReply(acceptedWrite(client_->delete_(
      issueCommentsUrl(issueId) + "/" + platform::encodePathSegment(commentId), std::nullopt, "deletePMIssueComment")));
}

platform::Future<std::vector<CadixDiaryComment>> CadixCommentApi::diaryThread(std::string dailyLogId) const {
  return threadOf(client_->get(diaryUrl(dailyLogId), "listCadixDiaryThread"));
}

platform::Future<CadixDiaryComment> CadixCommentApi::postDiaryComment(std::string dailyLogId, std::string body,
                                                                      CadixDiaryAudience audience) const {
  Json request = Json::object();
  request["body"] = std::move(body);
  // The audience travels as its wire text; the explicit std::string makes the JSON value own a
  // copy.
  request["audience"] = std::string(wireValue(audience));
  return diaryCommentOf(
      acceptedWrite(client_->post(diaryUrl(dailyLogId), std::move(request), "createCadixDiaryComment")));
}

}  // namespace cadix
