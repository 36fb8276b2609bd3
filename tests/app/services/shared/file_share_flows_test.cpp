/*
 * Checks how people are given, changed and taken off roles on assessment files, both one request
 * at a time and over a selection of files. Files are built from JSON and held by shared pointers,
 * and the code under test alters their roles in place once the server has accepted a change. Tests
 * therefore compare two things: the requests that the fake backend received, in order, and the
 * roles the file objects hold afterwards. The selection functions go through the files in order,
 * so an early failure leaves later files untouched.
 */
#include "app/services/shared/file_share_flows.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/services/api/assessment_file_user_role_api.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "tests/app/services/api/api_client_test_fixture.h"
#include "tests/shared/src/api/http_test_support.h"

namespace tessarel {
namespace {

constexpr const char* kInvite = "/go-api/user-roles/invite";

// A file whose roles are given as JSON.
std::shared_ptr<AssessmentFile> fileOf(const std::string& id, const std::string& roles) {
  // The id is pasted into the JSON as it is, so it must not need escaping. It also gives the name:
  // "a" becomes "a.pdf".
  return std::make_shared<AssessmentFile>(AssessmentFile::fromJson(
      Json::parse(R"({"id":")" + id + R"(","name":")" + id + R"(.pdf","userRoles":)" + roles + "}")));
}

std::string roleJson(const std::string& id, const std::string& userId, const std::string& role) {
  return R"({"id":")" + id + R"(","role":")" + role + R"(","user":{"id":")" + userId + R"(","email":")" + userId +
         R"(@example.com"}})";
}

// "<role id>:<user id>:<role>" for each role of the file.
std::vector<std::string> rolesOf(const AssessmentFile& file) {
  std::vector<std::string> shown;
  for (const auto& role : file.userRoles) {
    // A missing id, user or role shows as "-", so incomplete roles can be listed without reading
    // an empty value.
    shown.push_back(role->id.value_or("-") + ":" + (role->user ? role->user->id.value_or("-") : "-") + ":" +
                    (role->role ? std::string(role->role->toJson()) : "-"));
  }
  return shown;
}

class FileShareFlowsTest : public test::ApiClientTest {
 protected:
  // Each request as "METHOD raw path body".
  [[nodiscard]] std::vector<std::string> sent() const {
    // The raw path keeps its percent signs, which makes the encoding of ids visible. A request
    // without a body leaves a space at the end of its line.
    std::vector<std::string> lines;
    for (const auto& request : backend_.requests())
      lines.push_back(request.method + " " + request.rawPath + " " + request.body);
    return lines;
  }
  // One reply for each expected invite, in order. The given role is the one the server is said to
  // have created.
  void answerInvites(const std::vector<std::string>& roles) {
    std::vector<test::FakeResponse> replies;
    for (const auto& role : roles) replies.push_back(test::reply(201, role));
    backend_.script("POST", kInvite, replies);
  }
};

TEST_F(FileShareFlowsTest, EachRequestGoesToItsRouteWithEncodedIdsAndAny2xxChangesTheFileAtOnce) {
  // The space and the slash are there on purpose: an id put into a path has to be encoded, while
  // one sent in a body has to stay as it is.
  auto file = fileOf("f 1", "[" + roleJson("r/1", "u-1", "VIEWER") + "]");
  AssessmentFileUserRoleApi roles(client_);
  const std::shared_ptr<UserRole> held = file->userRoles.front();

  // The route is registered with the plain slash, although the request goes out with %2F, as the
  // list of sent requests shows.
  backend_.respond("PATCH", "/go-api/user-roles/r/1/role", 204, "");
  test::runUntilComplete(roles.updateAssessmentFileUserRole(held, Role::editor));
  EXPECT_EQ(rolesOf(*file), (std::vector<std::string>{"r/1:u-1:EDITOR"})) << "before any reload";

  answerInvites({roleJson("r-2", "u-2", "ADMIN")});
  auto person = std::make_shared<User>(std::optional<std::string>("u-2"), std::optional<std::string>("u-2@ex.com"));
  const auto added = test::runUntilComplete(roles.addAssessmentFileUser(file, Role::admin, person));
  // The role handed back carries the id from the server's reply, which a later removal needs for
  // its path.
  EXPECT_EQ(added->id, "r-2");

  // A 202 with an empty body counts as success just like the 204 above, and the role leaves the
  // file at once.
  backend_.respond("DELETE", "/go-api/user-roles/r/1", 202, "");
  test::runUntilComplete(roles.removeAssessmentFileUser(file, held));
  EXPECT_EQ(rolesOf(*file), (std::vector<std::string>{"r-2:u-2:ADMIN"}));
  // The file id travels in the invite's body and keeps its space, whereas the slash of the role id
  // turns into %2F in both paths.
  EXPECT_EQ(sent(),
            (std::vector<std::string>{
                R"(PATCH /go-api/user-roles/r%2F1/role {"role":"EDITOR"})",
                R"(POST /go-api/user-roles/invite {"entityId":"f 1","targetEmail":"u-2@ex.com","role":"ADMIN"})",
                "DELETE /go-api/user-roles/r%2F1 "}));

  // A refused change leaves the file as it was.
  backend_.respond("DELETE", "/go-api/user-roles/r-2", 400, R"({"error":"no"})");
  EXPECT_ANY_THROW(test::runUntilComplete(roles.removeAssessmentFileUser(file, file->userRoles.front())));
  EXPECT_EQ(rolesOf(*file), (std::vector<std::string>{"r-2:u-2:ADMIN"}));
}

TEST_F(FileShareFlowsTest, APersonWithoutAnAddressIsRefusedAndNothingIsSent) {
  auto file = fileOf("f1", "[]");
  // An absent e-mail and an empty one are refused alike.
  for (const auto& person :
       {std::make_shared<User>(std::optional<std::string>("u-4")),
        std::make_shared<User>(std::optional<std::string>("u-4"), std::optional<std::string>(""))}) {
    EXPECT_STREQ(test::failureOf<std::invalid_argument>(
                     AssessmentFileUserRoleApi(client_).addAssessmentFileUser(file, Role::viewer, person))
                     .what(),
                 kFileShareEmailRequired);
    // The selection function refuses such a person with the same error as the single request.
    EXPECT_STREQ(
        test::failureOf<std::invalid_argument>(shareFilesWithUser(client_, {file}, person, Role::viewer)).what(),
        kFileShareEmailRequired);
  }
  // Covers all four attempts: the check comes before any traffic and before any change to the
  // file.
  EXPECT_TRUE(backend_.requests().empty());
  EXPECT_TRUE(file->userRoles.empty());
}

TEST_F(FileShareFlowsTest, TheRosterListsEachPersonOnceWithTheRoleOnTheFirstFileThatHasThem) {
  // u-2 is on both files and is listed as a-2, because file a comes first; b-1 is passed over. a-3
  // has no user and so does not appear.
  const SharedFiles files{
      fileOf("a", "[" + roleJson("a-1", "u-1", "OWNER") + "," + roleJson("a-2", "u-2", "VIEWER") +
                      R"(,{"id":"a-3","role":"ADMIN"}])"),
      fileOf("b", "[" + roleJson("b-1", "u-2", "EDITOR") + "," + roleJson("b-2", "u-3", "ADMIN") + "]")};
  std::vector<std::string> shown;
  for (const auto& role : sharedUsersOf(files)) shown.push_back(role->id.value_or("-"));
  EXPECT_EQ(shown, (std::vector<std::string>{"a-1", "a-2", "b-2"}));
}

TEST_F(FileShareFlowsTest, SharingASelectionUpdatesWhereThePersonHasARoleAndInvitesElsewhere) {
  // The person has a role on the first and third files and none on the second, so updates and an
  // invite have to alternate. The OWNER role on c is updated like any other.
  const SharedFiles files{fileOf("a", "[" + roleJson("a-1", "u-2", "VIEWER") + "]"), fileOf("b", "[]"),
                          fileOf("c", "[" + roleJson("c-1", "u-2", "OWNER") + "]")};
  backend_.respond("PATCH", "/go-api/user-roles/a-1/role", 200, "{}");
  backend_.respond("PATCH", "/go-api/user-roles/c-1/role", 200, "{}");
  answerInvites({roleJson("b-1", "u-2", "EDITOR")});
  auto person = std::make_shared<User>(std::optional<std::string>("u-2"), std::optional<std::string>("u-2@ex.com"));
  test::runUntilComplete(shareFilesWithUser(client_, files, person, Role::editor));
  // The requests follow the order of the files, with one for each file.
  EXPECT_EQ(sent(), (std::vector<std::string>{
                        R"(PATCH /go-api/user-roles/a-1/role {"role":"EDITOR"})",
                        R"(POST /go-api/user-roles/invite {"entityId":"b","targetEmail":"u-2@ex.com","role":"EDITOR"})",
                        R"(PATCH /go-api/user-roles/c-1/role {"role":"EDITOR"})"}));
  EXPECT_EQ(rolesOf(*files[0]), (std::vector<std::string>{"a-1:u-2:EDITOR"}));
  EXPECT_EQ(rolesOf(*files[1]), (std::vector<std::string>{"b-1:u-2:EDITOR"}));
}

TEST_F(FileShareFlowsTest, TheFirstFailureStopsTheWalkAndKeepsTheFilesBeforeIt) {
  const SharedFiles files{fileOf("a", "[]"), fileOf("b", "[]"), fileOf("c", "[]")};
  // The first invite succeeds and the second is refused. No reply is scripted for the third file.
  backend_.script("POST", kInvite,
                  {test::reply(200, roleJson("a-1", "u-2", "VIEWER")), test::reply(400, R"({"error":"no"})")});
  auto person = std::make_shared<User>(std::optional<std::string>("u-2"), std::optional<std::string>("u-2@ex.com"));
  EXPECT_ANY_THROW(test::runUntilComplete(shareFilesWithUser(client_, files, person, Role::viewer)));
  // Two requests for three files: the walk ended at b, and c was not tried.
  EXPECT_EQ(backend_.requestCount("POST", kInvite), 2U);
  // What was granted before the failure is not taken back.
  EXPECT_EQ(files[0]->userRoles.size(), 1U);
  EXPECT_TRUE(files[1]->userRoles.empty());
  EXPECT_TRUE(files[2]->userRoles.empty());
}

TEST_F(FileShareFlowsTest, RemovingFromASelectionTakesEveryRoleOfThePersonButNeverAnOwners) {
  const SharedFiles files{fileOf("a", "[" + roleJson("a-1", "u-2", "VIEWER") + "," + roleJson("a-2", "u-2", "EDITOR") +
                                          "," + roleJson("a-3", "u-3", "VIEWER") + "]"),
                          fileOf("b", "[" + roleJson("b-1", "u-2", "OWNER") + "]")};
  for (const char* id : {"a-1", "a-2"}) backend_.respond("DELETE", std::string("/go-api/user-roles/") + id, 204, "");
  // The role passed in only tells whom to remove. Giving a-1 also takes a-2, since both belong to
  // u-2, while u-3's role stays.
  test::runUntilComplete(removeUserFromFiles(client_, files, files[0]->userRoles.front()));
  EXPECT_EQ(sent(), (std::vector<std::string>{"DELETE /go-api/user-roles/a-1 ", "DELETE /go-api/user-roles/a-2 "}));
  EXPECT_EQ(rolesOf(*files[0]), (std::vector<std::string>{"a-3:u-3:VIEWER"}));
  // No request was sent for b-1 either: an owner's role is skipped and does not raise an error.
  EXPECT_EQ(rolesOf(*files[1]), (std::vector<std::string>{"b-1:u-2:OWNER"}));

  // Forgets the two deletions, so that the check below sees only what the next call sends.
  backend_.clearRequests();
  // Has the id of a role that is still on file a but no user, which shows that the id alone is not
  // enough to remove it.
  auto anonymous = std::make_shared<UserRole>(std::optional<std::string>("a-3"));
  test::runUntilComplete(removeUserFromFiles(client_, files, anonymous));
  EXPECT_TRUE(backend_.requests().empty()) << "a role without a person removes nothing";
}

}  // namespace
}  // namespace tessarel
