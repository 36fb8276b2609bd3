#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/processing_status.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {
class Assessment;
class HttpClientWrapper;
}  // namespace tessarel

namespace cadix {

// The module's projects under "/go-api/pm/projects", each reply read as an Assessment. Holds only the HTTP client; a
// call keeps what it needs, so the object may go before the reply arrives. Failures are the client's errors
// unchanged (a conflict is "HTTP_409"); a reply that is not the expected JSON fails with the reader's error.
// Main loop only.
class CadixProjectApi {
 public:
  using Projects = std::vector<std::shared_ptr<tessarel::Assessment>>;
  using Project = std::shared_ptr<tessarel::Assessment>;

  explicit CadixProjectApi(std::shared_ptr<tessarel::HttpClientWrapper> client);

  // GET, "listPMProjects"; the reply is a JSON array, in the server's order.
  [[nodiscard]] tessarel::platform::Future<Projects> list() const;
  // POST, "createPMProject": {"name", "description" (only when given and not empty), "status"}.
  [[nodiscard]] tessarel::platform::Future<Project> create(std::string name, std::optional<std::string> description,
                                                           tessarel::ProcessingStatus status) const;
  // PUT "/{id}", "updatePMProject", the fields as they are.
  [[nodiscard]] tessarel::platform::Future<Project> update(std::string id, tessarel::Json fields) const;
  // DELETE "/{id}", "deletePMProject"; the reply is not read.
  [[nodiscard]] tessarel::platform::Future<void> remove(std::string id) const;
  // PUT ("starPMProject") or DELETE ("unstarPMProject") "/{id}/star", no body.
  [[nodiscard]] tessarel::platform::Future<Project> setStarred(std::string id, bool starred) const;
  // PUT "/{id}/location", "setPMProjectLocation": {"address", "latitude", "longitude"}.
  [[nodiscard]] tessarel::platform::Future<Project> setLocation(std::string id, std::string address, double latitude,
                                                                double longitude) const;
  // PUT "/{id}/programme-baseline", "updatePMProjectProgrammeBaseline": the local calendar dates of both moments as
  // "YYYY-MM-DD", and "expectedUpdatedAt" (UTC) only when given.
  [[nodiscard]] tessarel::platform::Future<Project> updateProgrammeBaseline(
      std::string id, tessarel::DateTime commencement, tessarel::DateTime contractCompletion,
      std::optional<tessarel::DateTime> expectedUpdatedAt) const;
  // A new project's uploaded file, by the id of its stored-object record: POST "/go-api/assessments/{id}/files",
  // "createProjectFile", {"name", "file": {"id"}}. The registered file's id; none when the reply has none.
  [[nodiscard]] tessarel::platform::Future<std::optional<std::string>> createProjectFile(std::string projectId,
                                                                                         std::string name,
                                                                                         std::string objectId) const;
  // The same for a picture: POST "/go-api/assessment-images", "createProjectImage",
  // {"assessment": {"id"}, "name", "image": {"id"}}.
  [[nodiscard]] tessarel::platform::Future<std::optional<std::string>> createProjectImage(std::string projectId,
                                                                                          std::string name,
                                                                                          std::string objectId) const;

 private:
  std::shared_ptr<tessarel::HttpClientWrapper> client_;
};

// "2025-03-01": the local calendar date of the moment, year padded to four digits.
[[nodiscard]] std::string localDateOnly(const tessarel::DateTime& moment);

}  // namespace cadix
