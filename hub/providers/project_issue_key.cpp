/*
 * Joins a key's two ids for printing: "p1" with an empty issue id gives "p1/".
 */
#include "hub/providers/project_issue_key.h"

namespace cadix {

std::string toString(const ProjectIssueKey& key) { return key.projectId + "/" + key.issueId; }

}  // namespace cadix
