/*
 * Answers the requests that read or change one report in the seed store: its starting body, linked
 * assessment, attached files and share links. Each public method first looks the report up and
 * gives 404 without it. Those that change it check the request, write through store_.update and
 * mostly end in report(), which reads the record again so that the answer shows the change. The
 * object holds no copy of the report, so the store is the one place where its state lives.
 */
#include "tools/dev_backend/report_workspace_replies.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/html/html_document.h"

namespace tessarel::devbackend {

namespace {

// Kept on the report record: only the development backend reads it.
constexpr const char* kPublicLinkKey = "devPublicShareLink";
constexpr const char* kShareHost = "https://share.tessarel.example";

// Reads ids either from objects or from plain strings, as `objects` says, and skips entries of the
// other shape. Empty and repeated ids are dropped and the order of first appearance stays: "b",
// "a", "b", "" gives "b", "a".
std::vector<std::string> idsUnder(const Json& body, const std::string& key, bool objects) {
  std::vector<std::string> ids;
  const Json* list = body.is_object() ? readArray(body, key) : nullptr;
  if (list == nullptr) return ids;
  for (const Json& entry : *list) {
    const std::optional<std::string> id =
        objects ? (entry.is_object() ? readString(entry, "id") : std::nullopt)
                : (entry.is_string() ? std::optional(entry.get<std::string>()) : std::nullopt);
    if (id && !id->empty() && std::find(ids.begin(), ids.end(), *id) == ids.end()) ids.push_back(*id);
  }
  return ids;
}

// A key without a slash comes back whole: "uploads/7/roof.jpg" gives "roof.jpg", and so does
// "roof.jpg".
std::string lastSegment(const std::string& key) {
  const std::size_t slash = key.rfind('/');
  return slash == std::string::npos ? key : key.substr(slash + 1);
}

// An entry without an "id" reads as an empty optional, which equals no string, so it never
// matches.
bool refersTo(const Json& entry, const std::string& id) { return entry.is_object() && readString(entry, "id") == id; }

}  // namespace

ReportWorkspaceReplies::ReportWorkspaceReplies(SeedStore& store, std::string reports, std::string reportId)
    : store_(store), reports_(std::move(reports)), reportId_(std::move(reportId)) {}

ReportReply ReportWorkspaceReplies::startingPoint(const Json& body) {
  const Json* stored = store_.find(reports_, reportId_);
  if (stored == nullptr) return {404, std::nullopt};
  const std::optional<std::string> templateId = body.is_object() ? readString(body, "templateId") : std::nullopt;
  const std::optional<std::string> styleName = body.is_object() ? readString(body, "reportStyle") : std::nullopt;
  const Json* source = nullptr;
  std::string style = styleName.value_or("");
  // A template wins over a style when both are sent, and its name becomes the recorded style. An
  // unknown style is no error, unlike an unknown template: its name is still recorded and the body
  // gets just the heading.
  if (templateId) {
    source = store_.find("reportTemplates", *templateId);
    if (source == nullptr) return {400, Json{{"error", "Unknown report template"}}};
    style = source->value("name", "");
  } else if (styleName) {
    const std::vector<const Json*> styles = store_.select("reportStyles", {{"name", *styleName}});
    if (!styles.empty()) source = styles.front();
  }
  const std::string name = stored->value("name", "");
  std::string html = "<h1>" + platform::escapeHtmlText(name.empty() ? "Report" : name) + "</h1>\n";
  const Json* sections = source != nullptr ? readArray(*source, "sections") : nullptr;
  // The conditional yields a temporary copy of the sections, or an empty array, and the range-for
  // keeps it alive for the whole loop.
  for (const Json& section : sections != nullptr ? *sections : Json::array()) {
    if (const std::optional<std::string> title = section.is_object() ? readString(section, "title") : std::nullopt)
      html += "<h2>" + platform::escapeHtmlText(*title) + "</h2>\n<p></p>\n";
  }
  Json changes = {{"reportContent", html}, {"contentFormat", "HTML"}};
  if (!style.empty()) changes["reportStyle"] = style;
  (void)store_.update(reports_, reportId_, changes);
  return report();
}

ReportReply ReportWorkspaceReplies::attachAssessment(const Json& body) {
  if (store_.find(reports_, reportId_) == nullptr) return {404, std::nullopt};
  const Json* assessment = body.is_object() ? readObject(body, "assessment") : nullptr;
  const std::optional<std::string> id = assessment != nullptr ? readString(*assessment, "id") : std::nullopt;
  if (!id || store_.find("assessments", *id) == nullptr) return {400, Json{{"error", "Unknown assessment"}}};
  (void)store_.update(reports_, reportId_, Json{{"assessment", {{"$ref", "assessments"}, {"id", *id}}}});
  return report();
}

ReportReply ReportWorkspaceReplies::detachAssessment() {
  if (store_.find(reports_, reportId_) == nullptr) return {404, std::nullopt};
  (void)store_.update(reports_, reportId_, Json{{"assessment", nullptr}});
  return report();
}

ReportReply ReportWorkspaceReplies::report() const {
  const Json* found = store_.find(reports_, reportId_);
  if (found == nullptr) return {404, std::nullopt};
  return {200, store_.expanded(reports_, *found)};
}

void ReportWorkspaceReplies::appendRefs(const std::string& listKey, const std::string& collection,
                                        const std::vector<std::string>& ids) {
  const Json* stored = store_.find(reports_, reportId_);
  const Json* existing = stored != nullptr ? readArray(*stored, listKey) : nullptr;
  // The update replaces the whole list, so the present entries are copied first. The duplicate
  // test runs against the growing copy and so also catches an id repeated within `ids`.
  Json list = existing != nullptr ? *existing : Json::array();
  for (const std::string& id : ids) {
    if (std::none_of(list.begin(), list.end(), [&id](const Json& entry) { return refersTo(entry, id); })) {
      list.push_back(Json{{"$ref", collection}, {"id", id}});
    }
  }
  (void)store_.update(reports_, reportId_, Json{{listKey, std::move(list)}});
}

ReportReply ReportWorkspaceReplies::attachUploads(const Json& body) {
  if (store_.find(reports_, reportId_) == nullptr) return {404, std::nullopt};
  for (const auto& [listKey, collection, objectKey] :
       {std::tuple{"files", "files", "file"}, std::tuple{"images", "images", "image"}}) {
    std::vector<std::string> created;
    for (const std::string& objectId : idsUnder(body, listKey, true)) {
      const Json* object = store_.find("s3Objects", objectId);
      if (object == nullptr) return {400, Json{{"error", "Unknown stored object " + objectId}}};
      // The display name is the object's "fileName", else the last segment of its "key", else the
      // last segment of its id.
      const std::string name =
          readString(*object, "fileName").value_or(lastSegment(readString(*object, "key").value_or(objectId)));
      // A new record with a fresh uid is made per object, so attaching the same object in a second
      // request adds a second record.
      Json record = {{"id", store_.freshUid(collection)},
                     {"name", name},
                     {objectKey, {{"$ref", "s3Objects"}, {"id", objectId}}},
                     {"status", "SUCCEEDED"},
                     {"createdAt", nowText()},
                     {"updatedAt", nowText()}};
      created.push_back(store_.create(collection, std::move(record)).at("id").get<std::string>());
    }
    appendRefs(listKey, collection, created);
  }
  return report();
}

ReportReply ReportWorkspaceReplies::attachExisting(const Json& body) {
  if (store_.find(reports_, reportId_) == nullptr) return {404, std::nullopt};
  std::vector<std::string> known;
  // Ids the store does not know are left out silently, and the answer is 204 even when none is
  // left.
  for (const std::string& id : idsUnder(body, "assessmentFileIds", false)) {
    if (store_.find("files", id) != nullptr) known.push_back(id);
  }
  appendRefs("files", "files", known);
  return {204, Json()};
}

ReportReply ReportWorkspaceReplies::detach(const std::string& fileId) {
  const Json* stored = store_.find(reports_, reportId_);
  if (stored == nullptr) return {404, std::nullopt};
  // The search stops at the first list that holds the id, "files" before "images"; remove_if
  // returning the end means no match, and that list is not written.
  for (const char* listKey : {"files", "images"}) {
    const Json* existing = readArray(*stored, listKey);
    if (existing == nullptr) continue;
    Json list = *existing;
    const auto kept =
        std::remove_if(list.begin(), list.end(), [&fileId](const Json& entry) { return refersTo(entry, fileId); });
    if (kept == list.end()) continue;
    list.erase(kept, list.end());
    (void)store_.update(reports_, reportId_, Json{{listKey, std::move(list)}});
    return report();
  }
  return {404, std::nullopt};
}

ReportReply ReportWorkspaceReplies::shareLink(const std::string& action) {
  const Json* stored = store_.find(reports_, reportId_);
  if (stored == nullptr) return {404, std::nullopt};
  const Json* kept = readObject(*stored, kPublicLinkKey);
  const std::optional<std::string> link = kept != nullptr ? readString(*kept, "link") : std::nullopt;
  if (action == "state") {
    Json state = {{"active", link.has_value()}};
    if (link) state["link"] = *link;
    return {200, state};
  }
  if (action == "createPublic") {
    // An existing link is kept rather than replaced, so a link already handed out stays the
    // recorded one until "revoke".
    const std::string made = link.value_or(std::string(kShareHost) + "/public/" + store_.freshUid("shareLinks"));
    (void)store_.update(reports_, reportId_, Json{{kPublicLinkKey, {{"link", made}}}});
    return {200, Json{{"link", made}, {"type", "PUBLIC"}}};
  }
  if (action == "revoke") {
    (void)store_.update(reports_, reportId_, Json{{kPublicLinkKey, nullptr}});
    return {204, Json()};
  }
  // This link is built from the report id and nothing is stored, so it does not change what
  // "state" reports.
  if (action == "create") {
    return {200, Json{{"link", std::string(kShareHost) + "/reports/" + reportId_}, {"type", "RESTRICTED"}}};
  }
  return {500, Json{{"error", "Unknown share link action " + action}}};
}

}  // namespace tessarel::devbackend
