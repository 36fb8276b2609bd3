#pragma once

#include <memory>
#include <string>

#include "hub/models/cadix_diary_comment.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"

namespace cadix {

// The state and the post of a daily-log entry's site-thread composer: the text as typed, the audience index (0 all,
// 1 client, 2 internal) and the posting flag. Keyed by the entry's id, so every composer of the entry (a thread made
// again, the inspector's and the page's) shows the same text and post. The field stays editable while a post runs; a
// post that went through takes away only the text it sent. The post runs in the application's saves scope and holds
// the controller, so a composer that goes meanwhile cancels neither the request nor the thread's reload. Holds no
// view. Main loop only.
class DiaryComposerController final : public tessarel::platform::ControllerNotifier {
 public:
  explicit DiaryComposerController(std::string dailyLogId);

  // As typed, written by the composer on every key.
  std::string text;

  [[nodiscard]] int audienceIndex() const { return audienceIndex_; }
  void pickAudience(int index);
  [[nodiscard]] CadixDiaryAudience audience() const;
  // "Write for the client — this is on the record." for the client, else "Write to the site thread.".
  [[nodiscard]] std::string hint() const;
  [[nodiscard]] bool posting() const { return posting_; }
  // "Posting…" while posting, else "Post".
  [[nodiscard]] std::string postLabel() const { return posting_ ? "Posting\u2026" : "Post"; }

  // Sends nothing for blank text or while a post runs; else posts the trimmed text, reloads the thread and shows
  // "Comment posted", and takes the sent text out of the field: what was typed after it while the post ran stays. A
  // failure is logged and shown as "Comment failed"; the text stays. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> post();

 private:
  static tessarel::platform::Future<void> posting(std::shared_ptr<DiaryComposerController> self, std::string body,
                                                  CadixDiaryAudience audience, std::string sent);

  std::string dailyLogId_;
  int audienceIndex_ = 0;
  bool posting_ = false;
};

extern const tessarel::platform::NotifierProviderFamily<DiaryComposerController, std::string>
    diaryComposerControllerProvider;

// The composer's text once `sent` (the text as it was when it was posted) went through: what was typed after it, its
// leading ASCII white space dropped; all of `now` when the sent part was changed meanwhile.
[[nodiscard]] std::string diaryTextAfterPost(const std::string& now, const std::string& sent);

}  // namespace cadix
