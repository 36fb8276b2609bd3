/*
 * Describes the rows of the two rename menus and leaves the building of the widgets to
 * buildMeasurementMenu. A measurement can be renamed or deleted, an agent annotation only renamed.
 * Both menus use the same rename key, so a chosen key alone does not tell which menu it came from;
 * the `onChoose` passed in has to know its target.
 */
#include "app/screens/assessments/widgets/measurement_views/measurement_entry_menu.h"

#include <utility>

#include "app/screens/assessments/widgets/measurement_views/measurement_menu.h"
#include "app/services/measurement/measurement_entry.h"
#include "shared/src/theme/theme_style_provider.h"

#include "shared/src/models/annotation.h"

namespace tessarel {

std::unique_ptr<Gtk::Menu> buildMeasurementEntryMenu(const MeasurementEntry& entry,
                                                     std::function<void(const std::string&)> onChoose) {
  // The colours are copied into the rows here, so a menu that is already built keeps the icon
  // colours of the theme it was built under.
  const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
  return buildMeasurementMenu("measurement_entry_menu",
                              {{.key = kMeasurementEntryRename,
                                .icon = "edit",
                                .label = renameMenuText(entry),
                                .iconColor = scheme.primary,
                                .iconSize = 18},
                               {.key = kMeasurementEntryDelete,
                                .icon = "delete",
                                .label = "Delete",
                                .iconColor = scheme.error,
                                .iconSize = 18}},
                              std::move(onChoose));
}

std::unique_ptr<Gtk::Menu> buildAgentAnnotationMenu(const Annotation& annotation,
                                                    std::function<void(const std::string&)> onChoose) {
  const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
  // Only a missing label falls back to "annotation"; a label that is present but empty is shown as
  // it is, giving Rename "".
  const std::string label = annotation.label ? *annotation.label : "annotation";
  return buildMeasurementMenu("agent_annotation_menu",
                              {{.key = kMeasurementEntryRename,
                                .icon = "edit",
                                .label = "Rename \"" + label + "\"",
                                .iconColor = scheme.primary,
                                .iconSize = 18}},
                              std::move(onChoose));
}

}  // namespace tessarel
