/*
 * Draws the start of a report as three step cards (starting point, files, description) with a
 * create button under them. The chosen point, the typed text and the running flag are read from
 * the bound controller, while the report, its upload state and the file callbacks arrive as
 * inputs. A change of choice, running flag, inputs, starter limit or theme redraws the whole
 * column; a keystroke redraws just the parts that follow the text. The field and those parts are
 * members that outlive each redraw, so they must be taken out of the old cards before these are
 * discarded.
 */
#include "app/screens/reports/report_empty_start_view.h"

#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <exception>
#include <initializer_list>
#include <utility>

#include "app/screens/reports/report_starter_options_view.h"
#include "app/screens/reports/report_view_parts.h"
#include "app/services/providers/report_controller.h"
#include "app/services/report_controllers/report_detail_controller.h"
#include "app/services/report_controllers/report_empty_start_rules.h"
#include "app/services/report_controllers/report_start_request.h"
#include "app/widgets/chat/screen_chat_adapters.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/report.h"
#include "shared/src/models/report_template.h"
#include "shared/src/providers/chat/agent_document_prompt_dispatch.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/desktop_image_drop_target.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

constexpr int kColumnWidth = 900;
constexpr int kBadge = 28;
constexpr std::size_t kStarterLimit = 3;

// A finished step shows a check mark on the full primary colour, an open one its number on a faint
// tint of it. The circle keeps the same size in both states, so the text beside it does not shift
// when a step is done.
Gtk::Widget* badge(const ThemeData& theme, const std::string& number, bool done) {
  const ColorScheme& scheme = theme.colorScheme;
  auto* circle = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = done ? scheme.primary : scheme.primary.withOpacity(0.12), .circle = true});
  circle->set_size_request(kBadge, kBadge);
  circle->set_valign(Gtk::ALIGN_START);
  // The cast gives both branches one pointer type, since the icon and the label are different
  // widget classes.
  Gtk::Widget* mark = done ? static_cast<Gtk::Widget*>(makeSymbolicIcon("object-select-symbolic", 16, scheme.onPrimary))
                           : makeReportLabel(number, theme.textTheme.labelLarge, scheme.primary, {.centred = true});
  mark->set_valign(Gtk::ALIGN_CENTER);
  mark->set_halign(Gtk::ALIGN_CENTER);
  circle->pack_start(*mark, true, true);
  return circle;
}

// A bordered step card: the badge, the title and the description, then the body. `badgeSlot` receives the badge.
Gtk::Box* stepCard(Gtk::Box& into, const ThemeData& theme, const std::string& name, const std::string& title,
                   const std::string& description, Gtk::Box& badgeSlot) {
  const ColorScheme& scheme = theme.colorScheme;
  auto* card = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = scheme.surface,
                                                             .border = BoxBorder{.color = scheme.outlineVariant},
                                                             .radius = BorderRadius::circular(12)});
  card->set_name(name);
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  inner->set_margin_start(16);
  inner->set_margin_end(16);
  inner->set_margin_top(16);
  inner->set_margin_bottom(16);
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  head->pack_start(badgeSlot, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  TextStyle titleStyle = theme.textTheme.titleSmall;
  titleStyle.fontWeight = 600;
  texts->pack_start(*makeReportLabel(title, titleStyle, scheme.onSurface), Gtk::PACK_SHRINK);
  texts->pack_start(*makeReportLabel(description, theme.textTheme.bodySmall, scheme.onSurfaceVariant,
                                     {.name = name + "_description"}),
                    Gtk::PACK_SHRINK);
  head->pack_start(*texts, true, true);
  inner->pack_start(*head, Gtk::PACK_SHRINK);
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  inner->pack_start(*body, Gtk::PACK_SHRINK);
  card->pack_start(*inner, true, true);
  into.pack_start(*card, Gtk::PACK_SHRINK);
  return body;
}

// The plain upload surface ("report_empty_start_upload"): an outlined row with an upload mark and the label; a tap
// picks files, files dragged from the desktop are dropped on it. Without callbacks it takes neither.
class UploadSurface : public Gtk::EventBox, public DesktopImageDropTarget {
 public:
  // The callbacks are fixed for the widget's life, so going from busy to idle takes a new surface
  // rather than a change to this one.
  UploadSurface(const std::string& label, std::function<void()> onTap,
                std::function<void(std::vector<std::string>)> onDrop)
      : onTap_(std::move(onTap)), onDrop_(std::move(onDrop)) {
    set_name("report_empty_start_upload");
    // Without a visible window the event box still receives clicks but paints no background of its
    // own; what is seen is `face_`.
    set_visible_window(false);
    // Sensitivity follows the tap alone; dropping is checked on its own in the two drag methods,
    // by `onDrop_`.
    set_sensitive(static_cast<bool>(onTap_));
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    const ColorScheme& scheme = theme.colorScheme;
    face_.setDecoration(
        BoxDecoration{.border = BoxBorder{.color = scheme.outlineVariant}, .radius = BorderRadius::circular(10)});
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_margin_start(14);
    row->set_margin_end(14);
    row->set_margin_top(12);
    row->set_margin_bottom(12);
    row->pack_start(*makeSymbolicIcon("document-send-symbolic", 18, scheme.primary), Gtk::PACK_SHRINK);
    row->pack_start(*makeReportLabel(label, theme.textTheme.labelLarge, scheme.primary,
                                     {.name = "report_empty_start_upload_label"}),
                    Gtk::PACK_SHRINK);
    face_.pack_start(*row, true, true);
    add(face_);
  }
  // Lays the tint over the row while files hover and takes it off again with opacity 0. The border
  // and radius are given each time because the decoration is set as a whole.
  void setDragging(bool dragging) override {
    if (!onDrop_) return;
    const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
    face_.setDecoration(BoxDecoration{.color = scheme.primary.withOpacity(dragging ? 0.12 : 0.0),
                                      .border = BoxBorder{.color = scheme.outlineVariant},
                                      .radius = BorderRadius::circular(10)});
  }
  // The tint goes first, so it is cleared for an empty drop too, and before the callback starts
  // any work; an empty list never reaches the callback.
  void handleDroppedFiles(std::vector<std::string> paths) override {
    setDragging(false);
    if (onDrop_ && !paths.empty()) onDrop_(std::move(paths));
  }
  // Runs the tap as a click would; the tests' way in.
  void tap() {
    if (onTap_) onTap_();
  }

 protected:
  // Acts on the release of the primary button. Returning false for other buttons lets the event
  // travel on to the parents; true ends it here.
  bool on_button_release_event(GdkEventButton* event) override {
    if (event->button != 1 || !onTap_) return false;
    onTap_();
    return true;
  }

 private:
  std::function<void()> onTap_;
  std::function<void(std::vector<std::string>)> onDrop_;
  DecoratedBox face_{BoxDecoration{}};
};

}  // namespace

// `inputs.report` must not be null: its id chooses the controller here, and rebuild() reads its
// files. The order matters too: the controller is bound before the first rebuild(), which reads
// its state.
ReportEmptyStartView::ReportEmptyStartView(platform::ProviderContainer& container, ReportEmptyStartInputs inputs)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), inputs_(std::move(inputs)) {
  set_name("report_empty_start_view");
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // With no horizontal scrolling the column's requested width becomes the least width of the view,
  // which is why rebuild() fits that request to the space there is.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  column_.set_halign(Gtk::ALIGN_CENTER);
  column_.set_margin_top(32);
  column_.set_margin_bottom(32);
  column_.set_margin_start(16);
  column_.set_margin_end(16);
  scroller->add(column_);
  pack_start(*scroller, true, true);
  prompt_.set_name("report_empty_start_prompt");
  prompt_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  prompt_.set_left_margin(10);
  prompt_.set_right_margin(10);
  prompt_.set_top_margin(8);
  prompt_.set_bottom_margin(8);
  prompt_.set_size_request(-1, 72);
  // The start is the workspace's: a view built again (the lane is, across the files lane's width) finds the point
  // picked, the text typed and a start that runs.
  controller_ =
      &platform::bindController(*this, container_, reportDetailControllerProvider(inputs_.report->id.value_or("")),
                                [this](ReportDetailController& work) {
                                  // Notices are taken before the comparison below, so one that
                                  // comes without a new choice or running flag is still shown.
                                  for (const ScreenNotice& notice : work.takeNotices()) showNoticeToast(*this, notice);
                                  const ReportDetailState& state = work.state();
                                  const std::optional<std::string> choice =
                                      state.startChoice ? std::optional(state.startChoice->id()) : std::nullopt;
                                  // Only these two values need new cards. Other state changes,
                                  // such as the description being stored on each keystroke, stop
                                  // here and leave the cards alone.
                                  if (shownChoice_ == choice && shownStarting_ == state.isStarting) return;
                                  // Put off rather than run at once: the change may come from a
                                  // click inside the column, and rebuild() discards the widget
                                  // whose handler is still running. The scope ties the delayed
                                  // call to this view.
                                  platform::runLater(scope_, [this] { rebuild(); });
                                });
  // Set before the handler below is connected, so restoring the stored text neither writes it back
  // to the controller nor redraws anything.
  prompt_.get_buffer()->set_text(controller_->state().startDescription);
  // Every change redraws what follows the text: the done mark, the hint, the button and the note; the rest stays.
  prompt_.get_buffer()->signal_changed().connect([this] {
    controller_->setStartDescription(prompt_.get_buffer()->get_text());
    refreshTyped();
  });
  // Colours and text styles are put into the widgets as they are built, so a new theme needs a
  // full redraw.
  followScreenTheme(*this, [this](const ThemeData&) { rebuild(); });
  rebuild();
}

// Takes new inputs and redraws only if something visible may differ. Reports are compared by
// pointer, so a new record rebuilds even with equal contents. Source actions are compared by
// number and the pick callback by whether it is set, because the callbacks themselves cannot be
// compared.
void ReportEmptyStartView::update(ReportEmptyStartInputs inputs) {
  const bool same = inputs.report == inputs_.report && inputs.isUploading == inputs_.isUploading &&
                    inputs.sourceActions.size() == inputs_.sourceActions.size() &&
                    static_cast<bool>(inputs.onPickFiles) == static_cast<bool>(inputs_.onPickFiles);
  inputs_ = std::move(inputs);
  if (!same) rebuild();
}

// True while a start runs or files upload. It turns off the upload surface, the field and the
// create button together.
bool ReportEmptyStartView::busy() const { return controller_->state().isStarting || inputs_.isUploading; }

// The typed text without its outer spaces, as a copy of its own. Text made of spaces alone counts
// as no description wherever this is used.
std::string ReportEmptyStartView::description() const {
  const std::string text = prompt_.get_buffer()->get_text();
  return std::string(trimText(text));
}

// Builds the column from the inputs and the controller's state, in a fixed order: free the kept
// widgets, discard the rest, make the cards, put the kept widgets back, then let refreshTyped()
// fill them.
void ReportEmptyStartView::rebuild() {
  // The field and the parts that follow its text are kept: they leave their cards only for the cards' next build,
  // so the field keeps its focus and text.
  const bool typing = prompt_.is_focus();
  for (Gtk::Widget* kept : std::initializer_list<Gtk::Widget*>{&prompt_, &badge3_, &hint3_, &typedSlot_}) {
    // On the first build none of them has a parent yet, so nothing is removed.
    if (Gtk::Container* parent = kept->get_parent()) parent->remove(*kept);
  }
  discardChildren(column_);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  const Report& report = *inputs_.report;
  const bool isBusy = busy();
  const std::optional<ReportStarterOption>& selected = controller_->state().startChoice;
  // Records what this build shows, for the controller's listener to compare with. Without it the
  // listener would keep seeing a difference, or miss one.
  shownChoice_ = selected ? std::optional(selected->id()) : std::nullopt;
  shownStarting_ = controller_->state().isStarting;
  // The 32 is the column's two side margins of 16. A view 700 wide gives 668, one 1200 wide is
  // held at 900, and one not yet given a size falls back to 320.
  column_.set_size_request(std::min(kColumnWidth, std::max(get_allocated_width() - 32, 320)), -1);

  column_.pack_start(*makeReportLabel("Start this report", theme.textTheme.headlineSmall, scheme.onSurface),
                     Gtk::PACK_SHRINK);
  column_.pack_start(
      *makeReportLabel("Three steps to a first draft you can rewrite, reorder or remove anything in afterwards.",
                       theme.textTheme.bodyMedium, scheme.onSurfaceVariant),
      Gtk::PACK_SHRINK);

  auto* badge1 = Gtk::make_managed<Gtk::Box>();
  badge1->pack_start(*badge(theme, "1", selected.has_value()), Gtk::PACK_SHRINK);
  Gtk::Box* step1 = stepCard(column_, theme, "report_empty_start_step_1", "Choose a starting point",
                             "Recommended first. Its sections are laid out for you, ready to write into.", *badge1);
  const std::optional<std::string> selectedId = shownChoice_;
  // No limit means the full list. The flag is a member, so once the user has asked for all
  // starters later rebuilds keep them.
  std::optional<std::size_t> limit;
  if (!showAllStarters_) limit = kStarterLimit;
  step1->pack_start(*Gtk::make_managed<ReportStarterOptionsView>(
                        container_, selectedId, limit,
                        [this](ReportStarterOption option) { controller_->chooseStart(std::move(option)); },
                        [this] {
                          showAllStarters_ = true;
                          // Delayed for the same reason as in the listener: the options view that
                          // calls this is among the widgets rebuild() discards.
                          platform::runLater(scope_, [this] { rebuild(); });
                        }),
                    Gtk::PACK_SHRINK);

  const std::size_t fileCount = report.files.size();
  auto* badge2 = Gtk::make_managed<Gtk::Box>();
  badge2->pack_start(*badge(theme, "2", fileCount > 0), Gtk::PACK_SHRINK);
  Gtk::Box* step2 =
      stepCard(column_, theme, "report_empty_start_step_2", "Add your material", attachedFilesLine(fileCount), *badge2);
  // A missing pick callback stands for a user who may not add files, so a line of text takes the
  // place of the surface.
  if (!inputs_.onPickFiles) {
    step2->pack_start(
        *makeReportLabel("You can attach files from the Files panel once you have access.", theme.textTheme.bodySmall,
                         scheme.onSurfaceVariant, {.name = "report_empty_start_no_access"}),
        Gtk::PACK_SHRINK);
  } else {
    // A running upload wins over the count: with two files attached the label is "Uploading…"
    // during it and "Add more files" after it.
    const std::string label = inputs_.isUploading ? "Uploading…" : fileCount == 0 ? "Upload files" : "Add more files";
    std::function<void()> onTap;
    std::function<void(std::vector<std::string>)> onDrop;
    // Left empty while busy, the two callbacks make the surface insensitive and deaf to drops, yet
    // it stays in place with its label.
    if (!isBusy) {
      onTap = inputs_.onPickFiles;
      onDrop = inputs_.onDropFiles;
    }
    step2->pack_start(*Gtk::make_managed<UploadSurface>(label, std::move(onTap), std::move(onDrop)), Gtk::PACK_SHRINK);
  }
  if (!inputs_.sourceActions.empty()) {
    auto* divider = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    divider->set_name("report_empty_start_or");
    for (int side = 0; side < 2; ++side) {
      auto* line = Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL);
      line->set_valign(Gtk::ALIGN_CENTER);
      divider->pack_start(*line, true, true);
      // The word goes in after the first line only, which puts it between the two.
      if (side == 0)
        divider->pack_start(*makeReportLabel("or", theme.textTheme.labelSmall, scheme.onSurfaceVariant),
                            Gtk::PACK_SHRINK);
    }
    step2->pack_start(*divider, Gtk::PACK_SHRINK);
    auto* actions = Gtk::make_managed<Gtk::FlowBox>();
    actions->set_selection_mode(Gtk::SELECTION_NONE);
    for (const FilesSourceAction& action : inputs_.sourceActions) {
      auto* button = Gtk::make_managed<Gtk::Button>(action.label);
      button->set_name("report_empty_start_source_" + action.label);
      // The handler is copied into the click, so the button does not depend on `inputs_`, which
      // update() replaces. It receives this view as its argument.
      button->signal_clicked().connect([this, handler = action.onSelected] {
        if (handler) handler(*this);
      });
      actions->add(*button);
    }
    step2->pack_start(*actions, Gtk::PACK_SHRINK);
  }
  if (fileCount > 0) {
    auto* chips = Gtk::make_managed<Gtk::FlowBox>();
    chips->set_selection_mode(Gtk::SELECTION_NONE);
    for (const std::shared_ptr<AssessmentFile>& file : report.files) {
      auto* chip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
      chip->pack_start(*makeSymbolicIcon("text-x-generic-symbolic", 14, scheme.onSurfaceVariant), Gtk::PACK_SHRINK);
      // A file without a name, or with an empty one, is shown by its id; with neither the chip
      // holds just the icon.
      const std::string name = file->name && !file->name->empty() ? *file->name : file->id.value_or("");
      chip->pack_start(*makeReportLabel(name, theme.textTheme.bodySmall, scheme.onSurface, {.lines = 1}),
                       Gtk::PACK_SHRINK);
      chips->add(*chip);
    }
    step2->pack_start(*chips, Gtk::PACK_SHRINK);
  }

  // Unlike the first two cards, this one takes member widgets: the badge, the field and the hint
  // were freed at the top and now get their new parents.
  Gtk::Box* step3 =
      stepCard(column_, theme, "report_empty_start_step_3", "Describe the report",
               "Optional. Tell the assistant what it should cover and it writes the first draft.", badge3_);
  auto* field = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.border = BoxBorder{.color = scheme.outline}, .radius = BorderRadius::circular(8)});
  field->pack_start(prompt_, true, true);
  step3->pack_start(*field, Gtk::PACK_SHRINK);
  step3->pack_start(hint3_, Gtk::PACK_SHRINK);
  prompt_.set_sensitive(!isBusy);
  column_.pack_start(typedSlot_, Gtk::PACK_SHRINK);
  // Fills the badge, the hint and the create row, which still hold what the previous build gave
  // them, with the current state and theme.
  refreshTyped();
  // New widgets start hidden in GTK 3, so the finished column is shown in one go, and before the
  // field asks for the focus.
  column_.show_all();
  if (typing) prompt_.grab_focus();
}

// Redraws the badge, the hint and the create row from the current text. It runs on each keystroke
// and at the end of rebuild(), and never touches the field, so the cursor and the focus stay where
// they are.
void ReportEmptyStartView::refreshTyped() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  const std::string typed = description();
  discardChildren(badge3_);
  discardChildren(hint3_);
  discardChildren(typedSlot_);
  badge3_.pack_start(*badge(theme, "3", !typed.empty()), Gtk::PACK_SHRINK);
  // The example stands there only until something is typed; after that `hint3_` stays empty.
  if (typed.empty()) {
    hint3_.pack_start(*makeReportLabel("e.g. A damage assessment for the roof and ceiling, with a repair scope and "
                                       "costed line items.",
                                       theme.textTheme.bodySmall, scheme.onSurfaceVariant),
                      Gtk::PACK_SHRINK);
  }
  auto* createButton = Gtk::make_managed<Gtk::Button>();
  createButton->set_name("report_empty_start_create");
  createButton->get_style_context()->add_class("suggested-action");
  createButton->set_halign(Gtk::ALIGN_START);
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // The spinner stands for a running start alone; an upload leaves the icon and just disables the
  // button.
  if (controller_->state().isStarting) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    face->pack_start(*spinner, Gtk::PACK_SHRINK);
  } else {
    face->pack_start(*Gtk::make_managed<Gtk::Image>(typed.empty() ? "document-new-symbolic" : "starred-symbolic",
                                                    Gtk::ICON_SIZE_BUTTON),
                     Gtk::PACK_SHRINK);
  }
  auto* createLabel =
      Gtk::make_managed<Gtk::Label>(typed.empty() ? "Create the report" : "Create and draft with the assistant");
  createLabel->set_name("report_empty_start_create_label");
  face->pack_start(*createLabel, Gtk::PACK_SHRINK);
  createButton->add(*face);
  // A starting point is required, a description is not: with a point chosen and no text the button
  // reads "Create the report" and can be pressed.
  createButton->set_sensitive(controller_->state().startChoice.has_value() && !busy());
  createButton->signal_clicked().connect([this] { create(); });
  typedSlot_.pack_start(*createButton, Gtk::PACK_SHRINK);
  typedSlot_.pack_start(
      *makeReportLabel(typed.empty() ? "Add a description and the assistant drafts the first version; leave it empty "
                                       "to write it yourself."
                                     : "The assistant writes from the starting point and the material attached in "
                                       "step 2.",
                       theme.textTheme.bodySmall, scheme.onSurfaceVariant, {.name = "report_empty_start_note"}),
      Gtk::PACK_SHRINK);
  // Needed here as well as in rebuild(), because a keystroke replaces these children without
  // showing the whole column again.
  badge3_.show_all();
  hint3_.show_all();
  typedSlot_.show_all();
}

// Passes only the report: the choice and the text went to the controller as they were made. The
// work is spawned in this view's scope, and its progress comes back through the listener, as a
// change of the running flag.
void ReportEmptyStartView::create() {
  if (inputs_.isUploading) return;
  platform::spawn(scope_, controller_->startFromChoice(inputs_.report));
}

}  // namespace tessarel
