#pragma once

#include <optional>
#include <string>

#include "platform/json/json_reader.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// What a report workspace reply gives: a status and a body, or nothing found (no body).
struct ReportReply {
  unsigned status = 200;
  std::optional<Json> body;
};

// The replies of a report's files and sharing, over the report of `reports` with the id `reportId` (nothing found
// for an unknown one). Attached files are stored as records of "files" or "images" and referred to from the
// report's "files" and "images" lists.
class ReportWorkspaceReplies {
 public:
  ReportWorkspaceReplies(SeedStore& store, std::string reports, std::string reportId);

  // {"files": [{"id": <stored object id>}], "images": [...]}: one file or image record per stored object (named
  // after the last segment of its key), appended to the report; answers the report. An unknown object is a 400.
  ReportReply attachUploads(const Json& body);
  // {"assessmentFileIds": [...]}: the known files, each once, appended to the report's files (204).
  ReportReply attachExisting(const Json& body);
  // Drops the file or image from the report (the record itself stays, for the assessment that may hold it); answers
  // the report, or nothing found when the report does not hold it.
  ReportReply detach(const std::string& fileId);

  // {"templateId"} or {"reportStyle"}: a first body with the report's name as its heading and one heading and empty
  // paragraph per section of the template (of "reportTemplates") or style (of "reportStyles", when seeded), and the
  // style recorded; answers the report. An unknown template is a 400.
  ReportReply startingPoint(const Json& body);
  // {"assessment": {"id"}}: links the report to that assessment, replacing any link (400 for an unknown one);
  // answers the report.
  ReportReply attachAssessment(const Json& body);
  // Makes the report standalone; answers the report.
  ReportReply detachAssessment();

  // The public link: "state" {"active", "link"}; "createPublic" makes it active (the same link again while it is)
  // and answers {"link"}; "revoke" clears it (204); "create" answers a link for people with access.
  ReportReply shareLink(const std::string& action);

 private:
  [[nodiscard]] ReportReply report() const;
  void appendRefs(const std::string& listKey, const std::string& collection, const std::vector<std::string>& ids);

  SeedStore& store_;
  std::string reports_;
  std::string reportId_;
};

}  // namespace tessarel::devbackend
