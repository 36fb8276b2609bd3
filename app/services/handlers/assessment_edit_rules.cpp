/*
 * Turns a stored assessment into an editable form and the edited form back into the smallest JSON
 * that describes the difference. assessmentEditChanges needs the same stored assessment the form
 * was filled from, and its result goes to saveAssessmentEdits, where an empty object ends the save
 * without a request. The tax lookup and the text rewrite stand apart from that path: the first
 * logs its failed sources and goes on with the rest, the second logs a failure and passes it on.
 */
#include "app/services/handlers/assessment_edit_rules.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "app/core/auth_controller.h"
#include "app/services/api/assessments_api.h"
#include "app/services/providers/company_provider.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/ai/rewrite_service.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/records/default_configs_api.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_type.h"
#include "shared/src/models/default_configs.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/models/user.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

std::string failureText(const std::exception_ptr& failure) { return describeException(failure).text; }

// Absent, empty and blank text all come back as nullopt, so callers have one case for "nothing
// given"; other text comes back trimmed, " GST " as "GST".
std::optional<std::string> nonBlank(const std::optional<std::string>& text) {
  if (!text || trimText(*text).empty()) return std::nullopt;
  return std::string(trimText(*text));
}

// Two missing dates are equal and a missing one differs from any date, so clearing a date counts
// as a change while leaving it empty does not.
bool sameMoment(const std::optional<DateTime>& a, const std::optional<DateTime>& b) {
  if (!a || !b) return !a && !b;
  return a->isAtSameMomentAs(*b);
}

}  // namespace

std::vector<AssessmentEditChoice> assessmentCategoryChoices(const Assessment& assessment) {
  std::vector<AssessmentEditChoice> choices;
  for (const AssessmentType type : AssessmentType::values()) {
    choices.push_back({type.toString(), std::string(type.toJson())});
  }
  // Compares with the wire values, not the labels, because the stored category is a wire value.
  if (assessment.category && std::none_of(choices.begin(), choices.end(), [&](const AssessmentEditChoice& choice) {
        return choice.value == *assessment.category;
      })) {
    choices.push_back({*assessment.category, *assessment.category});
  }
  return choices;
}

std::vector<std::string> assessmentWeatherChoices(const Assessment& assessment) {
  std::vector<std::string> choices(kAssessmentWeatherOptions.begin(), kAssessmentWeatherOptions.end());
  if (assessment.weather && std::find(choices.begin(), choices.end(), *assessment.weather) == choices.end()) {
    choices.push_back(*assessment.weather);
  }
  return choices;
}

AssessmentEditForm assessmentEditFormOf(const Assessment& assessment) {
  return {.name = assessment.name.value_or(""),
          .description = assessment.description.value_or(""),
          .category = assessment.category,
          .weather = assessment.weather,
          .dateInspected = assessment.dateInspected,
          .taxName = assessment.taxName.value_or(""),
          .taxRate = assessment.taxRate};
}

// Trims as assessmentEditChanges does, so a name that passes here is not empty once it is sent.
std::optional<std::string> assessmentNameError(std::string_view name) {
  if (trimText(name).empty()) return std::string(kAssessmentNameRequired);
  return std::nullopt;
}

// Typed texts are trimmed before the comparison: "Roof" stored and " Roof " typed gives no change.
Json assessmentEditChanges(const AssessmentEditForm& form, const Assessment& stored) {
  Json changes = Json::object();
  const std::string name(trimText(form.name));
  // A missing stored name is unequal to every text, the empty one included, unlike the tax name
  // below, where missing and "" are the same.
  if (name != stored.name) changes["name"] = name;
  const std::optional<std::string> description = nonBlank(form.description);
  if (description != stored.description) {
    // A default Json is null, which keeps the key in the body; leaving the key out would mean
    // "unchanged" instead of "emptied".
    changes["description"] = description ? Json(*description) : Json();
  }
  if (form.category != stored.category) changes["category"] = form.category ? Json(*form.category) : Json();
  if (form.weather != stored.weather) changes["weather"] = form.weather ? Json(*form.weather) : Json();
  if (!sameMoment(form.dateInspected, stored.dateInspected)) {
    changes["dateInspected"] = form.dateInspected ? Json(formatDateTimeAsHeld(*form.dateInspected)) : Json();
  }
  const std::string taxName(trimText(form.taxName));
  if (taxName != stored.taxName.value_or("")) changes["taxName"] = taxName;
  // An absent rate is not a rate of 0: clearing 0.1 sends null, typing 0 sends 0.
  if (form.taxRate != stored.taxRate) changes["taxRate"] = form.taxRate ? Json(*form.taxRate) : Json();
  return changes;
}

platform::Future<void> saveAssessmentEdits(platform::Ref ref, std::string id, Json changes) {
  // Returns before the client is even asked for, so an unchanged form cannot fail here.
  if (changes.empty()) co_return;
  platform::Future<std::shared_ptr<HttpClientWrapper>> obtaining = ref.future(httpClientControllerProvider);
  AssessmentsApi api(co_await obtaining);
  platform::Future<Assessment> updating =
      confirmedOrNot(api.update(std::move(id), std::move(changes)), "Saving the assessment was not confirmed");
  (void)co_await updating;
}

platform::Future<InheritedTax> loadInheritedTax(platform::Ref ref, std::optional<std::string> assessmentCountry,
                                                platform::CancellationToken cancellation) {
  const std::shared_ptr<User>* signedIn = ref.read(authControllerProvider).value();
  // Holds its own reference, since the signed-in user may be replaced while the awaits below are
  // suspended.
  const std::shared_ptr<User> user = signedIn ? *signedIn : nullptr;
  std::shared_ptr<User> company;
  platform::Future<std::shared_ptr<User>> loadingCompany = ref.future(companyProvider);
  if (const std::exception_ptr failure = co_await platform::failureOf(loadingCompany)) {
    logWarning("Failed to load company tax defaults: " + failureText(failure));
  } else {
    company = loadingCompany.get();
  }
  // The company lookup was not given the token, so a cancellation during it is noticed here,
  // before the defaults are requested.
  if (cancellation.isCancelled()) throw platform::CancelledError();
  std::optional<std::string> country = nonBlank(assessmentCountry);
  if (!country && user) country = nonBlank(user->country);
  std::optional<DefaultConfigs> defaults;
  if (country) {
    platform::Future<std::optional<DefaultConfigs>> loading =
        DefaultConfigsApi::getByCountry(*country, nullptr, cancellation);
    if (const std::exception_ptr failure = co_await platform::failureOf(loading)) {
      logWarning("Failed to load assessment tax defaults for " + *country + ": " + failureText(failure));
    } else {
      defaults = loading.get();
    }
  }
  InheritedTax inherited;
  // Name and rate fall back separately and may come from different sources: a company with the
  // name "GST" but no rate and a user with the rate 0.1 give "GST" and 0.1.
  inherited.name = company ? nonBlank(company->taxName) : std::nullopt;
  if (!inherited.name && user) inherited.name = nonBlank(user->taxName);
  if (!inherited.name && defaults) inherited.name = nonBlank(defaults->taxName);
  inherited.rate = company ? company->taxRate : std::nullopt;
  // Tests for presence, not for zero, so a company rate of 0 stands and ends the fallback.
  if (!inherited.rate && user) inherited.rate = user->taxRate;
  if (!inherited.rate && defaults) inherited.rate = defaults->taxRate;
  co_return inherited;
}

platform::Future<std::string> rewriteAssessmentText(platform::Ref ref, std::string text, std::string failedLog,
                                                    platform::CancellationToken cancellation) {
  // The lambda captures nothing and takes its values as parameters, which live in the coroutine's
  // frame; captures would be gone with the temporary lambda while the coroutine is still
  // suspended. The frame also keeps the service alive until its answer is in.
  platform::Future<std::string> rewriting =
      [](platform::Ref ref, std::string text,
         platform::CancellationToken cancellation) -> platform::Future<std::string> {
    const RewriteService service(ref.container());
    platform::Future<std::string> asking = service.rewriteText(
        std::move(text), [](const std::string&) {}, std::move(cancellation));
    co_return co_await asking;
  }(std::move(ref), std::move(text), std::move(cancellation));
  // Asks for a cancellation to be returned like other failures, so that it can be told apart below
  // and rethrown without a log entry.
  if (const std::exception_ptr failure = co_await platform::failureOf(rewriting, platform::Cancellation::returned)) {
    if (!platform::isCancellation(failure)) logError(failedLog + failureText(failure));
    std::rethrow_exception(failure);
  }
  co_return rewriting.get();
}

}  // namespace tessarel
