#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "canvas/src/controllers/helpers/value_notifier.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"

namespace tessarel {

class AssessmentFile;
class S3Object;

namespace platform {
class PdfDocument;
}

// The page navigator's own state beside the host's selection: the PDF behind the open file's thumbnails and the
// user's short-lived page pick. The document is opened through the engine under the file's source name, so the
// document viewer showing the same file shares it; the navigator only holds it and never closes it. Main loop
// only. Destroying the state drops a load under way and a pick not yet delivered.
class PageNavigatorState {
 public:
  static constexpr platform::Clock::Duration kPickSettle{100};

  PageNavigatorState() = default;
  ~PageNavigatorState();
  PageNavigatorState(const PageNavigatorState&) = delete;
  PageNavigatorState& operator=(const PageNavigatorState&) = delete;

  // The host's inputs, at creation and at each rebuild: another file loads afresh and drops a pending pick,
  // another preview object of the same file loads again when no document is held, another selected page drops a
  // pending pick.
  void update(std::shared_ptr<AssessmentFile> file, int selectedPage, int hostPageCount);

  // The user chose `index`: it shows as selected at once and reaches the pick listeners after kPickSettle without a
  // further pick, so that quick picks deliver only the last.
  void pickPage(int index);

  // Changes only, for as long as the subscription is held: each change the state makes on its own (a load ending, a
  // pick and its delivery), so that the view shows it. A listener may destroy the state.
  [[nodiscard]] platform::Subscription addListener(std::function<void()> listener);
  // Each pick once it has settled, with its page. A listener may destroy the state.
  [[nodiscard]] platform::Subscription addPickListener(std::function<void(int)> listener);

  [[nodiscard]] int pageCount() const { return pageCount_; }
  [[nodiscard]] bool loading() const { return loading_; }
  [[nodiscard]] const std::optional<std::string>& loadedFileId() const { return loadedFileId_; }
  [[nodiscard]] const std::shared_ptr<platform::PdfDocument>& document() const { return document_; }
  [[nodiscard]] std::optional<int> pendingPage() const { return pendingPage_; }
  // The pending pick when there is one, else the host's page.
  [[nodiscard]] int effectiveSelectedPage() const { return pendingPage_.value_or(selectedPage_); }

 private:
  void loadIfNeeded();
  void dropPendingPick();
  [[nodiscard]] static platform::Future<void> load(platform::CancellationToken token, PageNavigatorState* self,
                                                   std::shared_ptr<AssessmentFile> file,
                                                   std::shared_ptr<S3Object> source);

  ValueNotifier<std::uint64_t> changes_{0};
  // The last pick delivered.
  ValueNotifier<int> picks_{0};
  std::shared_ptr<AssessmentFile> file_;
  std::optional<std::string> previewId_;
  int selectedPage_ = 0;
  int hostPageCount_ = 0;
  bool hasInputs_ = false;

  std::shared_ptr<platform::PdfDocument> document_;
  int pageCount_ = 1;
  bool loading_ = false;
  std::optional<std::string> loadedFileId_;
  std::optional<int> pendingPage_;
  platform::Timer pickTimer_;

  platform::CancellationScope scope_;
  std::unique_ptr<platform::CancellationScope> loadScope_;
};

}  // namespace tessarel
