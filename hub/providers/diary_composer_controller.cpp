/*
 * Posts a comment from a composer to a daily log's thread while its field stays open for typing.
 * post() takes a snapshot of the text and audience and starts posting(), which shares ownership of
 * the controller. The request goes through sendOnce, with a check that can look for the comment in
 * the freshly read thread. After a success the sent part is cut from whatever the field holds by
 * then; a failure is reported and leaves the field as it is.
 */
#include "hub/providers/diary_composer_controller.h"

#include <exception>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/cadix_diary_thread.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/unconfirmed_write.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_scope.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;

// Whether the thread of `dailyLogId`, read afresh, holds a comment reading `body` that was not among `before`.
Future<bool> commentLanded(platform::ProviderContainer* container, std::string dailyLogId,
                           std::optional<std::set<std::string>> before, std::string body) {
  Future<std::vector<CadixDiaryComment>> reading = container->refresh(cadixDiaryThreadProvider(dailyLogId));
  const std::vector<CadixDiaryComment> comments = co_await reading;
  co_return holdsNew(comments, before, [&](const CadixDiaryComment& comment) { return comment.body == body; });
}

}  // namespace

const platform::NotifierProviderFamily<DiaryComposerController, std::string> diaryComposerControllerProvider(
    "diaryComposerControllerProvider");

std::string diaryTextAfterPost(const std::string& now, const std::string& sent) {
  // With "Pour done" sent, "Pour done  Next" becomes "Next", while "Pour was done" no longer
  // starts with the sent text and is kept whole.
  if (!now.starts_with(sent)) return now;
  // starts_with has shown that `now` is at least as long as `sent`, so the search starts within it
  // or at its end. Finding nothing means that only white space, or nothing, was added.
  const std::size_t next = now.find_first_not_of(" \t\n\r\f\v", sent.size());
  return next == std::string::npos ? std::string() : now.substr(next);
}

DiaryComposerController::DiaryComposerController(std::string dailyLogId) : dailyLogId_(std::move(dailyLogId)) {}

void DiaryComposerController::pickAudience(int index) {
  audienceIndex_ = index;
  changed();
}

CadixDiaryAudience DiaryComposerController::audience() const {
  // Any index other than 1 and 2 falls through to all, as pickAudience stores what it is given
  // without a range check.
  if (audienceIndex_ == 1) return CadixDiaryAudience::client;
  if (audienceIndex_ == 2) return CadixDiaryAudience::internal;
  return CadixDiaryAudience::all;
}

std::string DiaryComposerController::hint() const {
  return audienceIndex_ == 1 ? "Write for the client \u2014 this is on the record." : "Write to the site thread.";
}

Future<void> DiaryComposerController::post() {
  std::string body(tessarel::trimUnicodeSpace(text));
  // Unlike the entry form's save, a refused post shows no toast.
  if (body.empty() || posting_) return Future<void>::ready();
  posting_ = true;
  changed();
  // Two versions of the text go along: the trimmed body to send, and the raw `text` to find in the
  // field again. For "  ok " the body is "ok", but only "  ok " matches the start of the field.
  // The audience is read now, so picking another one during the post does not affect it.
  Future<void> flow = posting(self<DiaryComposerController>(), std::move(body), audience(), text);
  platform::SaveScope::application().run("Site thread post on daily log " + dailyLogId_, flow);
  hold(flow);
  return flow;
}

Future<void> DiaryComposerController::posting(std::shared_ptr<DiaryComposerController> self, std::string body,
                                              CadixDiaryAudience audience, std::string sent) {
  Future<void> attempt = [](std::shared_ptr<DiaryComposerController> self, std::string body,
                            CadixDiaryAudience audience, std::string sent) -> Future<void> {
    // Sent once: when its answer is lost the thread is read again before Post is offered.
    const std::string id = self->dailyLogId_;
    // `before` holds the comment ids cached before the answer is awaited. It keeps an older
    // comment with the same words from counting as this one: with one "Done" already in the
    // thread, only a further "Done" is a match.
    Future<std::optional<std::string>> sending = sendOnce(
        [](platform::ProviderContainer* container, std::string id, std::string body,
           CadixDiaryAudience audience) -> Future<void> {
          Future<CadixDiaryComment> posted = postDiaryComment(*container, id, body, audience);
          (void)co_await posted;
        }(&self->container(), id, body, audience),
        WriteLanding{
            "The comment was not confirmed", "the site thread",
            [container = &self->container(), id, before = cachedIds(self->container(), cadixDiaryThreadProvider(id)),
             body] { return commentLanded(container, id, before, body); }});
    // A failure is thrown from here, so the field is cut and the change published only for a
    // comment that went through or was found.
    const std::optional<std::string> found = co_await sending;
    // Listeners are not told yet: the changed() at the end covers the shorter text and the lowered
    // flag together.
    self->text = diaryTextAfterPost(self->text, sent);
    platform::publishChange(self->container(), {record_kind::comment, self->dailyLogId_});
    showCadixToast(self->container(), "Comment posted", found.value_or(""));
  }(self, std::move(body), std::move(audience), std::move(sent));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (failure) {
    // A cancellation is not a failed post: it is passed on to whoever awaits the flow, with no log
    // line and no toast.
    if (platform::isCancellation(failure)) std::rethrow_exception(failure);
    const std::string message = tessarel::describeException(failure).text;
    tessarel::logError("Diary comment post failed dailyLog=" + self->dailyLogId_ + ": " + message);
    if (const std::optional<std::string> told = unconfirmedText(failure)) {
      showCadixToast(self->container(), *told);
    } else {
      showCadixToast(self->container(), "Comment failed", message);
    }
  }
  // Shared by a success and a reported failure, so Post is offered again after either.
  self->posting_ = false;
  self->changed();
}

}  // namespace cadix
