#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

struct MeasurementEntry;

// "Rename Measurement" over the nearest overlay of `context`: one field "Name", hinted with the entry's label and
// filled with its shown name, focused. Completes with the text without surrounding blanks on "Save" or Enter, and
// with none on "Cancel", a tap outside, when the window goes, or when nothing but blanks was typed. Fails as
// showOverlayDialog without an overlay. Main loop only.
//
// Widget names: the card "measurement_rename_dialog"; "measurement_rename_dialog_title",
// "measurement_rename_dialog_field_label", "measurement_rename_dialog_field", "measurement_rename_dialog_cancel",
// "measurement_rename_dialog_save".
[[nodiscard]] platform::Future<std::optional<std::string>> showMeasurementRenameDialog(Gtk::Widget& context,
                                                                                       const MeasurementEntry& entry);

// "Rename Annotation" for one of the agent's annotations: one focused field "Label" filled with `label`; the same
// results as showMeasurementRenameDialog. Widget names "agent_annotation_rename_dialog" and its parts as above.
[[nodiscard]] platform::Future<std::optional<std::string>> showAgentAnnotationRenameDialog(Gtk::Widget& context,
                                                                                           std::string label);

// "Rename Measurement" for a measurement of a PDF page: one focused field "Name", hinted "e.g. Kitchen wall" and
// filled with `label`. Completes with the text without surrounding blanks, empty when only blanks were typed, on
// "Apply" or Enter, and with none on "Cancel", a tap outside or when the window goes. Widget names
// "page_measurement_rename_dialog" and its parts as above, its button "..._confirm".
[[nodiscard]] platform::Future<std::optional<std::string>> showPageMeasurementRenameDialog(Gtk::Widget& context,
                                                                                           std::string label);

// What "Analyze" gives, both texts without surrounding blanks (empty when not given).
struct MeasureWithAIRequest {
  std::string userPrompt;
  std::string scaleReference;
};

// "Measure with AI": the explanation, "What to measure (optional)" and "Scale reference (optional)" (filled with
// `scaleReference`). "Analyze" completes with the texts, "Cancel" and a tap outside with none; Enter in a field
// does not close it. Widget names "measure_with_ai_dialog", "..._intro", "..._field", "..._field_2",
// "..._cancel", "..._confirm".
[[nodiscard]] platform::Future<std::optional<MeasureWithAIRequest>> showMeasureWithAIDialog(Gtk::Widget& context,
                                                                                            std::string scaleReference);

}  // namespace tessarel
