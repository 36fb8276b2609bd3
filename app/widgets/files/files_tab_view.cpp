/*
 * Shows either the files of the bound assessment or an empty-state column, and swaps between them
 * on rebinding. The id and read-only flag of the last build are remembered, so a repeated bind
 * with the same values leaves the existing child widgets alone.
 */
#include "app/widgets/files/files_tab_view.h"

#include <gtkmm/label.h>

#include <utility>

#include "app/widgets/files/assessment_files_content.h"
#include "shared/src/models/assessment.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"

namespace tessarel {

FilesTabView::FilesTabView(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("files_tab_view");
}

void FilesTabView::bind(std::shared_ptr<Assessment> assessment, bool readOnly) {
  std::optional<std::string> id;
  // No assessment leaves the id unset, while an assessment without an id gives an empty string, so
  // the two cases stay distinct in the comparison below.
  if (assessment) id = assessment->id.value_or("");
  // Stored before the early return, so `assessment()` gives the latest object even when nothing is
  // rebuilt.
  assessment_ = std::move(assessment);
  // Without `bound_`, a first bind with no assessment would match the initial members (no id, not
  // read-only) and the empty state would never be built.
  if (bound_ && id == shownId_ && readOnly == readOnly_) return;
  bound_ = true;
  readOnly_ = readOnly;
  shownId_ = id;
  discardChildren(*this);
  if (id) {
    pack_start(*Gtk::make_managed<AssessmentFilesContent>(container_, assessment_, readOnly_), true, true);
  } else {
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    const Color outline = theme.colorScheme.outline;
    auto* column = makeCentredColumn("files_tab_empty");
    column->set_margin_top(48);
    column->set_margin_bottom(48);
    column->set_margin_start(48);
    column->set_margin_end(48);
    column->pack_start(*makeColoredIcon("folder_open", 56, outline), false, false);
    column->pack_start(
        *makeStyledLabel("No files or images", theme.textTheme.bodyLarge, outline, "files_tab_empty_title"), false,
        false, 16);
    auto* hint = makeStyledLabel("Uploaded images and files will appear here.", theme.textTheme.bodySmall,
                                 outline.withOpacity(0.7), "files_tab_empty_hint");
    hint->set_justify(Gtk::JUSTIFY_CENTER);
    column->pack_start(*hint, false, false, 4);
    pack_start(*column, true, true);
  }
  // GTK 3 widgets start hidden, so the new children have to be shown after each rebuild.
  show_all();
}

}  // namespace tessarel
