#pragma once

#include <stdexcept>
#include <string>

namespace tessarel::platform {

// A failure answered by the user pool, the identity pool or the hosted sign-in, or a transport failure on the way.
// `name()` is the service's error name without its namespace ("NotAuthorizedException"); what() is its message,
// shown to the user as it stands ("Incorrect username or password."). Transport failures are named "NetworkError",
// unreadable replies "InvalidResponse".
class CognitoError : public std::runtime_error {
 public:
  CognitoError(std::string name, const std::string& message) : std::runtime_error(message), name_(std::move(name)) {}

  [[nodiscard]] const std::string& name() const { return name_; }

 private:
  std::string name_;
};

// No session, or no refresh token the service still accepts: the user has to sign in again. Kept apart from
// CognitoError so that callers can route to the sign-in screen without looking at names.
class SignedOutError : public std::runtime_error {
 public:
  SignedOutError() : std::runtime_error("You are signed out. Please sign in again.") {}
};

// A hosted (browser) sign-in that did not come back with a usable code.
class HostedSignInError : public std::runtime_error {
 public:
  enum class Reason {
    refused,   // the provider or the user declined, or the redirect had no code
    timedOut,  // no redirect arrived within the time-out
  };

  HostedSignInError(Reason reason, const std::string& message) : std::runtime_error(message), reason_(reason) {}

  [[nodiscard]] Reason reason() const { return reason_; }

 private:
  Reason reason_;
};

// The session store could not be read or written (no secret service, locked keyring, time-out).
class CredentialStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tessarel::platform
