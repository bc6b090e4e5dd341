/*
 * Builds the support mail and opens the platform's composer with it. compose gathers the
 * recipient, the body text and an optional attachment; body turns the device's details and the
 * caller's flags into lines of text. A missing address or attachment is logged and left out, so
 * neither keeps the composer from opening.
 */
#include "app/utilities/SupportMail.hpp"

#include <vector>

#include "app/AppSettings.hpp"
#include "app/Services.hpp"
#include "app/config.hpp"
#include "app/utilities/device.hpp"
#include "engine/device/DeviceProfile.hpp"
#include "engine/native/NativeServices.hpp"
#include "engine/platform/Console.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/settings/Settings.hpp"

namespace app::SupportMail {

std::string body(const Services& s, const EmailOptions& options, Connection connection) {
  const engine::DeviceInfo& info = s.platform.device();
  // Puts a visible placeholder where the platform gives an empty string, so that no labelled line
  // loses its value.
  auto orElse = [](const std::string& v, const char* fallback) {
    return v.empty() ? std::string(fallback) : v;
  };
  // The device profile may be null; then both flags are false, the iOS version string is used and
  // the connection line is left out.
  const bool android = s.device && s.device->isAndroid;
  const bool apple = s.device && s.device->isApple;
  std::vector<std::string> lines = {
      "",
      "",
      "--[[Pimbolo Quillet Support Info]]--",
      "App Version String : " + orElse(config::kAppVersion, "NoAppVersionString"),
      // The platform layer reports no architecture and no device name.
      "ArchitectureInfo : NoArchitectureInfo",
      "Manufacturer : " + orElse(info.manufacturer, "NoManufacturer"),
      "Model : " + orElse(info.model, "NoModel"),
      "Name : NoName",
      "Platform : " + orElse(info.platformName, "NoPlatform"),
      "PlatformVersion : " + orElse(info.platformVersion, "NoPlatformVersion"),
      "LanguageCode : " + orElse(info.language, "NoLanguageCode"),
      "CountryCode : " + orElse(info.country, "NoCountryCode"),
      "LocalLanguage : " + orElse(info.language, "NoLocalLanguage"),
      "App Version : " + (android ? s.androidVersionString : s.iosVersionString),
  };
  if (apple) {
    auto [wifi, cellular] = connection;
    // Wifi wins when both are reported, so {true, true} gives "Wifi"; {false, false} adds no line.
    if (wifi)
      lines.push_back("Connection : Wifi");
    else if (cellular)
      lines.push_back("Connection : Cellular");
  }
  // The rating flag is written either way, while the crash line appears only when it is set.
  lines.push_back(std::string("RateUsFeedback : ") + (options.isRateUsFeedback ? "true" : "false"));
  if (options.isCrashReport) lines.push_back("CrashReport : true");
  lines.push_back("");
  lines.push_back("Write your feedback here.");
  std::string body;
  // The newline goes before each line except the first, and one more closes the text: "", "", "x"
  // becomes two newlines, x and a newline.
  for (size_t i = 0; i < lines.size(); ++i) body += (i ? "\n" : "") + lines[i];
  return body + "\n";
}

bool compose(Services& s, const EmailOptions& options, Connection connection) {
  engine::MailRequest mail;
  std::string to = s.platform.settings().string(app::setting::kSupportMail);
  // Without a support address the composer still opens, and the user fills in the recipient.
  if (to.empty())
    engine::consoleLine("support mail: no support address set");
  else
    mail.to.push_back(to);
  mail.subject = "Feedback";
  mail.body = body(s, options, connection);
  if (options.attachment) {
    const MailAttachmentSpec& a = *options.attachment;
    std::optional<engine::fs::path> file = s.platform.files().path(a.filename, a.baseDir);
    std::error_code ec;
    // The path is tested before it is dereferenced. Passing ec keeps a file system error from
    // throwing, so it counts as not found.
    if (!file || !engine::fs::is_regular_file(*file, ec))
      engine::consoleLine("support mail: attachment " + a.filename + " not found; sent without it");
    else
      mail.attachments.push_back({*file, a.filename, a.type});
  }
  return s.platform.native().composeMail(mail);
}

}  // namespace app::SupportMail
