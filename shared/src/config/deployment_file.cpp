#include "shared/src/config/deployment_file.h"

#include <glib.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {
namespace {

// Bounds what is read from outside; a real deployment file is well under a kilobyte.
constexpr std::size_t kMaximumFileSize = 64 * 1024;

enum class FieldKind {
  text,
  // A URL that requests are sent to as it stands.
  endpoint,
  // A URL that paths are appended to: no trailing "/".
  base,
  // Scheme, host and port only.
  origin,
};

struct TextField {
  const char* name;
  std::string DeploymentSettings::*member;
  FieldKind kind;
};

constexpr TextField kTextFields[] = {
    {"restUrl", &DeploymentSettings::restUrl, FieldKind::base},
    {"webAppUrl", &DeploymentSettings::webAppUrl, FieldKind::base},
    {"bucket", &DeploymentSettings::bucket, FieldKind::text},
    {"dataBucket", &DeploymentSettings::dataBucket, FieldKind::text},
    {"region", &DeploymentSettings::region, FieldKind::text},
    {"identityPoolId", &DeploymentSettings::identityPoolId, FieldKind::text},
    {"userPoolId", &DeploymentSettings::userPoolId, FieldKind::text},
    {"appClientId", &DeploymentSettings::appClientId, FieldKind::text},
    {"hostedSignInDomain", &DeploymentSettings::hostedSignInDomain, FieldKind::text},
    {"userPoolEndpoint", &DeploymentSettings::userPoolEndpoint, FieldKind::endpoint},
    {"identityPoolEndpoint", &DeploymentSettings::identityPoolEndpoint, FieldKind::endpoint},
    {"hostedSignInEndpoint", &DeploymentSettings::hostedSignInEndpoint, FieldKind::origin},
    {"storageEndpoint", &DeploymentSettings::storageEndpoint, FieldKind::origin},
};
constexpr const char* kPortField = "hostedSignInRedirectPort";
constexpr const char* kTrustedHostsField = "updateTrustedHosts";

// A bare host name: no scheme, port, path or user information, which a trusted host is compared against exactly.
bool isHostName(std::string_view host) {
  return !host.empty() && host.find_first_of(":/@?# \t") == std::string_view::npos;
}

bool isLoopbackHost(std::string_view host) { return host == "127.0.0.1" || host == "localhost" || host == "::1"; }

// Why `url` cannot be used, or empty when it can.
std::string urlProblem(const std::string& url, FieldKind kind) {
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr) return "is not an http or https URL";
  const std::string scheme = g_uri_get_scheme(uri);  // GLib lowers its case
  const char* host = g_uri_get_host(uri);
  const bool plain = g_uri_get_query(uri) == nullptr && g_uri_get_fragment(uri) == nullptr;
  const bool hasPath = *g_uri_get_path(uri) != '\0';
  const bool loopback = host != nullptr && isLoopbackHost(host);
  const bool hasHost = host != nullptr && *host != '\0';
  g_uri_unref(uri);
  if ((scheme != "http" && scheme != "https") || !hasHost) return "is not an http or https URL";
  if (scheme == "http" && !loopback) return "uses plain http, which is allowed only to a loopback address";
  if (!plain) return "has a query or fragment";
  if (kind == FieldKind::origin && hasPath) return "has a path: expected scheme, host and port only";
  if (kind == FieldKind::base && url.ends_with('/')) return "ends with \"/\"";
  return {};
}

// Where text that the bounded parser refused goes wrong. nlohmann's event parser builds no tree and keeps its nesting
// in a bit stack rather than on the call stack, so running it once more over the refused text is bounded too.
class ErrorLocator final : public nlohmann::json_sax<Json> {
 public:
  // The byte the text breaks at; none when it is well formed (and was refused for its nesting).
  [[nodiscard]] static std::optional<std::size_t> locate(const std::string& text) {
    ErrorLocator locator;
    (void)Json::sax_parse(text, &locator);
    return locator.byte_;
  }

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    byte_ = position;
    return false;
  }

 private:
  std::optional<std::size_t> byte_;
};

class FileReader {
 public:
  explicit FileReader(const std::filesystem::path& file) : name_("Deployment file \"" + file.string() + "\"") {}

  [[noreturn]] void refuse(const std::string& problem) const { throw DeploymentFileError(name_ + ": " + problem); }
  [[noreturn]] void refuseField(std::string_view field, const std::string& problem) const {
    refuse("field \"" + std::string(field) + "\" " + problem);
  }

  // The field's value; a missing or mistyped field refuses the file.
  template <class Read>
  auto field(const Json& object, std::string_view name, Read read) const {
    if (findValue(object, name) == nullptr) refuseField(name, "is missing");
    try {
      return *read(object, name);
    } catch (const JsonTypeError& error) {
      refuseField(name, "has the wrong type: expected " + error.expected() + ", found " + error.found());
    }
  }

 private:
  std::string name_;
};

}  // namespace

DeploymentSettings readDeploymentFile(const std::filesystem::path& file) {
  const FileReader reader(file);
  gchar* contents = nullptr;
  gsize size = 0;
  GError* error = nullptr;
  if (!g_file_get_contents(file.c_str(), &contents, &size, &error)) {
    const std::string reason = error->message;
    g_error_free(error);
    reader.refuse("cannot be read: " + reason);
  }
  const std::string text(contents, size);
  g_free(contents);
  if (text.size() > kMaximumFileSize) reader.refuse("is larger than 64 KiB");

  Json object;
  try {
    object = parseJson(text);
  } catch (const FormatError& error) {
    const std::optional<std::size_t> byte = ErrorLocator::locate(text);
    reader.refuse("is not valid JSON (" + (byte ? "at byte " + std::to_string(*byte) : std::string(error.what())) +
                  ")");
  }
  if (!object.is_object()) reader.refuse("holds " + jsonTypeName(object) + " instead of a JSON object");

  DeploymentSettings settings;
  for (const TextField& each : kTextFields) {
    std::string value = reader.field(object, each.name, readString);
    if (value.empty()) reader.refuseField(each.name, "is empty");
    if (each.kind != FieldKind::text) {
      if (const std::string problem = urlProblem(value, each.kind); !problem.empty()) {
        reader.refuseField(each.name, problem);
      }
    }
    settings.*each.member = std::move(value);
  }
  const std::int64_t port = reader.field(object, kPortField, readInt);
  if (port < 1 || port > 65535) reader.refuseField(kPortField, "is out of range: expected 1 to 65535");
  settings.hostedSignInRedirectPort = static_cast<std::uint16_t>(port);
  settings.updateTrustedHosts = reader.field(object, kTrustedHostsField, readStringList);
  if (settings.updateTrustedHosts.empty()) reader.refuseField(kTrustedHostsField, "is empty");
  for (const std::string& host : settings.updateTrustedHosts) {
    if (!isHostName(host)) reader.refuseField(kTrustedHostsField, "holds an entry that is no host name");
  }
  return settings;
}

std::string deploymentFileText(const DeploymentSettings& settings) {
  Json object = Json::object();
  for (const TextField& each : kTextFields) object[each.name] = settings.*each.member;
  object[kPortField] = settings.hostedSignInRedirectPort;
  object[kTrustedHostsField] = settings.updateTrustedHosts;
  return object.dump(2) + "\n";
}

void loadDeploymentFileFromEnvironment() {
  const char* file = g_getenv(kDeploymentFileVariable);
  if (file == nullptr || *file == '\0') return;
  useDeploymentSettings(readDeploymentFile(file));
}

}  // namespace tessarel
