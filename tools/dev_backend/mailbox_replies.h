#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "tests/support/fake_backend.h"
#include "tools/dev_backend/seed_routes.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// The demo company's mail as the backend keeps it, from the seed's "emailAliases", "emailMessages",
// "sendingIdentities" and "smtpPresets" collections:
//   - the inbound addresses under "/go-api/email-aliases": the list (scope "company", the company's own mail domain),
//     creating one (a free local part made from the label when none is given), renaming one and its blocked senders,
//     and whether a local part is free;
//   - each address's mail under "/go-api/email-aliases/<local part>/": pages of 25 of a folder, newest first, filtered
//     by label, unread and a search text, the labels and counters, batches and new drafts; and each message under
//     "/go-api/email-messages/<id>": itself, its thread, its read mark, its draft and its send (now, which files it in
//     Sent, or at a time, which files it in Scheduled);
//   - the sending identities under "/go-api/email/sending-identities": the list, SMTP identities made, changed, tested
//     (a host in ".invalid" or with an ".invalid." label fails) and removed, the default, the SMTP presets; a browser
//     sign-in goes to this backend's own page under "/mail-oauth/<provider>", whose "Allow" adds an active identity
//     of that provider.
// A message's "_ageMinutes" dates it that long before the backend started, "_scheduledInMinutes" schedules it that far
// ahead; "_trashed" files it in the trash; "_html" is its HTML body ("{{contentUrl}}" in it stands for where
// "/mail-content/" is served) and an attachment's "_render" its content (a seed object spec, seed_objects.h). Both
// are served without credentials under "/mail-content/", as the real backend hands out storage links; an attachment's
// link holds an hour ("_linkExpired" makes the seeded one expired), an expired one answers 403, and once refused it is
// signed afresh when the message is read again. Keys starting "_" and SMTP passwords never leave the backend. Main loop
// only.
class MailboxReplies {
 public:
  // `contentUrl`: where "/mail-content/" is served, without a trailing slash.
  MailboxReplies(SeedStore& store, std::string contentUrl);

  // A request under "/go-api/email-aliases", "/go-api/email-messages" or "/go-api/email/sending-identities".
  [[nodiscard]] test::FakeResponse answer(const test::FakeRequest& request);
  // GET "/mail-content/messages/<id>.html" and "/mail-content/attachments/<id>?expires=<ms>".
  [[nodiscard]] test::FakeResponse content(const test::FakeRequest& request);
  // GET "/mail-oauth/<provider>?state=<s>" and its ".../allow?state=<s>", as the browser opens them.
  [[nodiscard]] test::FakeResponse signInPage(const test::FakeRequest& request);

  static constexpr std::size_t kPageSize = 25;

 private:
  struct Stored {
    std::string contentType;
    std::string bytes;
    std::int64_t expiresMillis = 0;
    // The link expired and was refused: reading the message signs a fresh one.
    bool refused = false;
  };

  void prepareSeed();
  [[nodiscard]] Json presented(const Json& message) const;
  [[nodiscard]] std::string signedLink(const std::string& attachmentId, std::int64_t expiresMillis) const;
  void resignExpiredLinks(const std::string& messageId);
  [[nodiscard]] Json attachmentsOf(const std::string& messageId, const Json& given);

  [[nodiscard]] test::FakeResponse aliases(const test::FakeRequest& request, const std::vector<std::string>& rest);
  [[nodiscard]] test::FakeResponse mailOfAlias(const test::FakeRequest& request, const std::string& localPart,
                                               const std::vector<std::string>& rest);
  [[nodiscard]] test::FakeResponse message(const test::FakeRequest& request, const std::vector<std::string>& rest);
  [[nodiscard]] test::FakeResponse identities(const test::FakeRequest& request, const std::vector<std::string>& rest);

  [[nodiscard]] test::FakeResponse listMessages(const std::string& localPart, const test::FakeRequest& request) const;
  [[nodiscard]] test::FakeResponse batch(const std::string& localPart, const Json& body);
  [[nodiscard]] test::FakeResponse saveDraft(const std::string& localPart, const std::string& draftId,
                                             const Json& body);
  [[nodiscard]] test::FakeResponse send(const std::string& messageId, const Json& body);

  SeedStore& store_;
  std::string contentUrl_;
  std::map<std::string, Stored> attachments_;
  // Sign-ins started and not yet allowed: their provider by state.
  std::map<std::string, std::string> signIns_;
  std::uint64_t next_ = 1;
};

// Whether the company can send mail of its own: it has an active general address or a default sending identity.
[[nodiscard]] bool companyHasSendFromAddress(const SeedStore& store);

// Answers the mail routes on `rest` (signed-in requests only; "/mail-content/" for anyone) from `store`, which must
// outlive the backend's routes. Registered after the seed's routes, so that these win.
void serveMailbox(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn);

}  // namespace tessarel::devbackend
