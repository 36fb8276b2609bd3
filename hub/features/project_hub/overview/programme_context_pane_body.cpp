/*
 * Lets the user set a project's two contractual dates through a form whose state lives in a
 * controller, not in the widgets. Changes of the controller or the project list request a
 * coalesced rebuild, which shows either a status widget or the form; showState then copies the
 * controller's texts, errors and saving flag into the widgets. Input goes the other way: a click
 * opens the calendar and the picked day is handed to the controller. The controller has to be
 * bound before the first rebuild.
 */
#include "hub/features/project_hub/overview/programme_context_pane_body.h"

#include <gtkmm/image.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "hub/features/project_hub/overview/overview_sheet.h"
#include "hub/models/panel_request.h"
#include "hub/providers/project_notifier.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/cadix_toasts.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/assessment.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/date_picker.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::CivilDate;
using tessarel::ThemeData;

// The key is the entry's widget name and the stem of its neighbours' names: fieldBlock appends
// "_label", "_pick" and "_error", so this one also gives "programme_commencement_date_label".
constexpr const char* kCommencementKey = "programme_commencement_date";
constexpr const char* kCompletionKey = "programme_contract_completion_date";

// The picker's bounds; a stored date outside them opens the calendar at the nearer bound.
const CivilDate kFirstDay = tessarel::civilDate(2000, 1, 1);
const CivilDate kLastDay = tessarel::civilDate(2200, 1, 1);

}  // namespace

// The order matters: status_ is packed first so that it stands above the form added later, and
// controller_ is set before the closing rebuild, which reads it at once. That direct call fills
// the pane without waiting for a coalesced turn.
ProgrammeContextPaneBody::ProgrammeContextPaneBody(platform::ProviderContainer& container,
                                                   std::shared_ptr<const ProgrammeContextPane> request)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container), request_(std::move(request)) {
  set_name("ProgrammeContextPaneBody");
  pack_start(status_, false, false);
  controller_ = &platform::bindController(*this, container_, programmeBaselineControllerProvider(PanelKey{request_}),
                                          [this](ProgrammeBaselineController&) {
                                            showMessage();
                                            rebuildLater_.request();
                                          });
  // A message that came while no pane body was on screen is shown by the next one that is.
  signal_map().connect([this] { showMessage(); });
  platform::bindProvider(*this, container_, projectProvider,
                         [this](const platform::AsyncValue<ProjectNotifier::Projects>&) { rebuildLater_.request(); });
  rebuild();
}

ProgrammeContextPaneBody::~ProgrammeContextPaneBody() = default;

void ProgrammeContextPaneBody::showMessage() {
  // A body on its way out (taken off the panel host, not destroyed yet) leaves the message to the one shown now.
  if (!get_mapped()) return;
  if (std::optional<std::string> message = controller_->takeMessage()) showWarningToast(*this, *message);
}

// Chooses between status and form by whether the controller has a project. The list's loading or
// error state counts only without one, so the form stays during a reload as long as project()
// still returns the project.
void ProgrammeContextPaneBody::rebuild() {
  const std::shared_ptr<tessarel::Assessment> project = controller_->project();
  tessarel::discardChildren(status_);
  if (!project) {
    // The form is hidden, not destroyed: its title, entries and error labels are members of this
    // object and are packed only once. The show() further down brings it back when the project
    // returns.
    if (form_) form_->hide();
    const auto& projects = container_.read(projectProvider);
    Gtk::Widget* shown = nullptr;
    // Loading is tested before the error, so a list that reports both shows the spinner. The text
    // without a reason is for a list that has neither and yields no project.
    if (projects.isLoading()) {
      Gtk::Widget* spinner = makeOverviewSpinner("programme_loading", 24);
      spinner->set_margin_top(40);
      shown = spinner;
    } else {
      const std::string text =
          projects.hasError() ? "Project unavailable: " + tessarel::describeException(projects.error()->exception).text
                              : std::string("Project unavailable.");
      auto* label = makeOverviewMutedText("programme_unavailable", text);
      label->property_margin() = 20;
      shown = label;
    }
    status_.pack_start(*shown, false, false);
    status_.show_all();
    return;
  }
  if (!form_) buildForm();
  const std::string name = project->name && !project->name->empty() ? *project->name : "Untitled project";
  title_.set_markup(overviewTextMarkup(name, tessarel::ThemeStyleProvider::currentTheme().colorScheme.onSurface,
                                       tessarel::ThemeStyleProvider::currentTheme().textTheme.titleLarge.fontSize,
                                       600));
  title_.set_tooltip_text(name);
  if (controller_->takesProject(*project)) {
    // After the frame, as the fields are laid out; the controller skips the load when a date was picked meanwhile.
    platform::runAfterFrame(lifetime_, [this, project] {
      // The captured shared pointer keeps the project alive until the frame is done. showState
      // runs before the focus moves because GTK gives focus only to a sensitive widget, and
      // showState is what sets the entries' sensitivity.
      const std::optional<ProgrammeField> focus = controller_->loadFields(*project);
      showState();
      if (focus) field(*focus).entry.grab_focus();
    });
  }
  form_->show();
  showState();
}

// Lays out the Field members of `which`; only the boxes and the caption are made here. The entry,
// button and error label belong to the pane so that showState can reach them through field(). Call
// it once per field, as a GTK widget has a single parent.
Gtk::Widget* ProgrammeContextPaneBody::fieldBlock(ProgrammeField which, const std::string& key) {
  Field& shown = field(which);
  const std::string label = ProgrammeBaselineController::label(which);
  auto* block = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* caption = tessarel::makeThemedMarkupLabel(key + "_label", [label](const ThemeData& theme) {
    return overviewTextMarkup(label, theme.colorScheme.onSurfaceVariant, theme.textTheme.labelMedium.fontSize, 600);
  });
  block->pack_start(*caption, false, false);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  row->get_style_context()->add_class("linked");
  shown.entry.set_name(key);
  shown.entry.set_editable(false);
  shown.entry.set_placeholder_text("YYYY-MM-DD");
  shown.entry.set_hexpand(true);
  // The final false connects the slot ahead of the entry's own handler, which could otherwise end
  // the event before the slot is reached. Returning false lets the entry still handle the click.
  shown.entry.signal_button_release_event().connect(
      [this, which](GdkEventButton*) {
        if (!controller_->saving()) pickDate(which);
        return false;
      },
      false);
  row->pack_start(shown.entry, true, true);
  shown.pick.set_name(key + "_pick");
  shown.pick.set_image_from_icon_name("x-office-calendar-symbolic", Gtk::ICON_SIZE_BUTTON);
  shown.pick.set_tooltip_text("Choose " + label);
  shown.pick.signal_clicked().connect([this, which] { pickDate(which); });
  row->pack_start(shown.pick, false, false);
  block->pack_start(*row, false, false);
  shown.error.set_name(key + "_error");
  shown.error.set_xalign(0);
  // buildForm calls show_all on the whole scroller, which would otherwise reveal the empty error
  // label. Its visibility is left to showState.
  shown.error.set_no_show_all(true);
  block->pack_start(shown.error, false, false);
  return block;
}

void ProgrammeContextPaneBody::buildForm() {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->property_margin() = 20;
  title_.set_name("programme_title");
  title_.set_xalign(0);
  title_.set_line_wrap(true);
  column->pack_start(title_, false, false);
  auto* help = makeOverviewMutedText("programme_help", "These contractual dates establish the programme datum.");
  help->set_margin_top(8);
  column->pack_start(*help, false, false);
  Gtk::Widget* start = fieldBlock(ProgrammeField::commencement, kCommencementKey);
  start->set_margin_top(20);
  column->pack_start(*start, false, false);
  Gtk::Widget* end = fieldBlock(ProgrammeField::completion, kCompletionKey);
  end->set_margin_top(14);
  column->pack_start(*end, false, false);
  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  buttons->set_halign(Gtk::ALIGN_END);
  buttons->set_margin_top(20);
  cancel_ = Gtk::make_managed<CadixButton>("Cancel", [this] { controller_->cancel(); });
  cancel_->set_name("programme_cancel");
  save_ = Gtk::make_managed<CadixButton>(
      controller_->saveLabel(), [this] { (void)controller_->save(); },
      CadixButtonOptions{.kind = CadixButtonKind::primary});
  save_->set_name("programme_save");
  buttons->pack_start(*cancel_, false, false);
  buttons->pack_start(*save_, false, false);
  column->pack_start(*buttons, false, false);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_propagate_natural_height(true);
  scroller->add(*column);
  pack_start(*scroller, true, true);
  scroller->show_all();
  // Set before the theme is followed, so that a showState called from there passes its form_
  // check; cancel_ and save_, which it dereferences, exist by now too.
  form_ = scroller;
  tessarel::followScreenTheme(*scroller, [this](const ThemeData&) { showState(); });
}

void ProgrammeContextPaneBody::showState() {
  if (!form_) return;
  const bool enabled = !controller_->saving();
  const tessarel::Color errorColor = tessarel::ThemeStyleProvider::currentTheme().colorScheme.error;
  const double errorSize = tessarel::ThemeStyleProvider::currentTheme().textTheme.bodySmall.fontSize;
  for (const ProgrammeField which : {ProgrammeField::commencement, ProgrammeField::completion}) {
    Field& shown = field(which);
    if (shown.entry.get_text() != controller_->text(which)) shown.entry.set_text(controller_->text(which));
    shown.entry.set_sensitive(enabled);
    shown.pick.set_sensitive(enabled);
    const std::optional<std::string>& error = controller_->error(which);
    if (error) shown.error.set_markup(overviewTextMarkup(*error, errorColor, errorSize));
    shown.error.set_visible(error.has_value());
  }
  cancel_->setEnabled(enabled);
  save_->setEnabled(enabled);
  save_->setText(controller_->saveLabel());
}

void ProgrammeContextPaneBody::pickDate(ProgrammeField which) {
  if (controller_->saving()) return;
  // A stored 1998-05-01 opens the calendar at 2000-01-01. Only the opening day is clamped; the
  // controller is told nothing until a day is picked.
  const CivilDate start = std::clamp(controller_->pickerStart(which), kFirstDay, kLastDay);
  tessarel::DatePickerOptions options{.shown = tessarel::localMidnight(start),
                                      .first = tessarel::localMidnight(kFirstDay),
                                      .last = tessarel::localMidnight(kLastDay),
                                      .name = "programme"};
  // The coroutine outlives this call, so what it needs comes in as parameters, which its frame
  // keeps. Captures would belong to the lambda object, which may be gone when the calendar closes.
  platform::spawn(lifetime_,
                  [](ProgrammeContextPaneBody* self, ProgrammeField which,
                     platform::Future<std::optional<tessarel::DateTime>> picking,
                     platform::CancellationToken token) -> platform::Future<void> {
                    const std::optional<tessarel::DateTime> picked = co_await picking;
                    // The pane may have gone while the calendar was open.
                    if (token.isCancelled() || !picked) co_return;
                    // Reached only with a live pane and a chosen day, so a dismissed calendar
                    // changes nothing.
                    self->controller_->pick(which, tessarel::localDate(*picked));
                  }(this, which, tessarel::showDatePicker(*this, std::move(options)), lifetime_.token()));
}

}  // namespace cadix
