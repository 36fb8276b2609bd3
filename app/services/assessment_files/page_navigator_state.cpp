/*
 * Keeps the PDF behind the thumbnails and the user's pending page pick in step with the host's
 * inputs. update compares new inputs with the stored ones and, for another file or preview, has
 * loadIfNeeded take the host's count, reuse the held document or spawn load. Picks go through a
 * timer before they reach listeners. Load and timer both hold a raw pointer to the state, so
 * cancellation must be checked before members are touched after a wait or a callback.
 */
#include "app/services/assessment_files/page_navigator_state.h"

#include <stdexcept>
#include <utility>

#include "app/services/assessment_files/page_navigator_rules.h"
#include "app/services/pdf_document_source.h"
#include "platform/async/owned_work.h"
#include "platform/pdf/pdf_engine.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/s3_object_loader.h"

namespace tessarel {

namespace {

// A missing preview counts as a value of its own, apart from a preview without an id.
std::optional<std::string> previewIdOf(const AssessmentFile& file) {
  if (!file.previewFile) return std::nullopt;
  return "preview:" + file.previewFile->id.value_or("");
}

}  // namespace

// The timer's callback captures `this` and a running load holds it as `self`; cancelling both
// keeps them from using a destroyed state.
PageNavigatorState::~PageNavigatorState() {
  pickTimer_.cancel();
  scope_.cancel();
}

void PageNavigatorState::update(std::shared_ptr<AssessmentFile> file, int selectedPage, int hostPageCount) {
  if (!file) return;
  const bool first = !hasInputs_;
  // `first` is tested before file_ is read, since file_ is still null on the first call.
  const bool otherFile = first || file_->id.value_or("") != file->id.value_or("");
  // Limited to the same file, because another file triggers a load anyway.
  const bool otherPreview = !otherFile && previewIdOf(*file_) != previewIdOf(*file);
  const bool otherPage = !first && selectedPage != selectedPage_;
  hasInputs_ = true;
  // The comparisons above need the old members, so they must come before these assignments; `file`
  // is empty after the move.
  file_ = std::move(file);
  selectedPage_ = selectedPage;
  hostPageCount_ = hostPageCount;
  if (otherFile) {
    // A pick made on the file before names one of its pages, not of this one.
    pickTimer_.cancel();
    dropPendingPick();
  } else if (otherPage) {
    dropPendingPick();
  }
  if (otherFile || otherPreview) loadIfNeeded();
}

void PageNavigatorState::loadIfNeeded() {
  const std::string fileId = file_->id.value_or("");
  // A load under way for another file is of no more use, even if the new file turns out to need no
  // load.
  if (loadScope_ && loadedFileId_ != fileId) {
    loadScope_->cancel();
    loadScope_.reset();
  }
  const PageNavigatorFileKind kind = PageNavigatorRules::kindOf(*file_);
  if (!kind.renderable) {
    // This copy is taken only on a file or preview change. PageNavigatorRules::displayedCount
    // reads the host's number directly for such kinds.
    pageCount_ = hostPageCount_;
    loading_ = false;
    return;
  }
  if (loadedFileId_ == fileId && document_) {
    // Back to the file whose document is held after another file set the count.
    pageCount_ = document_->pageCount();
    loading_ = false;
    return;
  }
  std::shared_ptr<S3Object> source = file_->previewFile ? file_->previewFile : file_->file;
  // Reached by a PDF known only by its name, with nothing stored to fetch.
  if (!source) {
    pageCount_ = hostPageCount_;
    loading_ = false;
    return;
  }
  // A scope still set here belongs to this same file, for instance when its preview changed.
  // Cancelling it keeps an older load from writing its result over the newer one.
  if (loadScope_) loadScope_->cancel();
  loadedFileId_ = fileId;
  loading_ = true;
  // Built on the state's own token, so that cancelling scope_ in the destructor also stops this
  // load.
  loadScope_ = std::make_unique<platform::CancellationScope>(std::initializer_list{scope_.token()});
  platform::spawn(*loadScope_, load(loadScope_->token(), this, file_, std::move(source)));
}

// Static, with the state passed as a plain pointer: the state may be gone after any co_await, so
// `self` may be read only once the token is known not to be cancelled.
platform::Future<void> PageNavigatorState::load(platform::CancellationToken token, PageNavigatorState* self,
                                                std::shared_ptr<AssessmentFile> file,
                                                std::shared_ptr<S3Object> source) {
  const std::string fileId = file->id.value_or("");
  try {
    platform::Future<std::shared_ptr<const S3Object::Bytes>> fetching = S3ObjectLoader::getBinary(source);
    std::shared_ptr<const S3Object::Bytes> bytes = co_await fetching;
    // The order matters: the token is checked first because a cancelled load may have outlived
    // `self`.
    if (token.isCancelled() || self->file_->id.value_or("") != fileId) co_return;
    // The document before goes only now, so that a dropped load never leaves the navigator without one.
    self->document_.reset();
    platform::Future<std::shared_ptr<platform::PdfDocument>> opening =
        platform::PdfEngine::instance().open(pdfDocumentRefForFile(*file, std::move(bytes)));
    std::shared_ptr<platform::PdfDocument> document = co_await opening;
    if (token.isCancelled()) co_return;
    // Thrown to reach the handler below, so that a null document is logged and falls back like any
    // other failure.
    if (!document) throw std::runtime_error("document failed to load");
    self->document_ = std::move(document);
    self->pageCount_ = self->document_->pageCount();
    self->loadedFileId_ = fileId;
    self->loading_ = false;
  } catch (const platform::CancelledError&) {
    // Passed on without a log entry, a fallback count or a notice to listeners.
    throw;
  } catch (...) {
    if (token.isCancelled()) co_return;
    logWarning("Error loading PDF for thumbnails: " + describeException(std::current_exception()).text,
               {{"fileId", fileId}});
    // The host's count stands in, and the notice below is sent for a failure as for a success.
    self->pageCount_ = self->hostPageCount_;
    self->loading_ = false;
  }
  // Kept last because a listener may destroy the state. The counter only signals that something
  // changed.
  self->changes_.setValue(self->changes_.value() + 1);
}

// Each pick replaces the one before: picking 2 and then 5 within kPickSettle cancels the first
// timer, and only 5 reaches the pick listeners.
void PageNavigatorState::pickPage(int index) {
  pendingPage_ = index;
  pickTimer_.cancel();
  pickTimer_ = platform::Clock::current().timer(kPickSettle, [this, index] {
    // The token is taken before the listeners run, as one of them may destroy the state; the check
    // after them then reads this local copy and no member.
    const platform::CancellationToken alive = scope_.token();
    picks_.setValue(index);
    if (alive.isCancelled()) return;
    // Cleared only after delivery, so effectiveSelectedPage keeps showing the pick while the host
    // takes it over.
    pendingPage_.reset();
    changes_.setValue(changes_.value() + 1);
  });
  changes_.setValue(changes_.value() + 1);
}

platform::Subscription PageNavigatorState::addListener(std::function<void()> listener) {
  return changes_.addListener(std::move(listener));
}

platform::Subscription PageNavigatorState::addPickListener(std::function<void(int)> listener) {
  // The notifier calls back without a value, so the wrapper reads the delivered page from picks_
  // and passes it on.
  return picks_.addListener([this, listener = std::move(listener)] { listener(picks_.value()); });
}

void PageNavigatorState::dropPendingPick() { pendingPage_.reset(); }

}  // namespace tessarel
