/*
 * Builds a fixed column of widgets once, in the constructor, and leaves colours and most texts to
 * a theme callback that fills the same widgets again whenever it runs. The file's kind and
 * extension are worked out first and serve both the toolbar and that callback. The download button
 * joins the column only when the host passed a function for it.
 */
#include "app/screens/assessments/tender/widgets/viewers/unsupported_file_viewer.h"

#include "app/screens/assessments/tender/widgets/viewers/file_viewer_toolbar.h"
#include "app/services/assessment_files/file_viewer_dispatch.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

UnsupportedFileViewer::UnsupportedFileViewer(FileViewerItem item, std::function<void()> onDownload)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      item_(std::move(item)),
      onDownload_(std::move(onDownload)),
      iconBox_(BoxDecoration{}),
      extensionBox_(BoxDecoration{}) {
  set_name("unsupported_file_viewer");
  // Both are read from item_, because the item parameter has already been moved from.
  const SupportedFileType kind = FileViewerDispatch::storedKind(item_);
  const std::string extension = FileViewerDispatch::unsupportedExtension(item_);
  pack_start(
      *Gtk::make_managed<FileViewerToolbar>(FileViewerToolbar::Fields{item_.id, item_.name, "File", kind, extension}),
      Gtk::PACK_SHRINK);

  // Managed widgets such as this column are deleted with their container, whereas the labels and
  // boxes that are members belong to this object.
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_halign(Gtk::ALIGN_CENTER);
  column->set_valign(Gtk::ALIGN_CENTER);
  column->set_margin_start(24);
  column->set_margin_end(24);
  pack_start(*column, Gtk::PACK_EXPAND_WIDGET);

  iconBox_.set_name("unsupported_file_viewer_icon");
  iconBox_.set_size_request(80, 80);
  iconBox_.set_halign(Gtk::ALIGN_CENTER);
  icon_.set_halign(Gtk::ALIGN_CENTER);
  icon_.set_valign(Gtk::ALIGN_CENTER);
  iconBox_.pack_start(icon_, Gtk::PACK_EXPAND_WIDGET);
  column->pack_start(iconBox_, Gtk::PACK_SHRINK);

  name_.set_name("unsupported_file_viewer_name");
  name_.set_justify(Gtk::JUSTIFY_CENTER);
  name_.set_line_wrap(true);
  name_.set_margin_top(24);
  column->pack_start(name_, Gtk::PACK_SHRINK);

  extension_.set_name("unsupported_file_viewer_extension");
  extension_.set_margin_start(8);
  extension_.set_margin_end(8);
  extension_.set_margin_top(2);
  extension_.set_margin_bottom(2);
  // The label's margins act as padding inside the decorated box, and centring the box keeps its
  // background as wide as the text instead of the whole column.
  extensionBox_.pack_start(extension_, Gtk::PACK_SHRINK);
  extensionBox_.set_halign(Gtk::ALIGN_CENTER);
  extensionBox_.set_margin_top(8);
  column->pack_start(extensionBox_, Gtk::PACK_SHRINK);

  unavailable_.set_justify(Gtk::JUSTIFY_CENTER);
  unavailable_.set_margin_top(24);
  column->pack_start(unavailable_, Gtk::PACK_SHRINK);
  hint_.set_justify(Gtk::JUSTIFY_CENTER);
  hint_.set_margin_top(8);
  column->pack_start(hint_, Gtk::PACK_SHRINK);

  // Tested once here, so the click handler can call onDownload_ without a check; calling an empty
  // std::function would throw. Without a download the button never gets a parent, and show_all()
  // below does not reach it.
  if (onDownload_) {
    download_.set_name("unsupported_file_viewer_download");
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    content->pack_start(*makeMaterialIcon("download", 18), Gtk::PACK_SHRINK);
    content->pack_start(*Gtk::make_managed<Gtk::Label>("Download File"), Gtk::PACK_SHRINK);
    download_.add(*content);
    download_.set_halign(Gtk::ALIGN_CENTER);
    download_.set_margin_top(32);
    download_.get_style_context()->add_class("suggested-action");
    download_.signal_clicked().connect([this] { onDownload_(); });
    column->pack_start(download_, Gtk::PACK_SHRINK);
  }

  // Style and colour are part of the markup, so each text is set again here with the theme's
  // values. kind and extension are captured by value because the constructor's locals are gone
  // when a later theme change runs this.
  followScreenTheme(*this, [this, kind, extension](const ThemeData& theme) {
    // The colour depends on the kind alone, not on the theme: the icon takes it in full and the
    // box behind it at a tenth of the opacity.
    const Color color = FileTypeUtils::fileTypeColor(kind);
    iconBox_.setDecoration(BoxDecoration{.color = color.withOpacity(0.1), .radius = BorderRadius::circular(16)});
    icon_.set_markup(lineIconMarkup(FileTypeUtils::fileTypeIcon(kind), 40, color));
    // A copy, so that the heavier weight stays out of the shared theme.
    TextStyle title = theme.textTheme.titleLarge;
    title.fontWeight = 600;
    name_.set_markup(styledText(item_.name.value_or("Unknown file"), title, theme.colorScheme.onSurface));
    extensionBox_.setDecoration(
        BoxDecoration{.color = theme.colorScheme.surfaceContainerHighest, .radius = BorderRadius::circular(4)});
    extension_.set_markup(styledText(extension, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant));
    unavailable_.set_markup(styledText("Preview not available for this file type", theme.textTheme.bodyLarge,
                                       theme.colorScheme.onSurfaceVariant));
    hint_.set_markup(styledText("Download the file to view it in an external application", theme.textTheme.bodyMedium,
                                theme.colorScheme.outline));
  });
  show_all();
}

}  // namespace tessarel
