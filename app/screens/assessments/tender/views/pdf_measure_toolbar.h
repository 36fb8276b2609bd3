#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>
#include <gtkmm/togglebutton.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/services/measurement/pdf_measure_tool.h"
#include "platform/async/stream.h"
#include "shared/src/theme/color.h"

namespace tessarel {

class MeasurementColorMenuButton;
class PdfMeasurementEditorController;

// What the toolbar shows besides the editor.
struct PdfMeasureToolbarState {
  // A usable scale and no detection under way: the tools work only then.
  bool measuringEnabled = false;
  bool isDetectingScale = false;
  // The set-scale button's text after a failed detection.
  std::optional<std::string> scaleError;
};

struct PdfMeasureToolbarActions {
  std::function<void()> onEditScale;
  std::function<void()> onDetectScale;
  std::function<void()> onRename;
  // With the selected annotation's id.
  std::function<void(std::string)> onLink;
  std::function<void()> onDone;
};

// The measure mode's row under the viewer's header: the tools, the colour menu, "Finish" for a polygon of three or
// more vertices, undo, redo, rename, "Link to line item" for saved annotations and delete, in a part that scrolls
// sideways; then the scale status and "Done". Follows every notification of the editor and every update of the
// state; the editor outlives the toolbar. Main loop only.
//
// Widget names: "pdf_measure_toolbar", "pdf_measure_tool_" + select, line, rectangle or polygon, "pdf_measure_color",
// "pdf_measure_finish", "pdf_measure_undo", "pdf_measure_redo", "pdf_measure_rename", "pdf_measure_link",
// "pdf_measure_delete", "pdf_measure_scale_detecting", "pdf_measure_scale_chip", "pdf_measure_detect_scale",
// "pdf_measure_set_scale", "pdf_measure_done".
class PdfMeasureToolbar : public Gtk::Box {
 public:
  PdfMeasureToolbar(PdfMeasurementEditorController& editor, PdfMeasureToolbarActions actions);
  ~PdfMeasureToolbar() override;

  void setState(const PdfMeasureToolbarState& state);
  // Stops following the editor: for a toolbar that is destroyed later, maybe after the editor.
  void detach() { subscription_ = {}; }

 private:
  void update();
  void replaceColorButton();

  PdfMeasurementEditorController& editor_;
  PdfMeasureToolbarActions actions_;
  PdfMeasureToolbarState state_;
  platform::Subscription subscription_;
  bool updating_ = false;

  Gtk::ScrolledWindow scroller_;
  Gtk::Box tools_{Gtk::ORIENTATION_HORIZONTAL, 4};
  std::array<Gtk::ToggleButton, 4> toolButtons_;
  Gtk::Box colorSlot_;
  std::unique_ptr<MeasurementColorMenuButton> colorButton_;
  std::optional<Color> shownColor_;
  Gtk::Button finishButton_;
  Gtk::Separator divider_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Button undoButton_;
  Gtk::Button redoButton_;
  Gtk::Button renameButton_;
  Gtk::Button linkButton_;
  Gtk::Button deleteButton_;
  Gtk::Box detecting_{Gtk::ORIENTATION_HORIZONTAL, 6};
  Gtk::Spinner spinner_;
  Gtk::Label detectingLabel_{"Detecting scale..."};
  Gtk::Button scaleChip_;
  Gtk::Button detectButton_;
  Gtk::Button setScaleButton_;
  Gtk::Button doneButton_;
};

}  // namespace tessarel
