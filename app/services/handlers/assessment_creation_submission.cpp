/*
 * Turns the creation form into request bodies and sends them, either to create an assessment or to
 * save edits to one. A create adds a typed property if needed, then makes the assessment, then
 * shares it user by user; finish repeats only the sharing. The shared state remembers the added
 * property and the created assessment, so a second attempt can build on what already succeeded.
 * Errors come back as text in the outcome, while cancellations are rethrown.
 */
#include "app/services/handlers/assessment_creation_submission.h"

#include <charconv>
#include <cstdlib>
#include <exception>
#include <set>

#include "app/services/api/assessments_api.h"
#include "app/services/providers/assessment_controller.h"
#include "platform/json/json_reader.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/property.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/models/role.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

using Submission = AssessmentCreationSubmission::State;
using Users = std::vector<std::shared_ptr<User>>;

std::string trimmedText(const std::string& text) { return std::string(trimText(text)); }

// Accepts a number only if it fills the whole trimmed text: " 2.5 " gives 2.5, while "2.5 m" and
// an empty text give none. strtod follows the C locale for the decimal sign.
std::optional<double> decimalOf(const std::string& text) {
  const std::string trimmed = trimmedText(text);
  if (trimmed.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(trimmed.c_str(), &end);
  // strtod stops at the first character it cannot use, so an end short of the text means something
  // was left over.
  if (end != trimmed.c_str() + trimmed.size()) return std::nullopt;
  return value;
}

// "1998" gives 1998; "1998.5" is refused for its rest, "+5" because from_chars takes no plus sign,
// and a number too large for 64 bits by its error code.
std::optional<std::int64_t> wholeOf(const std::string& text) {
  const std::string trimmed = trimmedText(text);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size()) return std::nullopt;
  return value;
}

std::optional<std::string> unlessEmpty(const std::string& text) {
  // The text is not trimmed, so one made only of spaces still counts as a value.
  return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

std::string errorText() { return describeException(std::current_exception()).text; }

platform::Future<std::shared_ptr<HttpClientWrapper>> submissionClient(const platform::Ref& ref) {
  return ref.future(httpClientControllerProvider);
}

// One grant after another; the first failure ends the run, the grants before it stay on the assessment.
platform::Future<void> shareWithUsers(platform::Ref ref, std::shared_ptr<Assessment> assessment, Users users) {
  // Holds the ids that already have a role and grows with each grant, so a user listed twice, or
  // one granted in an earlier run, is not asked for again.
  std::set<std::string> onIt;
  for (const auto& role : assessment->userRoles) {
    if (role && role->user && role->user->id) onIt.insert(*role->user->id);
  }
  for (const auto& user : users) {
    const std::string id = user ? user->id.value_or("") : "";
    if (onIt.contains(id)) continue;
    platform::Future<std::shared_ptr<HttpClientWrapper>> obtaining = submissionClient(ref);
    AssessmentsApi api(co_await obtaining);
    platform::Future<UserRole> granting = api.addUserRole(assessment->id.value_or(""), Role::admin, id);
    UserRole granted = co_await granting;
    // Recorded on the shared assessment straight after each grant. If A succeeds and B fails, a
    // later run with the same users skips A and resumes at B.
    assessment->userRoles.push_back(std::make_shared<UserRole>(std::move(granted)));
    onIt.insert(id);
  }
}

// Needs state->created to be set, so finish may only follow a create that got as far as making the
// assessment.
platform::Future<AssessmentCreationOutcome> shareCreated(std::shared_ptr<Submission> state, Users shareWith,
                                                         std::string failurePrefix) {
  std::optional<std::string> failure;
  try {
    platform::Future<void> sharing = shareWithUsers(state->ref, state->created, std::move(shareWith));
    co_await sharing;
  } catch (const platform::CancelledError&) {
    throw;
  } catch (...) {
    failure = failurePrefix + errorText();
  }
  // The assessment is returned even when sharing failed, because it exists and the caller can
  // still open it or try finish.
  co_return AssessmentCreationOutcome{state->created, failure};
}

platform::Future<AssessmentCreationOutcome> createRun(std::shared_ptr<Submission> state, AssessmentCreationForm form,
                                                      Users shareWith) {
  std::optional<std::string> failure;
  try {
    std::shared_ptr<Property> attached = form.selectedProperty;
    // A property added by an earlier run is used again, so retrying after a failed
    // createAssessment does not add it twice. It counts only while the form still describes a
    // typed property, and a selected one comes first.
    if (!attached && state->typedProperty && typedPropertyOf(form)) attached = state->typedProperty;
    if (!attached) {
      if (std::optional<NewProperty> typed = typedPropertyOf(form)) {
        platform::Future<std::shared_ptr<Property>> adding =
            state->ref.container().notifier(propertiesProvider).addProperty(std::move(*typed));
        // Stored in the state before the assessment is requested, so it is still there if that
        // request fails.
        state->typedProperty = co_await adding;
        attached = state->typedProperty;
      }
    }
    platform::Future<std::shared_ptr<Assessment>> creating =
        state->ref.container()
            .notifier(assessmentControllerProvider)
            .createAssessment(assessmentCreateBody(form), attached);
    state->created = co_await creating;
  } catch (const platform::CancelledError&) {
    throw;
  } catch (const NotConfirmedError& unknown) {
    // Not a failure: what the read found out once the answer was lost.
    failure = unknown.message();
  } catch (...) {
    failure = "Failed to create assessment: " + errorText();
  }
  // A null assessment with a text tells the caller that there is nothing to share, unlike the
  // outcome of shareCreated, which carries both.
  if (failure) co_return AssessmentCreationOutcome{nullptr, failure};
  platform::Future<AssessmentCreationOutcome> sharing =
      shareCreated(state, std::move(shareWith), "Assessment created, but failed to share with selected users: ");
  co_return co_await sharing;
}

platform::Future<AssessmentCreationOutcome> saveRun(std::shared_ptr<Submission> state, AssessmentCreationForm form,
                                                    std::shared_ptr<Assessment> editing) {
  std::optional<std::string> failure;
  try {
    platform::Future<std::shared_ptr<HttpClientWrapper>> obtaining = submissionClient(state->ref);
    AssessmentsApi api(co_await obtaining);
    const std::string id = editing->id.value_or("");
    platform::Future<Assessment> updating =
        confirmedOrNot(api.update(id, assessmentEditBody(form, *editing)), kAssessmentUpdateNotConfirmedText);
    Assessment updated = co_await updating;
    // Published only after the update was answered, so listeners that reload now read the saved
    // record.
    publishChange(state->ref.container(), {record_kinds::assessment, id});
    if (editing->property && editing->property->id) {
      // The edit sends the property's fields with it.
      publishChange(state->ref.container(), {record_kinds::property, *editing->property->id});
    }
    AssessmentCreationOutcome outcome;
    outcome.assessment = std::make_shared<Assessment>(std::move(updated));
    co_return outcome;
  } catch (const platform::CancelledError&) {
    throw;
  } catch (const NotConfirmedError& unknown) {
    // The edit may have reached the server although no confirmation came, so views of this
    // assessment are told to refresh here too.
    publishChange(state->ref.container(), {record_kinds::assessment, editing->id.value_or("")});
    failure = unknown.message();
  } catch (...) {
    failure = "Failed to update assessment: " + errorText();
  }
  co_return AssessmentCreationOutcome{nullptr, failure};
}

}  // namespace

// The property is not part of this body; createRun passes it to createAssessment separately. Empty
// weather, a blank tax name and an unset tax rate are left out, and an empty name falls back to
// the category's label.
Json assessmentCreateBody(const AssessmentCreationForm& form) {
  Json body = Json::object();
  body["name"] = form.name.empty() ? std::string(form.category.label()) : form.name;
  body["category"] = std::string(form.category.toJson());
  body["dateInspected"] = formatDateTimeAsHeld(form.dateInspected);
  body["description"] = form.description;
  if (!form.weather.empty()) body["weather"] = form.weather;
  if (const std::string taxName = trimmedText(form.taxName); !taxName.empty()) body["taxName"] = taxName;
  if (form.taxRate) body["taxRate"] = *form.taxRate;
  body["status"] = "DRAFT";
  return body;
}

std::optional<NewProperty> typedPropertyOf(const AssessmentCreationForm& form) {
  // Hidden details are not used even if they hold text, and a selected property rules out a typed
  // one.
  if (!form.detailsShown || form.selectedProperty) return std::nullopt;
  // Either one is enough: a name alone gives a property whose address is the empty text, unless an
  // address was picked.
  if (form.propertyName.empty() && form.addressText.empty()) return std::nullopt;
  NewProperty property;
  property.address = form.pickedAddress.value_or(form.addressText);
  property.country = form.country;
  property.name = unlessEmpty(form.propertyName);
  property.propertyOwner = unlessEmpty(form.propertyOwner);
  property.propertyType = form.propertyType;
  // Text that is not a number is treated like an empty field, here and in the fields below: "about
  // 90" leaves the value unset and raises no error.
  property.roomHeight = decimalOf(form.roomHeight);
  property.squareMeter = decimalOf(form.squareMeter);
  property.yearBuilt = wholeOf(form.yearBuilt);
  property.bedrooms = wholeOf(form.bedrooms);
  property.bathrooms = wholeOf(form.bathrooms);
  return property;
}

Json assessmentEditBody(const AssessmentCreationForm& form, const Assessment& editing) {
  Json metadata = Json::object();
  for (const auto& [key, value] : form.metadataRows) {
    const std::string trimmed = trimmedText(key);
    // Rows with a blank key are dropped. Keys that become equal by trimming share one entry and
    // the last row wins, so "Roof" followed by " Roof " keeps the second value.
    if (!trimmed.empty()) metadata[trimmed] = value;
  }
  Json property = Json::object();
  // The id is sent only when the assessment already has a property; the other property fields are
  // sent in either case.
  if (editing.property) property["id"] = editing.property->id.value_or("");
  property["name"] = form.propertyName;
  property["address"] = form.pickedAddress.value_or(form.addressText);
  property["propertyOwner"] = form.propertyOwner;
  // An unset country is sent as null, not left out.
  property["country"] = form.country ? Json(*form.country) : Json(nullptr);
  property["propertyType"] = form.propertyType;
  Json body = Json::object();
  body["name"] = form.name;
  body["description"] = form.description;
  if (!form.weather.empty()) body["weather"] = form.weather;
  body["dateInspected"] = formatDateTimeAsHeld(form.dateInspected);
  body["category"] = std::string(form.category.toJson());
  // Sent even when empty, unlike in assessmentCreateBody, so a tax name that was cleared in the
  // form reaches the server as cleared.
  body["taxName"] = trimmedText(form.taxName);
  if (form.taxRate) body["taxRate"] = *form.taxRate;
  body["property"] = std::move(property);
  // Metadata travels as a string that contains JSON, which is the form metadataRowsOf parses. A
  // row Roof with the value slate becomes the text {"Roof":"slate"}.
  body["metadata"] = metadata.dump();
  return body;
}

std::vector<std::pair<std::string, std::string>> metadataRowsOf(const Assessment& assessment) {
  std::vector<std::pair<std::string, std::string>> rows;
  if (assessment.metadata && !assessment.metadata->empty()) {
    try {
      const Json decoded = parseJson(*assessment.metadata);
      // Metadata that parses to a list or a single value has no keys to show and yields no rows
      // here.
      if (decoded.is_object()) {
        for (const auto& [key, value] : decoded.items()) {
          // A null becomes an empty text, a string stays without quotes, and anything else is
          // shown as its JSON text, so 3 appears as 3.
          rows.emplace_back(key, value.is_null() ? "" : value.is_string() ? value.get<std::string>() : value.dump());
        }
      }
    } catch (const std::exception& error) {
      // Unreadable metadata is logged and does not keep the assessment from being edited; the form
      // then starts with the blank row added below.
      logError("Failed to parse assessment metadata for " + assessment.id.value_or("") + ": " + error.what());
    }
  }
  // The result has at least one row, so there is one to type into. If it stays blank,
  // assessmentEditBody drops it.
  if (rows.empty()) rows.emplace_back();
  return rows;
}

AssessmentCreationSubmission::AssessmentCreationSubmission(platform::Ref ref) : state_(std::make_shared<State>()) {
  state_->ref = std::move(ref);
}

platform::Future<AssessmentCreationOutcome> AssessmentCreationSubmission::create(AssessmentCreationForm form,
                                                                                 Users shareWith) {
  // The coroutine gets its own share of the state, so it can go on after this object is gone.
  return createRun(state_, std::move(form), std::move(shareWith));
}

platform::Future<AssessmentCreationOutcome> AssessmentCreationSubmission::finish(Users shareWith) {
  return shareCreated(state_, std::move(shareWith), "Failed to share with selected users: ");
}

platform::Future<AssessmentCreationOutcome> AssessmentCreationSubmission::saveEdits(
    AssessmentCreationForm form, std::shared_ptr<Assessment> editing) {
  return saveRun(state_, std::move(form), std::move(editing));
}

}  // namespace tessarel
