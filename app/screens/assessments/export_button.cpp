/*
 * Draws an export button in one of two forms and opens the export dialog when it is clicked. The
 * constructor settles the form for good and keeps the assessment and its id for later clicks. A
 * click passes both to showExportDialog(), which takes the application's global provider
 * container, and the resulting work is held under the button's scope.
 */
#include "app/screens/assessments/export_button.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <utility>

#include "app/screens/assessments/widgets/integrations/export_dialog.h"
#include "platform/async/owned_work.h"
#include "platform/state/global_provider_container.h"
#include "shared/src/models/assessment.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"

namespace tessarel {

ExportButton::ExportButton(std::string assessmentId, std::shared_ptr<Assessment> assessment, bool iconOnly)
    : assessmentId_(std::move(assessmentId)), assessment_(std::move(assessment)) {
  set_name("export_button");
  set_relief(Gtk::RELIEF_NONE);
  set_valign(Gtk::ALIGN_CENTER);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* face = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.border = BoxBorder{.color = theme.colorScheme.outline.withOpacity(0.5), .width = 1},
                    .radius = BorderRadius::circular(8)});
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  content->set_halign(Gtk::ALIGN_CENTER);
  content->set_valign(Gtk::ALIGN_CENTER);
  // The icon-only form pairs a larger glyph with a tighter margin: 18 plus 3 on both sides makes
  // about 24, against 16 plus 12, or 28, beside the text.
  content->property_margin() = iconOnly ? 3 : 6;
  content->pack_start(*makeMaterialIcon("ios_share", iconOnly ? 18 : 16), false, false);
  if (iconOnly) {
    nameIconControl(*this, "Export");
  } else {
    nameControl(*this, "Export");
    content->pack_start(*Gtk::make_managed<Gtk::Label>("Export"), false, false);
    // The width of -1 leaves the button as wide as its content; 36 is a minimum height, so a
    // larger font can still grow it.
    face->set_size_request(-1, 36);
  }
  face->pack_start(*content, true, true);
  add(*face);
  signal_clicked().connect([this] { platform::spawn(scope_, showExportDialog(*this, assessmentId_, assessment_)); });
}

platform::Future<void> ExportButton::showExportDialog(Gtk::Widget& context, std::string assessmentId,
                                                      std::shared_ptr<Assessment> assessment) {
  // Without a global container the returned future is already complete: no dialog opens and the
  // caller sees no error.
  platform::ProviderContainer* container = platform::globalProviderContainer();
  if (!container) return platform::Future<void>::ready();
  return ExportDialog::show(context, *container, std::move(assessmentId), std::move(assessment));
}

}  // namespace tessarel
