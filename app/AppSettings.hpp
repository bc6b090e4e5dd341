#pragma once
// The app's own settings keys, read by the platform's Settings beside the platform's keys (the
// file and the environment prefix are in app/config.hpp). Every address and key is empty by
// default; an empty one makes its feature fail the way a network failure does.
//   relay_base_url              analytics relay of the maker's backend ("/logEvent")
//   push_base_url               push service REST address ("/api/v1/players")
//   push_app_id                 push service application id
//   image_store_base_url        backend image store ("/uploadImage", "/deleteImage")
//   image_sketch_base_url       image service, sketch-to-image address
//   image_base_url              image service, text-to-image and chat address
//   image_api_key               image service key                      (secret)
//   speech_base_url             speech service address
//   speech_key                  speech service subscription key        (secret)
//   support_mail                support mail address
//   store_page_url_apple        the app's store pages (the desktop's store review opens the
//   store_page_url_google       second)
//   developer_page_url_apple    the maker's developer pages
//   developer_page_url_google
//   support_page_url            the maker's support web page
//   support_article_url         the sound-settings support article
//   app_store_id                the app's identifier in the Apple store
//   package_id                  the app's package identifier
//   reachability_host           host whose reachability is watched
//   ai_generation_timeout_ms    time-out of a picture-generation request (default 120000); the
//                               other requests take http_timeout_ms

#include "engine/settings/Settings.hpp"

namespace app {

namespace setting {
inline constexpr const char* kRelayBaseUrl = "relay_base_url";
inline constexpr const char* kPushBaseUrl = "push_base_url";
inline constexpr const char* kPushAppId = "push_app_id";
inline constexpr const char* kImageStoreBaseUrl = "image_store_base_url";
inline constexpr const char* kImageSketchBaseUrl = "image_sketch_base_url";
inline constexpr const char* kImageBaseUrl = "image_base_url";
inline constexpr const char* kImageApiKey = "image_api_key";
inline constexpr const char* kSpeechBaseUrl = "speech_base_url";
inline constexpr const char* kSpeechKey = "speech_key";
inline constexpr const char* kSupportMail = "support_mail";
inline constexpr const char* kStorePageUrlApple = "store_page_url_apple";
inline constexpr const char* kStorePageUrlGoogle = "store_page_url_google";
inline constexpr const char* kDeveloperPageUrlApple = "developer_page_url_apple";
inline constexpr const char* kDeveloperPageUrlGoogle = "developer_page_url_google";
inline constexpr const char* kSupportPageUrl = "support_page_url";
inline constexpr const char* kSupportArticleUrl = "support_article_url";
inline constexpr const char* kAppStoreId = "app_store_id";
inline constexpr const char* kPackageId = "package_id";
inline constexpr const char* kReachabilityHost = "reachability_host";
inline constexpr const char* kAiGenerationTimeoutMs = "ai_generation_timeout_ms";
}  // namespace setting

// The keys above and the environment prefix ("PIMBOLO_": PIMBOLO_RELAY_BASE_URL, and
// PIMBOLO_HTTP_TIMEOUT_MS for the platform's keys too).
engine::SettingsSchema settingsSchema();

}  // namespace app
