// The demo company's mailbox on the development backend: its seed, read through the backend's replies, and the
// application's mailbox state driven against the whole backend, signed in as the demo account.

#include "tools/dev_backend/mailbox_replies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/auth_controller.h"
#include "app/core/auth_controller_provider_seam.h"
#include "app/core/cloud_clients.h"
#include "platform/http/http_transport.h"
#include "platform/identity/credential_store.h"
#include "platform/state/global_provider_container.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/config/config.h"
#include "shared/src/mailbox/models/email_alias_view.h"
#include "shared/src/mailbox/providers/email_aliases_notifier.h"
#include "shared/src/mailbox/providers/mailbox_notifier.h"
#include "shared/src/mailbox/providers/sending_identities_notifier.h"
#include "tests/support/run_loop.h"
#include "tools/dev_backend/dev_backend.h"

namespace tessarel::devbackend::mailbox_replies_test {
namespace {

using test::runUntilComplete;

// Limit passed to each wait on the loopback backend. It bounds one step at a time, not a whole
// test.
constexpr auto kMailboxBound = std::chrono::seconds(20);
const std::filesystem::path kMailboxSeed = TESSAREL_DEV_BACKEND_SEED;

// The backend's replies over the seed alone, without a server.
class MailboxSeedTest : public testing::Test {
 protected:
  // Goes through the same entry point as a routed request, with path and rawPath equal because no
  // path here needs decoding. A status other than 200 is recorded as a failure that names the path
  // and body, and the test goes on to parse whatever came back, so this helper suits replies that
  // are expected to succeed.
  Json get(const std::string& rawPath, std::map<std::string, std::string> query = {}) {
    test::FakeRequest request{.method = "GET", .path = rawPath, .rawPath = rawPath, .queryParams = std::move(query)};
    const test::FakeResponse response = replies_.answer(request);
    EXPECT_EQ(response.status, 200u) << rawPath << ": " << response.body;
    return Json::parse(response.body);
  }
  // Counts a folder by walking its pages. The first request carries no "after", later ones pass
  // back the cursor of the page before, and an empty nextCursor ends the walk. A folder of
  // kPageSize + 1 messages therefore takes two requests, and the total stays right whatever the
  // page size is.
  std::size_t folderSize(const std::string& folder, const std::string& localPart = "enquiries") {
    std::size_t total = 0;
    std::string cursor;
    do {
      std::map<std::string, std::string> query{{"folder", folder}};
      if (!cursor.empty()) query["after"] = cursor;
      const Json page = get("/go-api/email-aliases/" + localPart + "/messages", query);
      total += page["messages"].size();
      cursor = page["nextCursor"].get<std::string>();
    } while (!cursor.empty());
    return total;
  }

  // GET of an address this backend handed out, as the client sends it.
  test::FakeResponse fetch(const std::string& url) {
    EXPECT_TRUE(url.starts_with(kContentUrl)) << url;
    const std::string local = url.substr(std::string(kContentUrl).size());
    const std::size_t mark = local.find('?');
    // Without a question mark, mark is npos and substr takes the whole rest as the path.
    test::FakeRequest request{.method = "GET", .rawPath = local.substr(0, mark)};
    if (mark != std::string::npos) {
      std::stringstream query(local.substr(mark + 1));
      for (std::string pair; std::getline(query, pair, '&');) {
        const std::size_t equals = pair.find('=');
        // A pair without an equals sign becomes a key with an empty value. Nothing is
        // percent-decoded, so keys and values reach the replies as they stand in the address.
        request.queryParams[pair.substr(0, equals)] = equals == std::string::npos ? "" : pair.substr(equals + 1);
      }
    }
    // Sign-in pages and stored content have separate handlers, and the path's prefix decides
    // between them. The response is returned unchecked so that tests can assert refusals such as
    // 403 and 400.
    return request.rawPath.starts_with("/mail-oauth/") ? replies_.signInPage(request) : replies_.content(request);
  }
  // Leaves the status to the caller, unlike get. A call without a body sends an empty JSON object,
  // not an empty string.
  test::FakeResponse post(const std::string& path, const Json& body = Json::object()) {
    return replies_.answer(test::FakeRequest{.method = "POST", .path = path, .rawPath = path, .body = body.dump()});
  }

  // Base of the addresses that the replies hand out. fetch strips it and calls the replies
  // directly, so no connection is made to it.
  static constexpr const char* kContentUrl = "http://127.0.0.1:1";
  // Declared before replies_, which is built on it, as members are initialised in the order of
  // declaration. GoogleTest makes a new fixture for each test, so each one loads the seed afresh
  // and changes do not carry over to the next.
  SeedStore store_ = SeedStore::load(kMailboxSeed / "records");
  MailboxReplies replies_{store_, kContentUrl};
};

TEST_F(MailboxSeedTest, TheCompanyHasTwoActiveAddressesAndMailInEveryFolder) {
  const Json list = get("/go-api/email-aliases");
  EXPECT_EQ(list["scope"], "company");
  EXPECT_EQ(list["domain"], "mail.harbourline.example.com");
  // Parsing through the application's own model checks that the reply has the shape the client
  // reads, not just that the values are there.
  std::vector<EmailAliasView> aliases;
  for (const Json& each : list["aliases"]) aliases.push_back(EmailAliasView::fromJson(each));
  // Three entries for two active addresses: the revoked one stays in the list, in last place.
  ASSERT_EQ(aliases.size(), 3u);
  EXPECT_EQ(aliases[0].localPart, "enquiries");
  EXPECT_EQ(aliases[0].target, EmailAliasTarget::enquiry);
  EXPECT_EQ(aliases[1].label, "Invoices");
  EXPECT_EQ(aliases[1].target, EmailAliasTarget::invoice);
  EXPECT_FALSE(aliases[0].blockedSenders.empty());
  EXPECT_FALSE(aliases[1].blockedSenders.empty());
  EXPECT_EQ(aliases[2].status, EmailAliasStatus::revoked);

  // An inbox longer than one page makes folderSize follow at least one cursor, so paging is
  // covered here too.
  EXPECT_GT(folderSize("inbox"), MailboxReplies::kPageSize) << "more than one page";
  for (const char* folder : {"starred", "scheduled", "drafts", "sent", "trash", "all"}) {
    EXPECT_GT(folderSize(folder), 0u) << folder;
  }
  EXPECT_EQ(folderSize("scheduled"), 1u);
  EXPECT_GT(folderSize("inbox", "accounts"), 0u);
  // The trash is added separately to the enquiries total, while the accounts address contributes
  // its "all" folder alone.
  EXPECT_GE(folderSize("all") + folderSize("trash") + folderSize("all", "accounts"), 60u);

  const Json labels = get("/go-api/email-aliases/enquiries/labels");
  EXPECT_EQ(labels["labels"].size(), 2u);
  const Json counts = get("/go-api/email-aliases/enquiries/counts");
  EXPECT_GT(counts["inboxUnread"].get<int>(), 0);
  // Has to agree with the one message that the scheduled folder lists above.
  EXPECT_EQ(counts["scheduled"], 1);
  // A thread is asked for by the id of a message, and the reply holds the whole conversation, here
  // three messages with the first linked to an assessment.
  const Json thread = get("/go-api/email-messages/msg-thread-2/thread");
  EXPECT_EQ(thread["messages"].size(), 3u);
  EXPECT_EQ(thread["messages"][0]["assessmentId"], "asm-1001");
}

TEST_F(MailboxSeedTest, BatchesDraftsAndSendsChangeTheStore) {
  // Hides the fixture's post inside this test. It takes the method as an argument and returns the
  // response unchecked, since some of the calls below are meant to be refused.
  const auto post = [this](const std::string& method, const std::string& path, const Json& body) {
    test::FakeRequest request{.method = method, .path = path, .rawPath = path, .body = body.dump()};
    return replies_.answer(request);
  };
  const std::size_t inbox = folderSize("inbox");
  // An unknown id does not fail the batch: of the three ids sent, "nope" is passed over and the
  // count is 2. The inbox must then shrink by the same 2, which shows that the count reflects what
  // changed in the store.
  EXPECT_EQ(post("POST", "/go-api/email-aliases/enquiries/messages/batch",
                 Json{{"messageIds", {"msg-thread-3", "msg-thread-1", "nope"}}, {"op", "archive"}})
                .body,
            R"({"updated":2})");
  EXPECT_EQ(folderSize("inbox"), inbox - 2);
  // An unknown operation is refused as a whole with 400, in contrast to the unknown message id
  // above, which was skipped.
  EXPECT_EQ(
      post("POST", "/go-api/email-aliases/enquiries/messages/batch", Json{{"messageIds", {"x"}}, {"op", "x"}}).status,
      400u);

  // The extra pair of braces around the attachment makes "attachments" an array with one object in
  // it. With one pair fewer the three pairs would become a single JSON object.
  const test::FakeResponse drafted =
      post("POST", "/go-api/email-aliases/enquiries/drafts",
           Json{{"toAddresses", {"priya@example.com"}},
                {"subject", "Quote"},
                {"attachments", {{{"filename", "a.txt"}, {"contentBase64", "aGk="}, {"contentType", "text/plain"}}}}});
  ASSERT_EQ(drafted.status, 200u);
  const Json draft = Json::parse(drafted.body)["message"];
  EXPECT_EQ(draft["status"], "DRAFT");
  // The size counts decoded bytes, not base64 characters: "aGk=" is four characters long but
  // stands for the two bytes of "hi".
  EXPECT_EQ(draft["attachments"][0]["size"], 2);
  const std::string id = draft["messageId"];
  const test::FakeResponse sent = post("POST", "/go-api/email-messages/" + id + "/send", Json::object());
  EXPECT_EQ(Json::parse(sent.body)["status"], "sent");
  EXPECT_EQ(post("POST", "/go-api/email-messages/" + id + "/send", Json::object()).status, 409u) << "sent once";
  // The draft was stored after the seeded messages and must still head the sent folder, so this
  // checks the order of the listing as well as the move.
  const Json page = get("/go-api/email-aliases/enquiries/messages", {{"folder", "sent"}});
  EXPECT_EQ(page["messages"][0]["messageId"], id);

  // The link was taken from the reply to the draft, before the send, and must still open
  // afterwards with the decoded content.
  EXPECT_EQ(fetch(draft["attachments"][0]["downloadUrl"]).body, "hi");
}

// The order of the steps carries the meaning. Reading the message again before the link has been
// refused returns the same link; fetching it answers 403; the read after that refusal hands out a
// new one. Moving the fetch ahead of the first read would no longer show that reading alone does
// not renew a link.
TEST_F(MailboxSeedTest, AnExpiredAttachmentLinkIsRefusedUntilTheMessageIsReadAgain) {
  // Takes the first attachment, so it may be called just for messages that have one.
  const auto linkOf = [](const Json& message) { return message["attachments"][0]["downloadUrl"].get<std::string>(); };
  EXPECT_EQ(fetch(linkOf(get("/go-api/email-messages/msg-054"))).status, 200u) << "a link within its hour";

  const Json listed = get("/go-api/email-aliases/accounts/messages", {{"folder", "inbox"}});
  std::string stale;
  for (const Json& message : listed["messages"]) {
    // The link is read from the one message wanted, as others on the page need not have an
    // attachment.
    if (message["messageId"] == "msg-063") stale = linkOf(message);
  }
  // Stops the test if msg-063 is not on the first page of the folder, as there would be no link to
  // follow.
  ASSERT_FALSE(stale.empty());
  EXPECT_EQ(linkOf(get("/go-api/email-messages/msg-063")), stale) << "until the link is refused";
  EXPECT_EQ(fetch(stale).status, 403u);
  const std::string renewed = linkOf(get("/go-api/email-messages/msg-063"));
  EXPECT_NE(renewed, stale);
  const test::FakeResponse opened = fetch(renewed);
  EXPECT_EQ(opened.status, 200u);
  EXPECT_NE(opened.body.find("Statement for March"), std::string::npos);
  // Renewing does not bring the old address back to life: after the new link has opened, the old
  // one still answers 403.
  EXPECT_EQ(fetch(stale).status, 403u) << "the old signature holds no more";
  EXPECT_EQ(linkOf(get("/go-api/email-messages/msg-063")), renewed) << "a valid link is kept";
}

// The body is fetched through its own htmlUrl, as a client would do, because the substitution
// shows in the served HTML.
TEST_F(MailboxSeedTest, ASeededBodyNamesThisBackendForItsOwnContent) {
  const std::string html = fetch(get("/go-api/email-messages/msg-062")["htmlUrl"]).body;
  // The image address begins with the base given to the replies' constructor, so a backend on
  // another port would serve the same seed with its own address in it.
  EXPECT_NE(html.find("src=\"http://127.0.0.1:1/mail-content/beacon/image.png\""), std::string::npos) << html;
  // Two opening braces in the served text would mean that a placeholder was left unfilled.
  EXPECT_EQ(html.find("{{"), std::string::npos);
}

// Follows the whole sign-in: start issues a state and an address, the page at that address offers
// an allow link with the state, and following the link adds the identity.
TEST_F(MailboxSeedTest, TheSignInPageAllowsOnceAndAddsAnActiveIdentity) {
  const Json started = Json::parse(post("/go-api/email/sending-identities/oauth/microsoft/start").body);
  const std::string authUrl = started["authUrl"];
  EXPECT_TRUE(authUrl.starts_with("http://127.0.0.1:1/mail-oauth/microsoft?state=")) << authUrl;
  const test::FakeResponse page = fetch(authUrl);
  EXPECT_EQ(page.status, 200u);
  EXPECT_NE(page.body.find("/mail-oauth/microsoft/allow?state="), std::string::npos) << page.body;
  const std::string allow =
      "http://127.0.0.1:1/mail-oauth/microsoft/allow?state=" + started["state"].get<std::string>();
  // A state belongs to the provider it was issued for. The refusal must not use it up either,
  // since the right provider's page accepts the same state in the next step.
  EXPECT_EQ(fetch("http://127.0.0.1:1/mail-oauth/google/allow?state=" + started["state"].get<std::string>()).status,
            400u)
      << "another provider's page";
  EXPECT_EQ(fetch(allow).status, 200u);
  EXPECT_EQ(fetch(allow).status, 400u) << "allowed once";
  const Json list = get("/go-api/email/sending-identities")["sendingIdentities"];
  // Two identities come from the seed, so the new one is the third, at index 2.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2]["kind"], "OAUTH_MICROSOFT");
  EXPECT_EQ(list[2]["status"], "ACTIVE");
}

TEST_F(MailboxSeedTest, AddressesAreOfferedClaimedRenamedAndBlockedAndAnSmtpTestFailsOnAnInvalidHost) {
  const auto send = [this](const std::string& method, const std::string& path, const Json& body) {
    return replies_.answer(test::FakeRequest{.method = method, .path = path, .rawPath = path, .body = body.dump()});
  };
  const auto available = [this](const std::string& localPart) {
    return get("/go-api/email-aliases/availability", {{"localPart", localPart}});
  };
  // The whole object is compared, so an extra or missing field in the reply fails too.
  EXPECT_EQ(available("enquiries"), Json::parse(R"({"available": false, "reason": "taken"})"));
  EXPECT_EQ(available("general"), Json::parse(R"({"available": false, "reason": "taken"})")) << "revoked, still used";
  EXPECT_EQ(available("jobs")["available"], true);
  // The name is free but malformed, so availability also depends on the form of the local part.
  EXPECT_EQ(available("Jobs!")["available"], false);

  // The revoked "general" address does not stand in the way of this claim, although its local part
  // stays taken.
  const test::FakeResponse claimed =
      send("POST", "/go-api/email-aliases",
           Json{{"label", "Company general"}, {"target", "general"}, {"localPart", "jobs"}});
  ASSERT_EQ(claimed.status, 200u) << claimed.body;
  EXPECT_EQ(Json::parse(claimed.body)["address"], "jobs@mail.harbourline.example.com");
  // "jobs2" is a free name. The conflict comes from the purpose, which the address claimed just
  // before now holds.
  EXPECT_EQ(send("POST", "/go-api/email-aliases", Json{{"target", "general"}, {"localPart", "jobs2"}}).status, 409u)
      << "one active address per purpose";
  // A clash on renaming gives the same status as the one above, so the message text is checked to
  // tell the two apart.
  const test::FakeResponse clash = send("PATCH", "/go-api/email-aliases/jobs", Json{{"localPart", "enquiries"}});
  EXPECT_EQ(clash.status, 409u);
  EXPECT_NE(clash.body.find("already taken"), std::string::npos) << clash.body;
  ASSERT_EQ(send("PATCH", "/go-api/email-aliases/jobs", Json{{"localPart", "careers"}}).status, 200u);
  EXPECT_EQ(available("jobs")["available"], true) << "the old name is free again";
  // The address is now reached under its new local part, as the rename changed the name used in
  // the path.
  ASSERT_EQ(send("PATCH", "/go-api/email-aliases/careers", Json{{"blockedSenders", {"@spam.example"}}}).status, 200u);
  // Looks into the store itself under the new name, which shows that the record's key moved with
  // the rename and that the list was saved.
  EXPECT_EQ(store_.find("emailAliases", "careers")->at("blockedSenders"), Json::parse(R"(["@spam.example"])"));

  const test::FakeResponse created = send("POST", "/go-api/email/sending-identities",
                                          Json{{"fromAddress", "office@harbourline.example.com"},
                                               {"smtpHost", "smtp.invalid.example"},
                                               {"smtpPort", 465},
                                               {"smtpUsername", "office"},
                                               {"smtpSecurity", "ssl_tls"},
                                               {"smtpPassword", "pw"}});
  // Creating the identity succeeds although its host cannot be reached. The connection failure
  // shows in the separate test call below.
  ASSERT_EQ(created.status, 200u) << created.body;
  const std::string id = Json::parse(created.body)["sendingIdentity"]["id"];
  const test::FakeResponse tested = send("POST", "/go-api/email/sending-identities/" + id + "/test", Json::object());
  EXPECT_EQ(tested.status, 422u);
  EXPECT_NE(tested.body.find("Could not connect to smtp.invalid.example."), std::string::npos) << tested.body;
  // A failed test does more than answer 422: it also leaves the identity marked ERROR in the
  // store.
  EXPECT_EQ(store_.find("sendingIdentities", id)->at("status"), "ERROR");
}

TEST_F(MailboxSeedTest, TheCompanySendsFromAnActiveGeneralAddressOrADefaultIdentity) {
  struct Case {
    const char* label;
    const char* generalStatus;
    bool identityDefault;
    bool sends;
  };
  // Each case sets both values, so none depends on what the previous one left in the store. Either
  // condition is enough: a revoked address with a default identity sends, an active address
  // without one sends, and with neither the answer is false.
  for (const Case& c :
       {Case{"the seed: a default identity", "revoked", true, true}, Case{"neither", "revoked", false, false},
        Case{"the general address alone", "active", false, true}}) {
    ASSERT_NE(store_.update("emailAliases", "general", Json{{"status", c.generalStatus}}), nullptr);
    ASSERT_NE(store_.update("sendingIdentities", "sid-office-smtp", Json{{"isDefault", c.identityDefault}}), nullptr);
    EXPECT_EQ(companyHasSendFromAddress(store_), c.sends) << c.label;
  }
}

TEST_F(MailboxSeedTest, IdentitiesNeverShowTheirPasswords) {
  const Json list = get("/go-api/email/sending-identities");
  ASSERT_EQ(list["sendingIdentities"].size(), 2u);
  EXPECT_EQ(list["sendingIdentities"][0]["kind"], "SMTP");
  EXPECT_EQ(list["sendingIdentities"][0]["status"], "ACTIVE");
  EXPECT_EQ(list["sendingIdentities"][1]["kind"], "OAUTH_GOOGLE");
  EXPECT_EQ(list["sendingIdentities"][1]["status"], "ERROR");
  EXPECT_GE(get("/go-api/email/sending-identities/smtp-presets")["presets"].size(), 3u);
  // The two raw literals join into one JSON body. The password is a distinctive string so that it
  // can be searched for in the replies.
  test::FakeRequest create{.method = "POST",
                           .path = "/go-api/email/sending-identities",
                           .rawPath = "/go-api/email/sending-identities",
                           .body =
                               R"({"fromAddress":"a@b.com","displayName":"A","smtpHost":"smtp.b.invalid",)"
                               R"("smtpPort":465,"smtpUsername":"a","smtpSecurity":"ssl_tls","smtpPassword":"pw-9"})"};
  const test::FakeResponse created = replies_.answer(create);
  ASSERT_EQ(created.status, 200u);
  // The raw text is searched instead of one field, so the password would be found under whatever
  // name it appeared. The reply to the creation and the later listing are both checked.
  EXPECT_EQ(created.body.find("pw-9"), std::string::npos);
  EXPECT_EQ(get("/go-api/email/sending-identities").dump().find("pw-9"), std::string::npos);
}

// The application's own sign-in and mailbox state over the whole backend on loopback.
class MailboxOnDevBackendTest : public testing::Test {
 protected:
  // The order matters. The deployment settings point at the backend before the clients configure
  // themselves from them, the clients are configured before the sign-in, and the auth controller
  // reads the session last, once the seam and the global container are in place.
  MailboxOnDevBackendTest() {
    useDeploymentSettings(backend.deployment());
    // The factory returns this same in-memory store on each call, so credentials are shared
    // between its users and the machine's own credential store is left alone.
    auto store = std::make_shared<platform::MemoryCredentialStore>();
    auto clients = CloudClients::create({.storeFactory = [store] { return store; }, .launcher = {}, .configText = {}});
    CloudClients::install(clients);
    runUntilComplete(clients->configureForCurrentEnvironment(), kMailboxBound);
    runUntilComplete(clients->identity()->signIn(backend.demoEmail(), backend.demoPassword()), kMailboxBound);
    AuthControllerProviderSeam::install();
    platform::setGlobalProviderContainer(container);
    runUntilComplete(container.notifier(authControllerProvider).initializeFromSession(), kMailboxBound);
  }
  // Undoes the process-wide settings so that later tests in the same binary do not see them. The
  // body runs before the members are destroyed, so the container and the backend still exist while
  // the subscriptions are released.
  ~MailboxOnDevBackendTest() override {
    subscriptions.clear();
    platform::clearGlobalProviderContainer();
    installAuthControllerSeam(nullptr);
    CloudClients::install(nullptr);
    useBuiltInDeploymentSettings();
  }

  // Keeps the subscription for the length of the test and returns the notifier to drive. The
  // callback does nothing because the tests read the state themselves after each step.
  template <class P>
  typename P::Notifier& listened(const P& provider) {
    subscriptions.push_back(container.listen(provider, [](const typename P::Value*, const typename P::Value&) {}));
    return container.notifier(provider);
  }

  // Declared first and therefore destroyed last, after the subscriptions and the container whose
  // notifiers talk to it.
  DevBackend backend{{.seedDir = TESSAREL_DEV_BACKEND_SEED}};
  platform::ProviderContainer container;
  std::vector<platform::ProviderSubscription> subscriptions;
};

TEST_F(MailboxOnDevBackendTest, TheNotifiersPageThreadMarkBatchAndSendAgainstTheBackend) {
  (void)listened(emailAliasesProvider);
  const EmailAliasesState aliases = runUntilComplete(container.future(emailAliasesProvider), kMailboxBound);
  ASSERT_TRUE(aliases.isCompany());
  // Dereferenced without a check, so the seed has to keep an address for enquiries.
  const std::string localPart = aliases.aliasFor(EmailAliasTarget::enquiry)->localPart;
  (void)listened(sendingIdentitiesProvider);
  const SendingIdentitiesState identities =
      runUntilComplete(container.future(sendingIdentitiesProvider), kMailboxBound);
  EXPECT_TRUE(identities.identities.front().isDefault);

  MailboxNotifier& mailbox = listened(mailboxProvider);
  // Reads the container anew on each call, so a check made after an operation sees the state which
  // that operation left.
  const auto state = [this]() -> const MailboxState& { return container.read(mailboxProvider); };
  runUntilComplete(mailbox.listMessages(localPart, false, MailboxFolder::inbox, "", "", false), kMailboxBound);
  EXPECT_EQ(state().messages.size(), MailboxReplies::kPageSize);
  ASSERT_FALSE(state().nextCursor.empty());
  ASSERT_TRUE(state().counts);
  EXPECT_EQ(state().labels.size(), 2u);
  // The same call with true as its second argument adds the next page to the first instead of
  // replacing it. The empty cursor afterwards means that the seeded inbox fits in two pages.
  runUntilComplete(mailbox.listMessages(localPart, true, MailboxFolder::inbox, "", "", false), kMailboxBound);
  EXPECT_GT(state().messages.size(), MailboxReplies::kPageSize);
  EXPECT_TRUE(state().nextCursor.empty());

  runUntilComplete(mailbox.loadThread("msg-thread-3"), kMailboxBound);
  EXPECT_EQ(state().threadMessages.size(), 3u);
  ASSERT_TRUE(state().selectedMessage);
  EXPECT_TRUE(state().selectedMessage->isUnread());
  // Copied as a number, since the counts in the state are replaced by the refresh below.
  const std::int64_t unread = state().counts->inboxUnread;
  runUntilComplete(mailbox.markRead("msg-thread-3"), kMailboxBound);
  // Fetches the counts again after the message is marked, so the drop by one is checked against
  // what the backend reports.
  runUntilComplete(mailbox.refreshMetadata(), kMailboxBound);
  EXPECT_EQ(state().counts->inboxUnread, unread - 1);
  const std::string html = state().selectedMessage->htmlUrl;
  // Sent outside the signed client, as a web view loading the body would have no token to add.
  const platform::HttpRawResponse page = runUntilComplete(
      HttpClientWrapper::sendUnsigned(platform::HttpRequest{.method = "GET", .url = html}), kMailboxBound);
  EXPECT_EQ(page.statusCode, 200) << "the HTML body is fetched without credentials";

  // Taken before the batch. Two selected messages must leave the loaded list without listing the
  // folder again, and the selection must end up empty so that a later batch does not act on them.
  const std::size_t listed = state().messages.size();
  mailbox.toggleMessageSelection(state().messages[0].messageId);
  mailbox.toggleMessageSelection(state().messages[1].messageId);
  runUntilComplete(mailbox.batchApply(MailboxBatchOp::trash), kMailboxBound);
  EXPECT_EQ(state().messages.size(), listed - 2);
  EXPECT_TRUE(state().selection.empty());

  MailboxDraftInput input;
  input.toAddresses = {"priya@example.com"};
  input.subject = "Your quote";
  input.bodyText = "Please find the quote below.";
  input.sendingIdentityId = "";
  const MailboxMessage draft = runUntilComplete(mailbox.createDraft(input, localPart), kMailboxBound);
  EXPECT_EQ(runUntilComplete(mailbox.sendDraft(draft.messageId), kMailboxBound), "sent");
  // Lists with false again, which replaces the inbox messages, so index 0 below is the head of the
  // sent folder.
  runUntilComplete(mailbox.listMessages(localPart, false, MailboxFolder::sent, "", "", false), kMailboxBound);
  ASSERT_FALSE(state().messages.empty());
  EXPECT_EQ(state().messages[0].messageId, draft.messageId);
  EXPECT_EQ(state().messages[0].subject, "Your quote");
}

}  // namespace
}  // namespace tessarel::devbackend::mailbox_replies_test
