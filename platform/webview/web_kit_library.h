/*
 * Lets a source file call WebKitGTK and JavaScriptCore by their usual names while the addresses
 * come from a table filled at run time. The function list is the single source for the table's
 * members here and for the lookups by name in web_kit_library.cpp. The redirects at the end are
 * written out by hand, because a macro cannot define other macros. A new function therefore needs
 * two entries, one in the list and one redirect: without the redirect the call refers to the
 * library's symbol directly and needs it at link time.
 */
#pragma once

// Only for web_view.cpp, after <webkit2/webkit2.h>: WebKitGTK and what it brings take longer to load than the whole
// first frame of the window, which shows no page, so the library is not linked but opened with dlopen when the first
// web view is made. Each function of WebKit and JavaScriptCore that the view calls is looked up once; the macros
// below send the calls (and WebKit's own type and error-domain macros) through that table, so the code reads as
// plain WebKit calls. Main loop only: WebKit's initialisers must not race the toolkit.

#define TESSAREL_WEB_KIT_FUNCTIONS(X)                                       \
  X(jsc_context_get_type)                                                   \
  X(jsc_value_get_context)                                                  \
  X(jsc_value_is_undefined)                                                 \
  X(jsc_value_new_from_json)                                                \
  X(jsc_value_new_undefined)                                                \
  X(jsc_value_to_json)                                                      \
  X(webkit_download_cancel)                                                 \
  X(webkit_navigation_action_get_request)                                   \
  X(webkit_navigation_action_is_user_gesture)                               \
  X(webkit_navigation_policy_decision_get_navigation_action)                \
  X(webkit_navigation_policy_decision_get_type)                             \
  X(webkit_network_error_quark)                                             \
  X(webkit_permission_request_deny)                                         \
  X(webkit_policy_decision_ignore)                                          \
  X(webkit_policy_decision_use)                                             \
  X(webkit_policy_error_quark)                                              \
  X(webkit_response_policy_decision_get_type)                               \
  X(webkit_response_policy_decision_is_mime_type_supported)                 \
  X(webkit_script_message_reply_ref)                                        \
  X(webkit_script_message_reply_return_value)                               \
  X(webkit_script_message_reply_unref)                                      \
  X(webkit_settings_new)                                                    \
  X(webkit_settings_set_allow_file_access_from_file_urls)                   \
  X(webkit_settings_set_allow_top_navigation_to_data_urls)                  \
  X(webkit_settings_set_allow_universal_access_from_file_urls)              \
  X(webkit_settings_set_enable_back_forward_navigation_gestures)            \
  X(webkit_settings_set_enable_developer_extras)                            \
  X(webkit_settings_set_enable_javascript)                                  \
  X(webkit_settings_set_enable_page_cache)                                  \
  X(webkit_settings_set_javascript_can_access_clipboard)                    \
  X(webkit_settings_set_javascript_can_open_windows_automatically)          \
  X(webkit_settings_set_zoom_text_only)                                     \
  X(webkit_uri_request_get_uri)                                             \
  X(webkit_user_content_manager_add_script)                                 \
  X(webkit_user_content_manager_new)                                        \
  X(webkit_user_content_manager_register_script_message_handler_with_reply) \
  X(webkit_user_content_manager_unregister_script_message_handler_in_world) \
  X(webkit_user_script_new_for_world)                                       \
  X(webkit_user_script_unref)                                               \
  X(webkit_web_context_new_ephemeral)                                       \
  X(webkit_web_context_set_cache_model)                                     \
  X(webkit_web_context_set_sandbox_enabled)                                 \
  X(webkit_web_view_call_async_javascript_function)                         \
  X(webkit_web_view_call_async_javascript_function_finish)                  \
  X(webkit_web_view_get_type)                                               \
  X(webkit_web_view_get_uri)                                                \
  X(webkit_web_view_get_user_content_manager)                               \
  X(webkit_web_view_get_zoom_level)                                         \
  X(webkit_web_view_load_html)                                              \
  X(webkit_web_view_load_uri)                                               \
  X(webkit_web_view_set_background_color)                                   \
  X(webkit_web_view_set_zoom_level)                                         \
  X(webkit_web_view_terminate_web_process)

namespace tessarel::platform {

// One pointer for each function in the list, under the function's own name. The pointers start as
// null, but callers get the table through webKitLibrary(), which hands it out only after the
// binding has gone through, so they need no null checks.
struct WebKitLibrary {
// The type is taken from WebKit's own declaration, so a call through the pointer is checked like a
// direct one, and a name that the installed headers lack fails to compile. The operand of decltype
// is not evaluated, so naming the function here leaves no symbol for the linker to resolve. The
// leading "::" reaches the global function rather than the member of the same name.
#define TESSAREL_WEB_KIT_POINTER(name) decltype(&::name) name = nullptr;
  // An entry such as webkit_settings_new becomes "decltype(&::webkit_settings_new)
  // webkit_settings_new = nullptr;". This has to stand before the redirects are defined, since
  // they would replace the names in these declarations.
  TESSAREL_WEB_KIT_FUNCTIONS(TESSAREL_WEB_KIT_POINTER)
#undef TESSAREL_WEB_KIT_POINTER

  // The library's file name, as its package installs it.
  static constexpr const char* kFileName = "libwebkit2gtk-4.1.so.0";
};

// Opens the library on the first call and answers its functions. Throws std::runtime_error naming the library or
// the function when it does not open or lacks one; the application cannot show a page without it.
[[nodiscard]] const WebKitLibrary& webKitLibrary();

}  // namespace tessarel::platform

#ifndef TESSAREL_WEB_KIT_NO_REDIRECTS
// A call such as webkit_web_view_load_uri(view, uri) becomes
// ::tessarel::platform::webKitLibrary().webkit_web_view_load_uri(view, uri). The preprocessor does
// not expand a macro again inside its own expansion, so the member name at the end survives. The
// redirects take no parameters, so a bare name also works as a callback argument and yields the
// function pointer; with "&" in front it would yield the address of the table's member instead.
// Whichever name is used first opens the library, so it can throw. After a throw the static table
// stays uninitialised and the next use tries again.
#define TESSAREL_WEB_KIT_REDIRECT(name) ::tessarel::platform::webKitLibrary().name
// The _get_type entries serve WebKit's cast and type-check macros: JSC_TYPE_CONTEXT, for example,
// expands to a call of this function where it is used, and the redirect catches it there.
#define jsc_context_get_type TESSAREL_WEB_KIT_REDIRECT(jsc_context_get_type)
#define jsc_value_get_context TESSAREL_WEB_KIT_REDIRECT(jsc_value_get_context)
#define jsc_value_is_undefined TESSAREL_WEB_KIT_REDIRECT(jsc_value_is_undefined)
// The value returned is a new reference that the caller must release, unlike the context from
// jsc_value_get_context, which is borrowed.
#define jsc_value_new_from_json TESSAREL_WEB_KIT_REDIRECT(jsc_value_new_from_json)
#define jsc_value_new_undefined TESSAREL_WEB_KIT_REDIRECT(jsc_value_new_undefined)
// Returns a newly allocated string, to be released with g_free.
#define jsc_value_to_json TESSAREL_WEB_KIT_REDIRECT(jsc_value_to_json)
#define webkit_download_cancel TESSAREL_WEB_KIT_REDIRECT(webkit_download_cancel)
#define webkit_navigation_action_get_request TESSAREL_WEB_KIT_REDIRECT(webkit_navigation_action_get_request)
#define webkit_navigation_action_is_user_gesture TESSAREL_WEB_KIT_REDIRECT(webkit_navigation_action_is_user_gesture)
#define webkit_navigation_policy_decision_get_navigation_action \
  TESSAREL_WEB_KIT_REDIRECT(webkit_navigation_policy_decision_get_navigation_action)
#define webkit_navigation_policy_decision_get_type TESSAREL_WEB_KIT_REDIRECT(webkit_navigation_policy_decision_get_type)
// Reached through the WEBKIT_NETWORK_ERROR macro, as used in g_error_matches; WEBKIT_POLICY_ERROR
// leads to webkit_policy_error_quark in the same way.
#define webkit_network_error_quark TESSAREL_WEB_KIT_REDIRECT(webkit_network_error_quark)
#define webkit_permission_request_deny TESSAREL_WEB_KIT_REDIRECT(webkit_permission_request_deny)
// A policy decision is settled by either ignore or use. A decision may also be kept with a
// reference and settled after the signal handler has returned.
#define webkit_policy_decision_ignore TESSAREL_WEB_KIT_REDIRECT(webkit_policy_decision_ignore)
#define webkit_policy_decision_use TESSAREL_WEB_KIT_REDIRECT(webkit_policy_decision_use)
#define webkit_policy_error_quark TESSAREL_WEB_KIT_REDIRECT(webkit_policy_error_quark)
#define webkit_response_policy_decision_get_type TESSAREL_WEB_KIT_REDIRECT(webkit_response_policy_decision_get_type)
#define webkit_response_policy_decision_is_mime_type_supported \
  TESSAREL_WEB_KIT_REDIRECT(webkit_response_policy_decision_is_mime_type_supported)
// A reply that is given after the message handler returns needs its own reference, released with
// the unref function once the value has been returned.
#define webkit_script_message_reply_ref TESSAREL_WEB_KIT_REDIRECT(webkit_script_message_reply_ref)
#define webkit_script_message_reply_return_value TESSAREL_WEB_KIT_REDIRECT(webkit_script_message_reply_return_value)
#define webkit_script_message_reply_unref TESSAREL_WEB_KIT_REDIRECT(webkit_script_message_reply_unref)
// Returns a new GObject reference; the setters below change that object.
#define webkit_settings_new TESSAREL_WEB_KIT_REDIRECT(webkit_settings_new)
#define webkit_settings_set_allow_file_access_from_file_urls \
  TESSAREL_WEB_KIT_REDIRECT(webkit_settings_set_allow_file_access_from_file_urls)
#define webkit_settings_set_allow_top_navigation_to_data_urls \
  TESSAREL_WEB_KIT_REDIRECT(webkit_settings_set_allow_top_navigation_to_data_urls)
#define webkit_settings_set_allow_universal_access_from_file_urls \
  TESSAREL_WEB_KIT_REDIRECT(webkit_settings_set_allow_universal_access_from_file_urls)
#define webkit_settings_set_enable_back_forward_navigation_gestures \
  TESSAREL_WEB_KIT_REDIRECT(webkit_settings_set_enable_back_forward_navigation_gestures)
#define webkit_settings_set_enable_developer_extras \
  TESSAREL_WEB_KIT_REDIRECT(webkit_settings_set_enable_developer_extras)
#define webkit_settings_set_enable_javascript TESSAREL_WEB_KIT_REDIRECT(webkit_settings_set_enable_javascript)
#define webkit_settings_set_enable_page_cache TESSAREL_WEB_KIT_REDIRECT(webkit_settings_set_enable_page_cache)
#define webkit_settings_set_javascript_can_access_clipboard \
  TESSAREL_WEB_KIT_REDIRECT(webkit_settings_set_javascript_can_access_clipboard)
#define webkit_settings_set_javascript_can_open_windows_automatically \
  TESSAREL_WEB_KIT_REDIRECT(webkit_settings_set_javascript_can_open_windows_automatically)
#define webkit_settings_set_zoom_text_only TESSAREL_WEB_KIT_REDIRECT(webkit_settings_set_zoom_text_only)
#define webkit_uri_request_get_uri TESSAREL_WEB_KIT_REDIRECT(webkit_uri_request_get_uri)
#define webkit_user_content_manager_add_script TESSAREL_WEB_KIT_REDIRECT(webkit_user_content_manager_add_script)
#define webkit_user_content_manager_new TESSAREL_WEB_KIT_REDIRECT(webkit_user_content_manager_new)
// There is no separate unregister function for handlers with a reply: the one for a world below
// removes them and must get the same handler name and world name as the registration.
#define webkit_user_content_manager_register_script_message_handler_with_reply \
  TESSAREL_WEB_KIT_REDIRECT(webkit_user_content_manager_register_script_message_handler_with_reply)
#define webkit_user_content_manager_unregister_script_message_handler_in_world \
  TESSAREL_WEB_KIT_REDIRECT(webkit_user_content_manager_unregister_script_message_handler_in_world)
// The new script belongs to the caller. The content manager takes its own reference when the
// script is added, so the caller still has to unref it.
#define webkit_user_script_new_for_world TESSAREL_WEB_KIT_REDIRECT(webkit_user_script_new_for_world)
#define webkit_user_script_unref TESSAREL_WEB_KIT_REDIRECT(webkit_user_script_unref)
// An ephemeral context keeps its website data in memory and does not write it to disk.
#define webkit_web_context_new_ephemeral TESSAREL_WEB_KIT_REDIRECT(webkit_web_context_new_ephemeral)
#define webkit_web_context_set_cache_model TESSAREL_WEB_KIT_REDIRECT(webkit_web_context_set_cache_model)
// Has to be called before the context starts its first web process.
#define webkit_web_context_set_sandbox_enabled TESSAREL_WEB_KIT_REDIRECT(webkit_web_context_set_sandbox_enabled)
// Starts the script and returns at once; the result arrives in the callback, which must call the
// matching finish function to get either a value it owns or an error.
#define webkit_web_view_call_async_javascript_function \
  TESSAREL_WEB_KIT_REDIRECT(webkit_web_view_call_async_javascript_function)
#define webkit_web_view_call_async_javascript_function_finish \
  TESSAREL_WEB_KIT_REDIRECT(webkit_web_view_call_async_javascript_function_finish)
// Behind WEBKIT_TYPE_WEB_VIEW and the WEBKIT_WEB_VIEW cast, so even creating or casting a view
// goes through the table.
#define webkit_web_view_get_type TESSAREL_WEB_KIT_REDIRECT(webkit_web_view_get_type)
// The string belongs to the view and may be null while nothing has been loaded; copy it if it must
// outlive the next navigation.
#define webkit_web_view_get_uri TESSAREL_WEB_KIT_REDIRECT(webkit_web_view_get_uri)
#define webkit_web_view_get_user_content_manager TESSAREL_WEB_KIT_REDIRECT(webkit_web_view_get_user_content_manager)
#define webkit_web_view_get_zoom_level TESSAREL_WEB_KIT_REDIRECT(webkit_web_view_get_zoom_level)
#define webkit_web_view_load_html TESSAREL_WEB_KIT_REDIRECT(webkit_web_view_load_html)
#define webkit_web_view_load_uri TESSAREL_WEB_KIT_REDIRECT(webkit_web_view_load_uri)
#define webkit_web_view_set_background_color TESSAREL_WEB_KIT_REDIRECT(webkit_web_view_set_background_color)
// The level is a factor: 1.0 is the normal size and 1.5 is 150 percent.
#define webkit_web_view_set_zoom_level TESSAREL_WEB_KIT_REDIRECT(webkit_web_view_set_zoom_level)
// Ends the page's process but not the view, which reports it through its web-process-terminated
// signal and can load again.
#define webkit_web_view_terminate_web_process TESSAREL_WEB_KIT_REDIRECT(webkit_web_view_terminate_web_process)
#endif
