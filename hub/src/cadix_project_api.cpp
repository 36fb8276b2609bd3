/*
 * Sends the requests for projects, and for the files and pictures attached to them, and decodes
 * the answers. Each method builds a URL and, where needed, a JSON body, then starts the request on
 * the shared client. Writes pass through acceptedWrite before a small coroutine reads the reply as
 * a project or a registered id, while remove discards it through emptyReply. The client is the
 * only state, so no call relies on an earlier one.
 */
#include "hub/src/cadix_project_api.h"

#include <cstdio>
#include <utility>

#include "hub/src/cadix_write_answer.h"
#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/assessment.h"
#include "shared/src/utils/local_date_time_fields.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::Assessment;
using tessarel::Json;

constexpr const char* kProjectsPath = "/go-api/pm/projects";

// Only the id is encoded; the tail is appended as it stands and brings its own slash, so "p1" with
// "/star" ends in "/p1/star".
std::string projectUrl(const std::string& id, const std::string& tail = {}) {
  return tessarel::goApiUrl(std::string(kProjectsPath) + "/" + platform::encodePathSegment(id) + tail);
}

platform::Future<CadixProjectApi::Project> projectOf(platform::Future<tessarel::HttpResponse> sending) {
  const tessarel::HttpResponse response = co_await sending;
  co_return std::make_shared<Assessment>(Assessment::fromJson(tessarel::replyObject(response, "project")));
}

platform::Future<CadixProjectApi::Projects> projectsOf(platform::Future<tessarel::HttpResponse> sending) {
  const tessarel::HttpResponse response = co_await sending;
  co_return tessarel::decodeStrictList<Assessment>(tessarel::replyArray(response, "projects"), "project");
}

// Takes `what` by value because it is read after the co_await, when a temporary string made from
// the caller's literal would already be gone. A reply object without an id gives none rather than
// an error from this function.
platform::Future<std::optional<std::string>> registeredIdOf(platform::Future<tessarel::HttpResponse> sending,
                                                            std::string what) {
  const tessarel::HttpResponse response = co_await sending;
  co_return tessarel::readString(tessarel::replyObject(response, what), "id");
}

}  // namespace

// The result depends on the local time zone: 23:30 UTC on 1 March 2025 is already "2025-03-02" two
// hours east of UTC.
std::string localDateOnly(const tessarel::DateTime& moment) {
  const std::optional<tessarel::LocalDateTimeFields> local = tessarel::localDateTimeFields(moment);
  // Without local fields the UTC date stands in: the first ten characters of "2025-03-01T23:30:00"
  // are "2025-03-01".
  if (!local) return moment.toIso8601Utc().substr(0, 10);
  // A date with a four-digit year needs eleven bytes with its terminator; snprintf would cut
  // longer text short rather than write past the array.
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", local->year, local->month, local->day);
  return text;
}

CadixProjectApi::CadixProjectApi(std::shared_ptr<tessarel::HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<CadixProjectApi::Projects> CadixProjectApi::list() const {
  return projectsOf(client_->get(tessarel::goApiUrl(kProjectsPath), "listPMProjects"));
}

platform::Future<CadixProjectApi::Project> CadixProjectApi::create(std::string name,
                                                                   std::optional<std::string> description,
                                                                   tessarel::ProcessingStatus status) const {
  Json body = {{"name", std::move(name)}};
  if (description && !description->empty()) body["description"] = std::move(*description);
  body["status"] = std::string(status.toJson());
  return projectOf(acceptedWrite(client_->post(tessarel::goApiUrl(kProjectsPath), std::move(body), "createPMProject")));
}

// The fields form the top level of the body, without the "set" and "remove" halves that an issue
// update has.
platform::Future<CadixProjectApi::Project> CadixProjectApi::update(std::string id, Json fields) const {
  return projectOf(acceptedWrite(client_->put(projectUrl(id), "updatePMProject", std::move(fields))));
}

platform::Future<void> CadixProjectApi::remove(std::string id) const {
  return tessarel::emptyReply(acceptedWrite(client_->delete_(projectUrl(id), std::nullopt, "deletePMProject")));
}

// Both replies are read as the project, so this DELETE needs a project object in its answer,
// unlike the one in remove.
platform::Future<CadixProjectApi::Project> CadixProjectApi::setStarred(std::string id, bool starred) const {
  if (starred) return projectOf(acceptedWrite(client_->put(projectUrl(id, "/star"), "starPMProject")));
  return projectOf(acceptedWrite(client_->delete_(projectUrl(id, "/star"), std::nullopt, "unstarPMProject")));
}

platform::Future<CadixProjectApi::Project> CadixProjectApi::setLocation(std::string id, std::string address,
                                                                        double latitude, double longitude) const {
  Json body = {{"address", std::move(address)}, {"latitude", latitude}, {"longitude", longitude}};
  return projectOf(acceptedWrite(client_->put(projectUrl(id, "/location"), "setPMProjectLocation", std::move(body))));
}

platform::Future<CadixProjectApi::Project> CadixProjectApi::updateProgrammeBaseline(
    std::string id, tessarel::DateTime commencement, tessarel::DateTime contractCompletion,
    std::optional<tessarel::DateTime> expectedUpdatedAt) const {
  // Both moments lose their time of day here, so two moments on the same local day send the same
  // date.
  Json body = {{"commencementDate", localDateOnly(commencement)},
               {"contractCompletionDate", localDateOnly(contractCompletion)}};
  // Sent as a full instant rather than a date, so that two updates on one day stay distinct. When
  // none is given the key is absent, not null.
  if (expectedUpdatedAt) body["expectedUpdatedAt"] = expectedUpdatedAt->toIso8601Utc();
  return projectOf(acceptedWrite(
      client_->put(projectUrl(id, "/programme-baseline"), "updatePMProjectProgrammeBaseline", std::move(body))));
}

platform::Future<std::optional<std::string>> CadixProjectApi::createProjectFile(std::string projectId, std::string name,
                                                                                std::string objectId) const {
  // The doubled braces round "id" make a nested object, giving {"name": "plan", "file": {"id":
  // "o1"}} for the name "plan" and the object "o1".
  Json body = {{"name", std::move(name)}, {"file", {{"id", std::move(objectId)}}}};
  const std::string path = "/go-api/assessments/" + platform::encodePathSegment(projectId) + "/files";
  return registeredIdOf(acceptedWrite(client_->post(tessarel::goApiUrl(path), std::move(body), "createProjectFile")),
                        "project file");
}

// The project id travels in the body here, so it is not path-encoded: "a/b" stays "a/b", whereas
// createProjectFile puts "a%2Fb" in its path.
platform::Future<std::optional<std::string>> CadixProjectApi::createProjectImage(std::string projectId,
                                                                                 std::string name,
                                                                                 std::string objectId) const {
  Json body = {{"assessment", {{"id", std::move(projectId)}}},
               {"name", std::move(name)},
               {"image", {{"id", std::move(objectId)}}}};
  return registeredIdOf(acceptedWrite(client_->post(tessarel::goApiUrl("/go-api/assessment-images"), std::move(body),
                                                    "createProjectImage")),
                        "project image");
}

}  // namespace cadix
