/*
 * Joins the two parts of a key with a slash for printing.
 */
#include "hub/models/scoped_attachments_key.h"

namespace cadix {

std::string toString(const ScopedAttachmentsKey& key) { return key.projectId + "/" + key.scopeIssueId; }

}  // namespace cadix
