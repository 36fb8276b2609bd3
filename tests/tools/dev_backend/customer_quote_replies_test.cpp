/*
 * Drives CustomerQuoteReplies over a freshly loaded seed and reads the results back through the
 * shared quote model. The replies object and the fixture work on the same store, so a test
 * performs an action by uid, reads the quote again and compares its status, link, line items and
 * total. Refused actions are told by their status code: 400 for unusable input, 404 for an unknown
 * quote and 409 for a state that does not allow the action.
 */
#include "tools/dev_backend/customer_quote_replies.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shared/src/models/customer_quote.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/linked_project_summary.h"

namespace tessarel::devbackend::customer_quote_replies_test {
namespace {

const std::filesystem::path kSeed = TESSAREL_DEV_BACKEND_SEED;

class CustomerQuoteRepliesTest : public testing::Test {
 protected:
  SeedStore store_ = SeedStore::load(kSeed / "records");
  // Constructed from store_, so it has to be declared after it.
  CustomerQuoteReplies replies_{store_};

  // The id must exist, because the result of find is dereferenced directly. The quote is parsed
  // anew on each call; one read earlier keeps its old values.
  CustomerQuote quote(const std::string& id) {
    return CustomerQuote::fromJson(store_.expanded("customerQuotes", *store_.find("customerQuotes", id)));
  }
};

TEST_F(CustomerQuoteRepliesTest, TheSeedHoldsEveryStatusInAustralianDollarsAndReadsAsQuotes) {
  const std::pair<const char*, CustomerQuoteStatus> seeded[] = {
      {"cq-1001-1", CustomerQuoteStatus::draft},     {"cq-1001-2", CustomerQuoteStatus::superseded},
      {"cq-1001-3", CustomerQuoteStatus::sent},      {"cq-1001-4", CustomerQuoteStatus::declined},
      {"cq-1001-5", CustomerQuoteStatus::cancelled}, {"cq-1002-1", CustomerQuoteStatus::accepted},
      {"cq-1003-1", CustomerQuoteStatus::accepted}};
  for (const auto& [id, status] : seeded) {
    const CustomerQuote read = quote(id);
    EXPECT_EQ(read.status, status) << id;
    EXPECT_EQ(read.currency, "AUD") << id;
    EXPECT_FALSE(read.lineItems.empty()) << id;
  }
  EXPECT_EQ(quote("cq-1001-3").revision, 2);
  EXPECT_EQ(quote("cq-1001-3").files.size() + quote("cq-1001-3").images.size(), 3u);
  EXPECT_TRUE(quote("cq-1001-4").declineReason);
  // The project member is there in both cases: an object once a project is linked, and null before
  // that.
  EXPECT_TRUE(replies_.project("asm-1002").body->at("project").is_object());
  EXPECT_TRUE(replies_.project("asm-1003").body->at("project").is_null());
}

TEST_F(CustomerQuoteRepliesTest, ACreatedQuoteIsSentByLinkAndAServerEmailHasNoMailbox) {
  const CustomerQuoteReply created =
      replies_.create("asm-1001", Json::parse(R"({"title":"Gutters","customerName":"Priya",)"
                                              R"("lineItemUIDs":["li-1001-10"],"assessmentImageUIDs":["im1001-4"]})"));
  ASSERT_EQ(created.status, 200u);
  const std::string id = created.body->at("uid").get<std::string>();
  EXPECT_EQ(quote(id).status, CustomerQuoteStatus::draft);
  EXPECT_EQ(quote(id).images.size(), 1u);

  const CustomerQuoteReply linkOnly = replies_.act("send", id, Json::parse(R"({"delivery":"LINK_ONLY"})"));
  EXPECT_FALSE(linkOnly.body->contains("emailError"));
  EXPECT_EQ(quote(id).status, CustomerQuoteStatus::sent);
  EXPECT_EQ(quote(id).link, linkOnly.body->at("link").get<std::string>());

  const CustomerQuoteReply byServer = replies_.act("send", id, Json::parse(R"({"delivery":"SERVER_EMAIL"})"));
  EXPECT_FALSE(byServer.body->contains("emailError")) << "the seed's default identity sends it";
  // The same send succeeded a moment ago. Taking the default flag off the identity is what turns
  // the reply into an emailErrorCode, so the error is carried in the body.
  ASSERT_NE(store_.update("sendingIdentities", "sid-office-smtp", Json{{"isDefault", false}}), nullptr);
  const CustomerQuoteReply unsent = replies_.act("send", id, Json::parse(R"({"delivery":"SERVER_EMAIL"})"));
  EXPECT_EQ(unsent.body->at("emailErrorCode"), "no_send_from_address");
  EXPECT_EQ(replies_.create("asm-1001", Json::parse(R"({"title":""})")).status, 400u);
}

// Revising writes two quotes: a new draft with the next revision number, as many line items and no
// link, and the old one, which becomes superseded.
TEST_F(CustomerQuoteRepliesTest, ARevisionCopiesTheScopeIntoTheNextAndSupersedesTheQuote) {
  const CustomerQuoteReply revised = replies_.act("revise", "cq-1001-3", Json::object());
  ASSERT_EQ(revised.status, 200u);
  const CustomerQuote next = quote(revised.body->at("uid").get<std::string>());
  EXPECT_EQ(next.revision, 3);
  EXPECT_EQ(next.status, CustomerQuoteStatus::draft);
  EXPECT_EQ(next.lineItems.size(), quote("cq-1001-3").lineItems.size());
  EXPECT_FALSE(next.link);
  EXPECT_EQ(quote("cq-1001-3").status, CustomerQuoteStatus::superseded);
  EXPECT_EQ(replies_.act("revise", "cq-1001-5", Json::object()).status, 409u) << "a cancelled quote stays";
}

TEST_F(CustomerQuoteRepliesTest, ASentQuoteKeepsWhatWasSentAfterTheLineItemsChangeAndARevisionTakesTheNewPrice) {
  // Gives -1 both for an item that is not on the quote and for one without a unit price, which no
  // expected price equals.
  const auto priceOf = [](const CustomerQuote& read, const std::string& itemId) {
    for (const auto& item : read.lineItems) {
      if (item->id == itemId) return item->unitPrice.value_or(-1);
    }
    return -1.0;
  };
  const CustomerQuote sent = quote("cq-1001-3");
  ASSERT_EQ(sent.status, CustomerQuoteStatus::sent);
  EXPECT_EQ(priceOf(sent, "li-1001-06"), 68);
  ASSERT_NE(store_.update("lineItems", "li-1001-06", Json{{"unitPrice", 1250}}), nullptr);
  const CustomerQuote after = quote("cq-1001-3");
  EXPECT_EQ(priceOf(after, "li-1001-06"), 68) << "the sent scope is the quote's own";
  EXPECT_EQ(after.totalAmount, sent.totalAmount);

  const CustomerQuoteReply revised = replies_.act("revise", "cq-1001-3", Json::object());
  ASSERT_EQ(revised.status, 200u);
  const CustomerQuote next = quote(revised.body->at("uid").get<std::string>());
  EXPECT_EQ(priceOf(next, "li-1001-06"), 1250) << "a modification quotes today's price";
  ASSERT_TRUE(next.totalAmount && sent.totalAmount);
  // The unit price rises by 1250 - 68 = 1182 on a quantity of 14, which is 16548; divided by 1 -
  // 0.2 for the margin, the total grows by 20685.
  EXPECT_NEAR(*next.totalAmount - *sent.totalAmount, 14 * (1250 - 68) / (1 - 0.2), 0.01);
}

// Cancelling clears the link, so a resend afterwards is a conflict. A second project for asm-1003
// is one too, while an unknown quote gives 404.
TEST_F(CustomerQuoteRepliesTest, CancelDisablesTheLinkAndAProjectIsMadeOnce) {
  EXPECT_EQ(replies_.act("cancel", "cq-1001-3", Json::object()).status, 200u);
  EXPECT_EQ(quote("cq-1001-3").status, CustomerQuoteStatus::cancelled);
  EXPECT_FALSE(quote("cq-1001-3").link);
  EXPECT_EQ(replies_.act("resend", "cq-1001-3", Json::object()).status, 409u);
  const CustomerQuoteReply made = replies_.createProject("asm-1003");
  ASSERT_EQ(made.status, 200u);
  EXPECT_FALSE(LinkedProjectSummary::fromJson(*made.body).name.empty());
  EXPECT_EQ(replies_.createProject("asm-1003").status, 409u);
  EXPECT_EQ(replies_.act("send", "no-such", Json::object()).status, 404u);
}

}  // namespace
}  // namespace tessarel::devbackend::customer_quote_replies_test
