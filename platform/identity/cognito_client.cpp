/*
 * Signs users in to a Cognito user pool, by password or through the browser, keeps their session
 * fresh and trades it for AWS credentials. Both sign-ins end in adopt(), which replaces the
 * session in memory and in the credential store; calls that need a token take it from session(),
 * which refreshes it when it is about to run out. A generation counter steps whenever the session
 * is replaced or dropped, so that a reply that was under way across such a change is not applied.
 * The coroutines hold a shared pointer to the client, which keeps it alive while they wait.
 */
#include "platform/identity/cognito_client.h"

#include <glib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <stdexcept>

#include "platform/async/clock.h"
#include "platform/identity/cognito_error.h"
#include "platform/identity/identity_transport.h"
#include "platform/identity/loopback_redirect_listener.h"
#include "platform/identity/pkce.h"
#include "platform/identity/srp_client.h"
#include "platform/json/json_reader.h"

namespace tessarel::platform {
namespace {

// Tokens this close to their expiry are refreshed before use, so that a request does not arrive with a token that
// has just run out.
constexpr std::int64_t kExpiryMarginMillis = 60'000;
// Used when a reply states no lifetime of its own.
constexpr double kDefaultLifetimeSeconds = 3600;

std::int64_t nowMillis() { return Clock::current().wallMillis(); }

// Turns a lifetime into a point in wall time: 3600 seconds become now plus 3,600,000 ms.
std::int64_t expiryIn(double seconds) { return nowMillis() + static_cast<std::int64_t>(seconds * 1000); }

// The tokens of an AuthenticationResult; a refresh answers without a new refresh token, so the old one stays.
AuthSession sessionFromResult(const Json& result, const std::string& previousRefreshToken) {
  AuthSession session;
  session.accessToken = requireString(result, "AccessToken");
  session.idToken = requireString(result, "IdToken");
  // A sign-in passes "" as the previous token, so a reply without a refresh token fails below; a
  // refresh passes the token it has just used and keeps it.
  session.refreshToken = readString(result, "RefreshToken").value_or(previousRefreshToken);
  if (session.refreshToken.empty()) throw CognitoError("InvalidResponse", "The identity service sent no refresh token");
  session.expiresAtMillis = expiryIn(readDouble(result, "ExpiresIn").value_or(kDefaultLifetimeSeconds));
  return session;
}

CodeDeliveryDetails codeDelivery(const Json& details) {
  return CodeDeliveryDetails{readString(details, "Destination").value_or(""),
                             readString(details, "DeliveryMedium").value_or(""),
                             readString(details, "AttributeName").value_or("")};
}

// A reply without the details gives empty fields, not a failure.
CodeDeliveryDetails codeDeliveryOf(const Json& reply) {
  const Json* details = readObject(reply, "CodeDeliveryDetails");
  return details == nullptr ? CodeDeliveryDetails{} : codeDelivery(*details);
}

// A refresh refused for these reasons will never succeed: the user has to sign in again.
bool isSessionGone(const CognitoError& error) {
  // Any other error leaves the session in place, so that a later call can try the refresh again.
  return error.name() == "NotAuthorizedException" || error.name() == "UserNotFoundException";
}

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

}  // namespace

// The methods call shared_from_this(), which needs an owning shared_ptr, so a client is made here
// and not on the stack. A missing store is refused at once; a missing launcher is accepted and
// only makes signInWithProvider() fail.
std::shared_ptr<CognitoClient> CognitoClient::create(CognitoConfig config, std::shared_ptr<CredentialStore> store,
                                                     UrlLauncher launcher) {
  config.validate();
  if (!store) throw std::invalid_argument("CognitoClient needs a credential store");
  return std::shared_ptr<CognitoClient>(new CognitoClient(std::move(config), std::move(store), std::move(launcher)));
}

CognitoClient::CognitoClient(CognitoConfig config, std::shared_ptr<CredentialStore> store, UrlLauncher launcher)
    : config_(std::move(config)),
      store_(std::move(store)),
      launcher_(std::move(launcher)),
      transport_(std::make_unique<IdentityTransport>()) {}

CognitoClient::~CognitoClient() = default;

// Pool and client id together name the entry, so sessions of different pools or clients do not
// overwrite each other.
CredentialKey CognitoClient::storeKey() const { return CredentialKey{config_.userPoolId, config_.clientId}; }

Future<Json> CognitoClient::userPool(std::string operation, Json request) {
  // Only the operation's name is logged: the request may hold a password or tokens.
  g_debug("user pool: %s", operation.c_str());
  return transport_->callJson(config_.userPoolEndpoint, "AWSCognitoIdentityProviderService." + operation,
                              std::move(request));
}

Future<Json> CognitoClient::identityPool(std::string operation, Json request) {
  g_debug("identity pool: %s", operation.c_str());
  return transport_->callJson(config_.identityEndpoint, "AWSCognitoIdentityService." + operation, std::move(request));
}

// Waits for the write but does not pass its failure on, so adopt() and refresh() go on with the
// session they hold in memory.
Future<void> CognitoClient::store(AuthSession session) {
  auto self = shared_from_this();
  Future<void> writing = store_->write(storeKey(), encodeAuthSession(session));
  try {
    co_await writing;
  } catch (const std::exception& error) {
    // The session still works for this run; only the next start will ask for a sign-in.
    g_warning("The session could not be stored: %s", error.what());
  }
}

Future<void> CognitoClient::forget() {
  auto self = shared_from_this();
  // Memory is cleared before the store is awaited, so a session() call made during the removal
  // already finds the user signed out. The step of generation_ makes a refresh under way drop its
  // result instead of bringing the session back.
  ++generation_;
  session_.reset();
  identityId_.reset();
  credentials_.reset();
  Future<void> removing = store_->remove(storeKey());
  try {
    co_await removing;
  } catch (const std::exception& error) {
    g_warning("The stored session could not be removed: %s", error.what());
  }
}

// Makes `session` the current one, whichever way it was obtained.
Future<AuthSession> CognitoClient::adopt(AuthSession session) {
  auto self = shared_from_this();
  ++generation_;
  session_ = session;
  // These belong to the user signed in before and must not serve the new one.
  identityId_.reset();
  credentials_.reset();
  Future<void> storing = store(session);
  co_await storing;
  // Sent once the write has ended, whether or not it succeeded; by then session() already answers
  // with the new tokens.
  events_.add(AuthEvent::signedIn);
  co_return session;
}

// Answers whether a session was loaded. Its expiry is not looked at here: the first session() call
// refreshes tokens that have run out. No event is sent.
Future<bool> CognitoClient::restoreSession() {
  auto self = shared_from_this();
  Future<std::optional<std::string>> reading = store_->read(storeKey());
  const std::optional<std::string> stored = co_await reading;
  if (!stored) co_return false;
  std::optional<AuthSession> decoded = decodeAuthSession(*stored);
  if (!decoded) {
    // An entry that cannot be decoded is removed, or the next start would meet it again.
    g_warning("The stored session was unreadable and has been removed");
    Future<void> forgetting = forget();
    co_await forgetting;
    co_return false;
  }
  ++generation_;
  session_ = std::move(decoded);
  co_return true;
}

// Runs the SRP exchange in two calls: the first sends the user name and a public value, the second
// a signature computed from the password and the server's challenge. The password itself is not
// part of either request.
Future<AuthSession> CognitoClient::signIn(std::string username, std::string password, CancellationToken token) {
  auto self = shared_from_this();
  const SrpClient srp;
  Json initiate = {{"AuthFlow", "USER_SRP_AUTH"},
                   {"ClientId", config_.clientId},
                   {"AuthParameters", {{"USERNAME", username}, {"SRP_A", srp.publicHex()}}}};
  Future<Json> initiating = userPool("InitiateAuth", std::move(initiate));
  const Json challenge = co_await initiating;
  // An abort during the first call takes effect here, before the signature is computed and sent.
  token.throwIfCancelled();
  // A reply with no challenge name at all also differs from the expected one and is refused.
  if (readString(challenge, "ChallengeName") != "PASSWORD_VERIFIER") {
    throw CognitoError("UnsupportedChallenge", "The sign-in asked for a step this application does not support.");
  }
  const Json& parameters = requireObject(challenge, "ChallengeParameters");
  const SrpChallenge srpChallenge{config_.poolName(), requireString(parameters, "USER_ID_FOR_SRP"),
                                  requireString(parameters, "SALT"), requireString(parameters, "SRP_B"),
                                  requireString(parameters, "SECRET_BLOCK")};
  // The signature covers this text, so the very same string has to go out as TIMESTAMP; reading
  // the clock a second time could give another one.
  const std::string timestamp = srpTimestamp(nowMillis());
  Json respond = {{"ChallengeName", "PASSWORD_VERIFIER"},
                  {"ClientId", config_.clientId},
                  {"ChallengeResponses",
                   {{"USERNAME", readString(parameters, "USERNAME").value_or(username)},
                    {"PASSWORD_CLAIM_SECRET_BLOCK", srpChallenge.secretBlock},
                    {"TIMESTAMP", timestamp},
                    {"PASSWORD_CLAIM_SIGNATURE", srp.passwordSignature(srpChallenge, password, timestamp)}}}};
  // The server's handle for this sign-in, returned to it unchanged when it sent one.
  if (auto session = readString(challenge, "Session")) respond["Session"] = *session;
  Future<Json> responding = userPool("RespondToAuthChallenge", std::move(respond));
  const Json reply = co_await responding;
  // A further challenge, such as a second factor, means that no tokens have been issued yet.
  if (readString(reply, "ChallengeName")) {
    throw CognitoError("UnsupportedChallenge", "The sign-in asked for a step this application does not support.");
  }
  Future<AuthSession> adopting = adopt(sessionFromResult(requireObject(reply, "AuthenticationResult"), ""));
  AuthSession session = co_await adopting;
  co_return session;
}

// Runs the authorization code flow with PKCE: the browser signs the user in at the hosted page,
// the redirect brings a code to a listener on this machine, and the code is exchanged for tokens.
// Without a hosted domain or a launcher it fails before a listener is made.
Future<AuthSession> CognitoClient::signInWithProvider(HostedProvider provider, CancellationToken token) {
  auto self = shared_from_this();
  if (config_.hostedDomain.empty()) {
    throw HostedSignInError(HostedSignInError::Reason::refused, "This environment has no hosted sign-in.");
  }
  if (!launcher_) throw HostedSignInError(HostedSignInError::Reason::refused, "No browser can be opened.");
  // Goes into the authorize URL and to the listener, which can thus tell the redirect of this
  // attempt from another.
  const std::string state = randomUrlSafeToken(32);
  // The browser sees only the challenge; the verifier stays here until the exchange, so that a
  // code alone cannot be redeemed.
  const PkcePair pkce = makePkcePair();
  // Made before the browser opens, since the authorize URL carries its redirect address. It lives
  // until this call ends.
  const LoopbackRedirectListener listener(config_.redirectPort, state, config_.hostedSignInTimeout, token);
  const FormFields authorize = {{"response_type", "code"},
                                {"client_id", config_.clientId},
                                {"redirect_uri", listener.redirectUri()},
                                {"identity_provider", std::string(hostedProviderName(provider))},
                                {"scope", joined(config_.scopes)},
                                {"state", state},
                                {"code_challenge", pkce.challenge},
                                {"code_challenge_method", "S256"}};
  Future<std::string> receiving = listener.code();
  Future<void> launching = launcher_(config_.hostedDomain + "/oauth2/authorize?" + formEncode(authorize));
  co_await launching;
  const std::string code = co_await receiving;

  const FormFields exchange = {{"grant_type", "authorization_code"},
                               {"client_id", config_.clientId},
                               {"code", code},
                               {"redirect_uri", listener.redirectUri()},
                               {"code_verifier", pkce.verifier}};
  g_debug("hosted sign-in: token exchange");
  Future<HttpRawResponse> exchanging = transport_->post(config_.hostedDomain + "/oauth2/token",
                                                        "application/x-www-form-urlencoded", formEncode(exchange));
  const HttpRawResponse reply = co_await exchanging;
  // A body that is no JSON becomes a null value, which the is_object() check below turns into a
  // failure, even with a 2xx status.
  const Json tokens = parseJsonOrNone(reply.body).value_or(Json());
  if (!isSuccessStatus(reply.statusCode) || !tokens.is_object()) {
    // An OAuth error body such as {"error": "invalid_grant"} gives the error the name
    // "invalid_grant"; a body without a textual "error" leaves "HttpError".
    std::string name = "HttpError";
    if (tokens.is_object() && tokens.contains("error") && tokens["error"].is_string())
      name = tokens["error"].get<std::string>();
    throw CognitoError(name, "The hosted sign-in could not be completed.");
  }
  AuthSession session;
  // This endpoint names its fields differently from the user pool's replies, so
  // sessionFromResult() cannot read them. The refresh token is required here as well.
  session.accessToken = requireString(tokens, "access_token");
  session.idToken = requireString(tokens, "id_token");
  session.refreshToken = requireString(tokens, "refresh_token");
  session.expiresAtMillis = expiryIn(readDouble(tokens, "expires_in").value_or(kDefaultLifetimeSeconds));
  Future<AuthSession> adopting = adopt(std::move(session));
  AuthSession adopted = co_await adopting;
  co_return adopted;
}

// The current session with a token that is still good for more than the margin, refreshed first if
// need be or if forced. Fails with SignedOutError when there is none.
Future<AuthSession> CognitoClient::session(bool forceRefresh) {
  auto self = shared_from_this();
  if (!session_) throw SignedOutError();
  // The margin is 60,000 ms: a token that expires at 12:00:00 is handed out until just before
  // 11:59:00, and from then on a refresh comes first.
  if (!forceRefresh && nowMillis() + kExpiryMarginMillis < session_->expiresAtMillis) co_return *session_;
  // Calls that arrive during a refresh, forced ones included, join it instead of sending the
  // refresh token again. A finished refresh is not reused; the next need starts a new one.
  if (!refreshing_.valid() || refreshing_.isReady()) refreshing_ = refresh(generation_, *session_);
  // A copy of its own, because refreshing_ may be assigned anew while this call waits.
  Future<AuthSession> refreshing = refreshing_;
  AuthSession fresh = co_await refreshing;
  co_return fresh;
}

// `generation` and `current` are the state at the start of the refresh, passed by value so that a
// sign-out or sign-in during the call cannot change them.
Future<AuthSession> CognitoClient::refresh(std::uint64_t generation, AuthSession current) {
  auto self = shared_from_this();
  Json request = {{"AuthFlow", "REFRESH_TOKEN_AUTH"},
                  {"ClientId", config_.clientId},
                  {"AuthParameters", {{"REFRESH_TOKEN", current.refreshToken}}}};
  Future<Json> calling = userPool("InitiateAuth", std::move(request));
  std::optional<Json> reply;
  bool refused = false;
  try {
    reply = co_await calling;
  } catch (const CognitoError& error) {
    if (!isSessionGone(error)) throw;
    // Only noted here: the clean-up has to await forget(), and co_await is not allowed inside a
    // catch block.
    refused = true;
  }
  // Comes before the refusal is acted on, or the refusal of an old token would erase a newer
  // session. Started at generation 3, a refresh that finds 4 after a sign-out fails with
  // SignedOutError; after a new sign-in it answers with the new session.
  if (generation != generation_) {
    // Signed out or in again meanwhile: that outcome wins over this refresh.
    if (session_) co_return *session_;
    throw SignedOutError();
  }
  if (refused) {
    g_debug("user pool: the refresh token was refused");
    Future<void> forgetting = forget();
    co_await forgetting;
    events_.add(AuthEvent::sessionExpired);
    throw SignedOutError();
  }
  AuthSession fresh = sessionFromResult(requireObject(*reply, "AuthenticationResult"), current.refreshToken);
  // The generation stays as it is: the user is the same, so the cached identity id and credentials
  // remain valid and calls under way may finish.
  session_ = fresh;
  Future<void> storing = store(fresh);
  co_await storing;
  co_return fresh;
}

// Signs out on this machine first and tells the server afterwards, so that a refused revocation
// does not keep the user signed in. Without a session it does nothing and sends no event.
Future<void> CognitoClient::signOut() {
  auto self = shared_from_this();
  if (!session_) co_return;
  // Copied now, since forget() clears session_ and the revocation still needs the token.
  const std::string refreshToken = session_->refreshToken;
  Future<void> forgetting = forget();
  co_await forgetting;
  events_.add(AuthEvent::signedOut);
  Json request = {{"ClientId", config_.clientId}, {"Token", refreshToken}};
  Future<Json> revoking = userPool("RevokeToken", std::move(request));
  try {
    co_await revoking;
  } catch (const CognitoError& error) {
    g_debug("user pool: the refresh token could not be revoked (%s)", error.name().c_str());
  }
}

// Drops what is held in memory only. The stored entry stays, so restoreSession() can load it
// again, and no event is sent. A refresh under way then ends with SignedOutError.
void CognitoClient::close() {
  ++generation_;
  session_.reset();
  identityId_.reset();
  credentials_.reset();
}

Future<SignUpResult> CognitoClient::signUp(SignUpRequest request) {
  auto self = shared_from_this();
  Json attributes = Json::array();
  for (const auto& [name, value] : request.attributes) attributes.push_back({{"Name", name}, {"Value", value}});
  for (const auto& [name, value] : request.customAttributes) {
    // The pool keeps its own attributes under a prefix: "team" is sent as "custom:team".
    attributes.push_back({{"Name", "custom:" + name}, {"Value", value}});
  }
  Json body = {{"ClientId", config_.clientId},
               {"Username", request.username},
               {"Password", request.password},
               {"UserAttributes", std::move(attributes)}};
  Future<Json> calling = userPool("SignUp", std::move(body));
  const Json reply = co_await calling;
  SignUpResult result;
  // A reply that does not say so counts as unconfirmed, so the caller goes on to ask for the code.
  result.userConfirmed = readBool(reply, "UserConfirmed").value_or(false);
  result.userSub = readString(reply, "UserSub").value_or("");
  if (const Json* details = readObject(reply, "CodeDeliveryDetails")) result.codeDelivery = codeDelivery(*details);
  co_return result;
}

Future<void> CognitoClient::confirmSignUp(std::string username, std::string code) {
  auto self = shared_from_this();
  Json body = {{"ClientId", config_.clientId}, {"Username", username}, {"ConfirmationCode", code}};
  Future<Json> calling = userPool("ConfirmSignUp", std::move(body));
  co_await calling;
}

// Needs no session, as the user cannot sign in before the account is confirmed.
Future<CodeDeliveryDetails> CognitoClient::resendConfirmationCode(std::string username) {
  auto self = shared_from_this();
  Json body = {{"ClientId", config_.clientId}, {"Username", username}};
  Future<Json> calling = userPool("ResendConfirmationCode", std::move(body));
  const Json reply = co_await calling;
  co_return codeDeliveryOf(reply);
}

Future<CodeDeliveryDetails> CognitoClient::forgotPassword(std::string username) {
  auto self = shared_from_this();
  Json body = {{"ClientId", config_.clientId}, {"Username", username}};
  Future<Json> calling = userPool("ForgotPassword", std::move(body));
  const Json reply = co_await calling;
  co_return codeDeliveryOf(reply);
}

// Sets the new password with the code that forgotPassword() had sent. It does not sign the user
// in: no session is adopted and no event is sent.
Future<void> CognitoClient::confirmForgotPassword(std::string username, std::string code, std::string newPassword) {
  auto self = shared_from_this();
  Json body = {
      {"ClientId", config_.clientId}, {"Username", username}, {"ConfirmationCode", code}, {"Password", newPassword}};
  Future<Json> calling = userPool("ConfirmForgotPassword", std::move(body));
  co_await calling;
}

Future<CognitoUser> CognitoClient::getUser() {
  auto self = shared_from_this();
  // Goes through session(), so the access token may be refreshed first, and a signed-out user gets
  // SignedOutError before anything is asked.
  Future<AuthSession> valid = session();
  const AuthSession current = co_await valid;
  Json body = {{"AccessToken", current.accessToken}};
  Future<Json> calling = userPool("GetUser", std::move(body));
  const Json reply = co_await calling;
  CognitoUser user;
  user.username = requireString(reply, "Username");
  if (const Json* attributes = readArray(reply, "UserAttributes")) {
    for (const Json& attribute : *attributes) {
      // An attribute without a value is kept as ""; one without a name fails the whole call. If a
      // name comes twice, the later value stays.
      user.attributes[requireString(attribute, "Name")] = readString(attribute, "Value").value_or("");
    }
  }
  co_return user;
}

// Authorised by the access token together with the old password. The session in memory is left as
// it is.
Future<void> CognitoClient::changePassword(std::string previousPassword, std::string proposedPassword) {
  auto self = shared_from_this();
  Future<AuthSession> valid = session();
  const AuthSession current = co_await valid;
  Json body = {{"PreviousPassword", previousPassword},
               {"ProposedPassword", proposedPassword},
               {"AccessToken", current.accessToken}};
  Future<Json> calling = userPool("ChangePassword", std::move(body));
  co_await calling;
}

// Trades the ID token for temporary AWS credentials in up to two calls: one for the identity id,
// one for the keys. Both results are cached until the session is replaced or dropped.
Future<IdentityPoolCredentials> CognitoClient::awsCredentials() {
  auto self = shared_from_this();
  if (config_.identityPoolId.empty()) {
    throw CognitoError("NoIdentityPool", "This environment has no identity pool.");
  }
  Future<AuthSession> valid = session();
  const AuthSession current = co_await valid;
  // Looked at only after session() has answered, so a signed-out user does not get cached keys.
  // The same margin as for tokens applies.
  if (credentials_ && nowMillis() + kExpiryMarginMillis < credentials_->expiresAtMillis) co_return *credentials_;
  const std::uint64_t generation = generation_;
  const Json logins = {{config_.identityProviderName(), current.idToken}};
  // The id outlives the keys: once it is known, renewing expired keys takes only the second call.
  if (!identityId_) {
    Json body = {{"IdentityPoolId", config_.identityPoolId}, {"Logins", logins}};
    Future<Json> calling = identityPool("GetId", std::move(body));
    const Json reply = co_await calling;
    // Checked before the id is stored, or the id of the previous user could end up in the cache of
    // the next.
    if (generation != generation_) throw SignedOutError();
    identityId_ = requireString(reply, "IdentityId");
  }
  Json body = {{"IdentityId", *identityId_}, {"Logins", logins}};
  Future<Json> calling = identityPool("GetCredentialsForIdentity", std::move(body));
  const Json reply = co_await calling;
  // Each place that resets identityId_ also steps generation_, so past this check the id is still
  // set and may be read below.
  if (generation != generation_) throw SignedOutError();
  const Json& credentials = requireObject(reply, "Credentials");
  IdentityPoolCredentials result;
  result.identityId = readString(reply, "IdentityId").value_or(*identityId_);
  result.accessKeyId = requireString(credentials, "AccessKeyId");
  result.secretKey = requireString(credentials, "SecretKey");
  result.sessionToken = requireString(credentials, "SessionToken");
  const std::optional<double> expiration = readDouble(credentials, "Expiration");
  // There is no default here, unlike for tokens: keys of unknown expiry could not be renewed in
  // time.
  if (!expiration) throw CognitoError("InvalidResponse", "The identity service sent no \"Expiration\"");
  // Expiration is a point in time in seconds, not a lifetime, so it is only scaled: 1,700,000,000
  // becomes 1,700,000,000,000 ms.
  result.expiresAtMillis = static_cast<std::int64_t>(*expiration * 1000);
  credentials_ = result;
  co_return result;
}

}  // namespace tessarel::platform
