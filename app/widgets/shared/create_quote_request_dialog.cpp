#include "app/widgets/shared/create_quote_request_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "app/services/providers/customer_quotes_provider.h"
#include "app/services/providers/quote_requests_provider.h"
#include "app/widgets/busy_button.h"
#include "app/widgets/navigation/material_icon.h"
#include "app/widgets/shared/customer_quote_form.h"
#include "app/widgets/shared/quote_form_parts.h"
#include "app/widgets/shared/quote_scope_section.h"
#include "platform/async/cancellation.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

constexpr int kMaxWidth = 540;
constexpr int kMaxHeight = 640;

class QuoteRequestFormCard : public DecoratedBox {
 public:
  QuoteRequestFormCard(platform::ProviderContainer& container, std::vector<std::shared_ptr<LineItem>> lineItems,
                       std::string assessmentId, std::vector<std::string> preselectedIds, int width, int height,
                       OverlayDialogComplete<QuoteRequest> complete)
      : DecoratedBox(BoxDecoration{}),
        container_(container),
        assessmentId_(assessmentId),
        complete_(std::move(complete)) {
    set_name("create_quote_request_dialog");
    set_orientation(Gtk::ORIENTATION_VERTICAL);
    set_size_request(width, -1);

    pack_start(*quoteDialogHeader("create_quote_request", headerIcon_, heading_, close_), Gtk::PACK_SHRINK);
    close_.signal_clicked().connect([this] { complete_(std::nullopt); });
    auto* form = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    title_.set_name("create_quote_request_title");
    title_.set_placeholder_text("e.g. Roofing scope");
    titleError_.set_name("create_quote_request_title_error");
    titleError_.set_xalign(0);
    Gtk::ScrolledWindow* notesScroller = quoteNotesBox(notes_, "create_quote_request_notes");
    for (Gtk::Label* label : {&titleLabel_, &notesLabel_}) label->set_xalign(0);
    form->pack_start(titleLabel_, Gtk::PACK_SHRINK);
    form->pack_start(title_, Gtk::PACK_SHRINK);
    form->pack_start(titleError_, Gtk::PACK_SHRINK);
    form->pack_start(notesLabel_, Gtk::PACK_SHRINK);
    form->pack_start(*notesScroller, Gtk::PACK_SHRINK);
    scope_ = Gtk::make_managed<QuoteScopeSection>(container_, assessmentId_, std::move(lineItems),
                                                  std::move(preselectedIds), "create_quote_request");
    form->pack_start(*scope_, Gtk::PACK_SHRINK);
    errorText_.set_name("create_quote_request_error");
    errorText_.set_xalign(0);
    errorText_.set_line_wrap(true);
    form->pack_start(errorText_, Gtk::PACK_SHRINK);
    pack_start(*quoteFormScroller(*form, height), Gtk::PACK_EXPAND_WIDGET);
    submit_ = Gtk::make_managed<BusyButton>("Create Quote Request", "create_quote_request_submit");
    submit_->signal_clicked().connect([this] { submit(); });
    cancel_.signal_clicked().connect([this] { complete_(std::nullopt); });
    pack_start(*quoteDialogFooter(cancel_, "create_quote_request_cancel", *submit_), Gtk::PACK_SHRINK);

    followScreenTheme(*this, [this](const ThemeData& theme) { applyTheme(theme); });
    show_all();
    titleError_.hide();
    errorText_.hide();
    title_.grab_focus();
  }

  ~QuoteRequestFormCard() override { work_.cancel(); }

 private:
  void applyTheme(const ThemeData& theme) {
    theme_ = theme;
    const ColorScheme& scheme = theme.colorScheme;
    setDecoration(BoxDecoration{.color = scheme.surface, .radius = BorderRadius::circular(16)});
    heading_.set_markup(styledText("New Quote Request", theme.textTheme.titleMedium, scheme.onSurface));
    headerIcon_->override_color(Gdk::RGBA(scheme.primary.css()));
    titleLabel_.set_markup(styledText("Title", theme.textTheme.labelLarge, scheme.onSurfaceVariant));
    notesLabel_.set_markup(styledText("Notes (optional)", theme.textTheme.labelLarge, scheme.onSurfaceVariant));
    scope_->applyTheme(theme);
    showErrors();
  }

  void showErrors() {
    const ColorScheme& scheme = theme_.colorScheme;
    titleError_.set_markup(styledText(titleCheck_.value_or(""), theme_.textTheme.bodySmall, scheme.error));
    titleError_.set_visible(titleCheck_.has_value());
    errorText_.set_markup(styledText(error_.value_or(""), theme_.textTheme.bodyMedium, scheme.error));
    errorText_.set_visible(error_.has_value());
  }

  void setBusy(bool busy) {
    busy_ = busy;
    close_.set_sensitive(!busy);
    cancel_.set_sensitive(!busy);
    scope_->setBusy(busy);
    submit_->setBusy(busy);
  }

  void submit() {
    if (busy_) return;
    titleCheck_ = customerQuoteTitleError(title_.get_text());
    if (titleCheck_) {
      showErrors();
      return;
    }
    if (scope_->selectedIds().empty()) {
      error_ = "Select at least one line item.";
      showErrors();
      return;
    }
    error_.reset();
    showErrors();
    setBusy(true);
    const std::string typedNotes = notes_.get_buffer()->get_text();
    const std::string typedTitle = title_.get_text();
    const std::string notes(trimText(typedNotes));
    QuoteRequestDraft draft{.title = std::string(trimText(typedTitle)),
                            .lineItemIds = scope_->selectedIds(),
                            .notes = notes.empty() ? std::nullopt : std::optional(notes),
                            .fileIds = scope_->attachments().fileIds,
                            .imageIds = scope_->attachments().imageIds};
    platform::spawn(work_, runSubmit(this, work_.token(), std::move(draft)));
  }

  static platform::Future<void> runSubmit(QuoteRequestFormCard* self, platform::CancellationToken token,
                                          QuoteRequestDraft draft) {
    std::exception_ptr failure;
    try {
      platform::Future<QuoteRequest> creating =
          createQuoteRequest(self->container_, self->assessmentId_, std::move(draft));
      QuoteRequest created = co_await creating;
      if (token.isCancelled()) co_return;
      // Closing frees the card: nothing of it is touched after this.
      auto complete = self->complete_;
      complete(std::move(created));
      co_return;
    } catch (...) {
      failure = std::current_exception();
    }
    if (token.isCancelled() || platform::isCancellation(failure)) co_return;
    self->setBusy(false);
    self->error_ = customerQuoteFailureText(failure);
    self->showErrors();
  }

  platform::ProviderContainer& container_;
  std::string assessmentId_;
  OverlayDialogComplete<QuoteRequest> complete_;
  ThemeData theme_ = ThemeStyleProvider::currentTheme();
  bool busy_ = false;
  std::optional<std::string> titleCheck_;
  std::optional<std::string> error_;

  Gtk::Label* headerIcon_ = nullptr;
  Gtk::Label heading_;
  Gtk::Button close_;
  Gtk::Label titleLabel_;
  Gtk::Entry title_;
  Gtk::Label titleError_;
  Gtk::Label notesLabel_;
  Gtk::TextView notes_;
  QuoteScopeSection* scope_ = nullptr;
  Gtk::Label errorText_;
  Gtk::Button cancel_;
  BusyButton* submit_ = nullptr;
  platform::CancellationScope work_;
};

platform::Future<std::optional<QuoteRequest>> runShow(Gtk::Widget* context, platform::CancellationToken callerGone,
                                                      platform::ProviderContainer* container,
                                                      std::vector<std::shared_ptr<LineItem>> lineItems,
                                                      std::string assessmentId,
                                                      std::vector<std::string> preselectedIds) {
  const QuoteDialogSize size = quoteDialogSize(*context, kMaxWidth, kMaxHeight);
  const int width = size.width;
  const int height = size.height;
  OverlayDialogBuilder<QuoteRequest> builder =
      [container, lineItems = std::move(lineItems), assessmentId = std::move(assessmentId),
       preselectedIds = std::move(preselectedIds), width, height](OverlayDialogComplete<QuoteRequest> complete) {
        return std::make_unique<QuoteRequestFormCard>(*container, lineItems, assessmentId, preselectedIds, width,
                                                      height, std::move(complete));
      };
  platform::Future<std::optional<QuoteRequest>> asking = showOverlayDialog<QuoteRequest>(*context, std::move(builder));
  std::optional<QuoteRequest> created = co_await asking;
  if (callerGone.isCancelled()) co_return std::nullopt;
  co_return created;
}

}  // namespace

platform::Future<std::optional<QuoteRequest>> CreateQuoteRequestDialog::show(
    Gtk::Widget& context, platform::ProviderContainer& container, std::vector<std::shared_ptr<LineItem>> lineItems,
    std::string assessmentId, std::vector<std::string> preselectedIds) {
  return runShow(&context, platform::widgetScope(context).token(), &container, std::move(lineItems),
                 std::move(assessmentId), std::move(preselectedIds));
}

platform::Future<bool> quoteRequestMade(platform::Future<std::optional<QuoteRequest>> asking) {
  const std::optional<QuoteRequest> made = co_await asking;
  co_return made.has_value();
}

}  // namespace tessarel
