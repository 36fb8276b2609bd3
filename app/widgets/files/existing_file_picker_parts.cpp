/*
 * Builds the widgets a file picker is put together from and works out how large its card may be.
 * Each builder reads the current theme when it runs, so a widget keeps the colours it was built
 * with. The list area holds one content box at a time, and the loading, empty and error widgets
 * are shaped to sit in it. The size computed from the window's overlay is handed to the placing
 * step, which reads a height of 0 as "no fixed height". The callbacks are run without an emptiness
 * check, so callers must pass callable functions.
 */
#include "app/widgets/files/existing_file_picker_parts.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/async/owned_work.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

namespace {

constexpr char32_t kCloseGlyph = U'\uE1B2';
constexpr char32_t kErrorGlyph = U'\uE193';
constexpr char32_t kRetryGlyph = U'\uE145';

// Centre alignment keeps the column at its natural size in the middle of the list area, though
// setContent packs it to expand.
Gtk::Box* centredColumn(const std::string& name) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_name(name);
  column->set_halign(Gtk::ALIGN_CENTER);
  column->set_valign(Gtk::ALIGN_CENTER);
  column->property_margin() = 24;
  return column;
}

// Justification only lines up wrapped lines with each other; the column around the label does the
// centring on the page.
Gtk::Label* centredMessage(const std::string& text, const std::string& name) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  Gtk::Label* label = makeStyledLabel(text, theme.textTheme.bodyMedium, theme.colorScheme.onSurfaceVariant, name);
  label->set_justify(Gtk::JUSTIFY_CENTER);
  label->set_line_wrap(true);
  return label;
}

}  // namespace

Gtk::Widget* makeExistingFilePickerHeader(const std::string& prefix, char32_t glyph, const std::string& title,
                                          std::function<void()> onClose) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  header->set_name(prefix + "_header");
  header->set_margin_start(20);
  header->set_margin_end(8);
  header->set_margin_top(8);
  header->set_margin_bottom(8);
  header->pack_start(*makeLineIcon(glyph, 20, scheme.primary), Gtk::PACK_SHRINK);
  // A copy, so the heavier weight stays with this title and leaves the theme's own style as it
  // was.
  TextStyle titleStyle = theme.textTheme.titleMedium;
  titleStyle.fontWeight = 600;
  // The title takes all the spare width, which pushes the close button to the far end.
  header->pack_start(*makeSingleLineLabel(title, titleStyle, scheme.onSurface, prefix + "_title"),
                     Gtk::PACK_EXPAND_WIDGET);
  Gtk::Button* close = makeIconButton(*makeLineIcon(kCloseGlyph, 20, scheme.onSurfaceVariant), "Close");
  close->set_name(prefix + "_close");
  close->signal_clicked().connect([onClose = std::move(onClose)] { onClose(); });
  header->pack_start(*close, Gtk::PACK_SHRINK);
  return header;
}

Gtk::Widget* makeExistingFilePickerEmpty(const std::string& prefix, char32_t glyph, const std::string& message) {
  Gtk::Box* column = centredColumn(prefix + "_empty");
  column->pack_start(*makeLineIcon(glyph, 28, ThemeStyleProvider::currentTheme().colorScheme.outline),
                     Gtk::PACK_SHRINK);
  column->pack_start(*centredMessage(message, prefix + "_empty_text"), Gtk::PACK_SHRINK);
  return column;
}

Gtk::Widget* makeExistingFilePickerError(const std::string& prefix, const std::string& message,
                                         std::function<void()> onRetry) {
  const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
  Gtk::Box* column = centredColumn(prefix + "_error");
  column->pack_start(*makeLineIcon(kErrorGlyph, 28, scheme.error), Gtk::PACK_SHRINK);
  column->pack_start(*centredMessage(message, prefix + "_error_text"), Gtk::PACK_SHRINK);
  auto* retry = Gtk::make_managed<Gtk::Button>();
  retry->set_name(prefix + "_retry");
  retry->get_style_context()->add_class("outlined");
  // A button holds a single child, so the glyph and the text share a box.
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  face->pack_start(*makeLineIcon(kRetryGlyph, 18, scheme.primary), Gtk::PACK_SHRINK);
  face->pack_start(*Gtk::make_managed<Gtk::Label>("Retry"), Gtk::PACK_SHRINK);
  retry->add(*face);
  retry->set_halign(Gtk::ALIGN_CENTER);
  // `onRetry` may end in setContent replacing the column this button sits in; the list's delayed
  // destruction keeps the button alive until the handler returns.
  retry->signal_clicked().connect([onRetry = std::move(onRetry)] { onRetry(); });
  column->pack_start(*retry, Gtk::PACK_SHRINK);
  return column;
}

Gtk::Widget* makeExistingFilePickerLoading(const std::string& prefix) {
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_name(prefix + "_loading");
  spinner->set_size_request(32, 32);
  spinner->set_halign(Gtk::ALIGN_CENTER);
  spinner->set_valign(Gtk::ALIGN_CENTER);
  spinner->start();
  return spinner;
}

Gtk::Widget* makeExistingFilePickerCancel(const std::string& prefix, std::function<void()> onCancel) {
  auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel->set_name(prefix + "_cancel");
  cancel->set_relief(Gtk::RELIEF_NONE);
  cancel->signal_clicked().connect([onCancel = std::move(onCancel)] { onCancel(); });
  return cancel;
}

ExistingFilePickerList::ExistingFilePickerList(const std::string& prefix) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name(prefix + "_list");
}

// The members go before the Gtk::Box base, so `content_` is freed while its parent still exists.
ExistingFilePickerList::~ExistingFilePickerList() = default;

// Swaps the shown content: the old box is detached, handed over for later destruction, and a new
// box takes its place. `content` must not be null, and being managed it is freed with the box that
// now holds it. On the first call there is no old box and the swap is skipped.
void ExistingFilePickerList::setContent(Gtk::Widget* content) {
  if (content_) {
    // Detaching comes first, so the old content leaves the screen at once although it is destroyed
    // in a later turn.
    remove(*content_);
    platform::destroyLater(std::move(content_));
  }
  content_ = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  content_->pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*content_, Gtk::PACK_EXPAND_WIDGET);
  // GTK 3 widgets start hidden, so content put in after the dialog is on screen has to be shown
  // here.
  content_->show_all();
}

// `work` is taken by value so that it lives in the coroutine's frame while this is suspended.
platform::Future<void> ignoringFailure(platform::Future<void> work) {
  (void)co_await platform::failureOf(std::move(work));
}

// Without an overlay, or before GTK has laid it out (an unallocated widget reports a height of 1),
// the result is `maxWidth` with height 0, and `fillsWindow` is still set. Otherwise a 1000 by 800
// overlay with `maxWidth` 560 and a share of 0.8 gives 560 by 640.
ExistingFilePickerSize existingFilePickerSize(Gtk::Widget& context, int maxWidth, double heightShare) {
  ExistingFilePickerSize size{.width = maxWidth, .height = 0, .fillsWindow = isMobile(context)};
  Gtk::Overlay* overlay = detail::nearestOverlay(context);
  if (!overlay || overlay->get_allocated_height() <= 1) return size;
  const int width = overlay->get_allocated_width();
  const int height = overlay->get_allocated_height();
  if (size.fillsWindow) {
    size.width = width;
    size.height = height;
  } else {
    // Never larger than the window, which a larger dialog would stretch.
    size.width = std::min(maxWidth, width - 32);
    // The 32 leaves 16 on each side of a centred card. At a height of 800 a share of 1.0 is cut
    // from 800 to 768.
    size.height = std::min(static_cast<int>(std::lround(height * heightShare)), height - 32);
  }
  return size;
}

void placeExistingFilePickerCard(Gtk::Box& dialog, Gtk::Widget& column, const ExistingFilePickerSize& size) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* card = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = theme.colorScheme.surface, .radius = BorderRadius::circular(size.fillsWindow ? 0 : 16)});
  // A window narrower than 32 makes the computed width negative, so it is raised to 0. A height
  // that is not positive becomes -1, GTK's value for the natural height.
  column.set_size_request(std::max(size.width, 0), size.height > 0 ? size.height : -1);
  card->add(column);
  dialog.pack_start(*card, Gtk::PACK_EXPAND_WIDGET);
  // Fill stretches the dialog over the window as a page; centre holds it at the size requested
  // above.
  dialog.set_halign(size.fillsWindow ? Gtk::ALIGN_FILL : Gtk::ALIGN_CENTER);
  dialog.set_valign(size.fillsWindow ? Gtk::ALIGN_FILL : Gtk::ALIGN_CENTER);
}

}  // namespace tessarel
