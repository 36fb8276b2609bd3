/*
 * Runs both ways of creating an assessment, through a dialog and directly from a claim, with a
 * scripted view and a fake backend. The fixture collects errors and successes from the handler's
 * callbacks, the view records contexts and pushes, and the backend records requests. The direct
 * path also starts background work, a photo copy and a summary, which outlives the call, so those
 * tests wait for its closing log line before they check requests. The last test covers the text of
 * the summary prompt on its own.
 */
#include "app/services/handlers/assessment_creation_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/state/change_hub.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/chat/agent_message.h"
#include "shared/src/models/claim_photo.h"
#include "shared/src/models/event.h"
#include "shared/src/models/property.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/models/s3_object.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel {
namespace {

// The view as the handler sees it: what it pushed and the dialog's scripted outcome.
class FakeCreationHost final : public AssessmentCreationHost {
 public:
  [[nodiscard]] bool isMounted() const override { return mounted; }
  void push(const std::string& location, std::any payload) override {
    // The pointer form of any_cast gives null for another payload type instead of throwing, so an
    // unexpected payload is recorded as a null assessment and shows up in the comparison.
    const auto* record = std::any_cast<std::shared_ptr<Assessment>>(&payload);
    pushes.emplace_back(location, record ? *record : nullptr);
  }
  // Plays one of three endings: a failed future when dialogFails is set, a created assessment when
  // dialogResult is set, or a null result, which the handler treats as a cancellation.
  [[nodiscard]] platform::Future<std::shared_ptr<Assessment>> showCreationDialog(
      AssessmentCreationContext context, std::function<void(std::shared_ptr<Assessment>)> onCompleted) override {
    contexts.push_back(std::move(context));
    if (dialogFails) {
      return platform::Future<std::shared_ptr<Assessment>>::failed(
          std::make_exception_ptr(std::runtime_error("no window")));
    }
    // The callback runs before the future is returned, so the handler hears of the assessment
    // twice, first from the dialog and then from its result.
    if (dialogResult) onCompleted(dialogResult);
    return platform::Future<std::shared_ptr<Assessment>>::ready(dialogResult);
  }

  bool mounted = true;
  bool dialogFails = false;
  std::shared_ptr<Assessment> dialogResult;
  std::vector<AssessmentCreationContext> contexts;
  std::vector<std::pair<std::string, std::shared_ptr<Assessment>>> pushes;
};

std::shared_ptr<Assessment> assessment(const std::string& id, const std::string& category) {
  auto made = std::make_shared<Assessment>(id);
  made->category = category;
  return made;
}

// The country is optional so that tests can leave it out and see which fallback takes its place.
std::shared_ptr<Property> property(std::optional<std::string> country) {
  auto made = std::make_shared<Property>("p1");
  made->address = "1 Bay Rd";
  made->country = std::move(country);
  return made;
}

// A photo that is not stored has no S3 object and is passed over by the copy. The object's key
// ends in the photo's id, as in claims/ph3.jpg, and supplies the name when the photo has none.
std::shared_ptr<ClaimPhoto> photo(const std::string& id, bool stored, std::optional<std::string> name = {}) {
  auto made = std::make_shared<ClaimPhoto>();
  made->id = id;
  made->name = std::move(name);
  if (stored) made->s3Object = std::make_shared<S3Object>("s3-" + id, "bucket", "claims/" + id + ".jpg");
  return made;
}

// Passing null makes a claim without a property, which the handler rejects as an invalid context.
std::shared_ptr<Event> claim(std::shared_ptr<Property> at) {
  auto made = std::make_shared<Event>("e1");
  made->name = "Storm";
  made->property = std::move(at);
  return made;
}

// A message_count of 0 tells the handler that there is no conversation, so the messages are not
// requested.
constexpr const char* kSessionWithout = R"({"session_id":"s1","created_at":"2024-05-01T10:00:00Z",)"
                                        R"("expires_at":"2024-05-02T10:00:00Z","message_count":0})";
// Differs from the reply above in the count alone, which is enough to make the handler fetch the
// messages of s1.
constexpr const char* kSessionWith = R"({"session_id":"s1","created_at":"2024-05-01T10:00:00Z",)"
                                     R"("expires_at":"2024-05-02T10:00:00Z","message_count":2})";

class AssessmentCreationHandlerTest : public test::ProvidersTest {
 protected:
  // Replaces the signed-in user as a whole. Without a country, the handler has to fall back to its
  // default.
  void signInWithCountry(std::optional<std::string> country) {
    auto user = std::make_shared<User>("user-a", "a@b.nz", "Ann", "Lee");
    user->country = std::move(country);
    setSignedInUser(std::move(user));
  }
  // Makes a new handler for each run, while host_ stays the same, so pushes and contexts add up
  // across runs until a test clears them.
  AssessmentCreationHandler handler() { return {host_, providerRef()}; }
  void interactive(const AssessmentCreationContext& context) {
    // The temporary handler lives until the end of this full expression, and so until the flow has
    // completed. Storing the future and waiting for it in a later statement would leave the flow
    // without its handler.
    test::runUntilComplete(handler().handleAssessmentCreation(
        context, [this](const std::string& message) { errors_.push_back(message); }, [this] { ++successes_; }));
  }
  void direct(const AssessmentCreationContext& context) {
    // Takes the same callbacks as the dialog path but completes once the assessment is made and
    // opened. The photo copy and the summary may still be running.
    test::runUntilComplete(handler().handleDirectClaimAssessmentCreation(
        context, [this](const std::string& message) { errors_.push_back(message); }, [this] { ++successes_; }));
  }
  // The reply is a role entry with the assessment nested inside it. The id a9 is the one the tests
  // look for in routes, changes and later requests.
  void answerCreate(const std::string& reply = R"({"id":"r1","role":"OWNER","assessment":)"
                                               R"({"id":"a9","category":"DAMAGEASSESSMENT"}})") {
    backend_.respond("POST", "/go-api/assessments/create", 200, reply);
  }
  // Compares whole lines, so callers must give the full text. Lines that end in a failure's own
  // words need loggedStarting instead.
  static bool logged(const std::string& message) {
    const std::vector<std::string> all = loggedMessages();
    return std::find(all.begin(), all.end(), message) != all.end();
  }
  static bool loggedStarting(const std::string& prefix) {
    const std::vector<std::string> all = loggedMessages();
    return std::any_of(all.begin(), all.end(), [&](const std::string& line) { return line.starts_with(prefix); });
  }
  // Waits for the background photo copy and summary, which log their end.
  static void waitForFollowUp(const std::string& lastLine) {
    test::runLoopUntil([&] { return logged(lastLine); });
  }

  std::shared_ptr<FakeCreationHost> host_ = std::make_shared<FakeCreationHost>();
  std::vector<std::string> errors_;
  int successes_ = 0;
};

TEST_F(AssessmentCreationHandlerTest, TheUsersCountryFillsTheContextAndAClosedDialogIsACancellation) {
  signInWithCountry("AU");
  interactive(AssessmentCreationContext::standalone());
  ASSERT_EQ(host_->contexts.size(), 1U);
  EXPECT_EQ(host_->contexts.front().userCountry(), "AU");
  // The context is standalone and has no property to take a country from, so the user's country is
  // used.
  EXPECT_EQ(host_->contexts.front().country(), "AU");
  EXPECT_EQ(errors_, std::vector<std::string>{"Assessment creation cancelled"});
  EXPECT_TRUE(logged("Assessment creation error: Assessment creation cancelled"));
  EXPECT_EQ(successes_, 0);
  EXPECT_TRUE(host_->pushes.empty());
}

TEST_F(AssessmentCreationHandlerTest, ACreatedAssessmentRunsSuccessTwiceAndOpensItsWorkspace) {
  struct Case {
    const char* category;
    const char* location;
  };
  // The slash in the id a/1 has to come out as %2F. Left as it is, it would split the id into two
  // path segments.
  const std::vector<Case> cases = {{"DAMAGEASSESSMENT", "/assessments/a%2F1"},
                                   {"TENDERASSESSMENT", "/assessments/tender/a%2F1"}};
  for (const Case& c : cases) {
    host_->pushes.clear();
    successes_ = 0;
    host_->dialogResult = assessment("a/1", c.category);
    interactive(AssessmentCreationContext::forProperty(property("NZ")));
    // One success comes from the dialog's callback and one from the finished flow, so code that
    // listens must tolerate being told twice.
    EXPECT_EQ(successes_, 2) << c.category;
    EXPECT_TRUE(errors_.empty()) << c.category;
    ASSERT_EQ(host_->pushes.size(), 1U) << c.category;
    EXPECT_EQ(host_->pushes.front().first, c.location);
    // The assessment travels as the payload of the push, and the very same object is expected, not
    // an equal one.
    EXPECT_EQ(host_->pushes.front().second, host_->dialogResult);
  }
  host_->mounted = false;
  host_->pushes.clear();
  // dialogResult still holds the tender assessment from the loop, so there is something to open
  // and the unmounted view is what prevents it.
  interactive(AssessmentCreationContext::standalone());
  EXPECT_TRUE(host_->pushes.empty());
}

TEST_F(AssessmentCreationHandlerTest, AnInvalidContextIsReportedAndSendsNothing) {
  const AssessmentCreationContext noProperty = AssessmentCreationContext::forEvent(claim(nullptr), "DAMAGEASSESSMENT");
  interactive(noProperty);
  direct(noProperty);
  EXPECT_EQ(errors_, (std::vector<std::string>{"Event must have an associated property",
                                               "Event must have an associated property"}));
  EXPECT_TRUE(logged("Assessment creation error: Event must have an associated property"));
  // The context is checked before anything else happens, so neither a dialog nor a request comes
  // of it.
  EXPECT_TRUE(host_->contexts.empty());
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(AssessmentCreationHandlerTest, ADialogThatCannotBeShownIsReported) {
  host_->dialogFails = true;
  interactive(AssessmentCreationContext::standalone());
  // The text of the thrown exception is appended to the handler's own prefix.
  EXPECT_EQ(errors_, std::vector<std::string>{"Failed to show assessment creation dialog: no window"});
}

TEST_F(AssessmentCreationHandlerTest, AClaimAssessmentIsCreatedWithTheCountryDefaultsAndOpened) {
  struct Case {
    std::optional<std::string> userCountry;
    const char* country;
    const char* taxName;
  };
  // With AU, the configuration is found and supplies the tax name AU-GST. With no user country and
  // none on the property, the country becomes NZ, whose configuration is answered with 404, so the
  // built-in GST applies.
  const std::vector<Case> cases = {{"AU", "AU", "AU-GST"}, {std::nullopt, "NZ", "GST"}};
  for (const Case& c : cases) {
    // The counters and records are reset because both rounds share the fixture, and the checks
    // below expect exactly one create request and one push.
    backend_.clearRequests();
    host_->pushes.clear();
    successes_ = 0;
    signInWithCountry(c.userCountry);
    backend_.respond("GET", "/go-api/default-configs/AU", 200, R"({"id":"d","country":"AU","taxName":"AU-GST"})");
    backend_.respond("GET", "/go-api/default-configs/NZ", 404, "");
    backend_.respond("POST", "/go-api/agent/sessions", 200, kSessionWithout);
    answerCreate();
    // Declared before the subscription so that it is destroyed after it, as the callback writes
    // into this vector.
    std::vector<platform::RecordChange> changes;
    const platform::ProviderSubscription published = container_.listen(
        platform::changeHubProvider,
        [&](const std::optional<platform::RecordChange>*, const std::optional<platform::RecordChange>& change) {
          // The hub's value is optional, and an empty one carries no change to record.
          if (change) changes.push_back(*change);
        });
    // The property is given no country, which leaves the choice to the user's country or the
    // default.
    direct(AssessmentCreationContext::forEvent(claim(property(std::nullopt)), "DAMAGEASSESSMENT"));
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(successes_, 1);
    // The lists of assessments follow the one made.
    EXPECT_NE(std::find(changes.begin(), changes.end(), platform::RecordChange{record_kinds::assessment, "a9"}),
              changes.end());
    ASSERT_EQ(host_->pushes.size(), 1U);
    EXPECT_EQ(host_->pushes.front().first, "/assessments/a9");
    ASSERT_EQ(backend_.requestCount("POST", "/go-api/assessments/create"), 1U);
    const auto sent = std::find_if(backend_.requests().begin(), backend_.requests().end(),
                                   [](const test::FakeRequest& r) { return r.path == "/go-api/assessments/create"; });
    const Json body = Json::parse(sent->body);
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.items()) keys.push_back(key);
    // The keys are compared in the order they were sent. This relies on Json keeping insertion
    // order, as a sorting type would put category first.
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "description", "category", "dateInspected", "weather", "currency",
                                              "currencySymbol", "country", "taxName", "status", "labourRate",
                                              "materialRate", "marginRate", "taxRate", "event"}));
    EXPECT_EQ(body["country"], c.country);
    EXPECT_EQ(body["taxName"], c.taxName);
    // The claim is sent as a reference by id, without its name or property.
    EXPECT_EQ(body["event"], (Json{{"id", "e1"}}));
    // Joins the property's address, 1 Bay Rd, and the claim's name, Storm.
    EXPECT_EQ(body["name"], "1 Bay Rd Assessment - Storm");
    // The claim has a name but no description, summary or messages, so the summary step ends here.
    // Waiting for it keeps the first round's background work from running into the next.
    waitForFollowUp("No event data available for summary generation");
  }
}

TEST_F(AssessmentCreationHandlerTest, TheClaimFailuresAreReportedInTheirWords) {
  struct Case {
    const char* shows;
    bool signedIn;
    unsigned status;
    std::string reply;
    std::string error;
  };
  // A reply of 200 is still a failure when it holds no assessment. For the refused case just the
  // prefix is given, since the rest of the message comes from the failed call.
  const std::vector<Case> cases = {
      {"signed out", false, 200, R"({"id":"r1"})", "User not authenticated"},
      {"no assessment", true, 200, R"({"id":"r1","role":"OWNER"})", "Assessment was not returned from API"},
      {"refused", true, 400, R"({"error":"bad"})", "Failed to create claim assessment: "},
  };
  for (const Case& c : cases) {
    // Cleared for each case so that exactly one error is expected. The backend's requests are left
    // to add up for the count after the loop.
    errors_.clear();
    if (c.signedIn)
      signInWithCountry("NZ");
    else
      signOutUser();
    backend_.respond("GET", "/go-api/default-configs/NZ", 404, "");
    backend_.respond("POST", "/go-api/agent/sessions", 200, kSessionWithout);
    backend_.respond("POST", "/go-api/assessments/create", c.status, c.reply);
    direct(AssessmentCreationContext::forEvent(claim(property("NZ")), "DAMAGEASSESSMENT"));
    ASSERT_EQ(errors_.size(), 1U) << c.shows;
    EXPECT_TRUE(errors_.front().starts_with(c.error)) << c.shows << ": " << errors_.front();
    EXPECT_TRUE(loggedStarting("Assessment creation error: " + c.error)) << c.shows;
    EXPECT_TRUE(host_->pushes.empty()) << c.shows;
  }
  // Three cases but two requests: the signed-out one stops before sending.
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/assessments/create"), 2U);
}

TEST_F(AssessmentCreationHandlerTest, TheClaimPhotosAreCopiedSideBySideWithTheSummary) {
  signInWithCountry("NZ");
  backend_.respond("GET", "/go-api/default-configs/NZ", 404, "");
  backend_.respond("POST", "/go-api/agent/sessions", 200, kSessionWith);
  // The second message is empty and has to be left out of the prompt, which the check on the
  // question at the end confirms.
  backend_.respond("GET", "/go-api/agent/sessions/s1/messages", 200,
                   R"({"messages":[{"id":"m1","role":"user","content":"The roof leaks"},)"
                   R"({"id":"m2","role":"assistant","content":""}]})");
  backend_.respond("GET", "/go-api/prompts/claim_summary", 200,
                   R"({"id":"p1","name":"claim_summary","modelSetting":{"id":"m","name":"summary-model",)"
                   R"("modelName":"gpt","modelType":"chat"}})");
  backend_.respond("POST", "/go-api/ai/chat", 200, R"({"content":"Roof leak after the storm."})");
  // Refuses the second photo alone, to show that one failed copy stops neither the other copies
  // nor the summary.
  backend_.on("POST", "/go-api/assessment-images", [](const test::FakeRequest& request) {
    const bool second = Json::parse(request.body)["image"]["id"] == "s3-ph2";
    return test::FakeResponse{.status = second ? 500U : 200U,
                              .body = second ? R"({"error":"down"})" : R"({"id":"img"})"};
  });
  backend_.respond("PATCH", "/go-api/assessments/a9", 200, R"({"id":"a9"})");
  answerCreate();
  auto event = claim(property("NZ"));
  event->description = "Storm damage";
  // Four photos lead to three copies, as ph4 has no stored object. Just ph1 has a name, so ph3
  // shows the fallback to the file name.
  event->images = {photo("ph1", true, "Kitchen"), photo("ph2", true), photo("ph3", true), photo("ph4", false)};
  direct(AssessmentCreationContext::forEvent(event, "DAMAGEASSESSMENT"));
  EXPECT_TRUE(errors_.empty());
  // The summary and the copying run side by side and may end in either order, so both closing
  // lines are awaited before any request is examined.
  waitForFollowUp("Assessment summary generated for a9");
  waitForFollowUp("Finished copying event images to assessment a9");
  EXPECT_TRUE(logged("Copying 3 event images to assessment a9"));
  EXPECT_TRUE(loggedStarting("Failed to copy claim photo ph2: "));
  // The refused copy counts too, because the backend records a request whatever it answers.
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/assessment-images"), 3U);
  std::vector<Json> images;
  std::string patched;
  std::string asked;
  for (const test::FakeRequest& request : backend_.requests()) {
    if (request.path == "/go-api/assessment-images") images.push_back(Json::parse(request.body));
    if (request.method == "PATCH") patched = request.body;
    // Takes the last message of the chat request, which is where the text built from the claim is
    // placed.
    if (request.path == "/go-api/ai/chat") asked = Json::parse(request.body)["messages"].back()["content"];
  }
  // Looks the image up by its id instead of its position, since the order in which the copies
  // arrive is not fixed.
  const auto first =
      std::find_if(images.begin(), images.end(), [](const Json& b) { return b["image"]["id"] == "s3-ph1"; });
  ASSERT_NE(first, images.end());
  EXPECT_EQ(first->dump(), R"({"assessment":{"id":"a9"},"image":{"id":"s3-ph1"},"name":"Kitchen",)"
                           R"("status":"SUCCEEDED","isChecked":true})");
  const auto third =
      std::find_if(images.begin(), images.end(), [](const Json& b) { return b["image"]["id"] == "s3-ph3"; });
  ASSERT_NE(third, images.end());
  // The last segment of the object's key, claims/ph3.jpg, stands in for the missing name.
  EXPECT_EQ((*third)["name"], "ph3.jpg");
  // The patch carries the summary and nothing else, so other fields of the assessment are not sent
  // back with it.
  EXPECT_EQ(patched, R"({"summary":"Roof leak after the storm."})");
  // Two sections appear: the description and the one message with text, prefixed by its role.
  // There is no claim summary section, as the claim has none.
  EXPECT_EQ(asked, "## Incident Description\nStorm damage\n\n## Conversation History\nuser: The roof leaks");
}

TEST_F(AssessmentCreationHandlerTest, AClaimWithoutDataOrPhotosAsksNothingMore) {
  signInWithCountry("NZ");
  backend_.respond("GET", "/go-api/default-configs/NZ", 404, "");
  backend_.respond("POST", "/go-api/agent/sessions", 200, kSessionWithout);
  answerCreate();
  auto event = claim(property("NZ"));
  // The one photo has no stored object, so there is nothing to copy even though the list is not
  // empty.
  event->images = {photo("ph1", false)};
  direct(AssessmentCreationContext::forEvent(event, "DAMAGEASSESSMENT"));
  // Has to come before the counts below. Checked sooner, they could be zero merely because the
  // background work had not yet started.
  waitForFollowUp("No event data available for summary generation");
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/agent/sessions/s1/messages"), 0U);
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/ai/chat"), 0U);
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/assessment-images"), 0U);
  // With nothing to copy, even the line announcing the copying is left out.
  EXPECT_FALSE(loggedStarting("Copying "));
  EXPECT_EQ(backend_.requestCount("PATCH", "/go-api/assessments/a9"), 0U);
}

TEST(ClaimSummaryPromptTest, SectionsAppearOnlyWithText) {
  Event event("e1");
  event.claimSummary = "Water in the hall";
  // Of the four details, policy and excess become list items, the number being written without
  // quotes. The null owner and the empty note are dropped.
  event.extractedDetails = R"({"policy":"P-1","excess":250,"owner":null,"note":""})";
  AgentMessage message;
  message.role = "user";
  // A message without text must not leave an empty conversation heading behind.
  message.content = "";
  EXPECT_EQ(buildClaimSummaryPrompt(event, {message}),
            "## Claim Summary\nWater in the hall\n\n## Extracted Details\n- **policy**: P-1\n- **excess**: 250");
  // An event with nothing but an id yields an empty prompt, with no headings at all.
  EXPECT_EQ(buildClaimSummaryPrompt(Event("e2"), {}), "");
}

}  // namespace
}  // namespace tessarel
