/*
 * Plays the mail backend over the seed store: inbound addresses, their messages and drafts,
 * sending identities, and the content links and sign-in pages a browser opens. serveMailbox
 * registers one shared MailboxReplies for all routes; answer picks a handler by path prefix, and
 * the handlers read and write store records and reply with copies stripped of private keys.
 * Attachment bytes and pending sign-ins live outside the store, in attachments_ and signIns_, so
 * one request can prepare what a later one uses: a refused download, for instance, makes the next
 * read of its message issue a new link.
 */
#include "tools/dev_backend/mailbox_replies.h"

#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/async/clock.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/date_time.h"
#include "tools/dev_backend/seed_objects.h"

namespace tessarel::devbackend {
namespace {

using test::FakeRequest;
using test::FakeResponse;

constexpr const char* kMessages = "emailMessages";
constexpr const char* kAliases = "emailAliases";
constexpr const char* kIdentities = "sendingIdentities";
constexpr const char* kPresets = "smtpPresets";
constexpr const char* kDomain = "mail.harbourline.example.com";
constexpr const char* kCompanyName = "Harbourline Building Repairs";
// How long a signed attachment link holds, as the real storage signs them.
constexpr std::int64_t kLinkLifetimeMillis = 60 * 60'000;
// Where a seeded HTML body names this backend's own content address.
constexpr std::string_view kContentPlaceholder = "{{contentUrl}}";

FakeResponse mailboxJson(unsigned status, const Json& body) {
  return FakeResponse{.status = status, .body = body.dump(), .contentType = "application/json"};
}

FakeResponse refused(unsigned status, const std::string& message) {
  return mailboxJson(status, Json{{"error", message}});
}

// GLib returns null for a malformed escape, and the text is then kept as it came: "a%20b" becomes
// "a b", while "50%zz" stays. The returned buffer belongs to this function, and g_free accepts
// null.
std::string unescaped(const std::string& text) {
  gchar* plain = g_uri_unescape_string(text.c_str(), nullptr);
  std::string result = plain != nullptr ? plain : text;
  g_free(plain);
  return result;
}

// The decoded segments of the raw path after `prefix` (itself a path of whole segments).
std::vector<std::string> segmentsAfter(const std::string& rawPath, const std::string& prefix) {
  std::vector<std::string> segments;
  if (!rawPath.starts_with(prefix)) return segments;
  std::string rest = rawPath.substr(prefix.size());
  std::size_t start = 0;
  while (start < rest.size()) {
    // Skipping slashes here drops empty segments, so a leading, doubled or trailing slash makes no
    // difference.
    if (rest[start] == '/') {
      ++start;
      continue;
    }
    const std::size_t slash = rest.find('/', start);
    // Decoded after the split, so an escaped slash stays inside its segment: "/x%2Fy/messages"
    // gives "x/y" and "messages".
    segments.push_back(unescaped(rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start)));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return segments;
}

// An empty body counts as {}, which lets handlers read the body before they look at the method.
// Parsing runs without exceptions; broken JSON and non-objects both come back as none, which the
// handlers answer with 400.
std::optional<Json> bodyOf(const FakeRequest& request) {
  if (request.body.empty()) return Json::object();
  Json body = Json::parse(request.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) return std::nullopt;
  return body;
}

std::string timeText(std::int64_t wallMillis) {
  return DateTime::fromMicrosecondsSinceEpoch(wallMillis * 1000, true).toIso8601Utc();
}

std::int64_t nowMillis() { return platform::Clock::current().wallMillis(); }

std::string mailboxText(const Json& record, const char* key) { return readString(record, key).value_or(""); }

bool flagOf(const Json& record, const char* key) { return readBool(record, key).value_or(false); }

// Whole micro-seconds since the epoch of a message's "receivedAt", for ordering.
std::int64_t receivedMicros(const Json& message) {
  // A time that is missing or cannot be parsed counts as the epoch, so such a message sorts behind
  // all later ones instead of failing the whole request.
  try {
    return DateTime::parse(mailboxText(message, "receivedAt")).microsecondsSinceEpoch();
  } catch (const std::exception&) {
    return 0;
  }
}

// Accepts 1 to 64 characters, with no dot at either end. Upper-case letters are refused, not
// folded, so a caller that starts from free text has to lower it first.
bool isLocalPart(const std::string& value) {
  if (value.empty() || value.size() > 64 || value.front() == '.' || value.back() == '.') return false;
  return std::all_of(value.begin(), value.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
  });
}

bool hasLabel(const Json& message, const std::string& label) {
  const Json* labels = readArray(message, "labels");
  return labels && std::find(labels->begin(), labels->end(), Json(label)) != labels->end();
}

// Decides membership from the flags and status, since no folder is stored. The trash is tested
// first because it hides a message from all other folders, "all" included. Any unknown name falls
// through to the inbox rule, which is why listMessages checks the name against kFolders
// beforehand.
bool inFolder(const Json& message, const std::string& folder) {
  const bool trashed = flagOf(message, "_trashed");
  const std::string status = mailboxText(message, "status");
  if (folder == "trash") return trashed;
  if (trashed) return false;
  if (folder == "all") return true;
  if (folder == "starred") return flagOf(message, "isStarred");
  if (folder == "scheduled") return status == "SCHEDULED";
  if (folder == "drafts") return status == "DRAFT";
  if (folder == "sent") return mailboxText(message, "direction") == "OUTBOUND" && status == "SENT";
  return mailboxText(message, "direction") == "INBOUND" && !flagOf(message, "isArchived");  // inbox
}

// Finds the query as a plain substring of any of these fields, ignoring the case of ASCII letters
// only. The HTML body is not searched.
bool matchesSearch(const Json& message, const std::string& query) {
  const std::string wanted = lowerCaseAscii(query);
  for (const char* key : {"subject", "snippet", "fromAddress", "fromName", "textBody"}) {
    if (lowerCaseAscii(mailboxText(message, key)).find(wanted) != std::string::npos) return true;
  }
  return false;
}

// The stored record of a message, of an identity or a preset as the backend answers it: without the backend's own
// keys and passwords.
Json withoutPrivateKeys(const Json& record) {
  Json shown = Json::object();
  for (const auto& [key, value] : record.items()) {
    if (!key.starts_with("_") && key != "smtpPassword") shown[key] = value;
  }
  return shown;
}

// The folder names a listing accepts; inFolder needs a matching rule for a name added here, or it
// behaves as the inbox.
const std::set<std::string> kFolders = {"inbox", "starred", "scheduled", "drafts", "sent", "trash", "all"};
// The purposes an address can be created for; aliases allows one active address for each.
const std::set<std::string> kTargets = {"assessment", "supplier_invoice", "general"};

}  // namespace

MailboxReplies::MailboxReplies(SeedStore& store, std::string contentUrl)
    : store_(store), contentUrl_(std::move(contentUrl)) {
  prepareSeed();
}

// Runs once, from the constructor, and turns the relative times and inline attachments of the seed
// into what the handlers expect. Times count from this moment, so seeded mail has the same age at
// each start.
void MailboxReplies::prepareSeed() {
  const std::int64_t now = nowMillis();
  std::vector<std::string> ids;
  // The ids are collected first, since select gives read-only records and the changes go through
  // findMutable one id at a time.
  for (const Json* message : store_.select(kMessages, {})) ids.push_back(mailboxText(*message, "id"));
  for (const std::string& id : ids) {
    Json* message = store_.findMutable(kMessages, id);
    // An "_ageMinutes" of 90 puts both times an hour and a half before the start. Without the key
    // the seeded times stay as written.
    if (const std::optional<std::int64_t> age = readInt(*message, "_ageMinutes")) {
      (*message)["receivedAt"] = timeText(now - *age * 60'000);
      (*message)["createdAt"] = (*message)["receivedAt"];
    }
    // Counts forward instead: 120 schedules the message two hours after the start.
    if (const std::optional<std::int64_t> ahead = readInt(*message, "_scheduledInMinutes")) {
      (*message)["scheduledAt"] = timeText(now + *ahead * 60'000);
    }
    // The seeded list is replaced by the descriptions attachmentsOf returns; the bytes move into
    // attachments_.
    if (const Json* given = readArray(*message, "attachments")) {
      (*message)["attachments"] = attachmentsOf(id, *given);
    }
  }
}

// Splits each given attachment in two: bytes, type and expiry go to attachments_ under the
// attachment's id, and a description with a signed link is returned for the message record. Both
// the seed and saved drafts come through here. The given list is only read; entries that are no
// objects are dropped.
Json MailboxReplies::attachmentsOf(const std::string& messageId, const Json& given) {
  Json attachments = Json::array();
  for (const Json& each : given) {
    if (!each.is_object()) continue;
    // A seeded "_linkExpired" sets the expiry one minute into the past, so the first download is
    // refused and the renewal through resignExpiredLinks can be tried out.
    Stored stored{.contentType = mailboxText(each, "contentType"),
                  .expiresMillis = nowMillis() + (flagOf(each, "_linkExpired") ? -60'000 : kLinkLifetimeMillis)};
    // A render description wins over inline content. With neither, the attachment exists with no
    // bytes and a size of 0.
    if (const Json* render = readObject(each, "_render")) {
      stored.bytes = renderSeedObject(*render);
    } else if (const std::optional<std::string> base64 = readString(each, "contentBase64");
               base64 && !base64->empty()) {
      gsize length = 0;
      guchar* decoded = g_base64_decode(base64->c_str(), &length);
      // Copied with its explicit length, because decoded content may hold zero bytes that would
      // end a C string early. The decoded buffer is ours to free.
      stored.bytes.assign(reinterpret_cast<const char*>(decoded), length);
      g_free(decoded);
    }
    std::string id = mailboxText(each, "id");
    // The counter next_ is shared with new drafts, identities and sign-in states, so generated
    // numbers are unique but not consecutive within one kind.
    if (id.empty()) id = messageId + "-att-" + std::to_string(next_++);
    // Either key may carry the file name; "name" is preferred when it is not empty.
    const std::string name =
        mailboxText(each, "name").empty() ? mailboxText(each, "filename") : mailboxText(each, "name");
    Json attachment{{"id", id},
                    {"name", name},
                    {"contentType", stored.contentType},
                    {"size", static_cast<std::int64_t>(stored.bytes.size())},
                    {"downloadUrl", signedLink(id, stored.expiresMillis)}};
    if (const std::optional<std::string> fileId = readString(each, "assessmentFileId"); fileId && !fileId->empty()) {
      attachment["assessmentFileId"] = *fileId;
    }
    // Moved last, after the type, size and expiry have been read for the description. An id that
    // is already known has its content and expiry replaced.
    attachments_[id] = std::move(stored);
    attachments.push_back(std::move(attachment));
  }
  return attachments;
}

// The expiry travels in the link and is compared as text with the stored one, so a renewed expiry
// makes older links useless. For an attachment a1 expiring at 5000 the link ends in
// "/mail-content/attachments/a1?expires=5000".
std::string MailboxReplies::signedLink(const std::string& attachmentId, std::int64_t expiresMillis) const {
  return contentUrl_ + "/mail-content/attachments/" + attachmentId + "?expires=" + std::to_string(expiresMillis);
}

// Gives new links to those attachments whose download was refused for its age. The flag is set by
// content, so a link that has expired but was not yet tried keeps its old address. Reading a
// single message calls this; listings do not.
void MailboxReplies::resignExpiredLinks(const std::string& messageId) {
  Json* message = store_.findMutable(kMessages, messageId);
  if (message == nullptr || !message->contains("attachments") || !(*message)["attachments"].is_array()) return;
  for (Json& attachment : (*message)["attachments"]) {
    const auto found = attachments_.find(mailboxText(attachment, "id"));
    if (found == attachments_.end() || !found->second.refused) continue;
    // Cleared together with the new expiry, or the next read would sign the link yet again.
    found->second.refused = false;
    found->second.expiresMillis = nowMillis() + kLinkLifetimeMillis;
    // The message record holds the link itself, so it has to change along with the expiry in
    // attachments_; content accepts the two only when they agree.
    attachment["downloadUrl"] = signedLink(found->first, found->second.expiresMillis);
  }
}

// Builds the reply form of a stored message. The private keys and "id" go; a stored "_html" shows
// up only as the address where content serves it. "attachmentIds" and "attachmentCount" are
// derived from the stored list, so they need no upkeep when attachments change.
Json MailboxReplies::presented(const Json& message) const {
  Json shown = withoutPrivateKeys(message);
  shown.erase("id");
  if (readString(message, "_html")) {
    shown["htmlUrl"] = contentUrl_ + "/mail-content/messages/" + mailboxText(message, "id") + ".html";
  }
  Json ids = Json::array();
  if (const Json* attachments = readArray(message, "attachments")) {
    for (const Json& attachment : *attachments) ids.push_back(mailboxText(attachment, "id"));
  }
  shown["attachmentIds"] = ids;
  shown["attachmentCount"] = ids.size();
  return shown;
}

// Chooses the handler by the raw, still escaped path, so an escaped slash cannot shift the
// segments. An exception from a handler is logged and becomes a 500 reply, which keeps a bad
// record from ending the server.
FakeResponse MailboxReplies::answer(const FakeRequest& request) {
  try {
    if (request.rawPath.starts_with("/go-api/email-aliases")) {
      return aliases(request, segmentsAfter(request.rawPath, "/go-api/email-aliases"));
    }
    if (request.rawPath.starts_with("/go-api/email-messages/")) {
      return message(request, segmentsAfter(request.rawPath, "/go-api/email-messages"));
    }
    if (request.rawPath.starts_with("/go-api/email/sending-identities")) {
      return identities(request, segmentsAfter(request.rawPath, "/go-api/email/sending-identities"));
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "dev backend: %s %s failed: %s\n", request.method.c_str(), request.path.c_str(), error.what());
    return refused(500, error.what());
  }
  return refused(404, "No such mail route");
}

// ---- Inbound addresses.

FakeResponse MailboxReplies::aliases(const FakeRequest& request, const std::vector<std::string>& rest) {
  const std::optional<Json> body = bodyOf(request);
  if (!body) return refused(400, "The body must be a JSON object");
  // An address record uses its local part as its id, so this lookup finds addresses of any status.
  const auto taken = [this](const std::string& localPart) { return store_.find(kAliases, localPart) != nullptr; };
  if (rest.empty() && request.method == "GET") {
    Json list = Json::array();
    for (const Json* alias : store_.select(kAliases, {})) list.push_back(withoutPrivateKeys(*alias));
    for (Json& alias : list) alias.erase("id");
    return mailboxJson(200, Json{{"aliases", list}, {"domain", kDomain}, {"scope", "company"}, {"canManage", true}});
  }
  if (rest.empty() && request.method == "POST") {
    const std::string label = mailboxText(*body, "label");
    const std::string target = mailboxText(*body, "target");
    if (!kTargets.contains(target)) return refused(400, "Choose what the address is for");
    // Only an active address blocks its purpose; one with another status does not count.
    if (!store_.select(kAliases, {{"target", target}, {"status", "active"}}).empty()) {
      return refused(409, "An active address already serves that purpose");
    }
    std::string localPart = mailboxText(*body, "localPart");
    // Without a local part, one is made from the label: letters and digits stay in lower case, and
    // each run of other characters becomes one hyphen. "Site Photos & Mail" gives
    // "site-photos-mail". Leading separators are skipped and trailing hyphens removed.
    if (localPart.empty()) {
      std::string base;
      for (const char c : lowerCaseAscii(label)) {
        if (g_ascii_isalnum(c)) {
          base += c;
        } else if (!base.empty() && base.back() != '-') {
          base += '-';
        }
      }
      while (!base.empty() && base.back() == '-') base.pop_back();
      // A label with no ASCII letter or digit leaves nothing to build on.
      if (base.empty()) base = "mail";
      localPart = base;
      // A derived name in use gets a number from 2 on: with "mail" and "mail-2" taken, it becomes
      // "mail-3". A name the caller chose is not altered but refused with 409 below.
      for (int n = 2; taken(localPart); ++n) localPart = base + "-" + std::to_string(n);
    }
    // Covers derived names too: a label that yields more than 64 characters ends here.
    if (!isLocalPart(localPart)) return refused(400, "Use lower-case letters, digits, dots, hyphens or underscores");
    if (taken(localPart)) return refused(409, "That address is already taken");
    // The local part serves as the id, which the lookups by path and the taken check rely on.
    const Json& created = store_.create(kAliases, Json{{"id", localPart},
                                                       {"address", localPart + "@" + kDomain},
                                                       {"localPart", localPart},
                                                       {"ownerType", "COMPANY"},
                                                       {"label", label},
                                                       {"status", "active"},
                                                       {"target", target},
                                                       {"blockedSenders", Json::array()}});
    Json shown = withoutPrivateKeys(created);
    shown.erase("id");
    return mailboxJson(200, shown);
  }
  // Handled before the path is read as an address, so a GET on "availability" never looks up an
  // address of that name. A malformed or taken name is a normal 200 answer with a reason, not an
  // error.
  if (rest.size() == 1 && rest[0] == "availability" && request.method == "GET") {
    const auto found = request.queryParams.find("localPart");
    const std::string localPart = found == request.queryParams.end() ? "" : found->second;
    if (!isLocalPart(localPart)) {
      return mailboxJson(
          200, Json{{"available", false}, {"reason", "Use lower-case letters, digits, dots, hyphens or underscores"}});
    }
    if (taken(localPart)) return mailboxJson(200, Json{{"available", false}, {"reason", "taken"}});
    return mailboxJson(200, Json{{"available", true}, {"reason", ""}});
  }
  // From here on the first segment is needed, so the bare collection path with any other method
  // stops here.
  if (rest.empty()) return refused(405, "Not allowed");
  const std::string& localPart = rest[0];
  const Json* alias = store_.find(kAliases, localPart);
  if (alias == nullptr) return refused(404, "No such address");
  // Deeper paths go on only after the address is known to exist, so mailOfAlias need not check
  // that.
  if (rest.size() > 1) return mailOfAlias(request, localPart, rest);
  if (request.method != "PATCH") return refused(405, "Not allowed");
  // The new values are checked before anything is written: a bad list or a refused new name leaves
  // the address as it was.
  Json changes = Json::object();
  if (const Json* blocked = findValue(*body, "blockedSenders")) {
    if (!blocked->is_array() ||
        std::any_of(blocked->begin(), blocked->end(), [](const Json& entry) { return !entry.is_string(); })) {
      return refused(400, "blockedSenders must be a list of texts");
    }
    // The given list replaces the stored one; it is not merged.
    changes["blockedSenders"] = *blocked;
  }
  std::string current = localPart;
  // Naming the current local part again is no rename, and would otherwise be refused as taken.
  if (const std::optional<std::string> renamed = readString(*body, "localPart"); renamed && *renamed != localPart) {
    if (!isLocalPart(*renamed)) return refused(400, "Use lower-case letters, digits, dots, hyphens or underscores");
    if (taken(*renamed)) return refused(409, "That address is already taken");
    // The local part is the record's key, so a rename is a remove and a create. The copy has to
    // come first, because alias points at the record that is about to go.
    Json moved = *alias;
    moved["id"] = *renamed;
    moved["localPart"] = *renamed;
    moved["address"] = *renamed + "@" + kDomain;
    (void)store_.remove(kAliases, localPart);
    (void)store_.create(kAliases, std::move(moved));
    // Messages refer to their address by local part. Without this step the renamed address would
    // show an empty mailbox.
    for (const Json* mail : store_.select(kMessages, {{"localPart", localPart}})) {
      (void)store_.update(kMessages, mailboxText(*mail, "id"), Json{{"localPart", *renamed}});
    }
    current = *renamed;
  }
  // After a rename the record is found under the new name only. When no list was given the changes
  // are empty, and the call serves to get the record for the reply.
  Json shown = withoutPrivateKeys(*store_.update(kAliases, current, changes));
  shown.erase("id");
  return mailboxJson(200, shown);
}

// ---- An address's mail.

FakeResponse MailboxReplies::mailOfAlias(const FakeRequest& request, const std::string& localPart,
                                         const std::vector<std::string>& rest) {
  const std::optional<Json> body = bodyOf(request);
  if (!body) return refused(400, "The body must be a JSON object");
  // Present because aliases passes on only paths with more than one segment.
  const std::string& what = rest[1];
  if (rest.size() == 2 && what == "messages" && request.method == "GET") return listMessages(localPart, request);
  if (rest.size() == 3 && what == "messages" && rest[2] == "batch" && request.method == "POST") {
    return batch(localPart, *body);
  }
  // An empty draft id tells saveDraft to create a new message.
  if (rest.size() == 2 && what == "drafts" && request.method == "POST") return saveDraft(localPart, "", *body);
  if (rest.size() == 2 && what == "counts" && request.method == "GET") {
    // Counts with the same folder rule as the listing, so badge numbers and folder contents agree.
    // Unread is asked for the inbox only; drafts and scheduled mail count in full.
    const auto count = [this, &localPart](const std::string& folder, bool unread) {
      std::int64_t n = 0;
      for (const Json* mail : store_.select(kMessages, {{"localPart", localPart}})) {
        if (inFolder(*mail, folder) && (!unread || mailboxText(*mail, "status") == "UNREAD")) ++n;
      }
      return n;
    };
    return mailboxJson(200, Json{{"inboxUnread", count("inbox", true)},
                                 {"drafts", count("drafts", false)},
                                 {"scheduled", count("scheduled", false)}});
  }
  if (rest.size() == 2 && what == "labels" && request.method == "GET") {
    // The map gathers one entry per label and also puts the names in byte order for the reply.
    // Trashed messages are left out, so a label used only in the trash disappears.
    std::map<std::string, std::int64_t> counts;
    for (const Json* mail : store_.select(kMessages, {{"localPart", localPart}})) {
      if (flagOf(*mail, "_trashed")) continue;
      if (const Json* labels = readArray(*mail, "labels")) {
        for (const Json& label : *labels) {
          if (label.is_string()) ++counts[label.get<std::string>()];
        }
      }
    }
    Json labels = Json::array();
    for (const auto& [name, count] : counts) labels.push_back(Json{{"name", name}, {"count", count}});
    return mailboxJson(200, Json{{"labels", labels}});
  }
  return refused(404, "No such mail route");
}

// Filters, sorts and cuts out one page, all computed anew for each request. The filters add up: a
// message has to pass every one that is given.
FakeResponse MailboxReplies::listMessages(const std::string& localPart, const FakeRequest& request) const {
  const auto query = [&request](const char* key) {
    const auto found = request.queryParams.find(key);
    return found == request.queryParams.end() ? std::string() : found->second;
  };
  const std::string folder = query("folder");
  // A request without a folder is refused as well, since an absent parameter reads as "" and that
  // is no folder name.
  if (!kFolders.contains(folder)) return refused(400, "Unknown folder");
  const std::string label = query("label");
  const std::string search = query("q");
  const bool unread = query("unread") == "true";
  std::size_t offset = 0;
  if (const std::string after = query("after"); !after.empty()) {
    // The cursor is a plain position in the sorted result. Digits only and at most six of them
    // keep std::stoul from throwing.
    if (after.find_first_not_of("0123456789") != std::string::npos || after.size() > 6) {
      return refused(400, "Unknown cursor");
    }
    offset = std::stoul(after);
  }
  std::vector<const Json*> found;
  for (const Json* mail : store_.select(kMessages, {{"localPart", localPart}})) {
    if (!inFolder(*mail, folder)) continue;
    if (!label.empty() && !hasLabel(*mail, label)) continue;
    if (unread && mailboxText(*mail, "status") != "UNREAD") continue;
    if (!search.empty() && !matchesSearch(*mail, search)) continue;
    found.push_back(mail);
  }
  // Newest first; messages with equal times stay in store order, so that pages do not overlap as
  // long as the mail is unchanged.
  std::stable_sort(found.begin(), found.end(),
                   [](const Json* a, const Json* b) { return receivedMicros(*a) > receivedMicros(*b); });
  Json messages = Json::array();
  for (std::size_t i = offset; i < found.size() && i < offset + kPageSize; ++i)
    messages.push_back(presented(*found[i]));
  // If kPageSize were 50 and 120 messages matched, the cursors would be "50", then "100", then "",
  // which ends the listing. A position past the end gives an empty page.
  const std::string next = offset + kPageSize < found.size() ? std::to_string(offset + kPageSize) : "";
  return mailboxJson(200, Json{{"messages", messages}, {"nextCursor", next}});
}

// Applies one operation to a list of messages. The list, the operation and the label are checked
// before the loop, so a refused request has changed nothing; ids that do not fit are skipped
// without an error.
FakeResponse MailboxReplies::batch(const std::string& localPart, const Json& body) {
  const Json* ids = readArray(body, "messageIds");
  const std::string op = mailboxText(body, "op");
  const std::string label = mailboxText(body, "label");
  if (!ids) return refused(400, "messageIds must be a list");
  static const std::set<std::string> kOps = {"markRead",        "markUnread", "star",        "unstar",
                                             "archive",         "unarchive",  "trash",       "restore",
                                             "deletePermanent", "addLabel",   "removeLabel", "unschedule"};
  if (!kOps.contains(op)) return refused(400, "Unknown operation");
  if ((op == "addLabel" || op == "removeLabel") && label.empty()) return refused(400, "A label is needed");
  std::int64_t updated = 0;
  for (const Json& each : *ids) {
    if (!each.is_string()) continue;
    const std::string id = each.get<std::string>();
    Json* mail = store_.findMutable(kMessages, id);
    // A message of another address is passed over like an unknown one, so an operation stays
    // within the mailbox named in the path.
    if (mail == nullptr || mailboxText(*mail, "localPart") != localPart) continue;
    // Counts the messages reached, not those altered: marking a read message as read still adds
    // one.
    ++updated;
    Json& m = *mail;
    if (op == "deletePermanent") {
      (void)store_.remove(kMessages, id);
      // The record is gone, so m must not be touched any more.
      continue;
    }
    // Read and unread change only into each other. A draft, sent or scheduled message keeps its
    // status, which inFolder depends on.
    if (op == "markRead" && mailboxText(m, "status") == "UNREAD") m["status"] = "READ";
    if (op == "markUnread" && mailboxText(m, "status") == "READ") m["status"] = "UNREAD";
    if (op == "star" || op == "unstar") m["isStarred"] = op == "star";
    if (op == "archive" || op == "unarchive") m["isArchived"] = op == "archive";
    // The trash is a flag beside the status, so a restored message returns to the folder it came
    // from.
    if (op == "trash" || op == "restore") m["_trashed"] = op == "trash";
    // Back to an ordinary draft, which can be edited and sent again; the planned time goes with
    // the status.
    if (op == "unschedule" && mailboxText(m, "status") == "SCHEDULED") {
      m["status"] = "DRAFT";
      m.erase("scheduledAt");
    }
    // Adding a label the message already has leaves the list alone, so labels do not repeat.
    if (op == "addLabel" && !hasLabel(m, label)) {
      if (!m.contains("labels") || !m["labels"].is_array()) m["labels"] = Json::array();
      m["labels"].push_back(label);
    }
    // Builds the list anew without the label, which also removes repeated entries from seeded
    // data.
    if (op == "removeLabel" && m.contains("labels") && m["labels"].is_array()) {
      Json kept = Json::array();
      for (const Json& entry : m["labels"]) {
        if (entry != Json(label)) kept.push_back(entry);
      }
      m["labels"] = kept;
    }
  }
  return mailboxJson(200, Json{{"updated", updated}});
}

// Writes a draft from the complete body, as a new message when draftId is empty and over the
// stored one otherwise. Most content fields are set on each save, so a subject or recipient list
// that the body omits is emptied rather than kept.
FakeResponse MailboxReplies::saveDraft(const std::string& localPart, const std::string& draftId, const Json& body) {
  // Reads a list of texts; a missing key or a value that is no list gives [], and entries that are
  // no texts are dropped.
  const auto texts = [&body](const char* key) {
    Json list = Json::array();
    if (const Json* given = findValue(body, key); given && given->is_array()) {
      for (const Json& entry : *given) {
        if (entry.is_string()) list.push_back(entry);
      }
    }
    return list;
  };
  const std::string id = draftId.empty() ? "msg-new-" + std::to_string(next_++) : draftId;
  const Json* alias = store_.find(kAliases, localPart);
  std::string from = alias ? mailboxText(*alias, "address") : "";
  std::string fromName = kCompanyName;
  // A draft that names no sender goes from the company's default identity, when it has one; "" names the address.
  const std::optional<std::string> identityId = readString(body, "sendingIdentityId");
  const Json* identity = nullptr;
  // Three cases: an id must name a stored identity, an empty text keeps the address itself as
  // sender, and an absent key falls back to the default identity if there is one.
  if (identityId && !identityId->empty()) {
    identity = store_.find(kIdentities, *identityId);
    if (identity == nullptr) return refused(400, "No such sending identity");
  } else if (!identityId) {
    const std::vector<const Json*> defaults = store_.select(kIdentities, {{"isDefault", true}});
    if (!defaults.empty()) identity = defaults.front();
  }
  if (identity != nullptr) {
    from = mailboxText(*identity, "fromAddress");
    // An identity without a display name keeps the company name chosen above.
    if (!mailboxText(*identity, "displayName").empty()) fromName = mailboxText(*identity, "displayName");
  }
  const std::string bodyText = mailboxText(body, "bodyText");
  const std::string inReplyTo = mailboxText(body, "inReplyTo");
  std::string threadId;
  // A reply joins the thread of the message it answers. If that message has none, "thr-" and its
  // id become the thread of both: answering msg-4 puts "thr-msg-4" on each. An unknown id leaves
  // the draft without a thread.
  if (const Json* answered = inReplyTo.empty() ? nullptr : store_.find(kMessages, inReplyTo)) {
    threadId = mailboxText(*answered, "threadId").empty() ? "thr-" + inReplyTo : mailboxText(*answered, "threadId");
    if (mailboxText(*answered, "threadId").empty())
      (void)store_.update(kMessages, inReplyTo, Json{{"threadId", threadId}});
  }
  const std::string now = timeText(nowMillis());
  // The leading underscore of "_bccAddresses" keeps the hidden recipients out of the replies,
  // because presented drops such keys. "receivedAt" is the time of saving, so an edited draft
  // moves to the top of its folder.
  Json fields{{"localPart", localPart},
              {"direction", "OUTBOUND"},
              {"fromAddress", from},
              {"fromName", fromName},
              {"toAddresses", texts("toAddresses")},
              {"ccAddresses", texts("ccAddresses")},
              {"_bccAddresses", texts("bccAddresses")},
              {"subject", mailboxText(body, "subject")},
              {"snippet", bodyText.substr(0, 110)},
              {"textBody", bodyText},
              {"status", "DRAFT"},
              {"receivedAt", now},
              {"inReplyTo", inReplyTo},
              {"threadId", threadId},
              {"attachments", Json::array()}};
  // The list starts empty, so attachments have to be given again on each save to stay on the
  // draft.
  if (const Json* given = readArray(body, "attachments")) fields["attachments"] = attachmentsOf(id, *given);
  if (const std::optional<std::string> identityId = readString(body, "sendingIdentityId")) {
    fields["_sendingIdentityId"] = *identityId;
  }
  const Json* stored = nullptr;
  // The id, message id and creation time are set on the first save only; a later save updates the
  // same record and leaves them alone.
  if (draftId.empty()) {
    fields["id"] = id;
    fields["messageId"] = id;
    fields["createdAt"] = now;
    stored = &store_.create(kMessages, std::move(fields));
  } else {
    stored = store_.update(kMessages, id, fields);
  }
  return mailboxJson(200, Json{{"message", presented(*stored)}});
}

// ---- One message.

FakeResponse MailboxReplies::message(const FakeRequest& request, const std::vector<std::string>& rest) {
  const std::optional<Json> body = bodyOf(request);
  if (!body) return refused(400, "The body must be a JSON object");
  if (rest.empty()) return refused(404, "No such message");
  // The message is found by its id alone; the routes here name no address.
  const std::string& id = rest[0];
  const Json* mail = store_.find(kMessages, id);
  if (mail == nullptr) return refused(404, "No such message");
  const std::string what = rest.size() > 1 ? rest[1] : "";
  if (rest.size() > 2) return refused(404, "No such mail route");
  if (what.empty() && request.method == "GET") {
    // Expired links are renewed before the reply is built, and the message is looked up again so
    // that the reply shows the new ones. Reading does not mark the message as read; that is a
    // route of its own.
    resignExpiredLinks(id);
    return mailboxJson(200, presented(*store_.find(kMessages, id)));
  }
  if (what == "thread" && request.method == "GET") {
    Json messages = Json::array();
    const std::string threadId = mailboxText(*mail, "threadId");
    // Messages outside a thread share an empty thread id, so selecting by it would return
    // unrelated mail. They get an empty list instead.
    if (!threadId.empty()) {
      std::vector<const Json*> thread = store_.select(kMessages, {{"threadId", threadId}});
      // Oldest first, as a conversation is read; the folder listing sorts the other way round.
      std::stable_sort(thread.begin(), thread.end(),
                       [](const Json* a, const Json* b) { return receivedMicros(*a) < receivedMicros(*b); });
      for (const Json* entry : thread) messages.push_back(presented(*entry));
    }
    return mailboxJson(200, Json{{"messages", messages}});
  }
  if (what == "read" && request.method == "POST") {
    // Only an unread message changes, so repeating the call, or making it for a draft, does no
    // harm and still answers ok.
    if (mailboxText(*mail, "status") == "UNREAD") (void)store_.update(kMessages, id, Json{{"status", "READ"}});
    return mailboxJson(200, Json{{"ok", true}});
  }
  if (what == "draft" && request.method == "PUT") {
    if (mailboxText(*mail, "status") != "DRAFT") return refused(409, "Only a draft can be changed");
    // The address comes from the stored message, so saving cannot move a draft to another mailbox.
    return saveDraft(mailboxText(*mail, "localPart"), id, *body);
  }
  if (what == "send" && request.method == "POST") return send(id, *body);
  return refused(404, "No such mail route");
}

// Sends a draft by changing its status; no mail leaves this process here. The caller must have
// found the message, because the lookup is used without a null check.
FakeResponse MailboxReplies::send(const std::string& messageId, const Json& body) {
  const Json* mail = store_.find(kMessages, messageId);
  if (mailboxText(*mail, "status") != "DRAFT") return refused(409, "Only a draft can be sent");
  const Json* to = readArray(*mail, "toAddresses");
  if (!to || to->empty()) return refused(400, "Add at least one recipient");
  const std::optional<std::string> at = readString(body, "scheduledAt");
  Json changes;
  if (at) {
    try {
      // Compared in microseconds, hence the factor of 1000. A time equal to now is refused too.
      if (DateTime::parse(*at).microsecondsSinceEpoch() <= nowMillis() * 1000) {
        return refused(400, "Choose a time in the future");
      }
    } catch (const std::exception&) {
      return refused(400, "scheduledAt must be an ISO-8601 time");
    }
    changes = Json{{"status", "SCHEDULED"}, {"scheduledAt", *at}};
  } else {
    // The time of sending replaces the time of the last save, so the message is listed by when it
    // went out. A scheduled one keeps its time of saving.
    changes = Json{{"status", "SENT"}, {"receivedAt", timeText(nowMillis())}};
  }
  const Json* sent = store_.update(kMessages, messageId, changes);
  return mailboxJson(200, Json{{"message", presented(*sent)}, {"status", at ? "scheduled" : "sent"}});
}

// ---- Sending identities.

FakeResponse MailboxReplies::identities(const FakeRequest& request, const std::vector<std::string>& rest) {
  const std::optional<Json> body = bodyOf(request);
  if (!body) return refused(400, "The body must be a JSON object");
  const auto identityAnswer = [](const Json& identity) {
    return mailboxJson(200, Json{{"sendingIdentity", withoutPrivateKeys(identity)}});
  };
  // Checks the SMTP settings of the body and copies those present, for both create and change. It
  // returns the message for a 400 reply, or none when all is well. On a problem some keys may
  // already be copied; both callers then discard the object.
  const auto smtpChanges = [&body](Json& into) -> std::optional<std::string> {
    for (const char* key : {"displayName", "smtpHost", "smtpUsername", "smtpSecurity", "smtpPassword"}) {
      if (const Json* value = findValue(*body, key)) {
        if (!value->is_string()) return std::string(key) + " must be a text";
        into[key] = *value;
      }
    }
    if (const Json* port = findValue(*body, "smtpPort")) {
      // Takes whole JSON numbers from 1 to 65535; the text "587" is refused.
      if (!port->is_number_integer() || port->get<std::int64_t>() < 1 || port->get<std::int64_t>() > 65535) {
        return "smtpPort must be a port number";
      }
      into["smtpPort"] = *port;
    }
    // Tests the target object, so a body that leaves the security out passes.
    if (into.contains("smtpSecurity") && into["smtpSecurity"] != "ssl_tls" && into["smtpSecurity"] != "starttls") {
      return "smtpSecurity must be ssl_tls or starttls";
    }
    return std::nullopt;
  };
  if (rest.empty() && request.method == "GET") {
    Json list = Json::array();
    for (const Json* identity : store_.select(kIdentities, {})) list.push_back(withoutPrivateKeys(*identity));
    return mailboxJson(200, Json{{"sendingIdentities", list}, {"scope", "company"}, {"canManage", true}});
  }
  if (rest.empty() && request.method == "POST") {
    const std::string from = mailboxText(*body, "fromAddress");
    if (from.find('@') == std::string::npos) return refused(400, "Enter the address to send from");
    // A new identity waits as PENDING and is not the default; a successful call of the test route
    // makes it ACTIVE.
    Json identity{{"id", "sid-" + std::to_string(next_++)},
                  {"kind", "SMTP"},
                  {"fromAddress", from},
                  {"status", "PENDING"},
                  {"lastError", ""},
                  {"providerAccountId", ""},
                  {"isDefault", false}};
    if (const std::optional<std::string> problem = smtpChanges(identity)) return refused(400, *problem);
    // Checked after the settings are copied in, since a missing and an empty server name then look
    // the same.
    if (mailboxText(identity, "smtpHost").empty()) return refused(400, "Enter the SMTP server");
    return identityAnswer(store_.create(kIdentities, std::move(identity)));
  }
  if (rest.size() == 1 && rest[0] == "smtp-presets" && request.method == "GET") {
    Json presets = Json::array();
    for (const Json* preset : store_.select(kPresets, {})) {
      Json shown = withoutPrivateKeys(*preset);
      shown.erase("id");
      presets.push_back(std::move(shown));
    }
    return mailboxJson(200, Json{{"presets", presets}});
  }
  if (rest.size() == 1 && rest[0] == "default" && request.method == "PUT") {
    const std::string id = mailboxText(*body, "identityId");
    if (!id.empty() && store_.find(kIdentities, id) == nullptr) return refused(404, "No such sending identity");
    // Each identity is rewritten with its own comparison, so at most one is the default
    // afterwards. An empty id matches none and clears the default. The ids are copied first, so
    // the updates do not run over the selection.
    std::vector<std::string> all;
    for (const Json* identity : store_.select(kIdentities, {})) all.push_back(mailboxText(*identity, "id"));
    for (const std::string& each : all) (void)store_.update(kIdentities, each, Json{{"isDefault", each == id}});
    if (id.empty()) return mailboxJson(200, Json{{"ok", true}});
    return identityAnswer(*store_.find(kIdentities, id));
  }
  if (rest.size() == 3 && rest[0] == "oauth" && rest[2] == "start" && request.method == "POST") {
    if (rest[1] != "google" && rest[1] != "microsoft") return refused(400, "Unknown provider");
    // The state ties the browser's visit to this request: signInPage finds the provider under it
    // and uses it up once access is allowed.
    const std::string state = "oauth-" + std::to_string(next_++);
    signIns_[state] = rest[1];
    return mailboxJson(200,
                       Json{{"authUrl", contentUrl_ + "/mail-oauth/" + rest[1] + "?state=" + state}, {"state", state}});
  }
  if (rest.empty()) return refused(405, "Not allowed");
  const std::string& id = rest[0];
  // Looked up after the fixed names above, so "default", "smtp-presets" and "oauth" are taken as
  // routes with their own methods first.
  const Json* identity = store_.find(kIdentities, id);
  if (identity == nullptr) return refused(404, "No such sending identity");
  if (rest.size() == 1 && request.method == "PATCH") {
    if (mailboxText(*identity, "kind") != "SMTP") return refused(409, "Only an SMTP identity has settings");
    Json changes = Json::object();
    if (const std::optional<std::string> problem = smtpChanges(changes)) return refused(400, *problem);
    // Changed settings leave the status as it was until the next test.
    return identityAnswer(*store_.update(kIdentities, id, changes));
  }
  if (rest.size() == 1 && request.method == "DELETE") {
    (void)store_.remove(kIdentities, id);
    return FakeResponse{.status = 204, .body = ""};
  }
  // Plays a connection test without any network traffic; the server name decides the result.
  // "smtp.demo.invalid" ends in ERROR and a 422 reply, while "smtp.demo.example" becomes ACTIVE
  // with a new verification time.
  if (rest.size() == 2 && rest[1] == "test" && request.method == "POST") {
    const std::string host = mailboxText(*identity, "smtpHost");
    Json changes;
    if (mailboxText(*identity, "kind") != "SMTP") {
      // An identity from a provider sign-in has no server to try, so its stored status decides the
      // reply and the change rewrites the same value.
      changes = Json{{"lastError", mailboxText(*identity, "lastError")}};
    } else if (host.empty() || host.ends_with(".invalid") || host.find(".invalid.") != std::string::npos) {
      changes = Json{{"status", "ERROR"}, {"lastError", "Could not connect to " + host + "."}};
    } else {
      changes = Json{{"status", "ACTIVE"}, {"lastError", ""}, {"lastVerifiedAt", timeText(nowMillis())}};
    }
    const Json* tested = store_.update(kIdentities, id, changes);
    // The failure is stored before it is answered, so a later listing shows the same error.
    if (mailboxText(*tested, "status") != "ACTIVE") return refused(422, mailboxText(*tested, "lastError"));
    return mailboxJson(
        200, Json{{"sendingIdentity", withoutPrivateKeys(*tested)}, {"sentTo", mailboxText(*tested, "fromAddress")}});
  }
  return refused(404, "No such sending identity route");
}

// ---- Content.

FakeResponse MailboxReplies::content(const FakeRequest& request) {
  const std::vector<std::string> rest = segmentsAfter(request.rawPath, "/mail-content");
  if (rest.size() == 2 && rest[0] == "messages" && rest[1].ends_with(".html")) {
    // Five characters are cut for ".html": "msg-1.html" looks up msg-1. A message without an HTML
    // body falls through to 404.
    const Json* mail = store_.find(kMessages, rest[1].substr(0, rest[1].size() - 5));
    const std::optional<std::string> html = mail ? readString(*mail, "_html") : std::nullopt;
    if (html) {
      // Works on a copy, so the stored body keeps its placeholders.
      std::string body = *html;
      // The search goes on behind the inserted address, so inserted text is not scanned again and
      // the loop ends.
      for (std::size_t at = body.find(kContentPlaceholder); at != std::string::npos;
           at = body.find(kContentPlaceholder, at + contentUrl_.size())) {
        body.replace(at, kContentPlaceholder.size(), contentUrl_);
      }
      return FakeResponse{
          .status = 200,
          .body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>" + body + "</body></html>",
          .contentType = "text/html; charset=utf-8"};
    }
  }
  if (rest.size() == 2 && rest[0] == "attachments") {
    if (const auto found = attachments_.find(rest[1]); found != attachments_.end()) {
      const auto expires = request.queryParams.find("expires");
      // The link must carry the expiry stored now, and that time must still lie ahead. A missing
      // value, an outdated link and a time that has run out all get the same 403.
      if (expires == request.queryParams.end() || expires->second != std::to_string(found->second.expiresMillis) ||
          found->second.expiresMillis <= nowMillis()) {
        // Records whether age was the cause. Only then does the next read of the message sign a
        // new link; a wrong value on a link that still holds changes nothing.
        found->second.refused = found->second.expiresMillis <= nowMillis();
        return FakeResponse{.status = 403, .body = "Request has expired", .contentType = "text/plain"};
      }
      return FakeResponse{.status = 200, .body = found->second.bytes, .contentType = found->second.contentType};
    }
  }
  return FakeResponse{.status = 404, .body = "Not found", .contentType = "text/plain"};
}

// Stands in for the provider's consent pages. A path with just the provider shows the question,
// and its link leads to the same path with "allow" added, which creates the identity.
FakeResponse MailboxReplies::signInPage(const FakeRequest& request) {
  const std::vector<std::string> rest = segmentsAfter(request.rawPath, "/mail-oauth");
  const auto state = request.queryParams.find("state");
  // A missing and an unknown state both end up as the end iterator, so one test below covers them.
  const auto started = state == request.queryParams.end() ? signIns_.end() : signIns_.find(state->second);
  const auto page = [](unsigned status, const std::string& body) {
    return FakeResponse{.status = status,
                        .body =
                            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Sign in</title></head>"
                            "<body>" +
                            body + "</body></html>",
                        .contentType = "text/html; charset=utf-8"};
  };
  // The provider in the path must be the one the sign-in was started for; a state issued for
  // google does not open the microsoft page.
  if (rest.empty() || rest.size() > 2 || started == signIns_.end() || started->second != rest[0]) {
    return page(400, "<p>This sign-in link is not valid any more. Start again from Send from.</p>");
  }
  const std::string provider = rest[0];
  const bool google = provider == "google";
  const std::string address = google ? "demo.sender@gmail.example.com" : "demo.sender@outlook.example.com";
  if (rest.size() == 1) {
    return page(200, "<h1>" + std::string(google ? "Google" : "Microsoft") + "</h1><p>Allow Tessarel to send as " +
                         address + "?</p><p><a href=\"/mail-oauth/" + provider + "/allow?state=" + state->second +
                         "\">Allow</a></p>");
  }
  if (rest[1] != "allow") return page(404, "<p>Not found</p>");
  // A state works once: opening the allow link again gives the 400 page instead of a second
  // identity. Merely viewing the question does not use it up.
  signIns_.erase(started);
  (void)store_.create(kIdentities, Json{{"id", "sid-" + std::to_string(next_++)},
                                        {"kind", google ? "OAUTH_GOOGLE" : "OAUTH_MICROSOFT"},
                                        {"fromAddress", address},
                                        {"status", "ACTIVE"},
                                        {"displayName", "Demo Sender"},
                                        {"lastError", ""},
                                        {"lastVerifiedAt", timeText(nowMillis())},
                                        {"providerAccountId", provider + "-" + std::to_string(next_++)},
                                        {"isDefault", false}});
  return page(200, "<p>Connected " + address + ". You can close this window and return to Tessarel.</p>");
}

// An active address for general mail or a default identity is enough; an identity that is not the
// default does not count.
bool companyHasSendFromAddress(const SeedStore& store) {
  return !store.select(kAliases, {{"target", "general"}, {"status", "active"}}).empty() ||
         !store.select(kIdentities, {{"isDefault", true}}).empty();
}

void serveMailbox(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn) {
  // One instance serves all routes, because content and signInPage need the attachments and
  // sign-ins that API calls left behind. The handlers share its ownership, so it lives as long as
  // any of them. The base URL is read once, here, and goes into all links.
  auto replies = std::make_shared<MailboxReplies>(store, rest.baseUrl());
  const auto answer = [replies, signedIn](const FakeRequest& request) {
    // The check comes before any handler runs, so a refused request cannot change the store.
    if (!signedIn(request)) return refused(401, "Unauthorized");
    return replies->answer(request);
  };
  // All five methods are registered for each prefix, so the handlers themselves answer unsupported
  // ones with 404 or 405.
  for (const char* method : {"GET", "POST", "PUT", "PATCH", "DELETE"}) {
    for (const char* prefix :
         {"/go-api/email-aliases", "/go-api/email-messages/", "/go-api/email/sending-identities"}) {
      rest.onPrefix(method, prefix, answer);
    }
  }
  rest.onPrefix("GET", "/mail-content/", [replies](const FakeRequest& request) { return replies->content(request); });
  // The browser's side of a sign-in, without the application's credentials.
  rest.onPrefix("GET", "/mail-oauth/", [replies](const FakeRequest& request) { return replies->signInPage(request); });
}

}  // namespace tessarel::devbackend
