/*
 * Loads one issue's comments and sends additions and deletions to the server through an API object
 * built for each call. The public methods hand a weak pointer to the notifier, its ref and copies
 * of the arguments to static coroutines, so a pending request neither keeps the notifier alive nor
 * touches its members. The list is changed only after the awaited answer, so a failed request
 * throws past that step and leaves the list alone.
 */
#include "hub/providers/comment_notifier.h"

#include <utility>

#include "hub/providers/held_list.h"
#include "hub/src/cadix_comment_api.h"
#include "platform/state/async_notifier_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/models/message.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using Client = std::shared_ptr<tessarel::HttpClientWrapper>;
using Comments = CommentNotifier::Comments;

}  // namespace

Future<Comments> CommentNotifier::build() { return load(ref(), issueId_); }

Future<Comments> CommentNotifier::load(platform::Ref ref, std::string issueId) {
  Future<Client> reading = ref.future(tessarel::httpClientProvider);
  Client client = co_await reading;
  Future<Comments> listing = CadixCommentApi(std::move(client)).list(std::move(issueId));
  co_return co_await listing;
}

Future<void> CommentNotifier::addComment(std::string content, std::string sender) {
  return adding(weak_from_this(), ref(), issueId_, std::move(content), std::move(sender));
}

Future<void> CommentNotifier::adding(Self self, platform::Ref ref, std::string issueId, std::string content,
                                     std::string sender) {
  Future<Client> reading = ref.future(tessarel::httpClientProvider);
  Client client = co_await reading;
  Future<Comment> posting =
      CadixCommentApi(std::move(client)).create(std::move(issueId), std::move(content), std::move(sender));
  // Awaited before the list is touched: the entry appended is the server's own record, with what
  // the server filled in, not one built from the arguments.
  Comment created = co_await posting;
  publishAccepted(self.lock(), ref, [&created](Comments& list) { list.push_back(created); });
}

Future<void> CommentNotifier::deleteComment(Comment comment) {
  return deleting(weak_from_this(), ref(), issueId_, comment ? comment->id.value_or("") : std::string());
}

Future<void> CommentNotifier::deleting(Self self, platform::Ref ref, std::string issueId, std::string commentId) {
  Future<Client> reading = ref.future(tessarel::httpClientProvider);
  Client client = co_await reading;
  // The issue id is moved away, but the comment id is passed as a copy because the lambda below
  // still compares against it once the server has answered.
  Future<void> removing = CadixCommentApi(std::move(client)).remove(std::move(issueId), commentId);
  co_await removing;
  publishAccepted(self.lock(), ref, [&commentId](Comments& list) { dropEveryWithId(list, commentId); });
}

const platform::AsyncNotifierProviderFamily<CommentNotifier, std::string> commentProvider =
    platform::AsyncNotifierProviderFamily<CommentNotifier, std::string>("commentProvider").autoDispose(false);

}  // namespace cadix
