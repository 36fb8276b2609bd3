#include "app/widgets/shared/create_customer_quote_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "app/services/providers/customer_quotes_provider.h"
#include "app/widgets/busy_button.h"
#include "app/widgets/navigation/material_icon.h"
#include "app/widgets/shared/customer_quote_form.h"
#include "app/widgets/shared/quote_form_parts.h"
#include "app/widgets/shared/quote_scope_section.h"
#include "platform/async/cancellation.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

constexpr int kMaxWidth = 560;
constexpr int kMaxHeight = 720;

using Prepared = PreparedCustomerQuoteEmail;

std::string trimmed(const std::string& text) { return std::string(trimText(text)); }

// One labelled field with the message under it that a failed check shows.
struct FormField {
  Gtk::Box* box = nullptr;
  Gtk::Label* label = nullptr;
  Gtk::Label* error = nullptr;
};

class CustomerQuoteFormCard : public DecoratedBox {
 public:
  CustomerQuoteFormCard(platform::ProviderContainer& container, std::vector<std::shared_ptr<LineItem>> lineItems,
                        std::string assessmentId, std::vector<std::string> preselectedIds, int width, int height,
                        OverlayDialogComplete<Prepared> complete)
      : DecoratedBox(BoxDecoration{}),
        container_(container),
        lineItems_(std::move(lineItems)),
        assessmentId_(std::move(assessmentId)),
        preselectedIds_(std::move(preselectedIds)),
        complete_(std::move(complete)) {
    set_name("create_customer_quote_dialog");
    set_orientation(Gtk::ORIENTATION_VERTICAL);
    set_size_request(width, -1);
    buildHeader();
    buildForm(height);
    buildFooter();
    followScreenTheme(*this, [this](const ThemeData& theme) { applyTheme(theme); });
    show_all();
    for (const FormField* field : {&titleField_, &nameField_, &emailField_}) field->error->hide();
    errorText_.hide();
    title_.grab_focus();
  }

  ~CustomerQuoteFormCard() override { work_.cancel(); }

 private:
  void buildHeader() {
    pack_start(*quoteDialogHeader("create_customer_quote", headerIcon_, heading_, close_), Gtk::PACK_SHRINK);
    close_.signal_clicked().connect([this] { complete_(std::nullopt); });
  }

  FormField field(const std::string& name, const std::string& label, Gtk::Widget& input) {
    FormField made;
    made.box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    made.label = Gtk::make_managed<Gtk::Label>(label);
    made.label->set_xalign(0);
    made.error = Gtk::make_managed<Gtk::Label>();
    made.error->set_name(name + "_error");
    made.error->set_xalign(0);
    made.box->pack_start(*made.label, Gtk::PACK_SHRINK);
    made.box->pack_start(input, Gtk::PACK_SHRINK);
    made.box->pack_start(*made.error, Gtk::PACK_SHRINK);
    return made;
  }

  void entry(Gtk::Entry& input, const std::string& name, const std::string& hint) {
    input.set_name(name);
    input.set_placeholder_text(hint);
    input.set_activates_default(false);
  }

  void buildForm(int height) {
    auto* form = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);

    entry(title_, "create_customer_quote_title", "e.g. Roof Repair Quote");
    entry(name_, "create_customer_quote_customer_name", "e.g. Jane Smith");
    entry(email_, "create_customer_quote_customer_email", "e.g. jane@example.com");
    email_.set_input_purpose(Gtk::INPUT_PURPOSE_EMAIL);
    titleField_ = field("create_customer_quote_title", "Quote title", title_);
    nameField_ = field("create_customer_quote_customer_name", "Customer name", name_);
    emailField_ = field("create_customer_quote_customer_email", "Customer email", email_);
    Gtk::ScrolledWindow* notesScroller = quoteNotesBox(notes_, "create_customer_quote_notes");
    notesField_ = field("create_customer_quote_notes", "Notes (optional)", *notesScroller);
    for (const FormField* made : {&titleField_, &nameField_, &emailField_, &notesField_}) {
      form->pack_start(*made->box, Gtk::PACK_SHRINK);
    }

    scope_ = Gtk::make_managed<QuoteScopeSection>(container_, assessmentId_, std::move(lineItems_),
                                                  std::move(preselectedIds_), "create_customer_quote");
    form->pack_start(*scope_, Gtk::PACK_SHRINK);
    errorText_.set_name("create_customer_quote_error");
    errorText_.set_xalign(0);
    errorText_.set_line_wrap(true);
    form->pack_start(errorText_, Gtk::PACK_SHRINK);
    pack_start(*quoteFormScroller(*form, height), Gtk::PACK_EXPAND_WIDGET);
  }

  void buildFooter() {
    cancel_.signal_clicked().connect([this] { complete_(std::nullopt); });
    auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    face->pack_start(*makeMaterialIcon("send", 16), Gtk::PACK_SHRINK);
    face->pack_start(*Gtk::make_managed<Gtk::Label>("Continue to Email"), Gtk::PACK_SHRINK);
    submit_ = Gtk::make_managed<BusyButton>(face, "create_customer_quote_continue");
    submit_->signal_clicked().connect([this] { submit(); });
    pack_start(*quoteDialogFooter(cancel_, "create_customer_quote_cancel", *submit_), Gtk::PACK_SHRINK);
  }

  void applyTheme(const ThemeData& theme) {
    theme_ = theme;
    const ColorScheme& scheme = theme.colorScheme;
    setDecoration(BoxDecoration{.color = scheme.surface, .radius = BorderRadius::circular(16)});
    heading_.set_markup(styledText("Send Quote to Customer", theme.textTheme.titleMedium, scheme.onSurface));
    headerIcon_->override_color(Gdk::RGBA(scheme.primary.css()));
    scope_->applyTheme(theme);
    for (FormField* made : {&titleField_, &nameField_, &emailField_, &notesField_}) {
      made->label->set_markup(styledText(made->label->get_text(), theme.textTheme.labelLarge, scheme.onSurfaceVariant));
    }
    showErrors();
  }

  void showErrors() {
    const ColorScheme& scheme = theme_.colorScheme;
    const std::pair<FormField*, std::optional<std::string>> checks[] = {
        {&titleField_, titleError_}, {&nameField_, nameError_}, {&emailField_, emailError_}};
    for (const auto& [made, error] : checks) {
      made->error->set_markup(styledText(error.value_or(""), theme_.textTheme.bodySmall, scheme.error));
      made->error->set_visible(error.has_value());
    }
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
    titleError_ = customerQuoteTitleError(title_.get_text());
    nameError_ = customerQuoteNameError(name_.get_text());
    emailError_ = customerQuoteEmailError(email_.get_text());
    if (titleError_ || nameError_ || emailError_) {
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
    const std::string email = trimmed(email_.get_text());
    const std::string notes = trimmed(notes_.get_buffer()->get_text());
    CustomerQuoteDraft draft{.title = trimmed(title_.get_text()),
                             .customerName = trimmed(name_.get_text()),
                             .customerEmail = email.empty() ? std::nullopt : std::optional(email),
                             .lineItemIds = scope_->selectedIds(),
                             .notes = notes.empty() ? std::nullopt : std::optional(notes),
                             .fileIds = scope_->attachments().fileIds,
                             .imageIds = scope_->attachments().imageIds};
    platform::spawn(work_, runSubmit(this, work_.token(), std::move(draft)));
  }

  static platform::Future<void> runSubmit(CustomerQuoteFormCard* self, platform::CancellationToken token,
                                          CustomerQuoteDraft draft) {
    Prepared prepared{
        .customerName = draft.customerName, .customerEmail = draft.customerEmail.value_or(""), .title = draft.title};
    platform::ProviderContainer& container = self->container_;
    const std::string assessmentId = self->assessmentId_;
    std::exception_ptr failure;
    try {
      platform::Future<std::string> creating = createCustomerQuote(container, assessmentId, std::move(draft));
      const std::string quoteId = co_await creating;
      if (token.isCancelled()) co_return;
      platform::Future<CustomerQuoteSendResult> sending =
          sendCustomerQuote(container, assessmentId, quoteId, CustomerQuoteDeliveryMode::linkOnly);
      const CustomerQuoteSendResult sent = co_await sending;
      if (token.isCancelled()) co_return;
      prepared.link = sent.link;
      // Closing frees the card: nothing of it is touched after this.
      auto complete = self->complete_;
      complete(std::move(prepared));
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
  std::vector<std::shared_ptr<LineItem>> lineItems_;
  std::string assessmentId_;
  std::vector<std::string> preselectedIds_;
  OverlayDialogComplete<Prepared> complete_;
  ThemeData theme_ = ThemeStyleProvider::currentTheme();
  bool busy_ = false;
  std::optional<std::string> titleError_;
  std::optional<std::string> nameError_;
  std::optional<std::string> emailError_;
  std::optional<std::string> error_;

  Gtk::Label* headerIcon_ = nullptr;
  Gtk::Label heading_;
  Gtk::Button close_;
  Gtk::Entry title_;
  Gtk::Entry name_;
  Gtk::Entry email_;
  Gtk::TextView notes_;
  FormField titleField_;
  FormField nameField_;
  FormField emailField_;
  FormField notesField_;
  QuoteScopeSection* scope_ = nullptr;
  Gtk::Label errorText_;
  Gtk::Button cancel_;
  BusyButton* submit_ = nullptr;
  platform::CancellationScope work_;
};

platform::Future<std::optional<CustomerQuoteDialogResult>> runShow(Gtk::Widget* context,
                                                                   platform::CancellationToken callerGone,
                                                                   platform::ProviderContainer* container,
                                                                   std::vector<std::shared_ptr<LineItem>> lineItems,
                                                                   std::string assessmentId,
                                                                   std::vector<std::string> preselectedIds) {
  const QuoteDialogSize size = quoteDialogSize(*context, kMaxWidth, kMaxHeight);
  const int width = size.width;
  const int height = size.height;
  OverlayDialogBuilder<Prepared> builder =
      [container, lineItems = std::move(lineItems), assessmentId = std::move(assessmentId),
       preselectedIds = std::move(preselectedIds), width, height](OverlayDialogComplete<Prepared> complete) {
        return std::make_unique<CustomerQuoteFormCard>(*container, lineItems, assessmentId, preselectedIds, width,
                                                       height, std::move(complete));
      };
  platform::Future<std::optional<Prepared>> asking = showOverlayDialog<Prepared>(*context, std::move(builder));
  const std::optional<Prepared> prepared = co_await asking;
  if (!prepared || callerGone.isCancelled()) co_return std::nullopt;
  platform::Future<std::optional<MailboxComposeResult>> composing =
      showTessarelMailboxCompose(*context, customerQuoteEmailPrefill(*prepared));
  const std::optional<MailboxComposeResult> composed = co_await composing;
  co_return CustomerQuoteDialogResult{composed};
}

}  // namespace

platform::Future<std::optional<CustomerQuoteDialogResult>> CreateCustomerQuoteDialog::show(
    Gtk::Widget& context, platform::ProviderContainer& container, std::vector<std::shared_ptr<LineItem>> lineItems,
    std::string assessmentId, std::vector<std::string> preselectedIds) {
  return runShow(&context, platform::widgetScope(context).token(), &container, std::move(lineItems),
                 std::move(assessmentId), std::move(preselectedIds));
}

}  // namespace tessarel
