/*
 * Shows the documents step of the calibration and keeps it in line with the staged set, the
 * folder's files, the company role, the files controller and the theme. A change in any of them
 * asks for a refresh, which discards the body and builds it again from what the providers hold at
 * that moment. User actions change the staged set or call the controller, and the new state comes
 * back through the bindings. Changes to the staged set made from a widget's handler are put off
 * with runLater, and the dialogs run as coroutines on the same scope.
 */
#include "app/screens/settings/tabs/calibration_step_files.h"

#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/expander.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "app/screens/assessments/tender/widgets/documents/file_picker_dialog.h"
#include "app/screens/settings/tabs/calibration_step_card.h"
#include "app/services/providers/calibration_documents.h"
#include "app/services/providers/calibration_files_controller.h"
#include "app/services/providers/calibration_providers.h"
#include "app/services/providers/company_provider.h"
#include "app/services/providers/files_folder_providers.h"
#include "app/services/rate_book/rate_book_presentation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/user_role.h"
#include "shared/src/storage/user_files_notifier.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/files/file_upload_surface.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {
namespace {

// What a history row's drag carries: the document's id, within this application.
constexpr const char* kHistoryRowTarget = "application/x-tessarel-rate-document";
constexpr platform::Clock::Duration kDragPress{200};

// A list without a value counts as an empty one, so the callers need no loading case: the history
// is left out and staged documents show by id until there is a list.
AssessmentFileList rateBookFiles(platform::ProviderContainer& container) {
  const auto& state = container.read(folderFilesProvider(std::string(kCalibrationDocumentsFolder)));
  return state.value() ? *state.value() : AssessmentFileList{};
}

// Goes by the text after the last dot, in lower case: "Rates.2024.XLSX" gives "xlsx" and the
// spreadsheet icon. A name without a dot, or with another extension such as "docx", gets the
// generic icon.
std::string filesTypeIcon(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  // std::tolower is undefined for negative values other than EOF, which a plain char can hold for
  // non-ASCII bytes, hence the unsigned char parameter.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "pdf") return "x-office-document-symbolic";
  if (extension == "xlsx" || extension == "xls" || extension == "csv") return "x-office-spreadsheet-symbolic";
  return "text-x-generic-symbolic";
}

Gtk::Image* filesIcon(const std::string& name) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(name, Gtk::ICON_SIZE_BUTTON);
  return image;
}

Gtk::Button* filesIconButton(const std::string& icon, const std::string& tooltip, const std::string& name) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_image(*filesIcon(icon));
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_tooltip_text(tooltip);
  button->set_name(name);
  button->set_valign(Gtk::ALIGN_CENTER);
  return button;
}

}  // namespace

// The order matters: body_ exists before the card that takes it, and controller_ is set before the
// first refresh, since the writable layout asks it whether an upload is running. Onboarding picks
// the subtitle here and makes the help start open.
CalibrationStepFiles::CalibrationStepFiles(platform::ProviderContainer& container, bool onboarding)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), onboarding_(onboarding), helpOpen_(onboarding) {
  set_name("calibration_step_files");
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  card_ = Gtk::make_managed<CalibrationStepCard>(
      "calibration_card_documents", "1", "Add your documents",
      onboarding ? "Price lists, invoices, quotes \u2014 anything with your rates on it."
                 : "PDF, DOCX, XLSX, XLS or CSV files.",
      *body_);
  pack_start(*card_, Gtk::PACK_SHRINK);
  platform::bindProvider(*this, container_, calibrationStagedFilesProvider,
                         [this](const std::vector<std::string>&) { scheduleRefresh(); });
  platform::bindProvider(*this, container_, folderFilesProvider(std::string(kCalibrationDocumentsFolder)),
                         [this](const auto&) { scheduleRefresh(); });
  platform::bindProvider(*this, container_, companyRoleProvider, [this](const auto&) { scheduleRefresh(); });
  controller_ = &platform::bindController(*this, container_, calibrationFilesControllerProvider,
                                          [this](CalibrationFilesController& controller) {
                                            for (const ScreenNotice& notice : controller.takeNotices()) {
                                              showNoticeToast(*this, notice);
                                            }
                                            scheduleRefresh();
                                          });
  // The drop zone paints the theme it was built in: a new theme builds the step again.
  ThemeStyleProvider::signalScreenThemeChanged().connect(
      sigc::track_obj([this](const ThemeData&) { scheduleRefresh(); }, *this));
  refresh();
}

CalibrationStepFiles::~CalibrationStepFiles() = default;

// The narrow layout has neither the drop zone nor draggable rows, so a switch needs a rebuild, not
// just new sizes. Passing the current value again does nothing.
void CalibrationStepFiles::setMobile(bool mobile) {
  if (mobile == mobile_) return;
  mobile_ = mobile;
  refresh();
}

// Gathers a burst of changes into one rebuild: if the controller and the folder list both change
// before the queued call runs, the body is built once. It also lets the handler that caused the
// change return before its widget is discarded.
void CalibrationStepFiles::scheduleRefresh() {
  if (refreshDue_) return;
  refreshDue_ = true;
  platform::runLater(scope_, [this] {
    // Cleared before the rebuild, so that a change reported while refresh runs can queue another
    // one instead of being dropped.
    refreshDue_ = false;
    refresh();
  });
}

// Starts from an empty body each time, so whatever must survive has to live in a member or a
// provider, as helpOpen_ does; state held by a widget is lost.
void CalibrationStepFiles::refresh() {
  // A held press belongs to a row about to go.
  pressTimer_.cancel();
  // The step counts as done while at least one document is staged; unstaging the last one takes
  // the check mark away again. Read-only users see the same mark.
  card_->setCompleted(!container_.read(calibrationStagedFilesProvider).empty());
  discardChildren(*body_);
  // Without write rights the controls are not built at all, rather than shown disabled, so the
  // body holds no handler that could upload, stage or delete.
  if (!RateBookRights::of(container_.read(companyRoleProvider)).canWrite()) {
    auto* notice = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    notice->set_name("calibration_files_read_only");
    notice->pack_start(*filesIcon("changes-prevent-symbolic"), Gtk::PACK_SHRINK);
    notice->pack_start(*calibrationLabel("Company rate book is read only. Only company owners and admins can add "
                                         "documents or run calibration.",
                                         "calibration_files_read_only_text"),
                       true, true);
    body_->pack_start(*notice, Gtk::PACK_SHRINK);
  } else {
    body_->pack_start(*buildWritable(), Gtk::PACK_SHRINK);
  }
  // GTK 3 widgets start hidden, so the new children have to be shown after each rebuild.
  body_->show_all();
}

// Stacks the parts from top to bottom. The staged and history sections are left out when they have
// nothing to list, and buildHistory relies on that for its "Select all" box.
Gtk::Widget* CalibrationStepFiles::buildWritable() {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  if (!mobile_) {
    auto* zone = Gtk::make_managed<FileUploadSurface>(FileUploadSurfaceOptions{
        .title = "Upload rate files",
        .subtitle = "Drag and drop files or folders here, or click to browse",
        .hint = std::string("Supports PDF, DOCX, XLSX, XLS and CSV"),
        .enabled = true,
        .compact = false,
        .onPick = [this] { pickAndUpload(); },
        .onDrop = [this](std::vector<std::string> paths) { uploadDropped(std::move(paths)); }});
    zone->set_name("calibration_files_drop_zone");
    // Beside the desktop's files, the zone takes a history row dragged onto it.
    zone->drag_dest_set({Gtk::TargetEntry(kHistoryRowTarget, Gtk::TARGET_SAME_APP)}, Gtk::DEST_DEFAULT_ALL,
                        Gdk::ACTION_COPY);
    zone->signal_drag_data_received().connect([this](const Glib::RefPtr<Gdk::DragContext>& context, int, int,
                                                     const Gtk::SelectionData& data, guint, guint time) {
      // A failed transfer reports a negative length, so testing for more than 0 covers both a
      // failure and an empty payload; in either case nothing is restaged.
      const std::string id = data.get_length() > 0 ? data.get_data_as_string() : "";
      context->drag_finish(!id.empty(), false, time);
      if (!id.empty()) platform::runLater(scope_, [this, id] { restage(id); });
    });
    column->pack_start(*zone, Gtk::PACK_SHRINK);
  }
  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* upload = Gtk::make_managed<Gtk::Button>("Upload from device");
  upload->set_name("calibration_files_upload");
  upload->get_style_context()->add_class("suggested-action");
  // Read once per build: the buttons do not follow the upload by themselves, but a controller
  // change brings the refresh that reads this again.
  const bool uploading = controller_->uploading();
  if (uploading) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    upload->set_image(*spinner);
  } else {
    upload->set_image(*filesIcon("document-send-symbolic"));
  }
  // GTK 3 hides the image of a labelled button by default; without this neither the icon nor the
  // spinner would be seen.
  upload->set_always_show_image(true);
  upload->set_sensitive(!uploading);
  upload->signal_clicked().connect([this] { pickAndUpload(); });
  auto* attach = Gtk::make_managed<Gtk::Button>("Attach from your files");
  attach->set_name("calibration_files_attach");
  attach->set_sensitive(!uploading);
  attach->signal_clicked().connect([this] { attachFromFiles(); });
  buttons->pack_start(*upload, Gtk::PACK_SHRINK);
  buttons->pack_start(*attach, Gtk::PACK_SHRINK);
  column->pack_start(*buttons, Gtk::PACK_SHRINK);
  column->pack_start(*buildHelp(), Gtk::PACK_SHRINK);
  if (!container_.read(calibrationStagedFilesProvider).empty()) column->pack_start(*buildStaged(), Gtk::PACK_SHRINK);
  if (!rateBookFiles(container_).empty()) column->pack_start(*buildHistory(), Gtk::PACK_SHRINK);
  return column;
}

Gtk::Widget* CalibrationStepFiles::buildHelp() {
  auto* expander = Gtk::make_managed<Gtk::Expander>("Not sure what to upload?");
  expander->set_name("calibration_files_help");
  // The expander is new after each refresh, so its state is restored from helpOpen_; otherwise it
  // would fold up whenever a file is staged.
  expander->set_expanded(helpOpen_);
  expander->property_expanded().signal_changed().connect([this, expander] { helpOpen_ = expander->get_expanded(); });
  auto* kinds = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  kinds->set_margin_top(6);
  const std::pair<const char*, const char*> entries[] = {
      {"Supplier invoice", "What you actually pay \u2014 the best source of real rates."},
      {"Trade price list", "Current prices from your suppliers."},
      {"Your last quote", "Shows how you price work today."},
      {"Rate schedule spreadsheet", "A structured list of your standard rates."}};
  for (const auto& [label, description] : entries) {
    auto* line = Gtk::make_managed<Gtk::Label>();
    line->set_markup("<b>" + Glib::Markup::escape_text(label) + "</b> \u2014 " +
                     Glib::Markup::escape_text(description));
    line->set_xalign(0);
    line->set_line_wrap(true);
    kinds->pack_start(*line, Gtk::PACK_SHRINK);
  }
  expander->add(*kinds);
  return expander;
}

Gtk::Widget* CalibrationStepFiles::buildStaged() {
  const std::vector<std::string>& staged = container_.read(calibrationStagedFilesProvider);
  const AssessmentFileList files = rateBookFiles(container_);
  auto* section = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  section->set_name("calibration_staged");
  section->pack_start(*calibrationLabel("Staged for calibration (" + std::to_string(staged.size()) + ")",
                                        "calibration_staged_title", false, true),
                      Gtk::PACK_SHRINK);
  for (std::size_t i = 0; i < staged.size(); ++i) {
    const std::string& uid = staged[i];
    const auto found =
        std::find_if(files.begin(), files.end(), [&](const auto& file) { return file->id && *file->id == uid; });
    // Staged documents can come from other folders and so be absent from this list: an unmatched
    // "42" shows as "File 42". A match that has no name gives an empty label.
    const std::string name = found != files.end() ? (*found)->name.value_or("") : "File " + uid;
    // Widget names follow the position, not the id: when the first of three rows is removed, the
    // old row 1 becomes row 0 after the refresh.
    const std::string key = "calibration_staged_" + std::to_string(i);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_name(key);
    row->pack_start(*filesIcon(filesTypeIcon(name)), Gtk::PACK_SHRINK);
    row->pack_start(*calibrationLabel(name, key + "_name"), true, true);
    auto* remove = filesIconButton("window-close-symbolic", "Remove from staged files", key + "_remove");
    // Both lambdas copy uid, because the reference points into the very list that remove changes.
    // The removal is put off so that the click is finished first.
    remove->signal_clicked().connect([this, uid] {
      platform::runLater(scope_, [this, uid] { container_.notifier(calibrationStagedFilesProvider).remove(uid); });
    });
    row->pack_start(*remove, Gtk::PACK_SHRINK);
    section->pack_start(*row, Gtk::PACK_SHRINK);
  }
  return section;
}

Gtk::Widget* CalibrationStepFiles::buildHistory() {
  const std::vector<std::string>& staged = container_.read(calibrationStagedFilesProvider);
  const AssessmentFileList files = rateBookFiles(container_);
  const auto isStaged = [&staged](const std::string& id) {
    return std::find(staged.begin(), staged.end(), id) != staged.end();
  };
  std::vector<std::string> ids;
  std::size_t stagedCount = 0;
  for (const auto& file : files) {
    // One entry per listed file, empty for a file without an id. Only listed files are counted:
    // with 3 listed, 1 of them staged and 1 more staged from another folder, stagedCount is 1.
    ids.push_back(file->id.value_or(""));
    if (isStaged(ids.back())) ++stagedCount;
  }
  auto* section = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  section->set_name("calibration_history");
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->pack_start(*calibrationLabel("Previously uploaded (" + std::to_string(files.size()) + ")",
                                       "calibration_history_title", false, true),
                     true, true);
  auto* all = Gtk::make_managed<Gtk::CheckButton>("Select all");
  all->set_name("calibration_history_select_all");
  // With 3 files, 0 staged leaves the box empty, 1 or 2 make it mixed and 3 tick it. An empty list
  // would come out ticked (0 == 0), but buildWritable does not call this for one.
  all->set_inconsistent(stagedCount > 0 && stagedCount < files.size());
  // In GTK 3 set_active emits "clicked" when it changes the state, so the handler is connected
  // afterwards; the other way round, building a ticked box would itself unstage the documents.
  all->set_active(stagedCount == files.size());
  // Empty stages every listed document; mixed and ticked unstage them (documents of other folders stay).
  all->signal_clicked().connect([this, ids, none = stagedCount == 0] {
    platform::runLater(scope_, [this, ids, none] {
      auto& set = container_.notifier(calibrationStagedFilesProvider);
      if (none) {
        set.addAll(ids);
      } else {
        set.removeAll(ids);
      }
    });
  });
  header->pack_start(*all, Gtk::PACK_SHRINK);
  section->pack_start(*header, Gtk::PACK_SHRINK);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto& file = files[i];
    const std::string key = "calibration_history_" + std::to_string(i);
    const std::string name = file->name.value_or("");
    const std::string id = file->id.value_or("");
    const bool on = isStaged(id);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_name(key);
    auto* check = Gtk::make_managed<Gtk::CheckButton>();
    check->set_name(key + "_check");
    check->set_active(on);
    // The click acts on the staged state the row was built from, not on the box's new tick; the
    // staged set decides, and the refresh draws the tick anew. As with "Select all", this is
    // connected after set_active.
    check->signal_clicked().connect([this, id, name, on] {
      platform::runLater(scope_, [this, id, name, on] {
        auto& set = container_.notifier(calibrationStagedFilesProvider);
        if (on) {
          set.remove(id);
          return;
        }
        set.addAll({id});
        logInfo("CalibrationStepFiles: Staged history file \"" + name + "\" (" + id + ") for extraction");
      });
    });
    row->pack_start(*check, Gtk::PACK_SHRINK);
    row->pack_start(*filesIcon(filesTypeIcon(name)), Gtk::PACK_SHRINK);
    auto* words = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    words->pack_start(*calibrationLabel(name, key + "_name"), Gtk::PACK_SHRINK);
    if (file->file && file->file->size)
      words->pack_start(*calibrationLabel(formatByteSize(*file->file->size), key + "_size", true), Gtk::PACK_SHRINK);
    row->pack_start(*words, true, true);
    auto* remove = filesIconButton("user-trash-symbolic", "Delete", key + "_delete");
    remove->get_style_context()->add_class("destructive-action");
    // Disabled while the controller is deleting this id, so the row cannot ask for the same
    // deletion twice.
    remove->set_sensitive(!controller_->deleting(id));
    remove->signal_clicked().connect([this, id, name] { deleteFile(id, name); });
    row->pack_start(*remove, Gtk::PACK_SHRINK);
    if (mobile_) {
      section->pack_start(*row, Gtk::PACK_SHRINK);
      continue;
    }
    // A Gtk::Box has no window of its own in GTK 3, so the event box is what receives the press
    // and the release.
    auto* grip = Gtk::make_managed<Gtk::EventBox>();
    grip->set_name(key + "_drag");
    grip->add(*row);
    makeDraggable(*grip, *row, id);
    section->pack_start(*grip, Gtk::PACK_SHRINK);
  }
  return section;
}

// The handlers may hold `grip` and `row` by reference because they are connected to the grip,
// which contains the row. The timer is the exception: it belongs to the step, so refresh has to
// cancel it, or it could start a drag from a grip that is gone.
void CalibrationStepFiles::makeDraggable(Gtk::Widget& grip, Gtk::Widget& row, const std::string& id) {
  // A press held 200 ms starts the drag; the row stays in place, faded, while it goes.
  grip.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  grip.signal_button_press_event().connect(
      [this, &grip](GdkEventButton* press) {
        // A double click also sends a GDK_2BUTTON_PRESS event, which must not start the timer
        // again; other buttons do not drag.
        if (press->button != 1 || press->type != GDK_BUTTON_PRESS) return false;
        // The event is GTK's and is valid only during the handler, while the timer fires later, so
        // a copy is kept; it is freed with the last holder of the callback.
        std::shared_ptr<GdkEvent> held(gdk_event_copy(reinterpret_cast<GdkEvent*>(press)), gdk_event_free);
        pressTimer_ = platform::Clock::current().timer(kDragPress, [&grip, held] {
          const Glib::RefPtr<Gtk::TargetList> targets =
              Gtk::TargetList::create({Gtk::TargetEntry(kHistoryRowTarget, Gtk::TARGET_SAME_APP)});
          // The drag begins at the point first pressed, and its target has to match the one the
          // drop zone registers, or the zone would not accept the row.
          gtk_drag_begin_with_coordinates(grip.gobj(), targets->gobj(), GDK_ACTION_COPY, 1, held.get(),
                                          static_cast<int>(held->button.x), static_cast<int>(held->button.y));
        });
        return false;
      },
      false);
  grip.signal_button_release_event().connect(
      [this](GdkEventButton*) {
        // A release after, say, 120 ms comes before the timer fires and leaves an ordinary click.
        pressTimer_.cancel();
        return false;
      },
      false);
  grip.signal_drag_begin().connect([&row](const Glib::RefPtr<Gdk::DragContext>&) { row.set_opacity(0.4); });
  grip.signal_drag_end().connect([&row](const Glib::RefPtr<Gdk::DragContext>&) { row.set_opacity(1); });
  grip.signal_drag_data_get().connect(
      [id](const Glib::RefPtr<Gdk::DragContext>&, Gtk::SelectionData& data, guint, guint) {
        data.set(kHistoryRowTarget, 8, reinterpret_cast<const guint8*>(id.data()), static_cast<int>(id.size()));
      });
}

void CalibrationStepFiles::pickAndUpload() { controller_->pickAndUpload(InstalledFileSelector::get()); }

void CalibrationStepFiles::uploadDropped(std::vector<std::string> paths) {
  controller_->uploadDropped(std::move(paths));
}

void CalibrationStepFiles::attachFromFiles() { platform::spawn(scope_, runAttach(this, scope_.token())); }

void CalibrationStepFiles::deleteFile(std::string id, std::string name) {
  platform::spawn(scope_, runDelete(this, std::move(id), std::move(name), scope_.token()));
}

// The file is looked up afresh, since the list can change between the start of the drag and this
// deferred call; an id no longer listed is ignored without a message.
void CalibrationStepFiles::restage(const std::string& id) {
  const AssessmentFileList files = rateBookFiles(container_);
  const auto found =
      std::find_if(files.begin(), files.end(), [&](const auto& file) { return file->id && *file->id == id; });
  if (found == files.end()) return;
  const std::string name = (*found)->name.value_or("");
  container_.notifier(calibrationStagedFilesProvider).addAll({id});
  logInfo("CalibrationStepFiles: Re-staged history file \"" + name + "\" (" + id + ") for extraction");
  showSuccessToast(*this, "Added \"" + name + "\" for extraction");
}

// `self` is a plain pointer and the step can be destroyed while the picker is open, so after the
// wait the token has to be checked before `self` is used.
platform::Future<void> CalibrationStepFiles::runAttach(CalibrationStepFiles* self, platform::CancellationToken token) {
  auto showing = FilePickerDialog::show(*self, self->container_);
  const FilePickerDialog::Result chosen = co_await showing;
  // A picker closed without a result and one that returns no files both end here, with nothing
  // staged and no toast.
  if (token.isCancelled() || !chosen || chosen->empty()) co_return;
  std::vector<std::string> ids;
  for (const PickedFile& file : *chosen) ids.push_back(file.id);
  self->container_.notifier(calibrationStagedFilesProvider).addAll(ids);
  self->container_.invalidate(userFilesProvider);
  logInfo("CalibrationStepFiles: Added " + std::to_string(ids.size()) + " file(s) from picker to staged set");
  showSuccessToast(*self, calibrationAddedText(ids.size()));
}

// The id and name are taken by value so that they live in the coroutine while the question is
// open; the row they came from may be rebuilt meanwhile.
platform::Future<void> CalibrationStepFiles::runDelete(CalibrationStepFiles* self, std::string id, std::string name,
                                                       platform::CancellationToken token) {
  auto asking = confirm(*self, ConfirmOptions{.title = "Delete File",
                                              .message = "Are you sure you want to delete \"" + name + "\"?",
                                              .confirmLabel = "Delete",
                                              .cancelLabel = "Cancel",
                                              .name = "calibration_delete_file"});
  const bool yes = co_await asking;
  // As in runAttach, this comes before `self` is used again: a refusal or a cancelled scope leaves
  // the file alone.
  if (!yes || token.isCancelled()) co_return;
  self->controller_->remove(std::move(id), std::move(name));
}

}  // namespace tessarel
