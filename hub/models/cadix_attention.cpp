/*
 * Reads the attention reply from the top down, response to item to action and target, then decides
 * whether an item's action or one of its sources can be opened and builds the location for it. The
 * support checks come first: both location functions return none unless theirs passes. The table
 * of actions ties each key to its target type and label, and the checks, the labels and the
 * locations all depend on it. Type checks throw while reading, whereas an action that cannot run
 * is an ordinary none.
 */
#include "hub/models/cadix_attention.h"

#include <array>
#include <utility>

#include "hub/models/cadix_config.h"
#include "hub/models/cadix_location.h"
#include "platform/http/url_encoding.h"

namespace cadix {
namespace {

using tessarel::Json;

constexpr std::string_view kProgrammeEdit = "project.programme.edit";
constexpr std::string_view kTaskOpen = "project.task.open";
constexpr std::string_view kProposalReview = "project.proposal.review";

// Key, required target type, button label. A new entry also needs its own branch in
// cadixAttentionActionLocation, whose last return takes whatever key is left.
constexpr std::array<std::pair<std::string_view, CadixAttentionActionSpec>, 3> kAttentionActions = {{
    {kProgrammeEdit, {"PROJECT", "Set programme dates"}},
    {kTaskOpen, {"TASK", "Open task"}},
    {kProposalReview, {"PROPOSAL", "Review proposal"}},
}};

std::string attentionText(const Json& json, std::string_view key) {
  return tessarel::readString(json, key).value_or("");
}

// Checked for its type only: the reply is refused when it holds a wrong kind here too.
void checkAttentionText(const Json& json, std::string_view key) { (void)tessarel::readString(json, key); }

// The result refers into `json`, so it must not outlive it.
const Json& requiredAttentionObject(const Json& json, std::string_view key, const char* message) {
  const Json* found = tessarel::findValue(json, key);
  if (!found || !found->is_object()) throw tessarel::FormatError(message);
  return *found;
}

// A text is taken as it is because dump() would keep its quotes, and the projectId comparison made
// on parameters later would then fail.
std::string attentionParameterText(const Json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

std::optional<std::string> attentionParameter(const CadixAttentionAction& action, const std::string& name) {
  const auto found = action.parameters.find(name);
  if (found == action.parameters.end()) return std::nullopt;
  return found->second;
}

// Starts from an empty location, so every query value of the current one except "who" is dropped,
// including a panel that is already open. The id is encoded in the path, where a slash in it must
// not start a new segment, but goes into `token` as it stands.
std::string projectSurfaceLocation(const CadixConfig& config, std::string_view currentUri, const std::string& layer,
                                   const std::string& token, const std::string& projectId) {
  const CadixLocation current = CadixLocation::parse(currentUri);
  CadixLocation target;
  if (const std::optional<std::string> who = current.queryValue("who")) target.setQueryValue("who", *who);
  target.setQueryValue(layer, token);
  target.path = config.resolve("/projects/" + tessarel::platform::encodePathSegment(projectId));
  return target.text();
}

}  // namespace

CadixAttentionTarget CadixAttentionTarget::fromJson(const Json& json) {
  return {.type = attentionText(json, "type"), .id = attentionText(json, "id")};
}

CadixAttentionAction CadixAttentionAction::fromJson(const Json& json) {
  CadixAttentionAction action;
  action.key = attentionText(json, "key");
  action.target =
      CadixAttentionTarget::fromJson(requiredAttentionObject(json, "target", "Attention action target is required"));
  // Parameters are optional, unlike the target: a missing or non-object value leaves the map
  // empty, and an action that needs "projectId" is then refused when its location is built.
  const Json* parameters = tessarel::findValue(json, "parameters");
  if (parameters && parameters->is_object()) {
    for (const auto& [name, value] : parameters->items()) action.parameters[name] = attentionParameterText(value);
  }
  return action;
}

CadixAttentionSource CadixAttentionSource::fromJson(const Json& json) {
  return {.type = attentionText(json, "type"),
          .targetId = attentionText(json, "targetId"),
          .locator = attentionText(json, "locator")};
}

CadixAttentionItem CadixAttentionItem::fromJson(const Json& json) {
  CadixAttentionItem item;
  item.id = attentionText(json, "id");
  item.projectId = attentionText(json, "projectId");
  item.projectName = attentionText(json, "projectName");
  item.kind = attentionText(json, "kind");
  item.rank = tessarel::readTruncatedInt(json, "rank").value_or(0);
  // This, "confidence" and "proposalId" are read for the type check alone; their values are not
  // kept.
  checkAttentionText(json, "criterion");
  item.headline = attentionText(json, "headline");
  item.mechanism = attentionText(json, "mechanism");
  (void)tessarel::readDouble(json, "confidence");
  checkAttentionText(json, "proposalId");
  item.primaryAction = CadixAttentionAction::fromJson(
      requiredAttentionObject(json, "primaryAction", "Attention item primaryAction is required"));
  item.allowedActions = tessarel::readStringEntries(json, "allowedActions").value_or(std::vector<std::string>{});
  if (const Json* sources = tessarel::readArray(json, "sources")) {
    for (const Json& source : *sources) {
      // Elements that are no objects are skipped, but an object with a wrongly typed member still
      // throws and fails the whole reply.
      if (source.is_object()) item.sources.push_back(CadixAttentionSource::fromJson(source));
    }
  }
  return item;
}

CadixAttentionResponse CadixAttentionResponse::fromJson(const Json& json) {
  tessarel::expectObject(json, "attention response");
  const std::optional<double> version = tessarel::readDouble(json, "contractVersion");
  // Checked before the other members, so a reply of another version is reported as such and not as
  // a type error in some member. Compared as a double: 1.0 passes, 1.5 and a missing version do
  // not.
  if (version.value_or(0) != 1) {
    const Json* written = tessarel::findValue(json, "contractVersion");
    throw tessarel::FormatError("Unsupported attention contract version " + (written ? written->dump() : "0"));
  }
  CadixAttentionResponse response;
  checkAttentionText(json, "rankingSource");
  checkAttentionText(json, "generatedAt");
  response.total = tessarel::readTruncatedInt(json, "total").value_or(0);
  // Looked up without a type check: an "items" that is no array leaves the list empty, and the
  // total stays as sent. The total is therefore not tied to the number of items.
  const Json* items = tessarel::findValue(json, "items");
  if (items && items->is_array()) {
    for (const Json& item : *items) {
      if (item.is_object()) response.items.push_back(CadixAttentionItem::fromJson(item));
    }
  }
  return response;
}

// The views in the returned spec point at string literals, so a copy may be kept for any length of
// time.
std::optional<CadixAttentionActionSpec> cadixAttentionActionSpec(std::string_view key) {
  for (const auto& [name, spec] : kAttentionActions) {
    if (name == key) return spec;
  }
  return std::nullopt;
}

std::string cadixAttentionActionLabel(const CadixAttentionItem& item) {
  // The kind is tested before the table and overrides it whatever the action key. A label says
  // nothing about whether the action can run; that is cadixAttentionActionSupported's answer.
  if (item.kind == "INVALID_PROGRAMME_BASELINE") return "Correct programme dates";
  const std::optional<CadixAttentionActionSpec> spec = cadixAttentionActionSpec(item.primaryAction.key);
  return spec ? std::string(spec->label) : "Unavailable";
}

bool cadixAttentionActionSupported(const CadixAttentionItem& item) {
  const CadixAttentionAction& action = item.primaryAction;
  const std::optional<CadixAttentionActionSpec> spec = cadixAttentionActionSpec(action.key);
  // An item with key "project.task.open" and a target of type "PROJECT" stops here, even when the
  // key is among its allowed actions.
  if (!spec || action.target.type != spec->targetType || action.target.id.empty()) return false;
  for (const std::string& allowed : item.allowedActions) {
    if (allowed == action.key) return true;
  }
  return false;
}

// The first three types are supported only beside the matching primary action and the same target,
// since they open that action's own location. A daily log has a location of its own, so it needs
// just its id and the project's, whatever the action is.
bool cadixAttentionSourceSupported(const CadixAttentionItem& item, const CadixAttentionSource& source) {
  const CadixAttentionAction& action = item.primaryAction;
  if (source.type == "PROJECT_FIELD") {
    return action.key == kProgrammeEdit && source.targetId == item.projectId && action.target.id == item.projectId;
  }
  if (source.type == "TASK") return action.key == kTaskOpen && source.targetId == action.target.id;
  if (source.type == "PROPOSAL") return action.key == kProposalReview && source.targetId == action.target.id;
  if (source.type == "DAILY_LOG") return !source.targetId.empty() && !item.projectId.empty();
  return false;
}

std::optional<std::string> cadixAttentionActionLocation(const CadixConfig& config, std::string_view currentUri,
                                                        const CadixAttentionItem& item) {
  if (!cadixAttentionActionSupported(item)) return std::nullopt;
  const CadixAttentionAction& action = item.primaryAction;
  const std::string& projectId = item.projectId;
  if (action.key == kProgrammeEdit) {
    // The target is the project itself here, so it must be the item's project; the other two
    // actions carry the project in their parameters instead.
    if (action.target.id != projectId) return std::nullopt;
    return projectSurfaceLocation(config, currentUri, "pane", "programme:" + projectId, projectId);
  }
  // A missing parameter is none, which equals no text, so it is refused like a different project.
  // A number matches through its text: 42 equals the project id "42".
  if (attentionParameter(action, "projectId") != projectId) return std::nullopt;
  if (action.key == kTaskOpen) {
    return projectSurfaceLocation(config, currentUri, "inspect", "task:" + projectId + ":" + action.target.id,
                                  projectId);
  }
  // Only the proposal review is left, as the support check let through just the table's three
  // keys. The token puts the target before the project, the reverse of the task token:
  // "intercept:9:42" against "task:42:9" for target 9 in project 42.
  return projectSurfaceLocation(config, currentUri, "sheet", "intercept:" + action.target.id + ":" + projectId,
                                projectId);
}

std::optional<std::string> cadixAttentionSourceLocation(const CadixConfig& config, std::string_view currentUri,
                                                        const CadixAttentionItem& item,
                                                        const CadixAttentionSource& source) {
  if (!cadixAttentionSourceSupported(item, source)) return std::nullopt;
  // Returned before the action is looked at, so a daily log opens even when the item's action is
  // not allowed. The other sources must pass the action's checks as well.
  if (source.type == "DAILY_LOG") {
    return projectSurfaceLocation(config, currentUri, "inspect", "daily-log:" + source.targetId + ":" + item.projectId,
                                  item.projectId);
  }
  return cadixAttentionActionLocation(config, currentUri, item);
}

}  // namespace cadix
