#pragma once

#include <functional>
#include <memory>
#include <string>

#include "hub/models/cadix_diary_comment.h"
#include "platform/async/future.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The state and the post of a daily-log entry's site-thread composer: the text as typed, the audience index (0 all,
// 1 client, 2 internal) and the posting flag. The post runs in the application's saves scope, so a composer that
// goes meanwhile cancels neither the request nor the thread's reload; the composer calls detach(). Holds no view.
// Main loop only; the container outlives it.
class DiaryComposerController : public std::enable_shared_from_this<DiaryComposerController> {
 public:
  static std::shared_ptr<DiaryComposerController> create(tessarel::platform::ProviderContainer& container,
                                                         std::string dailyLogId);

  // Runs after each change of the posting flag, and after a post cleared the text.
  void onChanged(std::function<void()> changed) { changed_ = std::move(changed); }
  void detach();

  std::string text;

  [[nodiscard]] int audienceIndex() const { return audienceIndex_; }
  void pickAudience(int index) { audienceIndex_ = index; }
  [[nodiscard]] CadixDiaryAudience audience() const;
  // "Write for the client — this is on the record." for the client, else "Write to the site thread.".
  [[nodiscard]] std::string hint() const;
  [[nodiscard]] bool posting() const { return posting_; }
  // "Posting…" while posting, else "Post".
  [[nodiscard]] std::string postLabel() const { return posting_ ? "Posting\u2026" : "Post"; }

  // Sends nothing for blank text or while a post runs; else posts the trimmed text, clears it, reloads the thread
  // and shows "Comment posted". A failure is logged and shown as "Comment failed"; the text stays. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> post();

 private:
  DiaryComposerController(tessarel::platform::ProviderContainer& container, std::string dailyLogId);
  static tessarel::platform::Future<void> posting(std::shared_ptr<DiaryComposerController> self, std::string body,
                                                  CadixDiaryAudience audience);
  void changed() const;

  tessarel::platform::ProviderContainer& container_;
  std::string dailyLogId_;
  int audienceIndex_ = 0;
  bool posting_ = false;
  bool shown_ = true;
  std::function<void()> changed_;
};

}  // namespace cadix
