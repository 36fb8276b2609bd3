#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "shared/src/models/quote_request.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

class AssessmentFile;
class AssessmentImage;
class DecoratedBox;
struct BoxDecoration;

// The building blocks the quote pages share, so that a customer quote and a quote request read alike. All widgets
// are managed.

// A wrapping label of `text` in `style` and `color`, named `name` when given.
[[nodiscard]] Gtk::Label* quoteLabel(const std::string& text, const TextStyle& style, Color color,
                                     const std::string& name = {});
[[nodiscard]] TextStyle quoteWeighted(TextStyle style, int weight);
// A card's padded column; `outer` receives the decorated box that holds it, named `name`.
[[nodiscard]] Gtk::Box* quoteCard(DecoratedBox*& outer, const BoxDecoration& decoration, const std::string& name);
// An 18 px icon before a one-line label named `name`, both in `color`.
[[nodiscard]] Gtk::Box* quoteHeadingRow(const std::string& icon, const std::string& text, const TextStyle& style,
                                        Color color, const std::string& name);
// A button face: a 16 px icon before the label.
[[nodiscard]] Gtk::Box* quoteIconFace(const std::string& icon, const std::string& label);
// A rounded pill of `text` in `color` on `fill`, named `name`, its label "<name>_text".
[[nodiscard]] Gtk::Widget* quotePill(const std::string& text, const ThemeData& theme, Color color, Color fill,
                                     const std::string& name);
// The centred load failure of a page: "<prefix>_error" with the 48 px icon, `heading`, the error's text
// "<prefix>_error_text" and "<prefix>_retry", which calls `retry`.
[[nodiscard]] Gtk::Widget* quoteLoadError(const ThemeData& theme, const std::string& prefix, const std::string& heading,
                                          const std::string& message, std::function<void()> retry);
// A quote list's header: the count "<prefix>_count" at the left and the italic hint "<prefix>_hint" at the right.
[[nodiscard]] Gtk::Widget* quoteListHeader(const ThemeData& theme, const std::string& prefix, const std::string& count,
                                           const std::string& hint);
// The centred state of a view with nothing to show: "<prefix>_empty" with the faded 48 px `icon`, the title
// "<prefix>_empty_title" and the message "<prefix>_empty_text".
[[nodiscard]] Gtk::Widget* quoteEmptyState(const ThemeData& theme, const std::string& prefix, const std::string& icon,
                                           const std::string& title, const std::string& message);
// A request's "OPEN" / "CLOSED" chip, named `name`, its label `name` + "_text".
[[nodiscard]] Gtk::Widget* quoteRequestStatusChip(QuoteRequestStatus status, const ThemeData& theme,
                                                  const std::string& name);
// Emerald for applied, the primary colour for submitted, muted for open.
[[nodiscard]] Color contractorQuoteStatusColor(ContractorQuoteStatus status, const ThemeData& theme);
// A contractor quote's "APPLIED" / "SUBMITTED" / "OPEN" chip in its status colour on a tint of it, named as above.
[[nodiscard]] Gtk::Widget* contractorQuoteStatusChip(ContractorQuoteStatus status, const ThemeData& theme,
                                                     const std::string& name);
// The centred first-load spinner "<prefix>_spinner".
[[nodiscard]] Gtk::Widget* quoteLoadSpinner(const std::string& prefix);
// The shared files as chips, images first ("Unnamed image", "Unnamed file" without a name), each named
// "<prefix>_file_chip_<index>"; a tap pushes "/file-preview" on the navigator of `view`.
[[nodiscard]] Gtk::Widget* quoteFileChips(Gtk::Widget& view, const ThemeData& theme,
                                          const std::vector<std::shared_ptr<AssessmentImage>>& images,
                                          const std::vector<std::shared_ptr<AssessmentFile>>& files,
                                          const std::string& assessmentId, const std::string& prefix);

// The questions before closing and deleting the request titled `title`, as its page and the tab ask them.
[[nodiscard]] ConfirmOptions quoteRequestCloseConfirmation(const std::string& title);
[[nodiscard]] ConfirmOptions quoteRequestDeleteConfirmation(const std::string& title);
// Appends an entry named `name` showing `markup` that runs `action`.
void appendQuoteMenuItem(Gtk::Menu& menu, const std::string& name, const std::string& markup,
                         std::function<void()> action);

// One action of a quote page: an optional question, then the call with the page marked busy around it. A no, a
// page that went meanwhile (`token`) or a cancellation ends it silently. A failure clears the busy mark and, unless
// `handleFailure` says it was dealt with, shows the error toast `failurePrefix` + the failure's text without its
// first "Exception: ". The call shows its own success: it runs on the page, which is alive until `token` says
// otherwise.
struct QuoteActionOptions {
  std::optional<ConfirmOptions> confirmation;
  std::function<void(bool)> setBusy;
  std::function<platform::Future<void>()> call;
  std::string failurePrefix;
  // Given the failure after the busy mark is cleared; true when it showed its own answer.
  std::function<platform::Future<bool>(std::exception_ptr)> handleFailure;
};

[[nodiscard]] platform::Future<void> runQuoteAction(Gtk::Widget* view, platform::CancellationToken token,
                                                    QuoteActionOptions options);

}  // namespace tessarel
