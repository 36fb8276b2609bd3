#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "shared/src/crm/contact_page.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace Gtk {
class Entry;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class BusyButton;
class LineItem;
class QuoteScopeSection;

// The frame the quote form dialogs share, so that they look and size alike. Widgets returned are managed.

// The card's width and height: at most the given, and inside the window of `context` with a margin.
struct QuoteDialogSize {
  int width = 0;
  int height = 0;
};
[[nodiscard]] QuoteDialogSize quoteDialogSize(const Gtk::Widget& context, int maxWidth, int maxHeight);
// The header row: the request icon (`icon` receives it, for the theme's colour), the heading and the close button,
// named "<prefix>_heading" and "<prefix>_close".
[[nodiscard]] Gtk::Box* quoteDialogHeader(const std::string& prefix, Gtk::Label*& icon, Gtk::Label& heading,
                                          Gtk::Button& close);
// The scrolling column of the form fields, at most `height` less the header and footer.
[[nodiscard]] Gtk::ScrolledWindow* quoteFormScroller(Gtk::Box& form, int height);
// A three-line notes box around `notes`, named `name`.
[[nodiscard]] Gtk::ScrolledWindow* quoteNotesBox(Gtk::TextView& notes, const std::string& name);
// "Cancel" (`cancelName`) and the filled `submit` at the end of a row, without a border of its own.
[[nodiscard]] Gtk::Box* quoteDialogFooter(Gtk::Button& cancel, const std::string& cancelName, BusyButton& submit);

// The quote dialogs' card in `theme`: the surface with rounded corners, and `text` as its heading.
void themeQuoteDialogCard(DecoratedBox& card, Gtk::Label& heading, const std::string& text, const ThemeData& theme);

// A centred, wrapped note ("<prefix>_note") filling the contact list `area` of a quote dialog.
void showContactListNote(Gtk::Box& area, const std::string& prefix, const std::string& text, const ThemeData& theme);
// What the contact list `area` shows instead of rows: a spinner ("<prefix>_spinner") while the first page loads,
// the note "Could not load contacts: " with the error after a failure. False when the page is there to list.
[[nodiscard]] bool showContactPageState(Gtk::Box& area, const std::optional<platform::AsyncValue<ContactPage>>& page,
                                        const std::string& prefix, const ThemeData& theme);

// One labelled field of a quote form with the message under it that a failed check shows.
struct QuoteFormField {
  std::string labelText;
  Gtk::Label* label = nullptr;
  Gtk::Label* error = nullptr;  // "<name>_error"
  std::optional<std::string> errorText;
};

// The card and submit flow of the quote form dialogs ("<prefix>_dialog"): the header with the heading and close
// button, the scrolling form of the subclass's fields followed by the line-item scope and the dialog's error text
// ("<prefix>_error"), then "Cancel" ("<prefix>_cancel") beside the busy submit button. The close and cancel buttons
// call `dismiss`. A subclass adds its fields, calls finishFrame last in its constructor, and on submit sets its
// fields' errors, calls startSubmit and hands what it sends to send. Work in `work_` is cancelled when the card
// goes. Main loop only; `container` outlives the card.
class QuoteFormCard : public DecoratedBox {
 protected:
  QuoteFormCard(platform::ProviderContainer& container, const std::string& prefix, std::string assessmentId,
                std::string heading, std::vector<std::shared_ptr<LineItem>> lineItems,
                std::vector<std::string> preselectedIds, int width, int height, std::function<void()> dismiss);
  ~QuoteFormCard() override;

 public:
  // Its submit runs: it cannot be closed.
  [[nodiscard]] bool busy() const { return busy_; }

 protected:
  // A field around `input`, appended to the form; its error line is "<name>_error".
  QuoteFormField& addField(const std::string& name, const std::string& label, Gtk::Widget& input);
  // An entry named `name` with the placeholder `hint`, as a field.
  QuoteFormField& addEntry(Gtk::Entry& input, const std::string& name, const std::string& label,
                           const std::string& hint);
  // The three-line notes box named `name`, as the field "Notes (optional)".
  QuoteFormField& addNotes(Gtk::TextView& notes, const std::string& name);
  // Appends the scope, the error text and the footer with `submit`, follows the screen's theme and shows the card.
  void finishFrame(BusyButton& submit);

  // With the fields' checks done: shows their errors, or asks for a line item, or clears the error and goes busy.
  // True when the form may be sent.
  [[nodiscard]] bool startSubmit(bool fieldsPass);
  // Awaits `sending` in the card's work and hands its value to `close`, which frees the card; a failure takes the
  // card out of busy with its text under the form. Once the card went nothing more happens.
  template <class T>
  void send(platform::Future<T> sending, std::function<void(T)> close) {
    platform::spawn(work_, runSend<T>(this, work_.token(), std::move(sending), std::move(close)));
  }

  platform::ProviderContainer& container_;
  std::string assessmentId_;
  QuoteScopeSection* scope_ = nullptr;
  platform::CancellationScope work_;

 private:
  template <class T>
  static platform::Future<void> runSend(QuoteFormCard* self, platform::CancellationToken token,
                                        platform::Future<T> sending, std::function<void(T)> close) {
    platform::Future<void> closing = [](platform::CancellationToken token, platform::Future<T> sending,
                                        std::function<void(T)> close) -> platform::Future<void> {
      T value = co_await sending;
      if (token.isCancelled()) co_return;
      close(std::move(value));
    }(token, std::move(sending), std::move(close));
    const std::exception_ptr failure = co_await platform::failureOf(closing, platform::Cancellation::returned);
    if (!failure || token.isCancelled() || platform::isCancellation(failure)) co_return;
    self->showFailure(failure);
  }

  void showFailure(std::exception_ptr failure);
  void applyTheme(const ThemeData& theme);
  void showErrors();
  void setBusy(bool busy);

  std::string headingText_;
  std::function<void()> dismiss_;
  ThemeData theme_;
  bool busy_ = false;
  std::optional<std::string> error_;
  std::deque<QuoteFormField> fields_;
  Gtk::Label* headerIcon_ = nullptr;
  Gtk::Label heading_;
  Gtk::Button close_;
  Gtk::Box form_{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Label errorText_;
  Gtk::Button cancel_;
  BusyButton* submit_ = nullptr;
  std::string prefix_;
};

// Shows the form card `Card` over the window of `context`, at quoteDialogSize of the given bounds; `Card` is made
// from the container, the line items, the assessment id, the preselected ids, its width and height and the
// completion.
template <class Card, class T>
[[nodiscard]] platform::Future<std::optional<T>> showQuoteFormCard(
    Gtk::Widget& context, platform::ProviderContainer& container, std::vector<std::shared_ptr<LineItem>> lineItems,
    std::string assessmentId, std::vector<std::string> preselectedIds, int maxWidth, int maxHeight) {
  const QuoteDialogSize size = quoteDialogSize(context, maxWidth, maxHeight);
  // The card lives as long as its barrier: while it sends, a tap outside leaves it open.
  auto made = std::make_shared<const QuoteFormCard*>(nullptr);
  OverlayDialogBuilder<T> builder = [&container, lineItems = std::move(lineItems),
                                     assessmentId = std::move(assessmentId), preselectedIds = std::move(preselectedIds),
                                     size, made](OverlayDialogComplete<T> complete) {
    auto card = std::make_unique<Card>(container, lineItems, assessmentId, preselectedIds, size.width, size.height,
                                       std::move(complete));
    *made = card.get();
    return card;
  };
  return showOverlayDialog<T>(context, std::move(builder),
                              {.barrierMayDismiss = [made] { return !*made || !(*made)->busy(); }});
}

}  // namespace tessarel
