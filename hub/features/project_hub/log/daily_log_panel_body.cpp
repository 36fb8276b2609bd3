/*
 * Builds the inspector for one daily log entry: its day, summary, weather, progress, linked tasks,
 * files and site thread. The body binds to the project's logs and to the project list, and a
 * change in either rebuilds the whole column from the container's current state. The files sit in
 * a holder with a binding of its own, so a change there redraws the file row and leaves the rest
 * alone. Opening, removing and attaching files start from that row; the last two go through the
 * attachment actions that the constructor binds before anything is built.
 */
#include "hub/features/project_hub/log/daily_log_panel_body.h"

#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <utility>
#include <vector>

#include "hub/features/project_hub/log/diary_markup.h"
#include "hub/features/project_hub/log/diary_thread.h"
#include "hub/models/file_preview_item.h"
#include "hub/providers/attachment_notifier.h"
#include "hub/providers/cadix_daily_logs_provider.h"
#include "hub/providers/daily_log_attachment_actions.h"
#include "hub/providers/project_notifier.h"
#include "hub/shared/cadix/cadix_attachment_picker.h"
#include "hub/shared/cadix/cadix_config_scope.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/property.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/wrap_box.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::ThemeData;
using Logs = std::vector<CadixDailyLog>;
using Projects = std::vector<std::shared_ptr<tessarel::Assessment>>;
using Files = std::vector<std::shared_ptr<tessarel::AssessmentFile>>;

// Stands in for an empty value, so that a weather cell keeps its place in the strip instead of
// showing blank.
constexpr const char* kMissing = "\u2014";

Gtk::Label* heading(const std::string& text) {
  return makeDiaryLabel("daily_log_inspector_heading", [text](const ThemeData& theme) {
    return diaryEyebrowMarkup(theme, text, theme.colorScheme.onSurfaceVariant);
  });
}

// A message that takes the place of the entry, which is why it brings its own margins: the column
// that normally supplies them is not built in those cases.
Gtk::Label* notice(const std::string& text) {
  auto* label = makeDiaryLabel("daily_log_inspector_notice", [text](const ThemeData& theme) {
    return diaryBodyMarkup(theme, text, theme.colorScheme.onSurfaceVariant);
  });
  label->set_margin_start(20);
  label->set_margin_end(20);
  label->set_margin_top(20);
  label->set_margin_bottom(20);
  return label;
}

// False also covers "not known": projects still loading, failed, or without this id. An error wins
// even when an older value is held. The first project with the id decides, and a latitude alone
// counts as a location. The answer affects just the wording of the weather hint, and show() runs
// again when the projects change.
bool hasSiteLocation(const platform::AsyncValue<Projects>& projects, const std::string& projectId) {
  if (projects.hasError() || !projects.hasValue()) return false;
  for (const auto& project : *projects.value()) {
    if (project && project->id == projectId) return project->property && project->property->latitude.has_value();
  }
  return false;
}

std::string orMissing(const std::string& text) { return text.empty() ? kMissing : text; }

// The file-kind icon of a stored object's content type.
const char* fileIcon(const tessarel::AssessmentFile& file) {
  // A file without a stored object or content type gets an empty string and so falls through to
  // the generic icon. The comparison is exact: "image/png" gives "image", "application/pdf" gives
  // "picture_as_pdf", "text/plain" gives "insert_drive_file".
  const std::string type = file.file && file.file->contentType ? *file.file->contentType : std::string();
  if (type.starts_with("image/")) return "image";
  if (type == "application/pdf") return "picture_as_pdf";
  return "insert_drive_file";
}

// One attached file: its icon and name open it, the close icon removes it.
Gtk::Widget* attachmentChip(const std::shared_ptr<tessarel::AssessmentFile>& file, std::function<void()> open,
                            std::function<void()> remove) {
  auto* chip = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  chip->set_name("daily_log_attachment_chip");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  // A Gtk::Box has no window of its own to receive button events, hence the event boxes. The open
  // and remove targets are siblings, not nested, so a click on the close icon does not also open
  // the file.
  auto* openTarget = Gtk::make_managed<Gtk::EventBox>();
  openTarget->set_name("daily_log_attachment_open");
  auto* openRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  openRow->set_margin_start(8);
  openRow->set_margin_top(6);
  openRow->set_margin_bottom(6);
  openRow->set_margin_end(4);
  auto* icon = tessarel::makeMaterialIcon(fileIcon(*file), 14);
  icon->set_name(std::string("daily_log_attachment_icon_") + fileIcon(*file));
  openRow->pack_start(*icon, false, false);
  // A missing name and an empty one are treated alike: the chip reads "file".
  const std::string name = file->name && !file->name->empty() ? *file->name : std::string("file");
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name("daily_log_attachment_name");
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  // With ellipsizing on, a maximum of one character keeps the label's natural width tiny, so the
  // size request below sets the real width. It grows with the name up to a cap: the 8 bytes of
  // "plan.pdf" give 8 * 8 + 8 = 72 px, while 22 bytes would give 184 and are held to 180, where
  // the ellipsis takes over.
  label->set_max_width_chars(1);
  label->set_size_request(std::min<int>(180, 8 * static_cast<int>(name.size()) + 8), -1);
  label->set_xalign(0);
  openRow->pack_start(*label, false, false);
  openTarget->add(*openRow);
  // Acts on release of the primary button. Returning false for other buttons lets the event travel
  // on to the parent widgets; returning true ends it here.
  openTarget->signal_button_release_event().connect([open = std::move(open)](GdkEventButton* event) {
    if (event->button != 1) return false;
    open();
    return true;
  });
  row->pack_start(*openTarget, false, false);
  auto* removeTarget = Gtk::make_managed<Gtk::EventBox>();
  removeTarget->set_name("daily_log_attachment_remove");
  auto* close = tessarel::makeMaterialIcon("close", 13);
  close->set_margin_start(6);
  close->set_margin_end(6);
  close->set_margin_top(6);
  close->set_margin_bottom(6);
  removeTarget->add(*close);
  removeTarget->signal_button_release_event().connect([remove = std::move(remove)](GdkEventButton* event) {
    if (event->button != 1) return false;
    remove();
    return true;
  });
  row->pack_start(*removeTarget, false, false);
  chip->add(*row);
  // The chip is created with an empty decoration and the label without text, as both depend on the
  // theme. The callback is tied to the chip, which contains the label, so the two raw pointers go
  // away together; the name is copied.
  tessarel::followScreenTheme(*chip, [chip, label, name](const ThemeData& theme) {
    chip->setDecoration(tessarel::dec(theme).chipNeutral());
    label->set_markup(diaryMonoMarkup(name, theme.colorScheme.onSurface));
  });
  return chip;
}

}  // namespace

// The hint replaces the strip only when there is neither weather nor a labour summary. An entry
// with just the labour text "6 people" still gets all five cells, with that text under ON-SITE and
// a dash under WEATHER if its weather is empty. The returned widget is managed, so the caller must
// pack it into a container.
Gtk::Widget* makeDailyLogWeatherStrip(const CadixDailyLog& entry, bool hasSiteLocation) {
  if (!entry.hasWeather() && entry.labourSummary.empty()) {
    const std::string text = hasSiteLocation ? "Weather unavailable" : "Weather unavailable \u2014 set a site location";
    auto* hint = makeDiaryLabel("daily_log_weather_unavailable", [text](const ThemeData& theme) {
      return "<i>" + diaryBodyMarkup(theme, text, theme.colorScheme.onSurfaceVariant) + "</i>";
    });
    return hint;
  }
  const std::vector<std::pair<std::string, std::string>> cells = {
      {"WEATHER", orMissing(entry.weather)},       {"WIND", diaryWindText(entry.windSpeedKmh)},
      {"RAIN", diaryRainText(entry.rainfallMm)},   {"GROUND", orMissing(entry.groundCondition.value_or(""))},
      {"ON-SITE", orMissing(entry.labourSummary)},
  };
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  // Homogeneous packing gives the five cells equal widths. Each separator is therefore packed
  // inside the cell that follows it; placed directly in the row it would take up a full share
  // itself.
  row->set_homogeneous(true);
  bool first = true;
  for (const auto& [label, value] : cells) {
    auto* cellRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    if (!first) cellRow->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_VERTICAL), false, false);
    first = false;
    auto* cell = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    cell->set_margin_start(10);
    cell->set_margin_end(10);
    cell->set_margin_top(8);
    cell->set_margin_bottom(8);
    cell->pack_start(*makeDiaryLabel("daily_log_weather_label",
                                     [label](const ThemeData& theme) {
                                       return diaryEyebrowMarkup(theme, label, theme.colorScheme.onSurfaceVariant);
                                     }),
                     false, false);
    // Turns the heading into a widget name: "ON-SITE" becomes "on_site", hence
    // "daily_log_weather_on_site". Plain ASCII arithmetic keeps the names independent of the
    // locale.
    std::string key = label;
    for (char& c : key) c = c == '-' ? '_' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    auto* shown = makeDiaryLabel("daily_log_weather_" + key, [value](const ThemeData& theme) {
      return diaryMonoMarkup(value, theme.colorScheme.onSurface);
    });
    // The line limit has no effect on a label that does not ellipsize, so the two calls belong
    // together.
    shown->set_lines(2);
    shown->set_ellipsize(Pango::ELLIPSIZE_END);
    cell->pack_start(*shown, false, false);
    cellRow->pack_start(*cell, true, true);
    row->pack_start(*cellRow, true, true);
  }
  auto* strip = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  strip->set_name("daily_log_weather");
  strip->add(*row);
  tessarel::followScreenTheme(*strip,
                              [strip](const ThemeData& theme) { strip->setDecoration(tessarel::dec(theme).card()); });
  return strip;
}

// Members are initialised in the order the class declares them, not the order written here.
// actionsKey_ takes over the request, so it must stay declared after the two ids that are read
// from it.
DailyLogInspectorBody::DailyLogInspectorBody(platform::ProviderContainer& container,
                                             std::shared_ptr<const DailyLogInspector> request)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      dailyLogId_(request->dailyLogId),
      projectId_(request->projectId),
      actionsKey_{std::move(request)} {
  set_name("DailyLogInspectorBody");
  // The body keeps its entry's attachment actions; each attach button follows their flag.
  actions_ = &platform::bindController(*this, container_, dailyLogAttachmentActionsProvider(actionsKey_),
                                       [](DailyLogAttachmentActions&) {});
  pack_start(content_, true, true);
  // Without a project there is no log list to ask for, so nothing is bound, show() never runs and
  // this notice stays. actions_ is already set by then, whichever way the constructor goes.
  if (projectId_.empty()) {
    content_.pack_start(*notice("This daily log link carries no project, so the entry cannot be loaded. Open it "
                                "from the project\u2019s Daily log section."),
                        false, false);
    content_.show_all();
    return;
  }
  // Both bindings belong to content_, which show() empties but never removes, so they outlast each
  // rebuild. The callbacks ignore their argument because show() reads both states from the
  // container itself; it does not matter which provider reports first.
  platform::bindProvider(content_, container_, cadixDailyLogsProvider(projectId_),
                         [this](const platform::AsyncValue<Logs>&) { show(); });
  platform::bindProvider(content_, container_, projectProvider,
                         [this](const platform::AsyncValue<Projects>&) { show(); });
}

DailyLogInspectorBody::~DailyLogInspectorBody() = default;

// Starts from nothing on each call, so the attachment holder and the thread are new widgets after
// any change of the logs or the projects. Keep no pointer to a child of content_ across calls.
void DailyLogInspectorBody::show() {
  tessarel::discardChildren(content_);
  const platform::AsyncValue<Logs>& logs = container_.read(cadixDailyLogsProvider(projectId_));
  // A cancelled load is not reported as a failure: it falls through to the checks below and shows
  // the spinner, or the entry if a value is held. Any other error wins over a held value.
  if (logs.hasError() && !logs.error()->isCancellation()) {
    tessarel::logError("Daily log inspector load failed dailyLog=" + dailyLogId_ + ": " + logs.error()->message());
    content_.pack_start(*notice("Daily log unavailable: " + logs.error()->message()), false, false);
    content_.show_all();
    return;
  }
  if (!logs.hasValue()) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("daily_log_inspector_loading");
    spinner->set_size_request(22, 22);
    spinner->set_margin_top(20);
    spinner->set_margin_bottom(20);
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->start();
    content_.pack_start(*spinner, false, false);
    content_.show_all();
    return;
  }
  // Points into the provider's list and is meant for this call alone. The label callbacks live
  // longer, so they capture copies of the text, never the entry.
  const CadixDailyLog* entry = nullptr;
  for (const CadixDailyLog& listed : *logs.value()) {
    if (listed.id == dailyLogId_) {
      entry = &listed;
      break;
    }
  }
  // The list has loaded but lacks the id, which is different from still loading: a notice is
  // shown, not a spinner.
  if (!entry) {
    content_.pack_start(*notice("This diary entry is no longer on the project."), false, false);
    content_.show_all();
    return;
  }
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column->set_margin_start(16);
  column->set_margin_end(16);
  column->set_margin_top(16);
  column->set_margin_bottom(16);
  const std::string day = diaryUpper(formatDiaryDay(entry->loggedAt));
  column->pack_start(*makeDiaryLabel("daily_log_inspector_day",
                                     [day](const ThemeData& theme) {
                                       return diaryEyebrowMarkup(theme, day, theme.colorScheme.onSurface);
                                     }),
                     false, false);
  if (!entry->summary.empty()) {
    auto* summary = makeDiaryLabel("daily_log_inspector_summary", [text = entry->summary](const ThemeData& theme) {
      return diaryBodyMarkup(theme, text, theme.colorScheme.onSurface);
    });
    summary->set_margin_top(10);
    column->pack_start(*summary, false, false);
  }
  Gtk::Widget* weather =
      makeDailyLogWeatherStrip(*entry, hasSiteLocation(container_.read(projectProvider), projectId_));
  weather->set_margin_top(10);
  column->pack_start(*weather, false, false);
  // Zero is treated as nothing to report and gets no label, just as an empty summary or task list
  // leaves out its part.
  if (entry->percentComplete > 0) {
    auto* percent = makeDiaryLabel("daily_log_inspector_percent",
                                   [text = diaryPercentLabel(entry->percentComplete)](const ThemeData& theme) {
                                     return diaryMonoMarkup(text, tessarel::semanticColors(theme).emerald);
                                   });
    percent->set_margin_top(10);
    column->pack_start(*percent, false, false);
  }
  if (!entry->lineItems.empty()) {
    auto* tasksHeading = heading("LINKED TASKS");
    tasksHeading->set_margin_top(10);
    column->pack_start(*tasksHeading, false, false);
    auto* tasks = Gtk::make_managed<tessarel::WrapBox>(6, 6);
    tasks->set_name("daily_log_inspector_tasks");
    tasks->set_margin_top(6);
    for (const DailyLogLineItemRef& task : entry->lineItems) {
      tasks->add(*Gtk::make_managed<CadixChip>(task.label(), CadixChipVariant::mute));
    }
    column->pack_start(*tasks, false, false);
  }
  // Unlike LINKED TASKS, this heading does not depend on there being any content: the attach
  // button lives below it, and an entry without files needs that button most.
  auto* filesHeading = heading("FILES");
  filesHeading->set_margin_top(10);
  column->pack_start(*filesHeading, false, false);
  Gtk::Widget* attachments = makeAttachments();
  attachments->set_margin_top(6);
  column->pack_start(*attachments, false, false);
  auto* threadHeading = heading("SITE THREAD");
  threadHeading->set_margin_top(16);
  column->pack_start(*threadHeading, false, false);
  auto* thread = Gtk::make_managed<DiaryThread>(container_, dailyLogId_);
  thread->set_margin_top(8);
  column->pack_start(*thread, false, false);
  content_.pack_start(*column, false, false);
  content_.show_all();
}

// The body is passed as a pointer beside a token because it may be destroyed while the picker is
// open. The token is taken by value, so it lives in the coroutine's frame and can still be asked
// after the wait.
platform::Future<void> DailyLogInspectorBody::pickAndAttach(DailyLogInspectorBody* self,
                                                            platform::CancellationToken alive) {
  platform::Future<std::optional<tessarel::PlatformFile>> picking = pickAttachmentFile(*self);
  const std::optional<tessarel::PlatformFile> file = co_await picking;
  // The token must be checked before self is used again. An empty result means no file was picked,
  // and nothing is attached.
  if (alive.isCancelled() || !file) co_return;
  (void)self->actions_->attachFile(*file);
}

// The holder is returned at once and its binding fills it. The callback discards the holder's
// children, not the holder, so the binding survives its own redraws and ends when show() throws
// the holder away.
Gtk::Widget* DailyLogInspectorBody::makeAttachments() {
  auto* holder = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  holder->set_name("daily_log_attachments");
  platform::bindProvider(
      *holder, container_, dailyLogAttachmentProvider(dailyLogId_),
      [this, holder](const platform::AsyncValue<Files>& files) {
        tessarel::discardChildren(*holder);
        // Same order as in show(): a real error first, then the spinner while there is no value,
        // then the files. The attach button is part of the last case, so it is absent while the
        // list is loading or has failed.
        if (files.hasError() && !files.error()->isCancellation()) {
          tessarel::logError("Daily log attachments load failed dailyLog=" + dailyLogId_ + ": " +
                             files.error()->message());
          holder->pack_start(
              *makeDiaryLabel("daily_log_attachments_error",
                              [text = "Attachments unavailable: " + files.error()->message()](const ThemeData& theme) {
                                return diaryBodyMarkup(theme, text, theme.colorScheme.onSurfaceVariant);
                              }),
              false, false);
        } else if (!files.hasValue()) {
          auto* spinner = Gtk::make_managed<Gtk::Spinner>();
          spinner->set_size_request(18, 18);
          spinner->set_margin_top(6);
          spinner->set_margin_bottom(6);
          spinner->set_halign(Gtk::ALIGN_START);
          spinner->start();
          holder->pack_start(*spinner, false, false);
        } else {
          auto* row = Gtk::make_managed<tessarel::WrapBox>(6, 6);
          for (const auto& file : *files.value()) {
            if (!file) continue;
            // Both handlers capture the shared pointer, which keeps the file alive for them even
            // after the provider's list has been replaced.
            row->add(*attachmentChip(
                file,
                [this, file] {
                  const FilePreviewItem item = FilePreviewItem::fromAssessmentFile(*file);
                  // Without a stored object there is nothing to preview, and the click has no
                  // effect.
                  if (!item.s3Object) return;
                  platform::Navigator::of(*this).push(CadixConfigScope::of(*this).resolve("/file-preview"),
                                                      std::make_shared<FilePreviewItem>(item));
                },
                [this, file] {
                  // Put off until the click has ended, because removing a file can change the list
                  // and so discard the very chip whose handler is running. The task captures the
                  // actions pointer and the file, nothing that belongs to the chip.
                  platform::runLater(platform::widgetScope(*this),
                                     [actions = actions_, file] { (void)actions->remove(file); });
                }));
          }
          auto* attach = Gtk::make_managed<CadixButton>(
              actions_->attachLabel(),
              [this] {
                // The picking is tied to the body's scope, not the button's: a redraw of the file
                // row replaces the button, and that must not cut off a picker that is still open.
                platform::Future<void> picking = pickAndAttach(this, platform::widgetScope(*this).token());
                platform::spawn(platform::widgetScope(*this), std::move(picking));
              },
              CadixButtonOptions{.kind = CadixButtonKind::ghost});
          attach->set_name("daily_log_attach");
          // Keeps the label in step with the actions between redraws; the label given at
          // construction is just the starting value. The binding hangs on the button, so it goes
          // when the button is replaced and the captured pointer is not used after that.
          platform::bindController(
              *attach, container_, dailyLogAttachmentActionsProvider(actionsKey_),
              [attach](DailyLogAttachmentActions& actions) { attach->setText(actions.attachLabel()); });
          // Added after the chips, so it comes last, and with no files it is the only thing in the
          // row.
          row->add(*attach);
          holder->pack_start(*row, false, false);
        }
        // Newly made GTK 3 widgets are hidden, so whichever branch ran, its widgets have to be
        // shown here.
        holder->show_all();
      });
  return holder;
}

}  // namespace cadix
