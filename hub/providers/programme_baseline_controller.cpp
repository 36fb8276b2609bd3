/*
 * Keeps two programme dates as editable text, validates them and sends them to the project's
 * notifier. A build asks takesProject() and, when that answers true, calls loadFields(); pick()
 * then sets edited_, which blocks both until a conflict clears it. save() checks everything
 * synchronously, sets saving_ and starts saving(), which owns a shared pointer to the controller
 * while it awaits the server. While saving_ is set, pick(), cancel() and another save() do
 * nothing, so each way out of saving() shown here clears it. Messages wait in message_ until the
 * view takes them.
 */
#include "hub/providers/programme_baseline_controller.h"

#include <cstdio>
#include <exception>
#include <regex>
#include <utility>

#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/panel_controller.h"
#include "hub/providers/project_notifier.h"
#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_scope.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/api_error_code.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::CivilDate;

constexpr const char* kConflict = "The project changed elsewhere. Dates were refreshed; review them and try again.";

// Uses the local calendar day, matching the local midnights that the save sends, so a stored date
// reads back as the day that was picked.
std::optional<CivilDate> dateOf(const std::optional<tessarel::DateTime>& moment) {
  if (!moment) return std::nullopt;
  return tessarel::localDate(*moment);
}

}  // namespace

std::string formatProgrammeDate(const std::optional<CivilDate>& date) {
  if (!date) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date->year()),
                static_cast<unsigned>(date->month()), static_cast<unsigned>(date->day()));
  return text;
}

// The shape is checked first, so stoi sees only two or four digits and can neither throw nor
// overflow. The calendar check follows by round trip: "2026-02-30" is carried on to 2 March, whose
// month 3 differs from the 2 that was typed, so the answer is none.
std::optional<CivilDate> parseProgrammeDate(const std::string& text) {
  static const std::regex kShape(R"(^(\d{4})-(\d{2})-(\d{2})$)");
  std::smatch parts;
  if (!std::regex_match(text, parts, kShape)) return std::nullopt;
  const int year = std::stoi(parts[1].str());
  const int month = std::stoi(parts[2].str());
  const int day = std::stoi(parts[3].str());
  // civilDate carries an overflowing month or day on: a date that comes back different was no date.
  const CivilDate date = tessarel::civilDate(year, month, day);
  if (static_cast<int>(date.year()) != year || static_cast<unsigned>(date.month()) != static_cast<unsigned>(month) ||
      static_cast<unsigned>(date.day()) != static_cast<unsigned>(day)) {
    return std::nullopt;
  }
  return date;
}

const platform::NotifierProviderFamily<ProgrammeBaselineController, PanelKey> programmeBaselineControllerProvider(
    "programmeBaselineControllerProvider");

ProgrammeBaselineController::ProgrammeBaselineController(const PanelKey& key)
    : request_(key.as<ProgrammeContextPane>()) {}

// Holds one message at a time: a newer one replaces a message that was not taken yet.
void ProgrammeBaselineController::tell(std::string message) {
  message_ = std::move(message);
  changed();
}

// The exchange empties message_ while handing it over, so a second call gets none and a rebuilt
// view does not repeat the message.
std::optional<std::string> ProgrammeBaselineController::takeMessage() { return std::exchange(message_, std::nullopt); }

// Looks the project up in the current list at each call and keeps no copy, so a save starts from
// the latest listed values. A list without a value yet gives null, as an unknown id does.
std::shared_ptr<tessarel::Assessment> ProgrammeBaselineController::project() {
  if (const auto* projects = container().read(projectProvider).value()) {
    for (const auto& project : *projects) {
      if (project && project->id == request_.projectId) return project;
    }
  }
  return nullptr;
}

// The key joins id and updatedAt, so a server change to the same project counts as new while a
// plain rebuild does not. The key is recorded on a true answer only, so the caller must follow it
// with loadFields(): the next call with the same project answers false.
bool ProgrammeBaselineController::takesProject(const tessarel::Assessment& project) {
  const std::string key =
      project.id.value_or("") + ":" + (project.updatedAt ? project.updatedAt->toIso8601Utc() : std::string());
  if (key == loadedKey_ || edited_) return false;
  loadedKey_ = key;
  return true;
}

std::optional<ProgrammeField> ProgrammeBaselineController::loadFields(const tessarel::Assessment& project) {
  // Asked again although takesProject() did so, because a date can be picked between the build and
  // this later call.
  if (edited_) return std::nullopt;
  commencement_ = formatProgrammeDate(dateOf(project.commencementDate));
  completion_ = formatProgrammeDate(dateOf(project.contractCompletionDate));
  changed();
  if (commencement_.empty()) return ProgrammeField::commencement;
  if (completion_.empty()) return ProgrammeField::completion;
  return std::nullopt;
}

const std::string& ProgrammeBaselineController::text(ProgrammeField field) const {
  return field == ProgrammeField::commencement ? commencement_ : completion_;
}

const std::optional<std::string>& ProgrammeBaselineController::error(ProgrammeField field) const {
  return field == ProgrammeField::commencement ? commencementError_ : completionError_;
}

std::string ProgrammeBaselineController::label(ProgrammeField field) {
  return field == ProgrammeField::commencement ? "Commencement date" : "Contract completion date";
}

// An empty or malformed text falls back to today by the Clock's wall time, whose milliseconds are
// multiplied by 1000 to give the microseconds the factory takes.
CivilDate ProgrammeBaselineController::pickerStart(ProgrammeField field) const {
  if (const std::optional<CivilDate> date = parseProgrammeDate(text(field))) return *date;
  return tessarel::localDate(
      tessarel::DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true));
}

void ProgrammeBaselineController::pick(ProgrammeField field, CivilDate date) {
  if (saving_) return;
  edited_ = true;
  (field == ProgrammeField::commencement ? commencement_ : completion_) = formatProgrammeDate(date);
  // The picked text is valid: its old message would only mislead until the next save.
  (field == ProgrammeField::commencement ? commencementError_ : completionError_).reset();
  changed();
}

std::string ProgrammeBaselineController::saveLabel() const { return saving_ ? "Saving\u2026" : "Set programme dates"; }

// Emptiness is tested before the shape, since an empty text would fail the parser too and get the
// format message instead. Both fields are checked each time, so two messages can show at once, and
// a valid field loses its old one.
bool ProgrammeBaselineController::validate() {
  const auto check = [](ProgrammeField field, const std::string& text) -> std::optional<std::string> {
    if (text.empty()) return label(field) + " is required";
    if (!parseProgrammeDate(text)) return std::string("Use YYYY-MM-DD");
    return std::nullopt;
  };
  commencementError_ = check(ProgrammeField::commencement, commencement_);
  completionError_ = check(ProgrammeField::completion, completion_);
  return !commencementError_ && !completionError_;
}

void ProgrammeBaselineController::cancel() {
  if (saving_) return;
  container().notifier(panelControllerProvider).closeContext();
}

Future<void> ProgrammeBaselineController::save() {
  std::shared_ptr<tessarel::Assessment> project = this->project();
  if (saving_ || !project) return Future<void>::ready();
  if (!validate()) {
    changed();
    return Future<void>::ready();
  }
  // Dereferenced without a test because validate() has just parsed the same two texts.
  const CivilDate commencement = *parseProgrammeDate(commencement_);
  const CivilDate completion = *parseProgrammeDate(completion_);
  // Shows the cleared field messages even when the order check below ends the save. Equal dates
  // pass that check; only a completion before the commencement is refused.
  changed();
  if (completion < commencement) {
    tell("Contract completion must not be before commencement.");
    return Future<void>::ready();
  }
  // Set before the flow starts, so a second press finds it and returns at once.
  saving_ = true;
  changed();
  Future<void> flow = saving(self<ProgrammeBaselineController>(), std::move(project), commencement, completion);
  platform::SaveScope::application().run("Set the programme baseline of " + request_.projectId, flow);
  hold(flow);
  return flow;
}

Future<void> ProgrammeBaselineController::saving(std::shared_ptr<ProgrammeBaselineController> self,
                                                 std::shared_ptr<tessarel::Assessment> project, CivilDate commencement,
                                                 CivilDate completion) {
  // The lambda captures nothing and takes all it needs as parameters: those live in the
  // coroutine's frame, while captures would end with the temporary lambda at its first suspension.
  Future<void> attempt = [](std::shared_ptr<ProgrammeBaselineController> self,
                            std::shared_ptr<tessarel::Assessment> project, CivilDate commencement,
                            CivilDate completion) -> Future<void> {
    // The notifier's write invalidates every attention feed once the server answered.
    Future<ProjectNotifier::Project> sending =
        self->container()
            .notifier(projectProvider)
            .updateProgrammeBaseline(project, tessarel::localMidnight(commencement),
                                     tessarel::localMidnight(completion));
    (void)co_await sending;
    // Cleared before the open check, so the flag also falls when the pane was closed during the
    // request.
    self->saving_ = false;
    self->changed();
    // A pane closed meanwhile (and any pane opened since) is left alone.
    if (!panelIsOpen(self->container(), self->request_)) co_return;
    self->container().notifier(panelControllerProvider).closeContext();
    showCadixToast(self->container(), "Programme baseline set");
  }(self, std::move(project), std::move(commencement), std::move(completion));
  // The failure comes back as a value, because C++ allows no co_await inside a catch handler and
  // the conflict branch has to await a refresh.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  // A cancellation is passed on without a log entry or a message, after the flag is cleared.
  if (platform::isCancellation(failure)) {
    self->saving_ = false;
    std::rethrow_exception(failure);
  }
  const std::string text = tessarel::describeException(failure).text;
  tessarel::logError("Failed to set programme baseline: " + text);
  if (!panelIsOpen(self->container(), self->request_)) {
    self->saving_ = false;
    self->changed();
    co_return;
  }
  // On a conflict the refresh comes first, with edited_ still set, so a build during it keeps the
  // picked dates. Clearing edited_ and loadedKey_ afterwards lets the next takesProject() accept
  // the project even if its key is unchanged, and tell() announces the change.
  if (tessarel::hasApiErrorCode(failure, "HTTP_409")) {
    Future<void> refreshing = self->container().notifier(projectProvider).refresh();
    co_await refreshing;
    self->edited_ = false;
    self->loadedKey_.reset();
    self->tell(kConflict);
  } else {
    self->tell("Failed to set programme dates: " + text);
  }
  self->saving_ = false;
  self->changed();
}

}  // namespace cadix
