#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/models/assessment_todos_page.h"
#include "shared/src/models/processing_status.h"

namespace tessarel {

class LineItem;

// What uploadAttachment throws when the upload gave no assessment file.
inline constexpr const char* kTodoUploadWithoutFileMessage = "The file upload did not produce an assessment file.";

// An assessment's todos, page by page: the list so far, the server's counts, and the operations that change a todo.
// Each operation reads the current HTTP client, so a client rebuilt for another user is used from the next call.
// Main loop only. Nothing here logs a failure or shows it, except where noted: each operation restores the data it
// started from (or leaves it) and raises the error to its caller. Operations are not coordinated with each other;
// the one that completes last writes the state. Calls that finish after disposal change nothing.
class AssessmentTodosNotifier : public platform::AsyncNotifier<AssessmentTodosState>,
                                public std::enable_shared_from_this<AssessmentTodosNotifier> {
 public:
  explicit AssessmentTodosNotifier(std::string assessmentId) : assessmentId_(std::move(assessmentId)) {}

  // Page 1 without completed todos.
  [[nodiscard]] platform::Future<AssessmentTodosState> build() override;
  // Reloads pages 1 to the loaded page with the filter in force; the old data stays shown meanwhile and is kept on
  // a failure.
  [[nodiscard]] platform::Future<void> refresh();
  // Appends the next page; nothing without data, without a further page, or while one is loading.
  [[nodiscard]] platform::Future<void> loadMore();
  // Reloads page 1 with the filter switched, passing through loading; nothing when the filter already holds.
  [[nodiscard]] platform::Future<void> setIncludeCompleted(bool includeCompleted);
  // The todo as the server stored it, swapped into the list, then a refresh. A change the server accepted is never
  // reported as failed: a refresh failing after it is logged as a warning.
  [[nodiscard]] platform::Future<LineItem> updateStatus(std::shared_ptr<LineItem> todo, ProcessingStatus status);
  // The todo with its new message as the server stored it, swapped into the list (while it is listed); no refresh.
  [[nodiscard]] platform::Future<LineItem> addMessage(std::shared_ptr<LineItem> todo, std::string text);
  // Stores the file by its hash, attaches it to the todo (and so to the assessment), indexes it, refreshes and makes
  // the user's file lists reload. A refresh failing after the attachment was made is logged as a warning.
  [[nodiscard]] platform::Future<void> uploadAttachment(std::shared_ptr<LineItem> todo, PlatformFile file);

  // Fetches pages 1 to `lastPage` in order, stopping after the first that has no further page; the counts come
  // from the last page fetched, `loadedPage` is the last page that had todos (or 1).
  [[nodiscard]] static platform::Future<AssessmentTodosState> loadThroughPage(platform::Ref ref,
                                                                              std::string assessmentId,
                                                                              std::int64_t lastPage,
                                                                              bool includeCompleted);

 private:
  using Self = std::weak_ptr<AssessmentTodosNotifier>;

  [[nodiscard]] static platform::Future<AssessmentTodosState> building(platform::Ref ref, std::string assessmentId);
  [[nodiscard]] static platform::Future<void> refreshing(Self self, platform::Ref ref, std::string assessmentId);
  [[nodiscard]] static platform::Future<void> awaitFirstLoad(platform::Future<AssessmentTodosState> loading);
  [[nodiscard]] static platform::Future<void> loadingMore(Self self, platform::Ref ref, std::string assessmentId,
                                                          AssessmentTodosState from);
  [[nodiscard]] static platform::Future<void> switchingFilter(Self self, platform::Ref ref, std::string assessmentId,
                                                              bool includeCompleted);
  [[nodiscard]] static platform::Future<LineItem> updatingStatus(Self self, platform::Ref ref, std::string assessmentId,
                                                                 std::string todoId, ProcessingStatus status);
  [[nodiscard]] static platform::Future<LineItem> addingMessage(Self self, platform::Ref ref, std::string assessmentId,
                                                                std::string todoId, std::string text);
  [[nodiscard]] static platform::Future<void> uploading(Self self, platform::Ref ref, std::string assessmentId,
                                                        std::string todoId, PlatformFile file);
  // Refreshes through the notifier while it lives; a failure is logged as a warning, never raised.
  [[nodiscard]] static platform::Future<void> refreshAfterChange(Self self, std::string what);

  // Swaps each todo with the updated one's id for it, in place; nothing without data.
  void replace(const LineItem& updated);

  std::string assessmentId_;
};

// "assessmentTodosProvider(<id>)": kept while the container lives; a failed load is not retried.
extern const platform::AsyncNotifierProviderFamily<AssessmentTodosNotifier, std::string> assessmentTodosProvider;

// Reloads the assessment's todos after its change stream announced a change. Never fails: a failure is logged as a
// warning.
[[nodiscard]] platform::Future<void> refreshTodosAfterChangeEvent(platform::Ref ref, std::string assessmentId);

}  // namespace tessarel
