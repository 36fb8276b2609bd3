/*
 * Builds the GTK widgets that quote pages are put together from and runs the actions behind them.
 * Theme styles and colours come in as arguments, and widget names are derived from a given name or
 * prefix. The builders return managed widgets that are neither packed into a page nor shown; that
 * is left to the caller. runQuoteAction is the one asynchronous part: it takes a page through
 * question, busy mark, call and failure report, and looks at the cancellation token after each
 * wait before it touches the page again.
 */
#include "app/screens/assessments/quotes/quote_screen_parts.h"

#include <gtkmm/button.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/spinner.h>

#include <exception>
#include <utility>

#include "app/core/route_paths.h"
#include "app/screens/assessments/quotes/quote_request_rules.h"
#include "app/services/providers/customer_quotes_provider.h"
#include "platform/router/navigator.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/services/files/file_viewer_item.h"
#include "shared/src/theme/app_decorations.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

Gtk::Label* quoteLabel(const std::string& text, const TextStyle& style, Color color, const std::string& name) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  // Without a name the label keeps the default GTK gives its type.
  if (!name.empty()) label->set_name(name);
  label->set_xalign(0);
  label->set_line_wrap(true);
  label->set_markup(styledText(text, style, color));
  return label;
}

// The style comes in by value, so changing the weight leaves the theme's own style as it was.
TextStyle quoteWeighted(TextStyle style, int weight) {
  style.fontWeight = weight;
  return style;
}

// The caller needs both results: it fills the returned column and packs `outer` into the page.
// Whatever `outer` pointed to before is overwritten without being read.
Gtk::Box* quoteCard(DecoratedBox*& outer, const BoxDecoration& decoration, const std::string& name) {
  outer = Gtk::make_managed<DecoratedBox>(decoration);
  outer->set_name(name);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->property_margin() = 16;
  outer->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  return column;
}

Gtk::Box* quoteHeadingRow(const std::string& icon, const std::string& text, const TextStyle& style, Color color,
                          const std::string& name) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  Gtk::Label* glyph = makeMaterialIcon(icon, 18);
  glyph->override_color(Gdk::RGBA(color.css()));
  row->pack_start(*glyph, Gtk::PACK_SHRINK);
  Gtk::Label* label = quoteLabel(text, style, color, name);
  // quoteLabel turned wrapping on; a heading has to stay on one line.
  label->set_line_wrap(false);
  row->pack_start(*label, Gtk::PACK_SHRINK);
  return row;
}

Gtk::Box* quoteIconFace(const std::string& icon, const std::string& label) {
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  face->pack_start(*makeMaterialIcon(icon, 16), Gtk::PACK_SHRINK);
  // A plain label, not markup: characters such as & and < show as they are and need no escaping by
  // the caller.
  face->pack_start(*Gtk::make_managed<Gtk::Label>(label), Gtk::PACK_SHRINK);
  return face;
}

Gtk::Widget* quotePill(const std::string& text, const ThemeData& theme, Color color, Color fill,
                       const std::string& name) {
  auto* box = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = fill, .radius = BorderRadius::circular(10)});
  box->set_name(name);
  box->set_valign(Gtk::ALIGN_CENTER);
  Gtk::Label* label = quoteLabel(text, quoteWeighted(theme.textTheme.labelSmall, 700), color, name + "_text");
  // This sets all four sides, so it has to come before the two side margins. The result is 4 px
  // above and below and 10 px at the sides; in the reverse order the sides would end up at 4 px.
  label->property_margin() = 4;
  label->set_margin_start(10);
  label->set_margin_end(10);
  box->pack_start(*label, Gtk::PACK_SHRINK);
  return box;
}

Gtk::Widget* quoteLoadError(const ThemeData& theme, const std::string& prefix, const std::string& heading,
                            const std::string& message, std::function<void()> retry) {
  const ColorScheme& scheme = theme.colorScheme;
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->set_name(prefix + "_error");
  column->set_halign(Gtk::ALIGN_CENTER);
  column->set_valign(Gtk::ALIGN_CENTER);
  Gtk::Label* icon = makeMaterialIcon("error_outline", 48);
  icon->override_color(Gdk::RGBA(scheme.error.css()));
  column->pack_start(*icon, Gtk::PACK_SHRINK);
  Gtk::Label* title = quoteLabel(heading, theme.textTheme.titleMedium, scheme.onSurface, prefix + "_error_title");
  title->set_halign(Gtk::ALIGN_CENTER);
  column->pack_start(*title, Gtk::PACK_SHRINK);
  Gtk::Label* text = quoteLabel(message, theme.textTheme.bodySmall, scheme.onSurfaceVariant, prefix + "_error_text");
  // Justification centres the lines of a wrapped message against each other, which has no effect
  // on a text of one line.
  text->set_justify(Gtk::JUSTIFY_CENTER);
  column->pack_start(*text, Gtk::PACK_SHRINK);
  auto* button = Gtk::make_managed<Gtk::Button>("Retry");
  button->set_name(prefix + "_retry");
  button->set_halign(Gtk::ALIGN_CENTER);
  // The button keeps `retry` for as long as it exists, so whatever the callback captured must live
  // that long too.
  button->signal_clicked().connect(std::move(retry));
  column->pack_start(*button, Gtk::PACK_SHRINK);
  return column;
}

Gtk::Widget* quoteListHeader(const ThemeData& theme, const std::string& prefix, const std::string& count,
                             const std::string& hint) {
  const ColorScheme& scheme = theme.colorScheme;
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  header->property_margin() = 16;
  header->pack_start(*quoteLabel(count, theme.textTheme.titleSmall, scheme.onSurface, prefix + "_count"),
                     Gtk::PACK_SHRINK);
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(prefix + "_hint");
  // The italic tag goes around finished markup, which keeps the style and colour inside it. The
  // label is made here because quoteLabel's would wrap, while this one is cut with an ellipsis
  // when the header gets narrow.
  label->set_markup("<i>" + styledText(hint, theme.textTheme.bodySmall, scheme.onSurfaceVariant) + "</i>");
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  header->pack_end(*label, Gtk::PACK_SHRINK);
  return header;
}

Gtk::Widget* quoteEmptyState(const ThemeData& theme, const std::string& prefix, const std::string& icon,
                             const std::string& title, const std::string& message) {
  const ColorScheme& scheme = theme.colorScheme;
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->set_name(prefix + "_empty");
  column->set_halign(Gtk::ALIGN_CENTER);
  column->set_valign(Gtk::ALIGN_CENTER);
  Gtk::Label* glyph = makeMaterialIcon(icon, 48);
  glyph->override_color(Gdk::RGBA(scheme.onSurfaceVariant.withOpacity(0.4).css()));
  column->pack_start(*glyph, Gtk::PACK_SHRINK);
  Gtk::Label* heading = quoteLabel(title, theme.textTheme.titleMedium, scheme.onSurface, prefix + "_empty_title");
  heading->set_halign(Gtk::ALIGN_CENTER);
  column->pack_start(*heading, Gtk::PACK_SHRINK);
  Gtk::Label* text = quoteLabel(message, theme.textTheme.bodySmall, scheme.onSurfaceVariant, prefix + "_empty_text");
  text->set_justify(Gtk::JUSTIFY_CENTER);
  // Caps the width the label asks for, so that a long message wraps instead of stretching the
  // column.
  text->set_max_width_chars(60);
  column->pack_start(*text, Gtk::PACK_SHRINK);
  return column;
}

namespace {

// A status chip keeps to its text's width wherever its column puts it.
Gtk::Widget* statusChip(Gtk::Widget* pill) {
  // GTK's default alignment would fill the column and stretch the pill across it.
  pill->set_halign(Gtk::ALIGN_START);
  return pill;
}

}  // namespace

Gtk::Widget* quoteRequestStatusChip(QuoteRequestStatus status, const ThemeData& theme, const std::string& name) {
  const ColorScheme& scheme = theme.colorScheme;
  // Every status other than open reads "CLOSED" and takes the muted colours.
  const bool open = status == QuoteRequestStatus::open;
  return statusChip(quotePill(open ? "OPEN" : "CLOSED", theme, open ? scheme.primary : scheme.onSurfaceVariant,
                              open ? scheme.primaryContainer : scheme.surfaceContainerHighest, name));
}

// Applied and submitted are tested by name, so any other status falls through to the muted colour.
Color contractorQuoteStatusColor(ContractorQuoteStatus status, const ThemeData& theme) {
  if (status == ContractorQuoteStatus::applied) return semanticColors(theme).emerald;
  if (status == ContractorQuoteStatus::submitted) return theme.colorScheme.primary;
  return theme.colorScheme.onSurfaceVariant;
}

Gtk::Widget* contractorQuoteStatusChip(ContractorQuoteStatus status, const ThemeData& theme, const std::string& name) {
  const Color color = contractorQuoteStatusColor(status, theme);
  // The chip shows the text the status has in JSON, so a change of that text changes the chip as
  // well. One colour serves both parts: full strength for the text, 12 % opacity for the fill.
  return statusChip(quotePill(std::string(status.toJson()), theme, color, color.withOpacity(0.12), name));
}

Gtk::Widget* quoteLoadSpinner(const std::string& prefix) {
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_name(prefix + "_spinner");
  spinner->set_size_request(32, 32);
  spinner->set_halign(Gtk::ALIGN_CENTER);
  spinner->set_valign(Gtk::ALIGN_CENTER);
  // A GTK spinner stays still until it is started.
  spinner->start();
  return spinner;
}

// Images and files become the same kind of chip through the `chip` lambda, which fills in icon,
// label, widget name and viewer item. The pointers in both lists are dereferenced without a check,
// so they must not be null.
Gtk::Widget* quoteFileChips(Gtk::Widget& view, const ThemeData& theme,
                            const std::vector<std::shared_ptr<AssessmentImage>>& images,
                            const std::vector<std::shared_ptr<AssessmentFile>>& files, const std::string& assessmentId,
                            const std::string& prefix) {
  auto* chips = Gtk::make_managed<Gtk::FlowBox>();
  chips->set_name(prefix + "_files");
  // The buttons inside take the clicks, so the flow box itself selects nothing.
  chips->set_selection_mode(Gtk::SELECTION_NONE);
  chips->set_column_spacing(8);
  chips->set_max_children_per_line(6);
  // The click handlers keep this pointer, so `view` must live as long as the chips can be clicked.
  Gtk::Widget* owner = &view;
  const auto chip = [&](const std::string& icon, const std::string& name, const std::string& widgetName,
                        FileViewerItem item) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_name(widgetName);
    nameControl(*button, name);
    auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    Gtk::Label* glyph = makeMaterialIcon(icon, 16);
    glyph->override_color(Gdk::RGBA(theme.colorScheme.primary.css()));
    auto* label = Gtk::make_managed<Gtk::Label>(name);
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    // The visible label is cut at about 24 characters, while nameControl above was given the full
    // name.
    label->set_max_width_chars(24);
    face->pack_start(*glyph, Gtk::PACK_SHRINK);
    face->pack_start(*label, Gtk::PACK_SHRINK);
    button->add(*face);
    // The handler runs long after this function has returned, so it holds copies of the id and the
    // item, not references to the locals around it. Each click makes a fresh shared item, since
    // the same chip can be clicked again.
    button->signal_clicked().connect([owner, assessmentId, item = std::move(item)] {
      platform::Navigator::of(*owner).push(
          kFilePreviewLocation,
          platform::RoutePayloadMap{{"item", std::make_shared<FileViewerItem>(item)}, {"assessmentId", assessmentId}});
    });
    chips->add(*button);
  };
  // One counter runs through both lists, which keeps the names unique: with two images and one
  // file, the file's chip ends in "_file_chip_2".
  std::size_t index = 0;
  for (const auto& image : images) {
    chip("image", image->name && !image->name->empty() ? *image->name : "Unnamed image",
         prefix + "_file_chip_" + std::to_string(index++), FileViewerItem::fromAssessmentImage(*image));
  }
  for (const auto& file : files) {
    chip("description", file->name && !file->name->empty() ? *file->name : "Unnamed file",
         prefix + "_file_chip_" + std::to_string(index++), FileViewerItem::fromAssessmentFile(file));
  }
  return chips;
}

ConfirmOptions quoteRequestCloseConfirmation(const std::string& title) {
  // Designated initialisers have to follow the order in which ConfirmOptions declares its fields.
  return {.title = "Close quote request?",
          .message = quoteRequestCloseMessage(title),
          .confirmLabel = "Close",
          .destructive = false,
          .name = "quote_request_close_confirmation"};
}

ConfirmOptions quoteRequestDeleteConfirmation(const std::string& title) {
  // Unlike closing, deleting is marked destructive and gets a filled confirm button.
  return {.title = "Delete quote request?",
          .message = quoteRequestDeleteMessage(title),
          .confirmLabel = "Delete",
          .destructive = true,
          .filledConfirm = true,
          .name = "quote_request_delete_confirmation"};
}

// `markup` is parsed by Pango as it stands, so the caller has to escape any plain text it puts in.
// The entry is not shown here; the caller shows the menu's children.
void appendQuoteMenuItem(Gtk::Menu& menu, const std::string& name, const std::string& markup,
                         std::function<void()> action) {
  auto* entry = Gtk::make_managed<Gtk::MenuItem>();
  entry->set_name(name);
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(markup);
  label->set_halign(Gtk::ALIGN_START);
  entry->add(*label);
  entry->signal_activate().connect(std::move(action));
  menu.append(*entry);
}

// The token and options are taken by value, because the coroutine goes on after the caller's
// statement has ended. `view` is a bare pointer and is used just while the token is not cancelled.
platform::Future<void> runQuoteAction(Gtk::Widget* view, platform::CancellationToken token,
                                      QuoteActionOptions options) {
  if (options.confirmation) {
    platform::Future<bool> asking = confirm(*view, *options.confirmation);
    const bool confirmed = co_await asking;
    // The page may have gone while the question was open, so the token counts even after a yes.
    if (!confirmed || token.isCancelled()) co_return;
  }
  // Setting the busy mark and making the call happen inside a coroutine of their own, so that a
  // throw from either ends up in `attempt` like a failure of the awaited future. The lambda
  // captures nothing and takes its functions as parameters: those are kept in the coroutine's
  // frame, while captures would go with the temporary lambda.
  platform::Future<void> attempt = [](std::function<void(bool)> setBusy,
                                      std::function<platform::Future<void>()> call) -> platform::Future<void> {
    if (setBusy) setBusy(true);
    platform::Future<void> calling = call();
    // setBusy is copied because it is needed again after a failure; `call` has no further use and
    // is moved.
    co_await calling;
  }(options.setBusy, std::move(options.call));
  // The failure comes back as a value instead of being thrown; null means the call succeeded.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // On success the busy mark is still set, so a call that leaves its page in use has to clear it
  // itself. The token is checked before setBusy, which would otherwise reach into a page that is
  // gone.
  if (!failure || token.isCancelled() || platform::isCancellation(failure)) co_return;
  // Cleared before the handler runs, so the page is not held busy while the handler waits for an
  // answer of its own.
  if (options.setBusy) options.setBusy(false);
  if (options.handleFailure) {
    platform::Future<bool> handling = options.handleFailure(failure);
    const bool handled = co_await handling;
    // The handler may have waited as well, so the token is checked once more before the toast uses
    // `view`.
    if (handled || token.isCancelled()) co_return;
  }
  showErrorToast(*view, options.failurePrefix + customerQuoteFailureText(failure));
}

}  // namespace tessarel
