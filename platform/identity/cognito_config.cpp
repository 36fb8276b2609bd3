#include "platform/identity/cognito_config.h"

#include <glib.h>

#include <stdexcept>

namespace tessarel::platform {
namespace {

bool isLoopbackHost(const char* host) {
  const std::string name = host == nullptr ? "" : host;
  return name == "127.0.0.1" || name == "localhost" || name == "::1" || name == "[::1]";
}

void checkEndpoint(const std::string& field, const std::string& url, bool required) {
  if (url.empty()) {
    if (required) throw std::invalid_argument("CognitoConfig." + field + " is empty");
    return;
  }
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr) throw std::invalid_argument("CognitoConfig." + field + " is not a URL");
  const std::string scheme = g_uri_get_scheme(uri);
  const bool loopback = isLoopbackHost(g_uri_get_host(uri));
  g_uri_unref(uri);
  if (scheme != "https" && !(scheme == "http" && loopback)) {
    throw std::invalid_argument("CognitoConfig." + field + " must use https (plain http only to a loopback address)");
  }
}

}  // namespace

void CognitoConfig::validate() const {
  const auto separator = userPoolId.find('_');
  if (separator == std::string::npos || separator == 0 || separator + 1 == userPoolId.size()) {
    throw std::invalid_argument("CognitoConfig.userPoolId must read \"<region>_<name>\"");
  }
  if (clientId.empty()) throw std::invalid_argument("CognitoConfig.clientId is empty");
  checkEndpoint("userPoolEndpoint", userPoolEndpoint, true);
  checkEndpoint("identityEndpoint", identityEndpoint, !identityPoolId.empty());
  checkEndpoint("hostedDomain", hostedDomain, false);
}

std::string CognitoConfig::poolName() const {
  const auto separator = userPoolId.find('_');
  return separator == std::string::npos ? userPoolId : userPoolId.substr(separator + 1);
}

std::string CognitoConfig::region() const { return userPoolId.substr(0, userPoolId.find('_')); }

std::string CognitoConfig::identityProviderName() const {
  return "cognito-idp." + region() + ".amazonaws.com/" + userPoolId;
}

}  // namespace tessarel::platform
