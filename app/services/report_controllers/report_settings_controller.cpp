/*
 * Holds the choices made in a report's settings, a template and a brand logo, until they are
 * applied, and links the report to an assessment or removes that link. Staging changes local state
 * alone; applying sends one update, raises the reports version and, for an HTML report, may hand
 * the rewriting of the body to the assistant. The free functions prepare what is shown or sent:
 * template groups, swatch colors, merged metadata and the assessments on offer. Busy flags are set
 * before a request starts and keep a second one out, and the outcome reaches the view as a notice.
 */
#include "app/services/report_controllers/report_settings_controller.h"

#include <glib.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "app/services/api/reports_api.h"
#include "app/services/providers/report_controller.h"
#include "app/services/providers/reports_version_provider.h"
#include "app/services/report_agent/report_appearance_prompt.h"
#include "app/services/report_agent/report_document_task_prompt.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/report.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// Opaque colors with alpha in the top byte, the same layout parseCssColor returns; each stands in
// when the theme has no usable color for its key.
constexpr std::uint32_t kDefaultPrimary = 0xFF176B63;
constexpr std::uint32_t kDefaultSecondary = 0xFF16324F;
constexpr std::uint32_t kDefaultAccent = 0xFFC9973E;

std::string lowerCase(const std::string& text) {
  // Folds Unicode letters, not just ASCII, so a search for "é" also finds "É". GLib allocates the
  // result, which must be freed after the copy.
  gchar* lowered = g_utf8_strdown(text.c_str(), static_cast<gssize>(text.size()));
  std::string result = lowered ? lowered : "";
  g_free(lowered);
  return result;
}

// A text value trimmed, or none for a blank text or another type.
std::optional<std::string> nonBlankText(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  const std::string_view trimmed = trimText(text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

// An empty result stands for a standalone report; a linked assessment without an id counts as none
// too.
std::string assessmentIdOf(const Report& report) {
  return report.assessment && report.assessment->id ? *report.assessment->id : std::string();
}

}  // namespace

std::string reportTemplateLabel(const ReportTemplate& reportTemplate) {
  return reportTemplate.title.empty() ? reportTemplate.name : reportTemplate.title;
}

// Fills gaps in the report's metadata from the template. The report's own text wins: {"a": " x ",
// "b": ""} merged with {"a": "y", "b": "z"} gives {"a": "x", "b": "z"}, since a blank text counts
// as missing. Values that are not texts are left out on both sides.
std::optional<Json> mergedTemplateMetadata(const Report& report, const ReportTemplate& reportTemplate) {
  Json merged = Json::object();
  if (report.metadata && report.metadata->is_object()) {
    for (const auto& [key, value] : report.metadata->items()) {
      if (std::optional<std::string> text = nonBlankText(value)) merged[key] = *text;
    }
  }
  bool added = false;
  if (reportTemplate.metadata.is_object()) {
    for (const auto& [key, value] : reportTemplate.metadata.items()) {
      std::optional<std::string> text = nonBlankText(value);
      if (!text || merged.contains(key)) continue;
      merged[key] = *text;
      added = true;
    }
  }
  // Without a new key from the template the result is none, and the caller then leaves metadata
  // out of its request.
  if (!added) return std::nullopt;
  return merged;
}

// Groups by scope in order of first appearance, then sorts the groups; templates keep their order
// within a group. Scopes user, "", team, company come out as system, company, user, team, because
// an empty scope counts as system.
std::vector<ReportTemplateGroup> groupTemplatesBySource(const std::vector<std::shared_ptr<ReportTemplate>>& templates) {
  std::vector<ReportTemplateGroup> byAppearance;
  for (const std::shared_ptr<ReportTemplate>& item : templates) {
    if (!item) continue;
    const std::string scope = item->scope.empty() ? "system" : item->scope;
    auto group = std::find_if(byAppearance.begin(), byAppearance.end(),
                              [&scope](const ReportTemplateGroup& candidate) { return candidate.scope == scope; });
    // Adding to the vector can move its elements, so the iterator is taken again from the
    // insertion.
    if (group == byAppearance.end()) group = byAppearance.insert(byAppearance.end(), {scope, {}});
    group->templates.push_back(item);
  }
  const auto rank = [](const std::string& scope) {
    if (scope == "system") return 0;
    if (scope == "company") return 1;
    return scope == "user" ? 2 : 3;
  };
  std::vector<ReportTemplateGroup> ordered = std::move(byAppearance);
  // Unknown scopes all rank 3; the stable sort keeps them in the order they first appeared.
  std::stable_sort(ordered.begin(), ordered.end(), [&rank](const ReportTemplateGroup& a, const ReportTemplateGroup& b) {
    return rank(a.scope) < rank(b.scope);
  });
  return ordered;
}

std::string reportTemplateSourceLabel(const std::string& scope) {
  if (scope == "system") return "System";
  if (scope == "company") return "Company";
  if (scope == "user") return "Personal";
  if (scope.empty()) return "Other";
  std::string label = scope;
  // Changes an ASCII first letter, "team" to "Team"; a first byte that belongs to a multi-byte
  // character stays as it is, so the text remains valid UTF-8.
  label[0] = static_cast<char>(g_ascii_toupper(label[0]));
  return label;
}

// Reads a color written with "#" into a number and gives none for other notations, such as color
// names. "#1af" doubles to "11aaff", gets the opaque alpha "FF" in front and becomes 0xFF11AAFF.
std::optional<std::uint32_t> parseCssColor(const std::string& text) {
  const std::string_view trimmed = trimText(text);
  if (trimmed.empty() || trimmed.front() != '#') return std::nullopt;
  std::string digits(trimmed.substr(1));
  if (digits.size() == 3) digits = {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
  if (digits.size() == 6) digits = "FF" + digits;
  if (digits.size() != 8) return std::nullopt;
  std::uint32_t value = 0;
  for (const char digit : digits) {
    const int nibble = g_ascii_xdigit_value(digit);
    if (nibble < 0) return std::nullopt;
    // Each digit adds four bits, so the eight digits checked above fill the 32 bits exactly and
    // nothing is shifted out.
    value = (value << 4U) | static_cast<std::uint32_t>(nibble);
  }
  return value;
}

// Gives three colors in the fixed order primary, secondary, accent, whatever the theme holds, so
// callers can rely on the positions.
std::vector<std::uint32_t> parseSwatchColors(const std::string& renderTheme) {
  Json theme = Json::object();
  if (!renderTheme.empty()) {
    // With exceptions turned off, broken JSON yields a discarded value that is not an object, so
    // the theme stays empty and the defaults apply.
    Json decoded = Json::parse(renderTheme, nullptr, false);
    if (decoded.is_object()) theme = std::move(decoded);
  }
  std::vector<std::uint32_t> colors;
  for (const auto& [key, fallback] : {std::pair{"primary", kDefaultPrimary}, std::pair{"secondary", kDefaultSecondary},
                                      std::pair{"accent", kDefaultAccent}}) {
    std::optional<std::uint32_t> color;
    // A missing key, a value that is not a text and a color that cannot be parsed all end at the
    // fallback; one bad entry does not affect the other two.
    if (theme.contains(key) && theme[key].is_string()) color = parseCssColor(theme[key].get<std::string>());
    colors.push_back(color.value_or(fallback));
  }
  return colors;
}

// Lists the assessments the report could be linked to: those other than its current one whose name
// contains the trimmed query, ignoring case. The order of the input is kept.
std::vector<std::shared_ptr<Assessment>> attachableAssessments(const std::vector<std::shared_ptr<Assessment>>& all,
                                                               const Report& report, const std::string& query) {
  const std::string attached = assessmentIdOf(report);
  const std::string needle = lowerCase(std::string(trimText(query)));
  std::vector<std::shared_ptr<Assessment>> result;
  for (const std::shared_ptr<Assessment>& assessment : all) {
    if (!assessment) continue;
    // The check for an empty id matters: without it, a standalone report would hide the
    // assessments that have no id, since both sides would be "".
    if (!attached.empty() && assessment->id.value_or("") == attached) continue;
    // An assessment without a name can match no query, so it shows up while the query is blank.
    if (!needle.empty() && (!assessment->name || lowerCase(*assessment->name).find(needle) == std::string::npos))
      continue;
    result.push_back(assessment);
  }
  return result;
}

bool isReportAttached(const Report& report) { return !assessmentIdOf(report).empty(); }

std::string detachAssessmentQuestion(const Report& report) {
  const std::string name =
      report.assessment && report.assessment->name ? *report.assessment->name : std::string("assessment");
  return "Remove the link to \"" + name + "\"? The report will become standalone.";
}

const platform::NotifierProviderFamily<ReportSettingsController, std::string> reportSettingsControllerProvider(
    "reportSettingsControllerProvider");

ReportSettingsController::ReportSettingsController(std::string reportId) : reportId_(std::move(reportId)) {}

void ReportSettingsController::setReport(std::shared_ptr<const Report> report) {
  // Compares the pointers, not the contents: the same object again causes no rebuild, while a
  // reloaded copy of the report replaces the old one. Staged choices survive either way.
  if (report == report_) return;
  report_ = std::move(report);
  changed();
}

bool ReportSettingsController::isHtml() const { return report_ && report_->contentFormat == ContentFormat::html; }

// The staged template comes before the stored style, so the view marks the pick before it is
// applied.
std::optional<std::string> ReportSettingsController::effectiveStyle() const {
  if (state_.stagedTemplate) return state_.stagedTemplate->name;
  return report_ ? report_->reportStyle : std::nullopt;
}

std::string ReportSettingsController::currentLogoId() const {
  return report_ && report_->brandLogo ? report_->brandLogo->id : std::string();
}

std::string ReportSettingsController::effectiveLogoId() const {
  // A staged value of "" is a choice of its own, to remove the logo, and differs from nothing
  // staged, which falls back to the report's logo.
  return state_.stagedLogoId ? *state_.stagedLogoId : currentLogoId();
}

bool ReportSettingsController::hasPendingChanges() const {
  // Tests whether a logo is staged, not whether its id is empty; otherwise a staged removal would
  // not count as a change.
  return state_.stagedLogoId.has_value() || state_.stagedTemplate != nullptr;
}

std::string ReportSettingsController::pendingSummary() const {
  std::vector<std::string> parts;
  if (state_.stagedTemplate) {
    const std::string label = reportTemplateLabel(*state_.stagedTemplate);
    parts.push_back(isHtml() ? "Restyle to \"" + label +
                                   "\" \u2014 the assistant rewrites the presentation; your content stays"
                             : "Report template \u2192 \"" + label + "\"");
  }
  if (state_.stagedLogoId)
    parts.emplace_back(state_.stagedLogoId->empty() ? "Remove the brand logo" : "Change brand logo");
  std::string summary;
  for (const std::string& part : parts) summary += (summary.empty() ? "" : "  \u00b7  ") + part;
  return summary;
}

bool ReportSettingsController::isAgentBusy() {
  // Other formats are changed by the update request alone, so a running chat does not hold them
  // back.
  if (!isHtml() || !report_) return false;
  return container().read(goAgentSessionControllerProvider("report:" + report_->id.value_or(""))).isStreaming;
}

// An HTML report also waits for its agent session to stop streaming, because applying may send
// that session a new task.
bool ReportSettingsController::canApply() { return hasPendingChanges() && !state_.applying && !isAgentBusy(); }

void ReportSettingsController::stageTemplate(std::shared_ptr<const ReportTemplate> reportTemplate) {
  // Choices are frozen while an apply runs, as its success clears whatever is staged.
  if (state_.applying) return;
  // Picking the style the report already has takes the staged template back, so no change is left
  // pending; a null template clears it as well.
  if (reportTemplate && report_ && report_->reportStyle && reportTemplate->name == *report_->reportStyle) {
    state_.stagedTemplate = nullptr;
  } else {
    state_.stagedTemplate = std::move(reportTemplate);
  }
  changed();
}

void ReportSettingsController::stageLogo(std::optional<std::string> logoId) {
  if (state_.applying) return;
  // No id and "" both mean no logo. On a report without a logo that equals the current state, so
  // nothing is staged; on one with a logo it stages the removal.
  std::string value = logoId.value_or("");
  if (value == currentLogoId()) {
    state_.stagedLogoId.reset();
  } else {
    state_.stagedLogoId = std::move(value);
  }
  changed();
}

void ReportSettingsController::discardChanges() {
  state_.stagedLogoId.reset();
  state_.stagedTemplate = nullptr;
  changed();
}

void ReportSettingsController::setAssessmentQuery(const std::string& query) {
  state_.assessmentQuery = std::string(trimText(query));
  changed();
}

platform::Future<void> ReportSettingsController::applyChanges() {
  // Refused calls get a finished future, so a caller can await the result without checking first.
  if (!report_ || !canApply()) return platform::Future<void>::ready();
  // Set before the work begins, because canApply reads this flag to turn a second call away.
  state_.applying = true;
  changed();
  auto work = runApply(this, scope().token());
  hold(work);
  return work;
}

platform::Future<void> ReportSettingsController::runApply(ReportSettingsController* self,
                                                          platform::CancellationToken token) {
  // The run works on its own copies, since the controller's report can be replaced while a request
  // is awaited.
  const std::shared_ptr<const Report> report = self->report_;
  const std::shared_ptr<const ReportTemplate> chosen = self->state_.stagedTemplate;
  const std::string current = self->currentLogoId();
  std::string logoId = self->state_.stagedLogoId.value_or(current);
  // A template brings its own logo when the report has none and no logo was staged. A staged ""
  // keeps it out, so an explicit removal is not undone by the template.
  if (!self->state_.stagedLogoId && logoId.empty() && chosen && chosen->brandLogo) logoId = chosen->brandLogo->id;
  const bool html = self->isHtml();
  bool delegated = false;
  // The inputs are parameters rather than captures: a coroutine copies its parameters into its
  // frame, while captures would live in the lambda object, which is gone after this statement.
  platform::Future<bool> attempt = [](ReportSettingsController* self, platform::CancellationToken token,
                                      std::shared_ptr<const Report> report,
                                      std::shared_ptr<const ReportTemplate> chosen, std::string current,
                                      std::string logoId, bool html) -> platform::Future<bool> {
    Json body = Json::object();
    if (chosen) {
      body["reportStyle"] = chosen->name;
      // An HTML report stores the style name here and has its body restyled by the assistant
      // later; other formats take the template's rendering fields directly.
      if (!html) {
        body["renderTemplate"] = chosen->renderTemplate;
        body["renderTheme"] = chosen->renderTheme;
        body["renderLayout"] = chosen->renderLayout;
        if (std::optional<Json> metadata = mergedTemplateMetadata(*report, *chosen)) body["metadata"] = *metadata;
      }
    }
    // Stays unset when the logo does not change. When set, it may hold "", for a removal, so the
    // two cases must not be merged.
    std::optional<std::string> brandLogoId;
    if (logoId != current) brandLogoId = logoId;
    platform::Future<std::shared_ptr<HttpClientWrapper>> obtaining = self->container().future(httpClientProvider);
    std::shared_ptr<HttpClientWrapper> client = co_await obtaining;
    if (token.isCancelled()) throw platform::CancelledError();
    platform::Future<Report> updating =
        ReportsApi(std::move(client)).updateReport(report->id.value_or(""), std::move(body), std::move(brandLogoId));
    co_await updating;
    // The update has been stored by now, but a cancelled run neither raises the version nor asks
    // the assistant for anything.
    if (token.isCancelled()) throw platform::CancelledError();
    // Watchers of the version, such as the report workspace, load the report again. It is raised
    // after the update succeeded, so that they read the stored result.
    self->container().notifier(reportsVersionProvider).update([](int& version) { ++version; });
    platform::Future<bool> handing = delegateBodyChange(self, logoId, chosen);
    co_return co_await handing;
  }(self, token, std::move(report), std::move(chosen), std::move(current), std::move(logoId), html);
  // Turns an exception of the attempt into a value, which lets cancellation, failure and success
  // be told apart below without a try block around the await.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) delegated = attempt.get();
  // A cancelled run leaves the state alone and posts no notice, even if the request itself
  // succeeded.
  if (token.isCancelled() || (failure && platform::isCancellation(failure))) co_return;
  if (failure) {
    logError(kReportSettingsApplyFailedLog + describeException(failure).text);
    // The staged choices stay after a failure, so the same changes can be applied again.
    self->state_.applying = false;
    self->postNotice(UserNotificationSeverity::error, "Failed to apply changes: " + describeException(failure).text);
    co_return;
  }
  // The flag and the staged choices are cleared before the notice, whose change signal then shows
  // all of it at once.
  self->state_.applying = false;
  self->state_.stagedLogoId.reset();
  self->state_.stagedTemplate = nullptr;
  self->postNotice(UserNotificationSeverity::success,
                   delegated ? "Asking the assistant to update the report." : "Report appearance updated.");
}

// Asks the assistant to change an HTML body that the update request does not rewrite. The result
// tells the caller whether a task was sent, which decides the wording of the success notice.
platform::Future<bool> ReportSettingsController::delegateBodyChange(
    ReportSettingsController* self, std::string logoId, std::shared_ptr<const ReportTemplate> reportTemplate) {
  if (!self->isHtml()) co_return false;
  const std::shared_ptr<const Report> report = self->report_;
  const bool hasReference = reportHtmlHasLogoRef(report->reportContent);
  const bool wantLogo = !logoId.empty();
  std::optional<ReportLogoIntent> intent;
  // The body is touched when it disagrees with the wish: no reference but a logo wanted means
  // insert, a reference but no logo wanted means remove. Swapping one logo for another leaves an
  // existing reference in place, so it needs no intent.
  if (hasReference != wantLogo) intent = wantLogo ? ReportLogoIntent::insert : ReportLogoIntent::remove;
  std::optional<std::string> templateId;
  std::optional<std::string> templateLabel;
  if (reportTemplate) {
    templateId = reportTemplate->id;
    templateLabel = reportTemplateLabel(*reportTemplate);
  }
  std::optional<std::string> instruction =
      reportAppearancePrompt(intent, report->id.value_or(""), templateId, templateLabel);
  // With nothing for the assistant to do, the stored update was the whole change.
  if (!instruction) co_return false;
  std::string label;
  // Joins the parts with a middle dot: a template labelled "Plain" together with a new logo gives
  // "Applying style: Plain · Adding brand logo".
  const auto addPart = [&label](const std::string& part) { label += (label.empty() ? "" : " \u00b7 ") + part; };
  if (templateLabel) addPart("Applying style: " + *templateLabel);
  if (intent == ReportLogoIntent::insert) addPart("Adding brand logo");
  if (intent == ReportLogoIntent::remove) addPart("Removing brand logo");
  platform::Future<bool> sending = sendReportDocumentTaskPrompt(
      std::move(*instruction),
      [self] {
        // A count rather than a flag, so that a view can notice a further request after it has
        // handled an earlier one.
        ++self->chatReveals_;
        self->changed();
      },
      self->container().read(platform::containerRefProvider), report, ReportDocumentTask{.label = std::move(label)});
  const bool sent = co_await sending;
  co_return sent;
}

platform::Future<void> ReportSettingsController::attachAssessment(std::shared_ptr<Assessment> assessment) {
  // Attaching and detaching share one busy flag, so neither can start while the other runs.
  if (!report_ || !assessment || state_.assessmentBusy) return platform::Future<void>::ready();
  state_.assessmentBusy = true;
  changed();
  auto work = runAssessmentChange(this, assessment->id.value_or(""), scope().token());
  hold(work);
  return work;
}

platform::Future<void> ReportSettingsController::detachAssessment() {
  if (!report_ || state_.assessmentBusy) return platform::Future<void>::ready();
  state_.assessmentBusy = true;
  changed();
  // No id is what tells the shared run to detach.
  auto work = runAssessmentChange(this, std::nullopt, scope().token());
  hold(work);
  return work;
}

// Attaches to the assessment given, or detaches without one.
platform::Future<void> ReportSettingsController::runAssessmentChange(ReportSettingsController* self,
                                                                     std::optional<std::string> assessmentId,
                                                                     platform::CancellationToken token) {
  const std::string reportId = self->report_->id.value_or("");
  const bool attaching = assessmentId.has_value();
  platform::Future<void> attempt = [](ReportSettingsController* self, std::optional<std::string> assessmentId,
                                      platform::CancellationToken token, std::string reportId,
                                      bool attaching) -> platform::Future<void> {
    platform::Future<std::shared_ptr<HttpClientWrapper>> obtaining = self->container().future(httpClientProvider);
    std::shared_ptr<HttpClientWrapper> client = co_await obtaining;
    if (token.isCancelled()) throw platform::CancelledError();
    // A named local lives in the coroutine's frame, so the client object outlasts the await of the
    // change.
    ReportsApi api(std::move(client));
    platform::Future<Report> changing =
        attaching ? api.attachReportAssessment(reportId, *assessmentId) : api.detachReportAssessment(reportId);
    co_await changing;
    self->container().notifier(reportsVersionProvider).update([](int& version) { ++version; });
    // The list reload runs on by itself; the controller that owns it outlives this tab.
    platform::Future<void> reloading = self->container().notifier(reportControllerProvider).loadReports();
    // The reload is not awaited: the success notice does not wait for the list, and a failed
    // reload is logged without turning the finished change into an error.
    reloading.onComplete([](const platform::Future<void>& done) {
      if (done.error() && !platform::isCancellation(done.error()))
        logError(kReportSettingsReloadFailedLog + describeException(done.error()).text);
    });
  }(self, std::move(assessmentId), token, std::move(reportId), attaching);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (token.isCancelled() || (failure && platform::isCancellation(failure))) co_return;
  // Released before success and failure part ways, so another attempt is possible after either.
  self->state_.assessmentBusy = false;
  self->changed();
  if (failure) {
    logError((attaching ? kReportSettingsAttachFailedLog : kReportSettingsDetachFailedLog) +
             describeException(failure).text);
    self->postNotice(UserNotificationSeverity::error,
                     (attaching ? "Failed to attach assessment: " : "Failed to detach assessment: ") +
                         describeException(failure).text);
    co_return;
  }
  self->postNotice(UserNotificationSeverity::success, attaching ? "Assessment attached." : "Assessment detached.");
}

void ReportSettingsController::postNotice(UserNotificationSeverity severity, std::string text) {
  // The notice is queued before the change signal, because the view collects waiting notices when
  // it is told to show again.
  notices_.post(severity, std::move(text));
  changed();
}

}  // namespace tessarel
