/*
 * Keeps the signed-in user and the access token that REST calls carry. A sign-in event or a
 * restored session leads through refreshUserFromCognito, which reads tokens and attributes, to
 * refreshUser, which finds or creates the backend record, and ends in publishUser. Sign-out and
 * account deletion end in clearUserStateOnly, which drops the cached session and publishes no
 * user. The coroutines are static and take a shared pointer to the controller, so it outlives
 * their suspensions, while callbacks held elsewhere take a weak one. Auth events run one after
 * another through a chain of futures.
 */
#include "app/core/auth_controller.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>

#include "app/core/cloud_clients.h"
#include "app/core/push_notification_service.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/identity/cognito_client.h"
#include "platform/identity/cognito_error.h"
#include "shared/src/api/api_error_handler.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_factory.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/api/jwt_utils.h"
#include "shared/src/api/records/user_api.h"
#include "shared/src/config/config.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/activity.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

using platform::AsyncValue;
using platform::AuthSession;
using platform::Future;

namespace {

using UserState = AsyncValue<std::shared_ptr<User>>;

std::string errorText(const std::exception_ptr& error) { return describeException(error).text; }

// An ApiError's type name, else "Exception", for the "error_type" property.
std::string errorTypeOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiError& apiError) {
    return apiError.errorTypeName();
  } catch (...) {
    return "Exception";
  }
}

// The failure as a member of the ApiError family, with its run-time type; an ApiError stays as it is.
std::exception_ptr asApiError(const std::exception_ptr& error) {
  const std::shared_ptr<const ApiError> mapped = ApiErrorHandler::handleException(error);
  try {
    // raise() throws the mapped error as its own type, and catching it here yields a pointer that
    // keeps that type; making one from the base reference would slice it to a plain ApiError.
    mapped->raise();
  } catch (...) {
    return std::current_exception();
  }
  return error;
}

// An attribute that is present but empty counts as missing, so the callers' fallbacks apply to it
// as well.
std::optional<std::string> nonEmpty(const std::map<std::string, std::string>& attributes, const std::string& key) {
  const auto found = attributes.find(key);
  if (found == attributes.end() || found->second.empty()) return std::nullopt;
  return found->second;
}

// The token function of a REST client: the controller's token, none once the controller is gone.
Future<std::optional<std::string>> tokenFor(std::weak_ptr<AuthController> weak, bool forceRefresh) {
  auto controller = weak.lock();
  if (!controller) co_return std::nullopt;
  Future<std::string> fetching = controller->getAccessToken(forceRefresh);
  std::string token = co_await fetching;
  co_return token;
}

// Who the backend user is: its id, else its identity's.
std::optional<std::string> identityOf(const User& user) { return user.id ? user.id : user.cognitoId; }

// An unreadable token, a missing claim or a claim that is not an array all mean no admin rights,
// and entries that are not strings are passed over.
bool listsAdminGroup(const std::string& token) {
  const std::optional<Json> claims = JwtUtils::parseToken(token);
  if (!claims) return false;
  const Json* groups = readArray(*claims, "cognito:groups");
  if (!groups) return false;
  return std::any_of(groups->begin(), groups->end(), [](const Json& group) {
    return group.is_string() && group.get<std::string>() == AuthController::kAdminGroup;
  });
}

}  // namespace

AuthController::AuthController() : signOutCleanupCallback_(PushNotificationService::deregisterAndReset) {}

AuthController::~AuthController() { release(); }

Future<std::shared_ptr<User>> AuthController::build() {
  // Operations under way may keep the controller alive past its container; from the disposal on it hears no
  // auth events and its account client is closed.
  std::weak_ptr<AuthController> weak = weak_from_this();
  ref().onDispose([weak] {
    if (auto self = weak.lock()) self->release();
  });
  return Future<std::shared_ptr<User>>::ready(nullptr);
}

// Runs on disposal and again on destruction, so a second call must find nothing left to do. The
// cached tokens stay; clearSession is what drops those.
void AuthController::release() {
  authEventSubscription_.cancel();
  if (apiClient_) apiClient_->dispose();
  apiClient_.reset();
}

// Joins with one space and trims, so a missing half leaves no gap: no given name and the family
// name "Stone" give " Stone", then "Stone". Names made of spaces alone give an empty string.
std::string AuthController::name() const {
  if (!givenName_ && !familyName_) return "";
  std::string joined = givenName_.value_or("") + " " + familyName_.value_or("");
  const auto first = joined.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return joined.substr(first, joined.find_last_not_of(' ') - first + 1);
}

// Null has three sources: a disposed controller, a state without a value, and a published null for
// nobody signed in. The mounted check comes first so that state() is read only on a live
// controller.
std::shared_ptr<User> AuthController::currentUser() const {
  if (!mounted()) return nullptr;
  const std::shared_ptr<User>* user = state().value();
  return user ? *user : nullptr;
}

// Answers from the cache without a fetch. A token of nothing but whitespace counts as none, and
// expiry is not looked at here.
bool AuthController::hasAuthenticatedApiSession() const {
  return isAuthenticated() && cachedAccessToken_ &&
         cachedAccessToken_->find_first_not_of(" \t\r\n") != std::string::npos;
}

// Tells a session that is over from other failures. fetchAccessToken stops retrying on it, and the
// restore and refresh paths treat it as signed out instead of as an error; a CognitoError with
// another name stays an ordinary failure.
bool AuthController::isSignedOutError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const platform::SignedOutError&) {
    return true;
  } catch (const platform::CognitoError& cognitoError) {
    // The service refusing the session's own tokens: revoked or expired for good.
    return cognitoError.name() == "NotAuthorizedException";
  } catch (...) {
    return false;
  }
}

// --- Tokens ---

Future<std::string> AuthController::getAccessToken(bool forceRefresh, bool quiet) {
  // The path every REST call takes: no coroutine, no identity call.
  if (!forceRefresh && cachedAccessToken_ && cachedTokenExpiry_ && cachedTokenPool_ &&
      CloudClients::isEffectivePool(cachedTokenPool_->first, cachedTokenPool_->second) &&
      !JwtUtils::isTokenExpired(*cachedAccessToken_)) {
    // The cached token also has to come from the pool in effect now: after a switch to another
    // pool it may be unexpired and still belong to the wrong one.
    return Future<std::string>::ready(*cachedAccessToken_);
  }
  return fetchAccessToken(shared_from_this(), forceRefresh, quiet);
}

Future<AuthSession> AuthController::fetchAuthSession(Self self, std::shared_ptr<platform::CognitoClient> identity,
                                                     bool forceRefresh) {
  // A client that is not signed in first gets one attempt to restore its stored session. Callers
  // that arrive meanwhile wait for the same attempt, and later ones find it finished instead of
  // reading the store again; a different client starts its own attempt.
  if (!identity->isSignedIn()) {
    if (self->restoredIdentity_.lock() != identity) {
      self->restoredIdentity_ = identity;
      self->restoring_ = restoreStoredSession(identity);
    }
    Future<bool> restoring = self->restoring_;
    co_await restoring;
  }
  Future<AuthSession> fetching = identity->session(forceRefresh);
  AuthSession session = co_await fetching;
  co_return session;
}

Future<bool> AuthController::restoreStoredSession(std::shared_ptr<platform::CognitoClient> identity) {
  // The work sits in a lambda without captures and takes what it needs as parameters: parameters
  // are kept in the coroutine's frame, while captures would live in the temporary closure, which
  // is gone once this statement ends. The other nested coroutines here follow the same form.
  Future<bool> attempt = [](std::shared_ptr<platform::CognitoClient> identity) -> Future<bool> {
    Future<bool> restoring = identity->restoreSession();
    const bool restored = co_await restoring;
    co_return restored;
  }(std::move(identity));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  // An unreadable credential store leaves the user signed out rather than failing every token request.
  logWarning("The stored session could not be read: " + errorText(failure));
  co_return false;
}

Future<std::string> AuthController::fetchAccessToken(Self self, bool forceRefresh, bool quiet) {
  Future<std::string> attempted = [](Self self, bool forceRefresh, bool quiet) -> Future<std::string> {
    std::optional<std::string> token;
    std::shared_ptr<platform::CognitoClient> issuer;
    // Retries failures other than being signed out. Each round asks for the effective identity
    // anew, so a client replaced between rounds is picked up, and only the first round forces a
    // refresh.
    for (int attempt = 1; attempt <= kTokenAttempts && !token; ++attempt) {
      using Issued = std::pair<std::string, std::shared_ptr<platform::CognitoClient>>;
      Future<Issued> issuing = [](Self self, bool forceRefresh) -> Future<Issued> {
        std::shared_ptr<platform::CognitoClient> identity = CloudClients::instance().effectiveIdentity();
        Future<AuthSession> fetching = fetchAuthSession(self, identity, forceRefresh);
        const AuthSession session = co_await fetching;
        if (session.accessToken.empty()) throw std::runtime_error("The session carries no access token");
        co_return Issued{session.accessToken, std::move(identity)};
      }(self, forceRefresh && attempt == 1);
      const std::exception_ptr attemptFailure = co_await platform::failureOf(issuing, platform::Cancellation::returned);
      if (!attemptFailure) {
        token = issuing.get().first;
        issuer = issuing.get().second;
        break;
      }
      if (isSignedOutError(attemptFailure)) {
        if (!quiet) logWarning(kSignedOutSkippingRetriesLog);
        std::rethrow_exception(attemptFailure);
      }
      // The wait grows with the round: one step after the first failure, three steps after the
      // third.
      Future<void> waiting = platform::Clock::current().delay(kTokenRetryStep * attempt);
      co_await waiting;
    }
    if (!token) throw std::runtime_error("Failed to get access token after 10 retry attempts");
    self->cacheToken(*token, *issuer);
    co_return *token;
  }(std::move(self), forceRefresh, quiet);
  const std::exception_ptr failure = co_await platform::failureOf(attempted, platform::Cancellation::returned);
  if (!failure) co_return attempted.get();
  // Being signed out keeps its exception type so callers can recognise it with isSignedOutError;
  // other failures become a runtime_error that carries only their text.
  if (isSignedOutError(failure)) std::rethrow_exception(failure);
  if (!quiet) logError("Error getting access token: " + errorText(failure));
  throw std::runtime_error("Failed to get access token: " + errorText(failure));
}

// The three fields are set together here and reset together in clearSession; getAccessToken serves
// the cache only when all of them are present.
void AuthController::cacheToken(const std::string& accessToken, const platform::CognitoClient& issuer) {
  cachedAccessToken_ = accessToken;
  cachedTokenExpiry_ = JwtUtils::getExpirationTime(accessToken);
  cachedTokenPool_.emplace(issuer.config().userPoolId, issuer.config().clientId);
}

// --- Session restore and user records ---

Future<void> AuthController::initializeFromSession() { return restoreFromSession(shared_from_this()); }

// Failures inside end in a log line, so whoever awaits this gets a normal completion. Being signed
// out is an expected case and ends the restore without an error.
Future<void> AuthController::restoreFromSession(Self self) {
  Future<void> restoring = [](Self self) -> Future<void> {
    Future<void> attempt = [](Self self) -> Future<void> {
      Future<AuthSession> fetching = fetchAuthSession(self, CloudClients::instance().effectiveIdentity(), false);
      (void)co_await fetching;
    }(self);
    const std::exception_ptr sessionFailure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
    if (sessionFailure && isSignedOutError(sessionFailure)) co_return;
    if (sessionFailure) std::rethrow_exception(sessionFailure);

    // Read before the refresh: the activity marks the change from nobody to a user, so a restore
    // run again for a user already present records nothing.
    const bool hadUser = self->isAuthenticated();
    Future<void> refreshing = refreshUserFromCognito(self);
    co_await refreshing;
    const std::shared_ptr<User> user = self->currentUser();
    if (!hadUser && user) {
      Future<void> attempted = [](std::shared_ptr<User> user) -> Future<void> {
        Future<std::shared_ptr<Activity>> recording = UserApi::createActivity(
            *user,
            Json{{"action", "USER_LOGGED_IN"}, {"description", "User session restored from existing Cognito session"}});
        co_await recording;
      }(std::move(user));
      const std::exception_ptr activityFailure =
          co_await platform::failureOf(attempted, platform::Cancellation::returned);
      if (activityFailure) {
        logWarning("⚠️ Failed to save session restore activity to Dgraph: " + errorText(activityFailure));
      }
    }
  }(std::move(self));
  if (const std::exception_ptr failure = co_await platform::failureOf(restoring, platform::Cancellation::returned)) {
    logError("Failed to initialize from existing session: " + errorText(failure));
  }
}

Future<void> AuthController::refreshUserFromCognito(Self self) {
  // An overlapping call returns at once without waiting for the refresh under way, so its caller
  // cannot take completion to mean that the user is loaded.
  if (self->isRefreshingFromCognito_) co_return;
  self->isRefreshingFromCognito_ = true;
  Future<void> attempt = [](Self self) -> Future<void> {
    // The session and the attributes are asked for together; the user's id and name come with the session's
    // access token.
    const std::shared_ptr<platform::CognitoClient> identity = CloudClients::instance().effectiveIdentity();
    Future<AuthSession> fetching = fetchAuthSession(self, identity, false);
    Future<platform::CognitoUser> reading = identity->getUser();
    const AuthSession session = co_await fetching;
    const platform::CognitoUser user = co_await reading;

    // Cached before refreshUser, whose REST client asks getAccessToken for its token and would
    // otherwise go through the identity client again.
    self->cacheToken(session.accessToken, *identity);
    const std::optional<Json> claims = JwtUtils::parseToken(session.accessToken);
    // The values fall back in turn: without a "username" claim the user name read with the
    // attributes is used, and the result fills in for a missing "sub" and for a missing or empty
    // email.
    const std::string username = (claims ? readString(*claims, "username") : std::nullopt).value_or(user.username);
    self->cognitoId_ = (claims ? readString(*claims, "sub") : std::nullopt).value_or(username);
    self->email_ = nonEmpty(user.attributes, "email").value_or(username);
    self->givenName_ = nonEmpty(user.attributes, "given_name");
    self->familyName_ = nonEmpty(user.attributes, "family_name");
    if (!self->givenName_ && !self->familyName_) self->givenName_ = username;

    // A user already on show stays while the refresh runs; loading is set only when nobody is
    // authenticated yet.
    if (!self->isAuthenticated()) self->setState(UserState::loading());
    Future<void> loading = refreshUser(self);
    co_await loading;
  }(self);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // Reached on success and failure alike, as failureOf hands the exception back as a value. It
  // comes before the sign-out below, so a refresh requested during that wait is not turned away.
  self->isRefreshingFromCognito_ = false;
  if (!failure) co_return;
  if (isSignedOutError(failure)) {
    // A stale session: leave it quietly.
    try {
      Future<void> signingOut = CloudClients::instance().identity()->signOut();
      co_await signingOut;
    } catch (...) {
    }
    // Replaces the error state that refreshUser may have set on the way, so an ended session shows
    // as signed out and not as a failure.
    self->clearUserStateOnly();
    co_return;
  }
  logError("Error refreshing user from Cognito: " + errorText(failure), {{"error_type", errorTypeOf(failure)}});
  self->failWith(failure);
}

// Loads the backend record by the email that refreshUserFromCognito stored, and creates the record
// when there is none. A failure goes into the state and is thrown on as well, since a profile
// update has to report it to its own caller.
Future<void> AuthController::refreshUser(Self self) {
  Future<void> attempt = [](Self self) -> Future<void> {
    if (!self->email_) throw std::runtime_error("No email available");
    Future<std::shared_ptr<HttpClientWrapper>> connecting = bootstrapHttpClient(self);
    const std::shared_ptr<HttpClientWrapper> client = co_await connecting;
    Future<std::optional<User>> looking = UserApi::getByEmail(*self->email_, client);
    std::optional<User> found = co_await looking;
    if (!found) {
      Future<User> creating = createUserFromAttributes(self, client);
      found = co_await creating;
    }
    auto user = std::make_shared<User>(std::move(*found));
    logInfo("User data loaded successfully",
            {{"user_id", user->id.value_or("")}, {"email", user->email.value_or("unknown")}});
    self->publishUser(std::move(user));
  }(self);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  logError("Error refreshing user: " + errorText(failure), {{"error_type", errorTypeOf(failure)}});
  self->failWith(failure);
  std::rethrow_exception(failure);
}

Future<User> AuthController::createUserFromAttributes(Self self, std::shared_ptr<HttpClientWrapper> client) {
  Future<platform::CognitoUser> reading = CloudClients::instance().effectiveIdentity()->getUser();
  const platform::CognitoUser identityUser = co_await reading;
  std::map<std::string, std::string> attributes;
  // Lower-cased keys let "custom:postCode" match the table's "custom:postcode"; of two keys that
  // differ only in case, the one read last wins.
  for (const auto& [key, value] : identityUser.attributes) attributes[lowerCaseAscii(key)] = value;

  Json body{{"cognitoId", self->cognitoId_ ? Json(*self->cognitoId_) : Json(nullptr)},
            {"email", self->email_.value_or("")}};
  const std::pair<const char*, const char*> fields[] = {
      {"firstName", "given_name"},      {"lastName", "family_name"},   {"telephone", "phone_number"},
      {"address", "address"},           {"country", "custom:country"}, {"postCode", "custom:postcode"},
      {"taxNumber", "custom:taxnumber"}};
  for (const auto& [field, attribute] : fields) {
    if (std::optional<std::string> value = nonEmpty(attributes, attribute)) body[field] = *value;
  }
  Future<User> creating = UserApi::create(std::move(body), std::move(client));
  User created = co_await creating;
  co_return created;
}

Future<std::shared_ptr<HttpClientWrapper>> AuthController::bootstrapHttpClient(Self self) {
  // The token is fetched first so the client starts with one in hand; the refresher it also gets
  // forces a new token. The refresher holds the controller weakly, so a client that lives on does
  // not keep it alive.
  Future<std::string> fetching = self->getAccessToken();
  const std::string token = co_await fetching;
  std::weak_ptr<AuthController> weak = self;
  TokenFunction refresher = [weak] { return tokenFor(weak, true); };
  co_return HttpClientFactory::createRefreshableClient(Config::isDevelopment(), refresher, token);
}

// --- Auth events ---

void AuthController::setupAuthListener() {
  // Dropping the former subscription first lets this be called again without handling an event
  // twice.
  authEventSubscription_.cancel();
  if (!mounted()) return;
  std::shared_ptr<platform::CognitoClient> identity;
  try {
    identity = CloudClients::instance().identity();
  } catch (const std::exception&) {
    // Unconfigured clients publish no events.
    return;
  }
  std::weak_ptr<AuthController> weak = weak_from_this();
  // Each event's handler becomes the new end of the chain and waits for the one before it, so a
  // sign-out that arrives while a sign-in is still loading is handled after it.
  authEventSubscription_ = identity->authEvents().listen([weak](const platform::AuthEvent& event) {
    if (auto self = weak.lock()) self->authEventChain_ = handleAuthEventAfter(self, self->authEventChain_, event);
  });
}

Future<void> AuthController::handleAuthEventAfter(Self self, Future<void> previous, platform::AuthEvent event) {
  if (previous.valid()) {
    try {
      co_await previous;
    } catch (...) {
      // Its own handler reported it; this event goes ahead.
    }
  }
  Future<void> handling = handleAuthEvent(self, event);
  co_await handling;
}

Future<void> AuthController::handleAuthEvent(Self self, platform::AuthEvent event) {
  switch (event) {
    case platform::AuthEvent::signedIn: {
      logInfo("User signed in via Hub event");
      Future<void> refreshing = refreshUserFromCognito(self);
      co_await refreshing;
      // The refresh does not throw for a failed load, so success is read from the state before the
      // login is tracked.
      if (self->isAuthenticated()) {
        logInfo("Hub SIGNED_IN: User logged in successfully",
                {{"source", "hub_event"}, {"email", self->email_.value_or("unknown")}});
        if (self->loginTrackingCallback_) self->loginTrackingCallback_();
      }
      break;
    }
    case platform::AuthEvent::signedOut: {
      logInfo("User signed out via Hub event");
      Future<void> signingOut = self->signOut();
      co_await signingOut;
      break;
    }
    case platform::AuthEvent::sessionExpired: {
      logWarning("Session expired, refreshing API access token");
      Future<std::string> refreshing = refreshTokenForApiClients(self);
      // Any failure counts here, not just being signed out: with no new token to be had, the user
      // is signed out.
      if (const std::exception_ptr failure =
              co_await platform::failureOf(refreshing, platform::Cancellation::returned)) {
        logError("Error refreshing token: " + errorText(failure));
        Future<void> signingOut = self->signOut();
        co_await signingOut;
      }
      break;
    }
  }
}

Future<std::string> AuthController::refreshTokenForApiClients(Self self) {
  Future<std::string> attempt = [](Self self) -> Future<std::string> {
    Future<std::string> refreshing = self->getAccessToken(true);
    std::string token = co_await refreshing;
    co_return token;
  }(std::move(self));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  logError("❌ Failed to refresh API access token: " + errorText(failure));
  throw std::runtime_error("Failed to refresh authentication: " + errorText(failure));
}

// --- Sign-out and account operations ---

Future<void> AuthController::signOut() {
  // Calls made while a sign-out runs share it, so two quick calls record one logout activity and
  // run the cleanup once. A finished one does not block the next.
  if (signingOut_.valid() && !signingOut_.isReady()) return signingOut_;
  signingOut_ = runSignOut(shared_from_this());
  return signingOut_;
}

// The order matters: the logout activity needs the user, and the cleanup runs while the session is
// still cached, so clearing goes last. Both earlier steps only log their failures, so a failed
// request does not stop the sign-out. The identity client itself is not signed out here.
Future<void> AuthController::runSignOut(Self self) {
  Future<void> tracking = trackLogoutActivity(self);
  co_await tracking;
  if (self->signOutCleanupCallback_) {
    Future<void> attempt = [](Self self) -> Future<void> {
      Future<void> cleaning = self->signOutCleanupCallback_();
      co_await cleaning;
    }(self);
    const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
    if (failure) logWarning("Sign-out cleanup callback failed: " + errorText(failure));
  }
  self->clearUserStateOnly();
}

Future<void> AuthController::trackLogoutActivity(Self self) {
  const std::shared_ptr<User> user = self->currentUser();
  if (!user) co_return;
  Future<void> attempt = [](std::shared_ptr<User> user) -> Future<void> {
    Future<std::shared_ptr<Activity>> recording =
        UserApi::createActivity(*user, Json{{"action", "USER_LOGGED_OUT"}, {"description", "User logged out"}});
    co_await recording;
  }(std::move(user));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (failure) {
    logWarning("Failed to save logout activity through Go API: " + errorText(failure));
  } else {
    logInfo("Logout activity saved through Go API");
  }
}

void AuthController::clearSession() {
  if (apiClient_) apiClient_->dispose();
  apiClient_.reset();
  cachedAccessToken_.reset();
  cachedTokenExpiry_.reset();
  cachedTokenPool_.reset();
  cognitoId_.reset();
  email_.reset();
  givenName_.reset();
  familyName_.reset();
}

void AuthController::clearUserStateOnly() {
  // Cleared first, so whoever hears of the missing user finds no token of the old session in the
  // cache.
  clearSession();
  publishUser(nullptr);
}

void AuthController::publishUser(std::shared_ptr<User> user) {
  if (!mounted()) return;
  // What the container holds of the user signed in until now goes before anyone hears of the next one (or of none):
  // their lists, drafts, streams and polls end here, not provider by provider.
  // A sign-in after a sign-out ends what was built while nobody was signed in as well: a list read then failed for
  // want of a session and would keep that failure for the user now signed in.
  const std::shared_ptr<User>* published = state().value();
  const std::shared_ptr<User> before = published ? *published : nullptr;
  const bool sameUser = before && user && identityOf(*before) == identityOf(*user);
  // For users A and B: A to B, A to none and none to A end the session data, while A to A, as
  // after a profile update, keeps it. None to none, or a state with no value yet, ends nothing.
  if (published && !sameUser && (before || user)) ref().container().endSession();
  setState(UserState::data(std::move(user)));
}

void AuthController::failWith(std::exception_ptr error) {
  if (!mounted()) return;
  setState(state().asError(platform::AsyncError{std::move(error), {}}));
}

Future<void> AuthController::deleteOwnAccount() { return runDeleteOwnAccount(shared_from_this()); }

// The backend goes first, as its request needs the token that clearing would drop. If it fails,
// the identity sign-out and the clearing are not reached, so the cached session stays and the
// error goes into the state.
Future<void> AuthController::runDeleteOwnAccount(Self self) {
  Future<void> attempt = [](Self self) -> Future<void> {
    // Built on first use and kept until release or clearSession closes it. Its two functions give
    // the cached token and a forced new one, both through a weak pointer: the controller owns the
    // client, and a shared one would form a cycle.
    if (!self->apiClient_) {
      std::weak_ptr<AuthController> weak = self;
      self->apiClient_ = std::make_shared<HttpClientWrapper>([weak] { return tokenFor(weak, false); },
                                                             [weak] { return tokenFor(weak, true); });
    }
    Future<HttpResponse> deleting =
        self->apiClient_->delete_(goApiUrl("/go-api/account"), std::nullopt, "deleteOwnAccount");
    co_await deleting;
    Future<void> attempt = []() -> Future<void> {
      Future<void> signingOut = CloudClients::instance().identity()->signOut();
      co_await signingOut;
    }();
    const std::exception_ptr signOutFailure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
    // The account is already gone at this point, so a failed sign-out is a warning and the local
    // state is cleared all the same.
    if (signOutFailure) logWarning("Sign out after account deletion failed: " + errorText(signOutFailure));
    self->clearUserStateOnly();
  }(self);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  logError("Error deleting account: " + errorText(failure));
  const std::exception_ptr apiError = asApiError(failure);
  self->failWith(apiError);
  std::rethrow_exception(apiError);
}

Future<void> AuthController::changePassword(std::string oldPassword, std::string newPassword) {
  return runChangePassword(shared_from_this(), std::move(oldPassword), std::move(newPassword));
}

Future<void> AuthController::runChangePassword(Self self, std::string oldPassword, std::string newPassword) {
  std::optional<std::string> identityMessage;
  try {
    Future<void> changing =
        CloudClients::instance().effectiveIdentity()->changePassword(std::move(oldPassword), std::move(newPassword));
    co_await changing;
    co_return;
  } catch (const platform::CognitoError& error) {
    // With the service's error name, which tells a wrong password, a policy refusal and a lock-out apart.
    identityMessage = error.name().empty() ? std::string(error.what()) : error.name() + ": " + error.what();
  }
  logError("Error changing password: " + *identityMessage);
  // Reached only after a CognitoError, as success returns above and other exceptions pass through
  // unchanged. The name "NotAuthorizedException" with the text "Wrong" reads "Failed to change
  // password: NotAuthorizedException: Wrong". The published user state is not touched.
  throw std::runtime_error("Failed to change password: " + *identityMessage);
}

Future<void> AuthController::updateProfile(ProfileUpdate update) {
  if (!currentUser()) {
    return Future<void>::failed(std::make_exception_ptr(std::runtime_error("User not logged in")));
  }
  return runUpdateProfile(shared_from_this(), std::move(update));
}

Future<void> AuthController::runUpdateProfile(Self self, ProfileUpdate update) {
  Future<void> attempt = [](Self self, ProfileUpdate update) -> Future<void> {
    Json body{{"firstName", update.firstName}, {"lastName", update.lastName}, {"telephone", update.telephone}};
    putIfSet(body, "address", update.address);
    putIfSet(body, "description", update.description);
    putIfSet(body, "country", update.country);
    putIfSet(body, "postCode", update.postCode);
    putIfSet(body, "taxNumber", update.taxNumber);
    putIfSet(body, "labourRate", update.labourRate);
    putIfSet(body, "marginRate", update.marginRate);
    putIfSet(body, "materialRate", update.materialRate);
    putIfSet(body, "taxRate", update.taxRate);
    putIfSet(body, "taxName", update.taxName);
    putIfSet(body, "currency", update.currency);
    putIfSet(body, "currencySymbol", update.currencySymbol);

    const std::shared_ptr<User> user = self->currentUser();
    if (!user) throw std::runtime_error("User not logged in");
    Future<Json> updating = UserApi::update(*user, std::move(body));
    co_await updating;
    // Reads the record back so the state shows what the backend stored. A failing reload has
    // already been logged and set by refreshUser, and is then handled again below as a failure of
    // the update.
    Future<void> reloading = refreshUser(self);
    co_await reloading;
  }(self, std::move(update));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  // C++ exceptions carry no stack trace; the error's type stands in for it.
  logError("Error updating profile: " + errorText(failure) + ", " + describeException(failure).typeName);
  const std::exception_ptr apiError = asApiError(failure);
  self->failWith(apiError);
  std::rethrow_exception(apiError);
}

Future<bool> AuthController::isTessarelAdmin() { return runIsTessarelAdmin(shared_from_this()); }

// Failures, being signed out included, are logged and answered with false, so a check that could
// not be made does not grant admin rights.
Future<bool> AuthController::runIsTessarelAdmin(Self self) {
  Future<bool> attempt = [](Self self) -> Future<bool> {
    Future<AuthSession> fetching = fetchAuthSession(self, CloudClients::instance().effectiveIdentity(), false);
    const AuthSession session = co_await fetching;
    // Membership in either token is enough; the access token is read only when the ID token does
    // not list the group.
    co_return listsAdminGroup(session.idToken) || listsAdminGroup(session.accessToken);
  }(std::move(self));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  logError("Error checking tessarel_admin group: " + errorText(failure));
  co_return false;
}

const platform::AsyncNotifierProvider<AuthController> authControllerProvider =
    platform::AsyncNotifierProvider<AuthController>("authControllerProvider").noRetry().forApplication();

}  // namespace tessarel
