#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "platform/state/provider_family.h"

namespace tessarel {
class Message;
}

namespace cadix {

// The comments of one issue. Writes change the list only after the server answered (no loading state), applied to
// the list held then (publishAccepted: a store in error reloads instead). Failures reach the caller with the list as
// it was. Main loop only; each call takes the current HTTP client; after disposal an answer changes nothing.
class CommentNotifier : public tessarel::platform::AsyncNotifier<std::vector<std::shared_ptr<tessarel::Message>>>,
                        public std::enable_shared_from_this<CommentNotifier> {
 public:
  using Comment = std::shared_ptr<tessarel::Message>;
  using Comments = std::vector<Comment>;

  explicit CommentNotifier(std::string issueId) : issueId_(std::move(issueId)) {}

  [[nodiscard]] tessarel::platform::Future<Comments> build() override;
  // Posts {"content", "sender"} (the caller decides both) and appends the created comment.
  [[nodiscard]] tessarel::platform::Future<void> addComment(std::string content, std::string sender);
  // Deletes by the comment's id; every entry with that id goes, and a comment not listed still sends the request.
  [[nodiscard]] tessarel::platform::Future<void> deleteComment(Comment comment);

 private:
  using Self = std::weak_ptr<CommentNotifier>;

  [[nodiscard]] static tessarel::platform::Future<Comments> load(tessarel::platform::Ref ref, std::string issueId);
  [[nodiscard]] static tessarel::platform::Future<void> adding(Self self, tessarel::platform::Ref ref,
                                                               std::string issueId, std::string content,
                                                               std::string sender);
  [[nodiscard]] static tessarel::platform::Future<void> deleting(Self self, tessarel::platform::Ref ref,
                                                                 std::string issueId, std::string commentId);

  std::string issueId_;
};

// One member per issue id, kept for the life of the program.
extern const tessarel::platform::AsyncNotifierProviderFamily<CommentNotifier, std::string> commentProvider;

}  // namespace cadix
