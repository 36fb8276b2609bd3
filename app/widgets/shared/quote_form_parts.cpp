#include "app/widgets/shared/quote_form_parts.h"

#include <gtkmm/entry.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <utility>

#include "app/services/providers/customer_quotes_provider.h"
#include "app/widgets/shared/quote_scope_section.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/busy_button.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

constexpr int kSideGap = 24;
constexpr int kEndGap = 48;

}  // namespace

QuoteDialogSize quoteDialogSize(const Gtk::Widget& context, int maxWidth, int maxHeight) {
  const Gtk::Widget* window = context.get_toplevel();
  const int windowWidth = window ? window->get_allocated_width() : maxWidth + 2 * kSideGap;
  const int windowHeight = window ? window->get_allocated_height() : maxHeight + 2 * kEndGap;
  return {std::min(maxWidth, windowWidth - 2 * kSideGap), std::min(maxHeight, windowHeight - 2 * kEndGap)};
}

Gtk::Box* quoteDialogHeader(const std::string& prefix, Gtk::Label*& icon, Gtk::Label& heading, Gtk::Button& close) {
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  header->set_border_width(16);
  icon = makeMaterialIcon("request_quote", 22);
  heading.set_name(prefix + "_heading");
  heading.set_xalign(0);
  close.set_name(prefix + "_close");
  nameIconControl(close, "Close");
  close.set_relief(Gtk::RELIEF_NONE);
  close.add(*makeMaterialIcon("close", 20));
  header->pack_start(*icon, Gtk::PACK_SHRINK);
  header->pack_start(heading, Gtk::PACK_EXPAND_WIDGET);
  header->pack_start(close, Gtk::PACK_SHRINK);
  return header;
}

Gtk::ScrolledWindow* quoteFormScroller(Gtk::Box& form, int height) {
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_propagate_natural_height(true);
  scroller->set_max_content_height(std::max(200, height - 170));
  form.set_margin_start(20);
  form.set_margin_end(20);
  form.set_margin_bottom(8);
  scroller->add(form);
  return scroller;
}

Gtk::ScrolledWindow* quoteNotesBox(Gtk::TextView& notes, const std::string& name) {
  notes.set_name(name);
  notes.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  notes.set_left_margin(6);
  notes.set_top_margin(6);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_shadow_type(Gtk::SHADOW_IN);
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_size_request(-1, 3 * 20 + 12);
  scroller->add(notes);
  return scroller;
}

Gtk::Box* quoteDialogFooter(Gtk::Button& cancel, const std::string& cancelName, BusyButton& submit) {
  auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  footer->set_halign(Gtk::ALIGN_END);
  cancel.set_name(cancelName);
  cancel.set_label("Cancel");
  cancel.set_relief(Gtk::RELIEF_NONE);
  submit.setSpinnerSize(16);
  submit.get_style_context()->add_class("suggested-action");
  footer->pack_start(cancel, Gtk::PACK_SHRINK);
  footer->pack_start(submit, Gtk::PACK_SHRINK);
  return footer;
}

void themeQuoteDialogCard(DecoratedBox& card, Gtk::Label& heading, const std::string& text, const ThemeData& theme) {
  const ColorScheme& scheme = theme.colorScheme;
  card.setDecoration(BoxDecoration{.color = scheme.surface, .radius = BorderRadius::circular(16)});
  heading.set_markup(styledText(text, theme.textTheme.titleMedium, scheme.onSurface));
}

namespace {

void packCentred(Gtk::Box& area, Gtk::Widget& widget) {
  widget.set_halign(Gtk::ALIGN_CENTER);
  widget.set_valign(Gtk::ALIGN_CENTER);
  area.pack_start(widget, Gtk::PACK_EXPAND_WIDGET);
}

}  // namespace

void showContactListNote(Gtk::Box& area, const std::string& prefix, const std::string& text, const ThemeData& theme) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(prefix + "_note");
  label->set_line_wrap(true);
  label->set_justify(Gtk::JUSTIFY_CENTER);
  label->set_markup(styledText(text, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant));
  packCentred(area, *label);
}

bool showContactPageState(Gtk::Box& area, const std::optional<platform::AsyncValue<ContactPage>>& page,
                          const std::string& prefix, const ThemeData& theme) {
  if (!page || (page->isLoading() && !page->value())) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name(prefix + "_spinner");
    spinner->start();
    packCentred(area, *spinner);
    return true;
  }
  if (page->value()) return false;
  showContactListNote(area, prefix,
                      "Could not load contacts: " + (page->error() ? page->error()->message() : std::string()), theme);
  return true;
}

QuoteFormCard::QuoteFormCard(platform::ProviderContainer& container, const std::string& prefix,
                             std::string assessmentId, std::string heading,
                             std::vector<std::shared_ptr<LineItem>> lineItems, std::vector<std::string> preselectedIds,
                             int width, int height, std::function<void()> dismiss)
    : DecoratedBox(BoxDecoration{}),
      container_(container),
      assessmentId_(std::move(assessmentId)),
      headingText_(std::move(heading)),
      dismiss_(std::move(dismiss)),
      theme_(ThemeStyleProvider::currentTheme()),
      prefix_(prefix) {
  set_name(prefix + "_dialog");
  set_orientation(Gtk::ORIENTATION_VERTICAL);
  set_size_request(width, -1);
  pack_start(*quoteDialogHeader(prefix, headerIcon_, heading_, close_), Gtk::PACK_SHRINK);
  close_.signal_clicked().connect([this] { dismiss_(); });
  pack_start(*quoteFormScroller(form_, height), Gtk::PACK_EXPAND_WIDGET);
  scope_ = Gtk::make_managed<QuoteScopeSection>(container_, assessmentId_, std::move(lineItems),
                                                std::move(preselectedIds), prefix);
}

QuoteFormCard::~QuoteFormCard() { work_.cancel(); }

QuoteFormField& QuoteFormCard::addField(const std::string& name, const std::string& label, Gtk::Widget& input) {
  QuoteFormField& made = fields_.emplace_back();
  made.labelText = label;
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  made.label = Gtk::make_managed<Gtk::Label>(label);
  made.label->set_xalign(0);
  made.error = Gtk::make_managed<Gtk::Label>();
  made.error->set_name(name + "_error");
  made.error->set_xalign(0);
  box->pack_start(*made.label, Gtk::PACK_SHRINK);
  box->pack_start(input, Gtk::PACK_SHRINK);
  box->pack_start(*made.error, Gtk::PACK_SHRINK);
  form_.pack_start(*box, Gtk::PACK_SHRINK);
  return made;
}

QuoteFormField& QuoteFormCard::addEntry(Gtk::Entry& input, const std::string& name, const std::string& label,
                                        const std::string& hint) {
  input.set_name(name);
  input.set_placeholder_text(hint);
  input.set_activates_default(false);
  return addField(name, label, input);
}

QuoteFormField& QuoteFormCard::addNotes(Gtk::TextView& notes, const std::string& name) {
  return addField(name, "Notes (optional)", *quoteNotesBox(notes, name));
}

void QuoteFormCard::finishFrame(BusyButton& submit) {
  submit_ = &submit;
  form_.pack_start(*scope_, Gtk::PACK_SHRINK);
  errorText_.set_name(prefix_ + "_error");
  errorText_.set_xalign(0);
  errorText_.set_line_wrap(true);
  form_.pack_start(errorText_, Gtk::PACK_SHRINK);
  cancel_.signal_clicked().connect([this] { dismiss_(); });
  Gtk::Box* footer = quoteDialogFooter(cancel_, prefix_ + "_cancel", submit);
  footer->set_border_width(16);
  pack_start(*footer, Gtk::PACK_SHRINK);
  followScreenTheme(*this, [this](const ThemeData& theme) { applyTheme(theme); });
  show_all();
  showErrors();
}

void QuoteFormCard::applyTheme(const ThemeData& theme) {
  theme_ = theme;
  const ColorScheme& scheme = theme.colorScheme;
  themeQuoteDialogCard(*this, heading_, headingText_, theme);
  headerIcon_->override_color(Gdk::RGBA(scheme.primary.css()));
  scope_->applyTheme(theme);
  for (const QuoteFormField& field : fields_) {
    field.label->set_markup(styledText(field.labelText, theme.textTheme.labelLarge, scheme.onSurfaceVariant));
  }
  showErrors();
}

void QuoteFormCard::showErrors() {
  const ColorScheme& scheme = theme_.colorScheme;
  for (const QuoteFormField& field : fields_) {
    field.error->set_markup(styledText(field.errorText.value_or(""), theme_.textTheme.bodySmall, scheme.error));
    field.error->set_visible(field.errorText.has_value());
  }
  errorText_.set_markup(styledText(error_.value_or(""), theme_.textTheme.bodyMedium, scheme.error));
  errorText_.set_visible(error_.has_value());
}

void QuoteFormCard::setBusy(bool busy) {
  busy_ = busy;
  close_.set_sensitive(!busy);
  cancel_.set_sensitive(!busy);
  scope_->setBusy(busy);
  submit_->setBusy(busy);
}

bool QuoteFormCard::startSubmit(bool fieldsPass) {
  if (fieldsPass && scope_->selectedIds().empty()) error_ = "Select at least one line item.";
  if (!fieldsPass || scope_->selectedIds().empty()) {
    showErrors();
    return false;
  }
  error_.reset();
  showErrors();
  setBusy(true);
  return true;
}

void QuoteFormCard::showFailure(std::exception_ptr failure) {
  setBusy(false);
  error_ = customerQuoteFailureText(failure);
  showErrors();
}

}  // namespace tessarel
