/*
 * Collects a title, notes, files and line items, creates a quote request from them and returns it
 * to the calling view. CreateQuoteRequestDialog::show starts a coroutine that shows the form card
 * and awaits its completion callback. The card's submit checks the title, builds a draft from the
 * entries and the scope section, and lets the base class's send follow the creation. The callback
 * then delivers the created request, or nullopt when the card is closed, and quoteRequestMade
 * reduces that answer to a bool.
 */
#include "app/widgets/shared/create_quote_request_dialog.h"

#include <gtkmm/entry.h>
#include <gtkmm/textview.h>

#include <exception>
#include <utility>

#include "app/services/providers/customer_quotes_provider.h"
#include "app/services/providers/quote_requests_provider.h"
#include "app/widgets/shared/customer_quote_form.h"
#include "app/widgets/shared/quote_form_parts.h"
#include "app/widgets/shared/quote_scope_section.h"
#include "platform/state/widget_binding.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/busy_button.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

namespace {

constexpr int kCreateQuoteRequestDialogMaxWidth = 540;
constexpr int kCreateQuoteRequestDialogMaxHeight = 640;

class QuoteRequestFormCard : public QuoteFormCard {
 public:
  // `complete` is copied into the closing callback for the base class first and moved into
  // complete_ afterwards; the base is always initialised before the member, so the copy is never
  // taken from a moved-from callback.
  QuoteRequestFormCard(platform::ProviderContainer& container, std::vector<std::shared_ptr<LineItem>> lineItems,
                       std::string assessmentId, std::vector<std::string> preselectedIds, int width, int height,
                       OverlayDialogComplete<QuoteRequest> complete)
      : QuoteFormCard(container, "create_quote_request", std::move(assessmentId), "New Quote Request",
                      std::move(lineItems), std::move(preselectedIds), width, height,
                      [complete] { complete(std::nullopt); }),
        complete_(std::move(complete)) {
    titleField_ = &addEntry(title_, "create_quote_request_title", "Title", "e.g. Roofing scope");
    (void)addNotes(notes_, "create_quote_request_notes");
    auto* button = Gtk::make_managed<BusyButton>("Create Quote Request", "create_quote_request_submit");
    button->signal_clicked().connect([this] { submit(); });
    finishFrame(*button);
    title_.grab_focus();
  }

 private:
  void submit() {
    // Ignores clicks while a creation is running, so one form does not send two requests.
    if (busy()) return;
    // The title rule is shared with the customer quote form: a title of blanks alone is refused.
    // Assigning the result also clears the message of an earlier attempt once the title passes.
    titleField_->errorText = customerQuoteTitleError(title_.get_text());
    if (!startSubmit(!titleField_->errorText)) return;
    // The typed texts are kept in named strings because trimText works on them without owning a
    // copy; the trimmed parts are copied out while these strings still live.
    const std::string typedNotes = notes_.get_buffer()->get_text();
    const std::string typedTitle = title_.get_text();
    const std::string notes(trimText(typedNotes));
    QuoteRequestDraft draft{.title = std::string(trimText(typedTitle)),
                            .lineItemIds = scope_->selectedIds(),
                            .notes = notes.empty() ? std::nullopt : std::optional(notes),
                            .fileIds = scope_->attachments().fileIds,
                            .imageIds = scope_->attachments().imageIds};
    platform::Future<QuoteRequest> creating = createQuoteRequest(container_, assessmentId_, std::move(draft));
    // Capturing a copy of complete_ in place of `this` lets the result be reported without reading
    // the card, which the completion may close.
    send<QuoteRequest>(std::move(creating),
                       [complete = complete_](QuoteRequest created) { complete(std::move(created)); });
  }

  OverlayDialogComplete<QuoteRequest> complete_;
  Gtk::Entry title_;
  Gtk::TextView notes_;
  QuoteFormField* titleField_ = nullptr;
};

platform::Future<std::optional<QuoteRequest>> createQuoteRequestDialogRunShow(
    Gtk::Widget* context, platform::CancellationToken callerGone, platform::ProviderContainer* container,
    std::vector<std::shared_ptr<LineItem>> lineItems, std::string assessmentId,
    std::vector<std::string> preselectedIds) {
  platform::Future<std::optional<QuoteRequest>> asking = showQuoteFormCard<QuoteRequestFormCard, QuoteRequest>(
      *context, *container, std::move(lineItems), std::move(assessmentId), std::move(preselectedIds),
      kCreateQuoteRequestDialogMaxWidth, kCreateQuoteRequestDialogMaxHeight);
  std::optional<QuoteRequest> created = co_await asking;
  // When the calling view has gone, the answer is dropped even if a request was created. The
  // request itself is not undone; there is just nobody left to receive it.
  if (callerGone.isCancelled()) co_return std::nullopt;
  co_return created;
}

}  // namespace

platform::Future<std::optional<QuoteRequest>> CreateQuoteRequestDialog::show(
    Gtk::Widget& context, platform::ProviderContainer& container, std::vector<std::shared_ptr<LineItem>> lineItems,
    std::string assessmentId, std::vector<std::string> preselectedIds) {
  return createQuoteRequestDialogRunShow(&context, platform::widgetScope(context).token(), &container,
                                         std::move(lineItems), std::move(assessmentId), std::move(preselectedIds));
}

// Takes the future by value, so the coroutine owns it across the wait. A closed dialog gives
// false, and an exception in `asking` passes on to the caller instead of becoming false.
platform::Future<bool> quoteRequestMade(platform::Future<std::optional<QuoteRequest>> asking) {
  const std::optional<QuoteRequest> made = co_await asking;
  co_return made.has_value();
}

}  // namespace tessarel
