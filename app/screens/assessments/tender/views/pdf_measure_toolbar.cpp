/*
 * Builds the measuring row once in the constructor, then keeps it in step with two sources: the
 * editor, which it re-reads, and the last state given to `setState`. Clicks go straight to the
 * editor or to the owner's actions. The editor's notifications and `setState` both end in
 * `update()`, which recomputes the whole row instead of tracking what changed. The colour button
 * is the exception: it is replaced by a new one when the draw colour differs from the one shown.
 */
#include "app/screens/assessments/tender/views/pdf_measure_toolbar.h"

#include <utility>

#include "app/screens/assessments/widgets/measurement_views/measurement_color_menu_button.h"
#include "app/services/measurement/document_viewer_rules.h"
#include "app/services/measurement/pdf_measurement_editor_controller.h"
#include "platform/async/owned_work.h"
#include "shared/src/widgets/icon_button.h"

namespace tessarel {

namespace {

// `key` is the end of the widget name: "line" gives "pdf_measure_tool_line".
struct ToolMark {
  PdfMeasureTool tool;
  const char* key;
  const char* icon;
  const char* tooltip;
};

// The order here is the order on screen, and entry i belongs to `toolButtons_[i]`. That array is
// declared with 4 elements too, so a new tool has to grow both.
constexpr std::array<ToolMark, 4> kTools{{
    {PdfMeasureTool::select, "select", "input-mouse-symbolic", "Select / move"},
    {PdfMeasureTool::line, "line", "list-remove-symbolic", "Line"},
    {PdfMeasureTool::rectangle, "rectangle", "checkbox-symbolic", "Rectangle"},
    {PdfMeasureTool::polygon, "polygon", "non-starred-symbolic", "Polygon"},
}};

void pdfMeasureToolbarMakeIconButton(Gtk::Button& button, const char* name, const char* icon, const char* tooltip) {
  button.set_name(name);
  button.set_image_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
  button.set_relief(Gtk::RELIEF_NONE);
  nameIconControl(button, tooltip);
}

// GTK ignores adding a class that is present or removing one that is absent, so `update()` can
// call this on each pass.
void setClass(Gtk::Widget& widget, const char* name, bool on) {
  if (on) {
    widget.get_style_context()->add_class(name);
  } else {
    widget.get_style_context()->remove_class(name);
  }
}

}  // namespace

PdfMeasureToolbar::PdfMeasureToolbar(PdfMeasurementEditorController& editor, PdfMeasureToolbarActions actions)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8), editor_(editor), actions_(std::move(actions)) {
  set_name("pdf_measure_toolbar");
  set_margin_start(8);
  set_margin_end(8);
  for (std::size_t i = 0; i < kTools.size(); ++i) {
    const ToolMark& mark = kTools[i];
    Gtk::ToggleButton& button = toolButtons_[i];
    pdfMeasureToolbarMakeIconButton(button, (std::string("pdf_measure_tool_") + mark.key).c_str(), mark.icon,
                                    mark.tooltip);
    // GTK emits this signal for `set_active` as well as for clicks, so without the `updating_`
    // test the calls in `update()` would come back here as tool choices. A click on the current
    // tool has already popped its button up; the `update()` at the end presses it in again.
    button.signal_toggled().connect([this, tool = mark.tool] {
      if (updating_) return;
      editor_.setTool(tool);
      // A click on the current tool changes nothing in the editor, which then says nothing.
      update();
    });
    tools_.pack_start(button, false, false);
  }
  // The slot keeps the colour button's place between the tools and "Finish", however often the
  // button inside it is replaced.
  tools_.pack_start(colorSlot_, false, false);
  finishButton_.set_name("pdf_measure_finish");
  finishButton_.set_label("Finish");
  finishButton_.set_image_from_icon_name("object-select-symbolic", Gtk::ICON_SIZE_BUTTON);
  finishButton_.set_always_show_image(true);
  finishButton_.signal_clicked().connect([this] { editor_.closePolygon(); });
  pdfMeasureToolbarMakeIconButton(undoButton_, "pdf_measure_undo", "edit-undo-symbolic", "Undo");
  pdfMeasureToolbarMakeIconButton(redoButton_, "pdf_measure_redo", "edit-redo-symbolic", "Redo");
  pdfMeasureToolbarMakeIconButton(renameButton_, "pdf_measure_rename", "document-edit-symbolic", "Rename");
  pdfMeasureToolbarMakeIconButton(linkButton_, "pdf_measure_link", "insert-link-symbolic", "Link to line item");
  pdfMeasureToolbarMakeIconButton(deleteButton_, "pdf_measure_delete", "user-trash-symbolic", "Delete");
  undoButton_.signal_clicked().connect([this] { editor_.undo(); });
  redoButton_.signal_clicked().connect([this] { editor_.redo(); });
  renameButton_.signal_clicked().connect([this] {
    if (actions_.onRename) actions_.onRename();
  });
  linkButton_.signal_clicked().connect([this] {
    // The selection is read at the time of the click and may have no id yet, so both are tested
    // before the id is copied out for the action.
    const std::shared_ptr<Annotation> selected = editor_.selectedAnnotation();
    if (selected && selected->id && actions_.onLink) actions_.onLink(*selected->id);
  });
  deleteButton_.signal_clicked().connect([this] { editor_.deleteSelected(); });
  for (Gtk::Widget* widget : std::initializer_list<Gtk::Widget*>{&finishButton_, &divider_, &undoButton_, &redoButton_,
                                                                 &renameButton_, &linkButton_, &deleteButton_}) {
    tools_.pack_start(*widget, false, false);
  }
  scroller_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  scroller_.add(tools_);
  // This part expands and takes the spare width, which keeps the scale status and "Done" at the
  // far end. When space is short the tools scroll while those stay in view.
  pack_start(scroller_, true, true);

  detectingLabel_.set_name("pdf_measure_scale_detecting");
  detecting_.pack_start(spinner_, false, false);
  detecting_.pack_start(detectingLabel_, false, false);
  scaleChip_.set_name("pdf_measure_scale_chip");
  scaleChip_.set_tooltip_text("Edit drawing scale");
  scaleChip_.set_image_from_icon_name("document-edit-symbolic", Gtk::ICON_SIZE_BUTTON);
  scaleChip_.set_image_position(Gtk::POS_RIGHT);
  scaleChip_.set_always_show_image(true);
  scaleChip_.signal_clicked().connect([this] {
    if (actions_.onEditScale) actions_.onEditScale();
  });
  detectButton_.set_name("pdf_measure_detect_scale");
  detectButton_.set_label("Detect scale");
  detectButton_.signal_clicked().connect([this] {
    if (actions_.onDetectScale) actions_.onDetectScale();
  });
  setScaleButton_.set_name("pdf_measure_set_scale");
  setScaleButton_.get_style_context()->add_class("destructive-action");
  setScaleButton_.signal_clicked().connect([this] {
    if (actions_.onEditScale) actions_.onEditScale();
  });
  doneButton_.set_name("pdf_measure_done");
  doneButton_.set_label("Done");
  doneButton_.get_style_context()->add_class("suggested-action");
  doneButton_.signal_clicked().connect([this] {
    if (actions_.onDone) actions_.onDone();
  });
  // These four share one place: `update()` shows the detecting box, or the chip, or the two
  // buttons together.
  for (Gtk::Widget* widget :
       std::initializer_list<Gtk::Widget*>{&detecting_, &scaleChip_, &detectButton_, &setScaleButton_}) {
    pack_start(*widget, false, false);
  }
  doneButton_.set_margin_start(8);
  pack_start(doneButton_, false, false);
  // `show_all` also reveals the parts that should start hidden, so the `update()` that hides them
  // has to come after it.
  show_all();
  // The listener captures `this` and touches the widgets, so it is added once they are all set up.
  // It lasts as long as `subscription_`, which `detach()` empties.
  subscription_ = editor_.addListener([this] { update(); });
  update();
}

PdfMeasureToolbar::~PdfMeasureToolbar() = default;

void PdfMeasureToolbar::setState(const PdfMeasureToolbarState& state) {
  state_ = state;
  update();
}

// Runs for any change and may run several times in a row with the same result. `updating_` has to
// stay set until the end, so an early return added here would leave the tool buttons dead.
void PdfMeasureToolbar::update() {
  updating_ = true;
  for (std::size_t i = 0; i < kTools.size(); ++i) {
    const bool current = editor_.tool() == kTools[i].tool;
    // Going from select to line changes two buttons and so emits two toggled signals, both ignored
    // because of `updating_`.
    toolButtons_[i].set_active(current);
    toolButtons_[i].set_sensitive(state_.measuringEnabled);
    setClass(toolButtons_[i], "suggested-action", current);
  }
  // `shownColor_` starts empty and so differs from any colour: the first pass creates the button.
  if (shownColor_ != editor_.drawColor()) replaceColorButton();
  finishButton_.set_visible(editor_.tool() == PdfMeasureTool::polygon && editor_.polygonVertices().size() >= 3);
  undoButton_.set_sensitive(editor_.canUndo());
  redoButton_.set_sensitive(editor_.canRedo());
  const std::shared_ptr<Annotation> selected = editor_.selectedAnnotation();
  renameButton_.set_sensitive(editor_.selectedIndex().has_value());
  deleteButton_.set_sensitive(editor_.selectedIndex().has_value());
  // Rename and delete need just a selected index, while linking needs an id that starts with "0x".
  // For other annotations the link button is hidden rather than greyed out.
  linkButton_.set_visible(selected && selected->id && selected->id->starts_with("0x"));

  // A missing denominator counts as 0 and is not usable, nor is a scale without a paper format.
  // Both optionals are therefore filled wherever `usable` is true, which the dereferences for the
  // chip's label rely on.
  const bool usable = editor_.scaleDenominator().value_or(0) > 0 && editor_.paperFormat();
  detecting_.set_visible(state_.isDetectingScale);
  if (state_.isDetectingScale) {
    spinner_.start();
  } else {
    spinner_.stop();
  }
  scaleChip_.set_visible(!state_.isDetectingScale && usable);
  if (!state_.isDetectingScale && usable) {
    scaleChip_.set_label(DocumentViewerRules::scaleChipText(*editor_.scaleDenominator(), *editor_.paperFormat()));
  }
  detectButton_.set_visible(!state_.isDetectingScale && !usable);
  detectButton_.set_sensitive(editor_.pageNumber().has_value());
  setScaleButton_.set_visible(!state_.isDetectingScale && !usable);
  // The error text takes the place of "Set scale" on the button until a state without an error is
  // set.
  setScaleButton_.set_label(state_.scaleError.value_or("Set scale"));
  updating_ = false;
}

void PdfMeasureToolbar::replaceColorButton() {
  // The pick comes from inside the old button's menu: that button goes at a later turn.
  if (colorButton_) {
    colorSlot_.remove(*colorButton_);
    platform::destroyLater(std::move(colorButton_));
  }
  // Recorded before the new button exists, so the next `update()` finds the colours equal and does
  // not replace it again.
  shownColor_ = editor_.drawColor();
  // If the editor notifies during `setDrawColor`, this button is taken out of the row while its
  // own callback is still running. It survives that because `destroyLater` holds it until a later
  // turn.
  colorButton_ = std::make_unique<MeasurementColorMenuButton>(*shownColor_, [this](Color picked) {
    editor_.setDrawColor(picked);
    // The same colour again changes nothing in the editor, which then says nothing.
    update();
  });
  colorButton_->set_name("pdf_measure_color");
  colorSlot_.pack_start(*colorButton_, false, false);
  // Needed for buttons made after the constructor's `show_all`, which would otherwise stay
  // invisible.
  colorButton_->show_all();
}

}  // namespace tessarel
