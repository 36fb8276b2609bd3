/*
 * Creates assessments in two ways, by a dialog or directly from a claim, and opens the result.
 * Both flows first pass through validContext, which fills in the country and reports an invalid
 * context, and both end in openAssessment, which does nothing once the view is gone. Ordinary
 * errors are turned into text and handed to reportCreationError, while cancellations are rethrown.
 * The direct flow also starts claimFollowUp, which copies photos and writes a summary without
 * being awaited by the flow. The coroutines share State with the handler through a shared pointer.
 */
#include "app/services/handlers/assessment_creation_handler.h"

#include <exception>
#include <optional>
#include <utility>

#include "app/core/auth_controller.h"
#include "app/core/route_paths.h"
#include "app/services/api/assessment_images_api.h"
#include "app/services/api/assessments_api.h"
#include "app/services/handlers/assessment_card_rules.h"
#include "app/services/shared/assessment_creation_service.h"
#include "platform/async/save_scope.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/ai/ai_service_factory.h"
#include "shared/src/ai/ai_service_interface.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/claim_photo.h"
#include "shared/src/models/event.h"
#include "shared/src/models/property.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/services/chat/go_agent_rest_service.h"

namespace tessarel {

struct AssessmentCreationHandler::State {
  std::shared_ptr<AssessmentCreationHost> host;
  platform::Ref ref;
  std::shared_ptr<AssessmentCreationService> service;
};

namespace {

using State = AssessmentCreationHandler::State;
using ErrorCallback = AssessmentCreationHandler::ErrorCallback;
using SuccessCallback = AssessmentCreationHandler::SuccessCallback;

// Works only inside a catch block, since it describes the exception being handled at that moment.
std::string currentErrorText() { return describeException(std::current_exception()).text; }

// The log line carries the prefix, while the callback gets the bare message. An empty callback is
// allowed, and the failure is then only logged.
void reportCreationError(const std::string& message, const ErrorCallback& onError) {
  logError(kAssessmentCreationErrorLog + message);
  if (onError) onError(message);
}

std::shared_ptr<User> signedInUserOf(const platform::Ref& ref) {
  // value() gives a null pointer when the provider holds no value, which is treated the same as a
  // held null user.
  const std::shared_ptr<User>* user = ref.read(authControllerProvider).value();
  return user ? *user : nullptr;
}

AssessmentCreationContext withUserCountry(AssessmentCreationContext context, const platform::Ref& ref) {
  // A country already in the context wins over the user's. Without either, the context goes on
  // unchanged and validation decides.
  if (context.userCountry()) return context;
  const std::shared_ptr<User> user = signedInUserOf(ref);
  if (!user || !user->country || user->country->empty()) return context;
  // The context is rebuilt field by field, so a field added to AssessmentCreationContext has to be
  // passed on here as well or it is dropped for contexts that get the user's country.
  return {context.type(), context.property(), context.event(), context.name(), context.category(), user->country};
}

void openAssessment(const State& state, const std::shared_ptr<Assessment>& assessment) {
  // Nothing to open or no view to open it in is not an error: the assessment exists either way, so
  // this returns silently.
  if (!assessment || !state.host->isMounted()) return;
  try {
    state.host->push(assessmentDetailsLocation(*assessment), assessment);
  } catch (...) {
    logError("Navigation error: " + currentErrorText());
    // Second attempt by the plain id route, without the record as payload. The view is checked
    // again because it may have gone during the first push. An exception from this push leaves the
    // function and lands in the calling flow's catch.
    if (state.host->isMounted()) state.host->push(assessmentLocation(assessment->id.value_or("")), {});
  }
}

platform::Future<std::shared_ptr<HttpClientWrapper>> sharedClient(platform::Ref ref) {
  return ref.future(httpClientProvider);
}

std::string textForm(const Json& value) {
  // A string is taken as it is because dump() would put it in quotes: "oak" stays oak, while the
  // number 3 becomes 3 and an object becomes its JSON text.
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

// Needs a photo with an s3Object, which copyEventImages has checked. The arguments are taken by
// value because the coroutine can still be running after the caller's own variables have changed
// or gone.
platform::Future<void> copyOnePhoto(platform::Ref ref, std::shared_ptr<const ClaimPhoto> photo,
                                    std::string assessmentId) {
  try {
    platform::Future<std::shared_ptr<HttpClientWrapper>> obtaining = sharedClient(ref);
    AssessmentImagesApi api(co_await obtaining);
    Json body = Json::object();
    body["assessment"] = {{"id", assessmentId}};
    // The new image record points to the object already stored for the claim, so no picture data
    // is sent again.
    body["image"] = {{"id", photo->s3Object->id.value_or("")}};
    body["name"] = photo->name ? *photo->name : photo->displayName();
    if (photo->description) body["description"] = *photo->description;
    body["status"] = "SUCCEEDED";
    body["isChecked"] = true;
    platform::Future<AssessmentImage> creating = api.create(std::move(body));
    co_await creating;
  } catch (...) {
    // Everything is caught here, so the future ends normally and the loop in copyEventImages goes
    // on to await the other copies.
    logError("Failed to copy claim photo " + photo->id.value_or("") + ": " + currentErrorText());
  }
}

platform::Future<void> copyEventImages(platform::Ref ref, std::shared_ptr<const Event> event,
                                       std::string assessmentId) {
  std::vector<std::shared_ptr<const ClaimPhoto>> stored;
  for (const auto& photo : event->images) {
    // A photo without a stored object has no id to refer to and is left out, as is a null entry.
    if (photo && photo->s3Object) stored.push_back(photo);
  }
  if (stored.empty()) co_return;
  logInfo("Copying " + std::to_string(stored.size()) + " event images to assessment " + assessmentId);
  // All at once; each logs its own failure, so the others go on.
  std::vector<platform::Future<void>> copies;
  copies.reserve(stored.size());
  for (const auto& photo : stored) copies.push_back(copyOnePhoto(ref, photo, assessmentId));
  for (auto& copy : copies) co_await copy;
  // Also logged when some copies failed, since copyOnePhoto completes normally after logging its
  // failure.
  logInfo("Finished copying event images to assessment " + assessmentId);
}

platform::Future<std::vector<AgentMessage>> fetchAgentMessages(std::shared_ptr<const Event> event,
                                                               std::shared_ptr<GoAgentRestService> agent) {
  const std::string eventId = event->id.value_or("");
  try {
    AgentSessionOptions options;
    options.eventUid = eventId;
    platform::Future<AgentSession> opening = agent->createSession(AgentType::build, std::move(options));
    const AgentSession session = co_await opening;
    // A session without messages saves the second request.
    if (session.messageCount == 0) co_return std::vector<AgentMessage>{};
    platform::Future<std::vector<AgentMessage>> reading = agent->getMessages(session.sessionId);
    co_return co_await reading;
  } catch (...) {
    // A failure here does not stop the summary: the empty list returned below leaves the prompt to
    // be built from the event's own fields.
    logError("Failed to fetch agent messages for event " + eventId + ": " + currentErrorText());
  }
  co_return std::vector<AgentMessage>{};
}

platform::Future<void> generateAndSetSummary(platform::Ref ref, std::shared_ptr<const Event> event,
                                             std::string assessmentId, std::shared_ptr<GoAgentRestService> agent) {
  logInfo("Generating summary for assessment " + assessmentId + " from event " + event->id.value_or(""));
  // The messages are fetched first because they are part of the prompt. Unlike fetchAgentMessages,
  // the later steps let their exceptions out, and loggedFailure catches them in claimFollowUp.
  platform::Future<std::vector<AgentMessage>> fetching = fetchAgentMessages(event, std::move(agent));
  const std::vector<AgentMessage> messages = co_await fetching;
  const std::string prompt = buildClaimSummaryPrompt(*event, messages);
  // An empty prompt means that neither the event nor the conversation had any text, so the AI
  // service is not asked at all.
  if (prompt.empty()) {
    logWarning("No event data available for summary generation");
    co_return;
  }
  platform::Future<std::shared_ptr<AIServiceInterface>> building =
      AIServiceFactory::createFromPromptName("claim_summary");
  const std::shared_ptr<AIServiceInterface> ai = co_await building;
  platform::Future<AIResponse> asking = ai->getChatResponse({}, "", prompt);
  const AIResponse response = co_await asking;
  // An empty answer ends the work before the update, so a blank text never replaces the
  // assessment's summary.
  if (response.content.empty()) co_return;
  platform::Future<std::shared_ptr<HttpClientWrapper>> obtaining = sharedClient(ref);
  AssessmentsApi api(co_await obtaining);
  platform::Future<Assessment> updating = api.update(assessmentId, Json{{"summary", response.content}});
  co_await updating;
  logInfo("Assessment summary generated for " + assessmentId);
}

platform::Future<void> loggedFailure(platform::Future<void> work, std::string prefix) {
  try {
    co_await work;
  } catch (...) {
    // Every exception ends here, cancellation included, so awaiting the returned future does not
    // throw and claimFollowUp reaches both of its awaits.
    logError(prefix + currentErrorText());
  }
}

// Touches no view: the photos and the summary go on whatever becomes of the screen that started them.
platform::Future<void> claimFollowUp(platform::Ref ref, std::shared_ptr<const Event> event, std::string assessmentId,
                                     std::shared_ptr<GoAgentRestService> agent) {
  // Both futures are made before either is awaited, so the summary need not wait for the photos,
  // and a failure of one leaves the other alone.
  platform::Future<void> copying =
      loggedFailure(copyEventImages(ref, event, assessmentId), "Failed to copy event images to assessment: ");
  platform::Future<void> summarising = loggedFailure(generateAndSetSummary(ref, event, assessmentId, std::move(agent)),
                                                     "Failed to generate assessment summary: ");
  co_await copying;
  co_await summarising;
}

// The context with the user's country, or none when it is invalid (then reported).
platform::Future<std::optional<AssessmentCreationContext>> validContext(std::shared_ptr<State> state,
                                                                        AssessmentCreationContext context,
                                                                        ErrorCallback onError) {
  // Done before validation, so the context that is checked is the same one the flow goes on with.
  context = withUserCountry(std::move(context), state->ref);
  platform::Future<ValidationResult> validating = state->service->validateCreationContext(context);
  const ValidationResult validation = co_await validating;
  if (validation.isValid) co_return context;
  // Only the first error is reported. An invalid result must therefore hold at least one, as
  // front() on an empty list is undefined.
  reportCreationError(validation.errors.front(), onError);
  co_return std::nullopt;
}

platform::Future<void> interactiveFlow(std::shared_ptr<State> state, AssessmentCreationContext context,
                                       ErrorCallback onError, SuccessCallback onSuccess) {
  platform::Future<std::optional<AssessmentCreationContext>> validating =
      validContext(state, std::move(context), onError);
  const std::optional<AssessmentCreationContext> valid = co_await validating;
  // validContext has already reported the reason, so a second report here would give the caller
  // two errors for one press.
  if (!valid) co_return;
  context = *valid;
  // The default text serves property contexts; the two checks below replace it for the other
  // types. It is used for errors outside the dialog call, such as an exception from onSuccess,
  // since the inner catch has its own wording.
  const char* prefix = "Failed to prepare assessment creation: ";
  if (context.type() == AssessmentCreationType::standalone)
    prefix = "Failed to prepare standalone assessment creation: ";
  if (context.type() == AssessmentCreationType::event) prefix = "Failed to prepare event assessment creation: ";
  std::optional<std::string> failure;
  try {
    std::shared_ptr<Assessment> created;
    try {
      // The lambda holds its own copy of onSuccess, so the dialog can call it for as long as it
      // keeps the lambda. The assessment it receives is ignored, because the one to open comes
      // from the future.
      platform::Future<std::shared_ptr<Assessment>> showing =
          state->host->showCreationDialog(context, [onSuccess](const std::shared_ptr<Assessment>&) {
            if (onSuccess) onSuccess();
          });
      created = co_await showing;
    } catch (const platform::CancelledError&) {
      // Rethrown ahead of the general catch, which would otherwise report a cancelled flow as a
      // failed dialog. The outer try passes it on in the same way.
      throw;
    } catch (...) {
      failure = "Failed to show assessment creation dialog: " + currentErrorText();
    }
    // A null result without an exception means the dialog closed with nothing made. The check on
    // failure keeps a dialog error from being replaced by the cancellation text.
    if (!failure && !created) failure = kAssessmentCreationCancelled;
    if (created) {
      if (onSuccess) onSuccess();
      openAssessment(*state, created);
    }
  } catch (const platform::CancelledError&) {
    throw;
  } catch (...) {
    failure = prefix + currentErrorText();
  }
  // Reported outside the try blocks, so an exception thrown by onError is not caught above and
  // reported a second time.
  if (failure) reportCreationError(*failure, onError);
}

platform::Future<void> directClaimFlow(std::shared_ptr<State> state, AssessmentCreationContext context,
                                       ErrorCallback onError, SuccessCallback onSuccess) {
  platform::Future<std::optional<AssessmentCreationContext>> validating =
      validContext(state, std::move(context), onError);
  const std::optional<AssessmentCreationContext> valid = co_await validating;
  if (!valid) co_return;
  context = *valid;
  // Read from the validated context, which by now holds the signed-in user's country if it came
  // without one.
  const std::string country = context.country();
  std::optional<std::string> failure;
  try {
    platform::Future<Json> loading = state->service->loadDefaultConfigs(country);
    const Json defaults = co_await loading;
    Json body = state->service->prepareDefaultAssessmentData(context, defaults);
    // The flow needs a context with an event: its id goes into the body, and the follow-up reads
    // its photos and texts.
    const std::shared_ptr<const Event> event = context.event();
    // Checked before the create request, so nothing is made on the server when no user is signed
    // in.
    if (!signedInUserOf(state->ref)) {
      reportCreationError("User not authenticated", onError);
      co_return;
    }
    // Needed only for the summary, but a service that cannot be had stops the creation.
    platform::Future<std::shared_ptr<GoAgentRestService>> obtainingAgent =
        state->ref.future(goAgentRestServiceProvider);
    std::shared_ptr<GoAgentRestService> agent = co_await obtainingAgent;
    platform::Future<std::shared_ptr<HttpClientWrapper>> obtaining = sharedClient(state->ref);
    AssessmentsApi api(co_await obtaining);
    // Set after the defaults were prepared, so this link replaces any event entry they put into
    // the body.
    body["event"] = {{"id", event->id.value_or("")}};
    platform::Future<UserRole> creating = api.create(std::move(body));
    const UserRole role = co_await creating;
    // The API answers with a role that carries the assessment. Without one there is no id to
    // publish, open or attach photos to, so the flow stops here.
    if (!role.assessment) {
      reportCreationError("Assessment was not returned from API", onError);
      co_return;
    }
    // The lists of assessments (the dashboard's, the claim's) follow the one made.
    platform::publishChange(state->ref.container(), {record_kinds::assessment, role.assessment->id.value_or("")});
    if (onSuccess) onSuccess();
    openAssessment(*state, role.assessment);
    // Handed to the application's scope and not awaited, so the flow can complete while photos and
    // summary are still under way. It starts only after the assessment has an id to attach them
    // to.
    platform::SaveScope::application().run(
        "Claim assessment photos and summary",
        claimFollowUp(state->ref, event, role.assessment->id.value_or(""), std::move(agent)));
  } catch (const platform::CancelledError&) {
    throw;
  } catch (...) {
    failure = currentErrorText();
  }
  if (failure) reportCreationError("Failed to create claim assessment: " + *failure, onError);
}

}  // namespace

AssessmentCreationHandler::AssessmentCreationHandler(std::shared_ptr<AssessmentCreationHost> host, platform::Ref ref)
    : state_(std::make_shared<State>()) {
  state_->host = std::move(host);
  // The service has to be read before ref is moved into the state on the next line.
  state_->service = ref.read(assessmentCreationServiceProvider);
  state_->ref = std::move(ref);
}

platform::Future<void> AssessmentCreationHandler::handleAssessmentCreation(AssessmentCreationContext context,
                                                                           ErrorCallback onError,
                                                                           SuccessCallback onSuccess) {
  return interactiveFlow(state_, std::move(context), std::move(onError), std::move(onSuccess));
}

platform::Future<void> AssessmentCreationHandler::handleDirectClaimAssessmentCreation(AssessmentCreationContext context,
                                                                                      ErrorCallback onError,
                                                                                      SuccessCallback onSuccess) {
  return directClaimFlow(state_, std::move(context), std::move(onError), std::move(onSuccess));
}

void AssessmentCreationHandler::navigateToAssessment(const std::shared_ptr<Assessment>& assessment) const {
  // Shares the flows' rules: a null assessment or an unmounted view makes this do nothing.
  openAssessment(*state_, assessment);
}

// Gathers the non-empty sections first and joins them last, so a missing one leaves no stray
// heading or blank lines. A description "Roof leak" and one message "Hi" from role user give "##
// Incident Description\nRoof leak\n\n## Conversation History\nuser: Hi".
std::string buildClaimSummaryPrompt(const Event& event, const std::vector<AgentMessage>& messages) {
  std::vector<std::string> sections;
  const auto addSection = [&sections](const std::string& heading, const std::string& body) {
    if (!body.empty()) sections.push_back(heading + "\n" + body);
  };
  const auto joinLines = [](const std::vector<std::string>& lines) {
    std::string joined;
    // An empty result marks the first line, which gets no separator. This relies on the lines not
    // being empty, as both callers make sure.
    for (const std::string& line : lines) joined += (joined.empty() ? "" : "\n") + line;
    return joined;
  };
  addSection("## Incident Description", event.description.value_or(""));
  addSection("## Claim Summary", event.claimSummary.value_or(""));
  std::vector<std::string> details;
  // Kept in a local variable because items() refers to the object it is called on, which must live
  // through the whole loop.
  const Json extracted = event.extractedDetailsMap();
  for (const auto& [key, value] : extracted.items()) {
    // Without this check a null would pass through textForm as the word null and appear in the
    // prompt as a detail.
    if (value.is_null()) continue;
    const std::string text = textForm(value);
    if (!text.empty()) details.push_back("- **" + key + "**: " + text);
  }
  addSection("## Extracted Details", joinLines(details));
  std::vector<std::string> conversation;
  for (const AgentMessage& message : messages) {
    if (!message.content.empty()) conversation.push_back(message.role + ": " + message.content);
  }
  addSection("## Conversation History", joinLines(conversation));
  std::string prompt;
  for (const std::string& section : sections) prompt += (prompt.empty() ? "" : "\n\n") + section;
  return prompt;
}

}  // namespace tessarel
