#pragma once

namespace tessarel {

// The fixed locations that screens, the shell and the redirects go to or test for, written once; the route table
// declares its pages under the same constants.
inline constexpr const char* kDashboardLocation = "/dashboard";
inline constexpr const char* kLoginLocation = "/login";
inline constexpr const char* kSignupLocation = "/signup";
// The route a signed-in user passes through after signing in.
inline constexpr const char* kSignInLandingLocation = "/sign-in-landing";
// The voice recorder, which the recorder bar and a resume with a running recording lead to.
inline constexpr const char* kVoiceRecordingLocation = "/voice-recording";

}  // namespace tessarel
