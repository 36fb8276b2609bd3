/*
 * Checks the file that can replace the built-in deployment settings: that it reads back unchanged,
 * that a faulty one is refused with a message naming the file and the problem, and that loading it
 * takes effect as a whole or not at all. Most tests start from one valid deployment, spoil a
 * single field and compare the complete message. The last ones name the file through an
 * environment variable. Both the variable and the loaded settings belong to the process, so the
 * fixture resets them after each test.
 */
#include "shared/src/config/deployment_file.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <fstream>

#include "platform/json/json_reader.h"
#include "shared/src/config/config.h"
#include "tests/support/sandbox.h"

namespace tessarel {
namespace {

// The keys that a file must contain. The round-trip test compares their number with the written
// object, so a field added to the file format but not here is noticed.
const char* const kFields[] = {"restUrl",
                               "webAppUrl",
                               "bucket",
                               "dataBucket",
                               "region",
                               "identityPoolId",
                               "userPoolId",
                               "appClientId",
                               "hostedSignInDomain",
                               "userPoolEndpoint",
                               "identityPoolEndpoint",
                               "hostedSignInEndpoint",
                               "storageEndpoint",
                               "hostedSignInRedirectPort",
                               "updateTrustedHosts"};

DeploymentSettings localDeployment() {
  return DeploymentSettings{
      .restUrl = "http://127.0.0.1:41001",
      .webAppUrl = "http://localhost:41001",
      .bucket = "content",
      .dataBucket = "data",
      .region = "eu-central-1",
      .identityPoolId = "eu-central-1:00000000-0000-4000-8000-000000000001",
      .userPoolId = "eu-central-1_Local",
      .appClientId = "local-client",
      .hostedSignInDomain = "127.0.0.1",
      .hostedSignInRedirectPort = 48001,
      .userPoolEndpoint = "http://127.0.0.1:41002/",
      .identityPoolEndpoint = "http://[::1]:41002/",
      .hostedSignInEndpoint = "http://127.0.0.1:41002",
      .storageEndpoint = "https://s3.eu-central-1.amazonaws.com",
      .updateTrustedHosts = {"downloads.example.com", "api.example.com"},
  };
}

// Each call overwrites the same file, so only the latest text can be read back, while the returned
// path stays the same. The temporary stream is closed, and its text written out, before the path
// is returned.
std::filesystem::path writeFile(const std::string& text) {
  const std::filesystem::path file = test::sandboxDir() / "deployment.json";
  std::ofstream(file) << text;
  return file;
}

std::filesystem::path writeDeployment(const Json& object) { return writeFile(object.dump()); }

// Built through deploymentFileText, so the object has the same keys and value types as a written
// file.
Json localObject() { return Json::parse(deploymentFileText(localDeployment())); }

// Turns the outcome into text. A file that is wrongly accepted gives "accepted", which then
// appears in the failed comparison instead of an uncaught exception.
std::string refusal(const std::filesystem::path& file) {
  try {
    (void)readDeploymentFile(file);
  } catch (const DeploymentFileError& error) {
    return error.what();
  }
  return "accepted";
}

std::string prefix(const std::filesystem::path& file) { return "Deployment file \"" + file.string() + "\": "; }

class DeploymentFileTest : public testing::Test {
 protected:
  // Runs after a failed assertion too, so a local deployment cannot leak into later tests in the
  // same process.
  ~DeploymentFileTest() override {
    g_unsetenv(kDeploymentFileVariable);
    useBuiltInDeploymentSettings();
  }
};

TEST_F(DeploymentFileTest, AFileReadsBackEveryField) {
  EXPECT_EQ(readDeploymentFile(writeFile(deploymentFileText(localDeployment()))), localDeployment());
  EXPECT_EQ(localObject().size(), std::size(kFields)) << "the table of this test names every field";
}

TEST_F(DeploymentFileTest, EachMissingOrNullFieldRefusesTheFile) {
  for (const char* field : kFields) {
    Json object = localObject();
    object.erase(field);
    const auto file = writeDeployment(object);
    EXPECT_EQ(refusal(file), prefix(file) + "field \"" + field + "\" is missing");
    // Null is reported like an absent key. The file variable still fits here, because the second
    // write goes to the same path.
    object[field] = nullptr;
    EXPECT_EQ(refusal(writeDeployment(object)), prefix(file) + "field \"" + field + "\" is missing");
  }
}

struct BadValue {
  const char* field;
  Json value;
  // The part of the message after the quoted field name.
  std::string problem;
};

TEST_F(DeploymentFileTest, AWrongValueRefusesTheFileNamingTheField) {
  const BadValue cases[] = {
      {"restUrl", 8080, "has the wrong type: expected text, found integer"},
      {"bucket", Json::array({"content"}), "has the wrong type: expected text, found array"},
      {"hostedSignInRedirectPort", "48001", "has the wrong type: expected integer, found string"},
      {"hostedSignInRedirectPort", 48001.0, "has the wrong type: expected integer, found real"},
      {"hostedSignInRedirectPort", 0, "is out of range: expected 1 to 65535"},
      {"hostedSignInRedirectPort", 65536, "is out of range: expected 1 to 65535"},
      {"region", "", "is empty"},
      {"restUrl", "http://api.example.com", "uses plain http, which is allowed only to a loopback address"},
      {"userPoolEndpoint", "http://10.0.0.7:9229/", "uses plain http, which is allowed only to a loopback address"},
      {"storageEndpoint", "http://127.0.0.2:9000", "uses plain http, which is allowed only to a loopback address"},
      {"webAppUrl", "ftp://127.0.0.1", "is not an http or https URL"},
      {"identityPoolEndpoint", "cognito-identity.eu-central-1.amazonaws.com", "is not an http or https URL"},
      {"restUrl", "https://api.example.com/", "ends with \"/\""},
      {"hostedSignInEndpoint", "https://auth.example.com?x=1", "has a query or fragment"},
      {"storageEndpoint", "https://s3.example.com/", "has a path: expected scheme, host and port only"},
      {"updateTrustedHosts", "example.com", "has the wrong type: expected array, found string"},
      {"updateTrustedHosts", Json::array({"example.com", 7}), "has the wrong type: expected text, found integer"},
      {"updateTrustedHosts", Json::array(), "is empty"},
      {"updateTrustedHosts", Json::array({"https://example.com"}), "holds an entry that is no host name"},
      {"updateTrustedHosts", Json::array({"user@example.com"}), "holds an entry that is no host name"},
      {"updateTrustedHosts", Json::array({""}), "holds an entry that is no host name"},
  };
  for (const BadValue& each : cases) {
    Json object = localObject();
    // Only this field differs from the valid deployment, so the message can concern nothing else.
    object[each.field] = each.value;
    const auto file = writeDeployment(object);
    EXPECT_EQ(refusal(file), prefix(file) + "field \"" + each.field + "\" " + each.problem) << each.value.dump();
  }
}

TEST_F(DeploymentFileTest, AFileThatIsNoJsonObjectIsRefused) {
  const auto missing = test::sandboxDir() / "absent.json";
  // Only the beginning is compared; the reason that follows is left open and printed on failure.
  EXPECT_EQ(refusal(missing).rfind(prefix(missing) + "cannot be read: ", 0), 0u) << refusal(missing);
  const auto broken = writeFile("{\"restUrl\": ");
  // The text is 12 bytes long and stops before a value, so the error is reported at byte 13, one
  // past the end.
  EXPECT_EQ(refusal(broken), prefix(broken) + "is not valid JSON (at byte 13)");
  const auto list = writeFile("[]");
  // Valid JSON is not enough: the top level has to be an object.
  EXPECT_EQ(refusal(list), prefix(list) + "holds array instead of a JSON object");
  // Within the size bound a file can still nest 30,000 deep; the bounded parser refuses it before building anything.
  const auto deep = writeFile("{\"restUrl\":" + std::string(30000, '[') + std::string(30000, ']') + "}");
  // The brackets are balanced, so depth is the only fault and the limit of 128 levels is what gets
  // reported.
  EXPECT_EQ(refusal(deep), prefix(deep) + "is not valid JSON (JSON nested deeper than 128 levels)");
  const auto deepAndCut = writeFile(std::string(30000, '['));
  // This text is both too deep and cut off. The syntax error wins, at byte 30001, one past the
  // 30,000 brackets.
  EXPECT_EQ(refusal(deepAndCut), prefix(deepAndCut) + "is not valid JSON (at byte 30001)");
}

TEST_F(DeploymentFileTest, TheFileNamedAtStartUpReplacesTheBuiltInSettingsOfEveryEnvironment) {
  // A copy, so that loading a file cannot change the expected value along with the settings.
  const DeploymentSettings production = deploymentSettingsFor(ConfigEnvironment::prod);
  loadDeploymentFileFromEnvironment();
  EXPECT_EQ(deploymentSettingsFor(ConfigEnvironment::prod), production) << "no file named, nothing changes";

  // TRUE replaces a value that the variable may already have.
  g_setenv(kDeploymentFileVariable, writeFile(deploymentFileText(localDeployment())).c_str(), TRUE);
  loadDeploymentFileFromEnvironment();
  for (const ConfigEnvironment environment : ConfigEnvironment::values()) {
    // One file serves all environments: the choice between them no longer changes the addresses
    // once it is loaded.
    EXPECT_EQ(deploymentSettingsFor(environment), localDeployment()) << environment.toString();
  }
  EXPECT_EQ(Config::goRestUrl(), "http://127.0.0.1:41001");
  EXPECT_EQ(Config::bucket(), "content");
}

TEST_F(DeploymentFileTest, ARefusedFileLeavesTheSettingsAsTheyWere) {
  Json object = localObject();
  // A single missing field is enough to refuse the file, although the others are valid.
  object.erase("region");
  g_setenv(kDeploymentFileVariable, writeDeployment(object).c_str(), TRUE);
  EXPECT_THROW(loadDeploymentFileFromEnvironment(), DeploymentFileError);
  EXPECT_EQ(Config::goRestUrl(), deploymentSettingsFor(ConfigEnvironment::prod).restUrl);
  // The comparison above would also hold if both sides had taken the new address. This one rules
  // that out, since the refused file does contain a valid restUrl.
  EXPECT_NE(Config::goRestUrl(), "http://127.0.0.1:41001");
}

}  // namespace
}  // namespace tessarel
