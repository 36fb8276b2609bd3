#include "app/core/cloud_config.h"

#include <glib.h>

#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/config/config.h"
#include "shared/src/config/deployment_settings.h"

namespace tessarel {
namespace {

// The hosted page returns to one of these, given as one comma-separated list.
std::string uriList(const std::vector<std::string>& uris) {
  std::string list;
  for (const std::string& uri : uris) list += (list.empty() ? "" : ",") + uri;
  return list;
}

Json bucketOf(std::string_view bucket, std::string_view region) { return Json{{"bucket", bucket}, {"region", region}}; }

// A bucket can go in the host name only under a DNS name; a store addressed by IP (a local one) wants it in the path.
bool needsPathStyle(const std::string& endpoint) {
  GUri* uri = g_uri_parse(endpoint.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr) return false;
  const std::string host = g_uri_get_host(uri) ? g_uri_get_host(uri) : "";
  g_uri_unref(uri);
  return host == "localhost" || g_hostname_is_ip_address(host.c_str());
}

}  // namespace

std::string baseConfig(ConfigEnvironment environment) {
  const DeploymentSettings& settings = deploymentSettingsFor(environment);
  const std::string localWebApp(deploymentSettingsFor(ConfigEnvironment::dev).webAppUrl);
  const std::string webApp(settings.webAppUrl);
  const bool development = environment == ConfigEnvironment::dev;

  std::vector<std::string> signInRedirects = {"myapp://", localWebApp + "/auth/callback", localWebApp + "/"};
  std::vector<std::string> signOutRedirects = {"myapp://", localWebApp + "/"};
  if (!development) {
    signInRedirects.push_back(webApp + "/auth/callback");
    signOutRedirects.push_back(webApp + "/");
  }
  const Json socialProviders =
      environment == ConfigEnvironment::test ? Json::array() : Json::array({"GOOGLE", "APPLE"});

  const Json config = {{"auth",
                        {{"identityPool",
                          {{"poolId", settings.identityPoolId},
                           {"region", settings.region},
                           {"endpoint", settings.identityPoolEndpoint}}},
                         {"userPool",
                          {{"poolId", settings.userPoolId},
                           {"appClientId", settings.appClientId},
                           {"region", settings.region},
                           {"endpoint", settings.userPoolEndpoint}}},
                         {"signIn",
                          {{"authenticationFlowType", "USER_SRP_AUTH"},
                           {"mfaConfiguration", "OFF"},
                           {"mfaTypes", {"SMS"}},
                           {"passwordPolicy", {{"minLength", 8}, {"requiredCharacters", Json::array()}}},
                           {"signupAttributes", Json::array()},
                           {"socialProviders", socialProviders},
                           {"usernameAttributes", {"EMAIL"}},
                           {"verificationMechanisms", {"EMAIL"}}}},
                         {"hostedSignIn",
                          {{"webDomain", settings.hostedSignInDomain},
                           {"appClientId", settings.appClientId},
                           {"signInRedirectUri", uriList(signInRedirects)},
                           {"signOutRedirectUri", uriList(signOutRedirects)},
                           {"scopes", {"openid", "email", "profile", "aws.cognito.signin.user.admin"}},
                           {"loopbackRedirectPort", settings.hostedSignInRedirectPort},
                           {"endpoint", settings.hostedSignInEndpoint}}}}},
                       {"storage",
                        {{"bucket", settings.bucket},
                         {"region", settings.region},
                         {"endpoint", settings.storageEndpoint},
                         {"pathStyle", needsPathStyle(settings.storageEndpoint)},
                         {"defaultAccessLevel", "private"},
                         {"buckets",
                          {{"default", bucketOf(settings.bucket, settings.region)},
                           {"data", bucketOf(settings.dataBucket, settings.region)}}}}}};
  return config.dump();
}

ConfigEnvironment cloudEnvironment() {
  if (Config::isProduction()) return ConfigEnvironment::prod;
  if (Config::isTest()) return ConfigEnvironment::test;
  return ConfigEnvironment::dev;
}

std::string cloudConfig() { return baseConfig(cloudEnvironment()); }

}  // namespace tessarel
