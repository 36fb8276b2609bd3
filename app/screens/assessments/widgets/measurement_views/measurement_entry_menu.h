#pragma once

#include <gtkmm/menu.h>

#include <functional>
#include <memory>
#include <string>

namespace tessarel {

class Annotation;
struct MeasurementEntry;

inline constexpr const char* kMeasurementEntryRename = "rename";
inline constexpr const char* kMeasurementEntryDelete = "delete";

// The menu of a tapped measurement: `Rename "<shown name>"` with an edit icon in the primary colour and "Delete"
// with a delete icon in the error colour. Named "measurement_entry_menu"; its items "measurement_entry_menu_rename"
// and "measurement_entry_menu_delete". `onChoose` gets kMeasurementEntryRename or kMeasurementEntryDelete.
[[nodiscard]] std::unique_ptr<Gtk::Menu> buildMeasurementEntryMenu(const MeasurementEntry& entry,
                                                                   std::function<void(const std::string&)> onChoose);

// The menu of a tapped agent annotation: `Rename "<label>"` ("annotation" without one) with the edit icon, named
// "agent_annotation_menu"; its item "agent_annotation_menu_rename". `onChoose` gets kMeasurementEntryRename.
[[nodiscard]] std::unique_ptr<Gtk::Menu> buildAgentAnnotationMenu(const Annotation& annotation,
                                                                  std::function<void(const std::string&)> onChoose);

}  // namespace tessarel
