/*
 * Supplies widgets for file previews: a toolbar with icon, name and controls, a set of zoom
 * controls, the error, empty and loading states, and a page for kinds that cannot be shown. The
 * builders return widgets with no parent yet, which the caller packs into a container. Behaviour
 * comes in as callbacks that are handed to the buttons, and theme colours are applied again
 * through followScreenTheme when the theme changes. The page for unsupported kinds also has a
 * state to switch, its download button being busy or not.
 */
#include "hub/screens/file_preview_parts.h"

#include <gtkmm/spinner.h>

#include <utility>

#include "hub/models/file_preview_item.h"
#include "hub/providers/file_preview_rules.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::SupportedFileType;
using tessarel::ThemeData;

// The spreadsheet group shares one glyph; so do PDF with markdown, and Word with the unsupported kinds.
SupportedFileType iconKind(SupportedFileType kind) {
  // The kinds that lend their glyph, pdf, xlsx and docx, pass through default unchanged, as would
  // a kind added later.
  switch (kind) {
    case SupportedFileType::markdown:
      return SupportedFileType::pdf;
    case SupportedFileType::xls:
    case SupportedFileType::csv:
      return SupportedFileType::xlsx;
    case SupportedFileType::doc:
    case SupportedFileType::unsupported:
      return SupportedFileType::docx;
    default:
      return kind;
  }
}

// A label drawing the kind's glyph at `size`, in a colour of the screen's theme, now and after each change.
Gtk::Label* kindIcon(SupportedFileType kind, int size, std::function<tessarel::Color(const ThemeData&)> color) {
  // The glyph depends on the kind alone and is looked up once; the colour is asked for again at
  // each theme change.
  const char32_t glyph = tessarel::FileTypeUtils::fileTypeIcon(iconKind(kind));
  tessarel::ensureLineIconFont();
  auto* icon = Gtk::make_managed<Gtk::Label>();
  tessarel::hideIconGlyph(*icon);
  tessarel::followScreenTheme(*icon, [icon, glyph, size, color = std::move(color)](const ThemeData& theme) {
    icon->set_markup(tessarel::lineIconMarkup(glyph, size, color(theme)));
  });
  return icon;
}

Gtk::Button* iconButton(const char* name, const char* icon, const std::string& action, std::function<void()> onClick) {
  Gtk::Button* button = tessarel::makeIconButton(*tessarel::makeMaterialIcon(icon, 20), action);
  button->set_name(name);
  button->signal_clicked().connect(std::move(onClick));
  return button;
}

}  // namespace

// The trailing pointers must be non-null and have no parent yet; they are packed in the given
// order after the optional chip.
PreviewToolbar::PreviewToolbar(const FilePreviewItem& item, SupportedFileType kind, std::optional<std::string> label,
                               std::vector<Gtk::Widget*> trailing)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8) {
  set_name("file_preview_toolbar");
  get_style_context()->add_class("cadix-preview-toolbar");
  set_border_width(8);
  pack_start(*kindIcon(kind, 20, [](const ThemeData& theme) { return theme.colorScheme.primary; }), false, false);
  title_.set_name("file_preview_title");
  // The name is escaped because it goes into markup: the ampersand in R&D.pdf would otherwise make
  // the text invalid.
  title_.set_markup("<b>" + Glib::Markup::escape_text(item.name) + "</b>");
  title_.set_ellipsize(Pango::ELLIPSIZE_END);
  title_.set_xalign(0);
  // Takes the spare width and is the part that gets shortened, so a long name does not push the
  // controls out.
  pack_start(title_, true, true);
  if (label) {
    auto* chip = Gtk::make_managed<CadixChip>(*label, CadixChipVariant::mute);
    chip->set_name("file_preview_label");
    chip->set_valign(Gtk::ALIGN_CENTER);
    pack_start(*chip, false, false);
  }
  for (Gtk::Widget* control : trailing) pack_start(*control, false, false);
}

// The struct keeps plain pointers: packing the widgets gives them an owner, and the pointers are
// good only as long as the widgets live.
PreviewZoomControls PreviewZoomControls::make(std::function<void()> zoomOut, std::function<void()> zoomIn,
                                              std::function<void()> fit) {
  PreviewZoomControls controls;
  controls.zoomOut = iconButton("file_preview_zoom_out", "zoom_out", "Zoom out", std::move(zoomOut));
  controls.percent = Gtk::make_managed<Gtk::Label>("100%");
  controls.percent->set_name("file_preview_zoom");
  // Room for five characters, so the neighbouring buttons stay put when the text goes from 50% to
  // 100%.
  controls.percent->set_width_chars(5);
  controls.zoomIn = iconButton("file_preview_zoom_in", "zoom_in", "Zoom in", std::move(zoomIn));
  controls.fit = Gtk::make_managed<Gtk::Button>("Fit");
  controls.fit->set_name("file_preview_fit");
  controls.fit->signal_clicked().connect(std::move(fit));
  return controls;
}

std::vector<Gtk::Widget*> PreviewZoomControls::widgets() const { return {zoomOut, percent, zoomIn, fit}; }

Gtk::Widget* makeErrorPreview(const std::string& message, std::function<void()> retry) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_name("file_preview_error");
  column->set_halign(Gtk::ALIGN_CENTER);
  column->set_valign(Gtk::ALIGN_CENTER);
  auto* iconSlot = Gtk::make_managed<Gtk::Box>();
  iconSlot->set_halign(Gtk::ALIGN_CENTER);
  // The icon is made with a fixed colour, so a theme change replaces it inside a slot that keeps
  // its place in the column. The new icon is shown explicitly, since a show_all on the parents may
  // have run long before.
  tessarel::followScreenTheme(*iconSlot, [iconSlot](const ThemeData& theme) {
    tessarel::discardChildren(*iconSlot);
    Gtk::Image* icon = tessarel::makeSymbolicIcon("dialog-error-symbolic", 48, theme.colorScheme.error);
    iconSlot->pack_start(*icon, false, false);
    icon->show();
  });
  column->pack_start(*iconSlot, false, false);
  auto* text = Gtk::make_managed<Gtk::Label>(message);
  text->set_name("file_preview_error_text");
  text->set_justify(Gtk::JUSTIFY_CENTER);
  text->set_line_wrap(true);
  text->set_max_width_chars(60);
  column->pack_start(*text, false, false);
  Gtk::Button* button = tessarel::makeRefreshButton("file_preview_retry", "Retry", std::move(retry));
  button->set_halign(Gtk::ALIGN_CENTER);
  column->pack_start(*button, false, false);
  return column;
}

Gtk::Widget* makeEmptyPreview(const std::string& text) {
  Gtk::Widget* empty = tessarel::makeCentredText("file_preview_empty", text);
  empty->get_style_context()->add_class("dim-label");
  return empty;
}

Gtk::Widget* makeLoadingPreview() { return tessarel::makeCentredProgress("file_preview_loading"); }

UnsupportedPreview::UnsupportedPreview(const FilePreviewItem& item, SupportedFileType kind,
                                       std::function<void()> download, bool downloading)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("file_preview_unsupported");
  pack_start(*Gtk::make_managed<PreviewToolbar>(item, kind, extensionLabel(item)), false, false);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_halign(Gtk::ALIGN_CENTER);
  column->set_valign(Gtk::ALIGN_CENTER);
  column->pack_start(
      *kindIcon(kind, 64,
                [](const ThemeData& theme) {
                  // Blends the text colour at 120 / 255, about 47 percent, onto the surface, which
                  // gives a solid muted colour: black on white gives 255 - 120 = 135 in each
                  // channel.
                  return theme.colorScheme.onSurface.withOpacity(120 / 255.0).over(theme.colorScheme.surface);
                }),
      false, false);
  auto* name = Gtk::make_managed<Gtk::Label>(item.name);
  name->set_justify(Gtk::JUSTIFY_CENTER);
  name->set_line_wrap(true);
  // The limit of two lines takes effect only with both wrapping and ellipsizing on, so the three
  // settings belong together.
  name->set_lines(2);
  name->set_ellipsize(Pango::ELLIPSIZE_END);
  name->set_max_width_chars(48);
  column->pack_start(*name, false, false);
  auto* text = Gtk::make_managed<Gtk::Label>("Preview not available for this file type");
  text->set_name("file_preview_unsupported_text");
  text->get_style_context()->add_class("dim-label");
  column->pack_start(*text, false, false);
  button_ = Gtk::make_managed<Gtk::Button>();
  button_->set_name("file_preview_unsupported_download");
  button_->get_style_context()->add_class("suggested-action");
  button_->set_halign(Gtk::ALIGN_CENTER);
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  icon_ = tessarel::makeMaterialIcon("download", 18);
  spinner_ = Gtk::make_managed<Gtk::Spinner>();
  content->pack_start(*icon_, false, false);
  content->pack_start(*spinner_, false, false);
  content->pack_start(*Gtk::make_managed<Gtk::Label>("Download"), false, false);
  button_->add(*content);
  tessarel::nameControl(*button_, "Download");
  button_->signal_clicked().connect(std::move(download));
  column->pack_start(*button_, false, false);
  pack_start(*column, true, true);
  show_all();
  // Comes after show_all, which would otherwise leave the icon and the spinner visible at the same
  // time.
  setDownloading(downloading);
}

// Needs the button, icon and spinner to exist already. While true, the insensitive button keeps a
// second click from starting another download, and it stays that way until a call with false.
void UnsupportedPreview::setDownloading(bool downloading) {
  button_->set_sensitive(!downloading);
  icon_->set_visible(!downloading);
  spinner_->set_visible(downloading);
  if (downloading) {
    spinner_->start();
  } else {
    spinner_->stop();
  }
}

}  // namespace cadix
