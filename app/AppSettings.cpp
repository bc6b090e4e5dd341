/*
 * Builds the schema through which the app's own settings are looked up. Each row pairs a key with
 * its type, its default and a flag that is true for the two service keys the header marks as
 * secret. A new key needs a constant in the header and a row here.
 */
#include "app/AppSettings.hpp"

#include "app/config.hpp"

namespace app {

engine::SettingsSchema settingsSchema() {
  using T = engine::SettingType;
  engine::SettingsSchema schema;
  schema.environmentPrefix = config::kEnvironmentPrefix;
  // The time-out is the one integer and the one default that is not empty: 120000 ms, or two
  // minutes.
  schema.keys = {
      {setting::kRelayBaseUrl, T::String, "", false},
      {setting::kPushBaseUrl, T::String, "", false},
      {setting::kPushAppId, T::String, "", false},
      {setting::kImageStoreBaseUrl, T::String, "", false},
      {setting::kImageSketchBaseUrl, T::String, "", false},
      {setting::kImageBaseUrl, T::String, "", false},
      {setting::kImageApiKey, T::String, "", true},
      {setting::kSpeechBaseUrl, T::String, "", false},
      {setting::kSpeechKey, T::String, "", true},
      {setting::kSupportMail, T::String, "", false},
      {setting::kStorePageUrlApple, T::String, "", false},
      {setting::kStorePageUrlGoogle, T::String, "", false},
      {setting::kDeveloperPageUrlApple, T::String, "", false},
      {setting::kDeveloperPageUrlGoogle, T::String, "", false},
      {setting::kSupportPageUrl, T::String, "", false},
      {setting::kSupportArticleUrl, T::String, "", false},
      {setting::kAppStoreId, T::String, "", false},
      {setting::kPackageId, T::String, "", false},
      {setting::kReachabilityHost, T::String, "", false},
      {setting::kAiGenerationTimeoutMs, T::Integer, 120000, false},
  };
  return schema;
}

}  // namespace app
