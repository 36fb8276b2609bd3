/*
 * Holds the logic of the guided calibration set-up, from the prompt to the end of the run. The
 * draft and the pricing helpers build the text sent to the agent, and CalibrationSteps tracks
 * which step is shown and which may be opened. sendCalibrationRun then sends the prompt with the
 * staged uids as metadata. While the chat session changes, the run helpers turn its state into
 * labels, and CalibrationExtractionTurn watches for the turn's end to decide whether the staged
 * files are emptied.
 */
#include "app/services/providers/calibration_setup.h"

#include "app/services/providers/calibration_providers.h"
#include "platform/async/owned_work.h"

#include <algorithm>
#include <exception>

#include "platform/async/cancellation.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/currency.h"
#include "shared/src/models/units.h"
#include "shared/src/models/user.h"
#include "shared/src/providers/chat/chat_adapter_registry.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/services/chat/chat_domain_adapter.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// The library folder the documents of a run sit in.
constexpr const char* kRunDocumentsPath = "rate-book";

// Text of spaces alone counts as missing, but text that passes is returned untrimmed.
std::optional<std::string> filled(const std::optional<std::string>& text) {
  if (!text || trimText(*text).empty()) return std::nullopt;
  return text;
}

}  // namespace

// Each part brings its own leading blank line, so parts left out leave no gap: one preset and no
// defaults give the opening sentence, a blank line and the preset.
std::string CalibrationPromptDraft::prompt() const {
  std::string text = "Extract rates from the staged files.";
  const auto paragraph = [&text](std::string_view part) {
    text += "\n\n";
    text += part;
  };
  if (defaults) paragraph(*defaults);
  for (const std::string& instruction : selectedInstructions) paragraph(instruction);
  if (const std::string_view custom = trimText(customInstructions); !custom.empty()) paragraph(custom);
  return text;
}

// No sentence together with isReviewed true records that the defaults were skipped, which differs
// from a step not yet visited.
CalibrationPromptDraft CalibrationPromptDraft::withDefaults(std::optional<std::string> sentence,
                                                            bool isReviewed) const {
  CalibrationPromptDraft next = *this;
  next.defaults = std::move(sentence);
  next.reviewed = isReviewed;
  return next;
}

CalibrationPromptDraft CalibrationPromptDraft::withSelectedInstructions(std::vector<std::string> chosen) const {
  CalibrationPromptDraft next = *this;
  next.selectedInstructions = std::move(chosen);
  return next;
}

CalibrationPromptDraft CalibrationPromptDraft::withCustomInstructions(std::string text) const {
  CalibrationPromptDraft next = *this;
  next.customInstructions = std::move(text);
  return next;
}

const std::vector<std::string>& calibrationPresetInstructions() {
  static const std::vector<std::string> presets{"Only extract labour rates.", "Use a 15% margin on materials.",
                                                "Skip anything without a written price."};
  return presets;
}

std::vector<std::string> toggleCalibrationInstruction(const std::vector<std::string>& chosen, const std::string& text,
                                                      bool on) {
  std::vector<std::string> next = chosen;
  // Erasing first keeps the text from appearing twice. Switching on one already chosen moves it to
  // the end: [A, B] with A on becomes [B, A].
  std::erase(next, text);
  if (on) next.push_back(text);
  return next;
}

CalibrationPricingDefaults calibrationPricingDefaultsFor(const User* company, const User* user) {
  CalibrationPricingDefaults defaults;
  // Each field falls back by itself, so the region can come from the company while the currency
  // comes from the user. A null company or user is passed over.
  const auto first = [&](const std::optional<std::string> User::*field) -> std::optional<std::string> {
    if (company && filled(company->*field)) return company->*field;
    if (user && filled(user->*field)) return user->*field;
    return std::nullopt;
  };
  defaults.region = first(&User::country).value_or("");
  defaults.currency = std::string(Currency::fromString(first(&User::currency).value_or("NZD")).code());
  // The region must be settled before this, since the unit system is resolved from it; an empty
  // region is passed as none.
  const std::optional<std::string> units = resolveAssessmentUnitSystem(
      defaults.region.empty() ? std::nullopt : std::optional<std::string_view>(defaults.region), user);
  defaults.unitSystem = isImperialUnitSystemName(units) ? "imperial" : "metric";
  return defaults;
}

std::string calibrationPricingSentence(const CalibrationPricingDefaults& defaults) {
  std::vector<std::string> parts;
  if (const std::string_view margin = trimText(defaults.margin); !margin.empty()) {
    parts.push_back("default margin " + std::string(margin) + "%");
  }
  parts.push_back("currency " + defaults.currency);
  if (const std::string_view region = trimText(defaults.region); !region.empty()) {
    parts.push_back("region " + std::string(region));
  }
  parts.push_back("measurements in " + defaults.unitSystem + " units");
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : ", ") + part;
  return "My pricing defaults: " + joined + ". Save these as memory rules so future assessments use them.";
}

std::optional<std::string> calibrationMarginProblem(std::string_view margin) {
  const std::string_view text = trimText(margin);
  const std::size_t point = text.find('.');
  // Without a point, find gives npos and substr then takes the whole text.
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto digits = [](std::string_view part) {
    return std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; });
  };
  // "12.5" splits into "12" and "5" and passes. "30." has a point but no fraction, ".5" has no
  // whole part, and "1.2.3" leaves "2.3", whose point is no digit, so these are refused.
  const bool number =
      !whole.empty() && digits(whole) && digits(fraction) && (point == std::string_view::npos || !fraction.empty());
  if (text.empty() || number) return std::nullopt;
  return "Enter the margin as a number, such as 30.";
}

std::vector<CalibrationSteps::Step> CalibrationSteps::steps() const {
  std::vector<Step> all{Step::documents, Step::defaults, Step::instructions, Step::run};
  // The welcome step shifts the others up by one: documents is index 1 in onboarding and 0
  // otherwise. Stored positions and the entries of complete depend on this.
  if (onboarding_) all.insert(all.begin(), Step::welcome);
  return all;
}

void CalibrationSteps::show(int index) {
  if (index == current_ || index < 0 || index >= count()) return;
  current_ = index;
  // Going back lowers the current step only; the furthest one stays, so steps already reached
  // remain open.
  furthest_ = std::max(furthest_, index);
}

void CalibrationSteps::leaveOnboarding() {
  if (!onboarding_) return;
  onboarding_ = false;
  // The flag must be cleared before counting, so that last is 3 for the four remaining steps.
  // Current 2 and furthest 3 become 1 and 2, still defaults and instructions; a user on the
  // welcome step stays at 0, which is now documents.
  const int last = count() - 1;
  current_ = std::clamp(current_ - 1, 0, last);
  furthest_ = std::clamp(furthest_ - 1, 0, last);
}

bool CalibrationSteps::canOpen(int index, const std::vector<bool>& complete) const {
  if (index < 0 || index >= count()) return false;
  // Steps already reached open again whatever their completion. Beyond them only the next one can
  // open, and only with all steps before it complete: with furthest 1, index 2 needs entries 0 and
  // 1, and index 3 is refused.
  if (index <= furthest_) return true;
  if (index != furthest_ + 1) return false;
  for (int i = 0; i < index; ++i) {
    // An entry missing from a short vector counts as not complete, which also keeps the index in
    // range.
    if (i >= static_cast<int>(complete.size()) || !complete[static_cast<std::size_t>(i)]) return false;
  }
  return true;
}

bool CalibrationSteps::canContinue(const std::vector<bool>& complete) const {
  if (current_ >= count() - 1) return false;
  // The welcome step has nothing to complete, so its entry is not read here; canOpen makes no such
  // exception.
  if (currentStep() == Step::welcome) return true;
  return current_ < static_cast<int>(complete.size()) && complete[static_cast<std::size_t>(current_)];
}

std::string CalibrationSteps::title() const {
  return onboarding_ ? "Let\u2019s teach Tessarel your pricing" : "Calibrate your pricing";
}

std::string CalibrationSteps::position() const {
  return "Step " + std::to_string(current_ + 1) + " of " + std::to_string(count());
}

std::string calibrationStepLabel(CalibrationSteps::Step step) {
  switch (step) {
    case CalibrationSteps::Step::welcome:
      return "Welcome";
    case CalibrationSteps::Step::documents:
      return "Documents";
    case CalibrationSteps::Step::defaults:
      return "Defaults";
    case CalibrationSteps::Step::instructions:
      return "Instructions";
    case CalibrationSteps::Step::run:
      // Run leaves the switch for the final return, so the function returns on every path. A step
      // added without its own case would also be labelled "Run".
      break;
  }
  return "Run";
}

std::string calibrationStepDescription(CalibrationSteps::Step step) {
  switch (step) {
    case CalibrationSteps::Step::welcome:
      return "Upload a price list or past invoice and Tessarel learns your rates for future assessments.";
    case CalibrationSteps::Step::documents:
      return "Choose the files that contain your real rates.";
    case CalibrationSteps::Step::defaults:
      return "Add the pricing rules to include in this calibration prompt.";
    case CalibrationSteps::Step::instructions:
      return "Review the prompt and add any extraction instructions.";
    case CalibrationSteps::Step::run:
      break;
  }
  return "Start calibration, follow progress, and answer the agent\u2019s questions.";
}

bool calibrationSessionRunning(const GoAgentSessionState& session) {
  return session.isProcessing() || session.isStreaming;
}

CalibrationRunView calibrationRunStatus(const GoAgentSessionState& session, bool reportExists) {
  using Tone = CalibrationRunView::Tone;
  // The order of the checks sets the priority. A question comes before the running state, so a
  // session that is still processing while it waits for an answer shows the question.
  if (session.pendingQuestion) return {Tone::question, "Needs your answer"};
  if (calibrationSessionRunning(session)) {
    // The copy must have a name: trimText's result is a view, and a view into the temporary from
    // value_or would dangle after this statement.
    const std::string named = session.currentTool.value_or("");
    const std::string_view tool = trimText(named);
    return {Tone::working, tool.empty() ? "Working..." : "Working... " + std::string(tool)};
  }
  // This comes before the error checks, so an offline or disconnected session shows
  // "Reconnecting..." even when it also carries an error.
  if (session.phase == GoAgentSessionPhase::workerOffline || session.phase == GoAgentSessionPhase::disconnected) {
    return {Tone::muted, "Reconnecting..."};
  }
  if (!session.error && reportExists) return {Tone::success, "Finished - report ready"};
  if (!session.error) return {Tone::muted, "Ready to run"};
  return {Tone::error, *session.error};
}

std::string calibrationRunLabel(std::size_t files, bool running) {
  if (running) return "Calibration running\u2026";
  return "Run calibration on " + std::to_string(files) + (files == 1 ? " file" : " files");
}

std::optional<std::string> calibrationRunCaption(bool mayRun, std::size_t files, bool running,
                                                 const std::optional<std::string>& tool) {
  // Permission is checked first, so a user who may not run a calibration is not told to add
  // documents.
  if (!mayRun) return "Only company owners and admins can run calibration.";
  if (files == 0) return "Add at least one document in step 1 to run calibration.";
  if (!running) return std::nullopt;
  const std::string named = tool.value_or("");
  const std::string_view working = trimText(named);
  if (working.empty()) return "The agent is working \u2014 you can follow along in the chat.";
  return "The agent is working on " + std::string(working) + " \u2014 you can follow along in the chat.";
}

Json calibrationRunMetadata(const std::vector<std::string>& fileUids) {
  // The path has to match the folder uploads go into. kCalibrationDocumentsFolder holds the same
  // text separately, so change both together.
  return Json{{"rate_extraction_file_uids", fileUids}, {"rate_extraction_path", kRunDocumentsPath}};
}

platform::Future<std::optional<std::string>> sendCalibrationRun(platform::Ref ref,
                                                                std::shared_ptr<const ChatDomainAdapter> adapter,
                                                                CalibrationRunRequest request) {
  platform::Future<std::optional<std::string>> attempt =
      [](platform::Ref ref, std::shared_ptr<const ChatDomainAdapter> adapter,
         CalibrationRunRequest request) -> platform::Future<std::optional<std::string>> {
    platform::ProviderContainer& container = ref.container();
    const std::string key = adapter->sessionKey();
    container.read(chatAdapterRegistryProvider)->registerAdapter(key, adapter);
    GoAgentSessionController& session = container.notifier(goAgentSessionControllerProvider(key));
    platform::Future<void> starting = session.initSession();
    co_await starting;
    // The notifier is looked up again so that the send does not rely on a reference taken before
    // the suspension.
    platform::Future<void> sending =
        container.notifier(goAgentSessionControllerProvider(key))
            .sendMessage(request.prompt, OutgoingMessageOptions{.metadata = calibrationRunMetadata(request.fileUids)});
    co_await sending;
    co_return std::nullopt;
  }(std::move(ref), std::move(adapter), std::move(request));
  // Unlike the board loader, this ends a failure as a returned text instead of rethrowing it, so
  // the caller tells success from failure by whether the result is empty.
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  const std::string error = describeException(failure).text;
  logError("Calibration message send failed: " + error);
  co_return error;
}

void CalibrationExtractionTurn::sessionChanged(const GoAgentSessionState& session, CalibrationStagedFiles& staged) {
  const bool wasBusy = busy_;
  // Updated on every state, even with no run sent, because the next call compares against it to
  // notice the session going idle.
  busy_ = calibrationSessionRunning(session);
  // Only a change from busy to idle ends the turn. After sent(), a first idle state finds wasBusy
  // false and is ignored; then a working state sets busy_, and the next idle state passes. Without
  // the wasBusy test, that first idle state would empty the staged files before the agent had
  // started.
  if (!inFlight_ || !wasBusy || busy_) return;
  // Cleared for both outcomes, so a later busy and idle round of ordinary chat leaves the staged
  // files alone until sent() is called again.
  inFlight_ = false;
  if (session.error) {
    logWarning("CalibrationTab: extraction turn failed \u2014 keeping staged files for retry");
    return;
  }
  logInfo("CalibrationTab: extraction turn completed \u2014 clearing staged files");
  staged.clear();
}

}  // namespace tessarel
