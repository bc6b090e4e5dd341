/*
 * Carries out the app's native requests on a desktop: alerts, mail, sharing, links, saved
 * pictures, screen wake and scheduled notifications. Most requests go to RecordingNativeServices
 * first and are then reported on the console and acted on through files, SDL or a spawned
 * xdg-open. Links and mail reach xdg-open only when the kAllowXdgOpen setting is on. The
 * notification schedule is loaded in the constructor and saved again through notificationsChanged.
 */
#include "engine/native/DesktopNative.hpp"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <ctime>

#include "engine/core/Runtime.hpp"
#include "engine/net/Http.hpp"
#include "engine/platform/Console.hpp"
#include "engine/settings/Settings.hpp"

extern char** environ;

namespace engine {

namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Header values never carry a line break: a subject or address with one would add headers.
std::string headerSafe(std::string s) {
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

// A lineLength of 0 gives one unbroken string, as a header needs. With 76, each full line holds 57
// input bytes.
std::string base64(const std::string& in, size_t lineLength = 76) {
  static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t col = 0;
  // Three bytes make 24 bits, read out as four groups of six. A short last group is padded with
  // '=': "Ma" gives "TWE=".
  for (size_t i = 0; i < in.size(); i += 3) {
    uint32_t v = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    if (i + 2 < in.size()) v |= static_cast<unsigned char>(in[i + 2]);
    out += t[(v >> 18) & 63];
    out += t[(v >> 12) & 63];
    out += i + 1 < in.size() ? t[(v >> 6) & 63] : '=';
    out += i + 2 < in.size() ? t[v & 63] : '=';
    col += 4;
    if (lineLength && col >= lineLength) {
      out += "\r\n";
      col = 0;
    }
  }
  if (lineLength && col) out += "\r\n";
  return out;
}

// RFC 2047 encoded word when the text is not plain ASCII.
std::string encodedHeader(const std::string& s) {
  bool ascii = std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= 32 && c < 127; });
  if (ascii) return s;
  return "=?UTF-8?B?" + base64(s, 0) + "?=";
}

// The name is placed between double quotes in a header, where a quote would end it early and a
// backslash would start an escape.
std::string quotedFilename(std::string s) {
  s = headerSafe(std::move(s));
  std::replace(s.begin(), s.end(), '"', '\'');
  std::replace(s.begin(), s.end(), '\\', '_');
  return s;
}

std::string rfc2822Date() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  // UTC, to match the fixed +0000 in the format below.
  gmtime_r(&now, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S +0000", &tm);
  return buf;
}

}  // namespace

DesktopNativeServices::DesktopNativeServices(Runtime& rt, Files& files, const Settings& settings)
    : RecordingNativeServices(rt), files_(files), settings_(settings) {
  keepRecords(false);
  loadSchedule();
}

DesktopNativeServices::~DesktopNativeServices() {
  // Collects only the children that have already ended; one still running is not waited for.
  reapChildren();
}

bool DesktopNativeServices::allowedUrlScheme(const std::string& url) {
  std::string u = lower(url.substr(0, 8));
  return u.rfind("http://", 0) == 0 || u.rfind("https://", 0) == 0 || u.rfind("mailto:", 0) == 0;
}

void DesktopNativeServices::reapChildren() {
  // With WNOHANG, waitpid returns 0 while the child runs, so only those pids stay. An ended child,
  // or one that can't be waited for, leaves the list; without this call ended children would
  // remain as zombies.
  std::erase_if(children_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool DesktopNativeServices::launch(const std::string& target) {
  reapChildren();
  // An argument vector, never a shell: the address cannot become a command.
  std::string prog = "xdg-open";
  char* argv[] = {prog.data(), const_cast<char*>(target.c_str()), nullptr};
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    consoleLine("native: xdg-open could not be started");
    return false;
  }
  // True means only that the process started; its exit status is never looked at.
  children_.push_back(pid);
  return true;
}

int DesktopNativeServices::showAlert(const AlertRequest& alert, AlertCallback onButton) {
  // The base class goes first because it issues the id that ties the presenter's answer to this
  // alert.
  int id = RecordingNativeServices::showAlert(alert, std::move(onButton));
  std::string buttons;
  for (size_t i = 0; i < alert.buttons.size(); ++i) buttons += (i ? " | " : "") + alert.buttons[i];
  consoleLine("alert: " + alert.title + ": " + alert.message + " [" + buttons + "]");
  if (presenter_) {
    // The presenter may answer after this object is gone. The callback then finds the token
    // expired and does not touch this.
    std::weak_ptr<bool> alive = aliveToken();
    presenter_->present(id, alert, [this, alive, id](int index) {
      if (alive.lock()) pressAlertButton(id, index);
    });
  }
  return id;
}

void DesktopNativeServices::onAlertAnswered(int id) {
  if (presenter_) presenter_->dismiss(id);
}

std::string DesktopNativeServices::emlText(const MailRequest& mail, const std::string& boundary,
                                           const std::string& date) {
  std::string to;
  for (size_t i = 0; i < mail.to.size(); ++i) to += (i ? ", " : "") + headerSafe(mail.to[i]);
  std::string out;
  out += "To: " + to + "\r\n";
  // Line breaks become spaces before the encoding test; otherwise a break alone would force a
  // plain subject into base64.
  out += "Subject: " + encodedHeader(headerSafe(mail.subject)) + "\r\n";
  out += "Date: " + date + "\r\n";
  out += "MIME-Version: 1.0\r\n";
  out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  out += "--" + boundary + "\r\n";
  out += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
  // Base64 text has no '-', so neither the body nor an attachment can contain the boundary line.
  out += base64(mail.body);
  for (const auto& a : mail.attachments) {
    auto data = readWholeFile(a.file);
    if (!data) {
      consoleLine("mail: attachment missing: " + a.file.filename().string());
      // A file that can't be read is left out, and the mail is still written with the others.
      continue;
    }
    std::string name = quotedFilename(a.filename.empty() ? a.file.filename().string() : a.filename);
    std::string type = headerSafe(a.mimeType.empty() ? "application/octet-stream" : a.mimeType);
    out += "--" + boundary + "\r\n";
    out += "Content-Type: " + type + "; name=\"" + name + "\"\r\n";
    out += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    out += base64(*data);
  }
  out += "--" + boundary + "--\r\n";
  return out;
}

bool DesktopNativeServices::composeMail(const MailRequest& mail) {
  const int64_t now = runtime().now();
  if (composerOpenedAt_ && now - *composerOpenedAt_ < kComposerOpenMs) {
    consoleLine("mail: the composer is already open");
    return false;
  }
  RecordingNativeServices::composeMail(mail);
  if (!files_.createFolder(kOutboxFolder)) return false;
  // The counter keeps two mails written in the same second apart.
  std::string name = std::string(kOutboxFolder) + "/mail-" + std::to_string(nowSeconds()) + "-" +
                     std::to_string(++mailCounter_) + ".eml";
  std::string boundary = "part-" + std::to_string(nowSeconds()) + "-" + std::to_string(mailCounter_);
  if (!files_.write(name, emlText(mail, boundary, rfc2822Date()))) return false;
  consoleLine("mail: written to " + name);
  // Set only once the file is written, so a failed attempt does not block the next one.
  composerOpenedAt_ = now;
  if (settings_.flag(setting::kAllowXdgOpen)) {
    std::string to;
    // Each address is encoded by itself, which leaves the commas between them as separators. The
    // link carries no attachments; those are only in the written file.
    for (size_t i = 0; i < mail.to.size(); ++i) to += (i ? "," : "") + urlEncode(mail.to[i]);
    launch("mailto:" + to + "?subject=" + urlEncode(mail.subject) + "&body=" + urlEncode(mail.body));
  }
  return true;
}

bool DesktopNativeServices::share(const ShareRequest& s) {
  RecordingNativeServices::share(s);
  // The space appears only when both parts are there, so a lone url is shared without a leading
  // blank.
  std::string text = s.message + (s.url.empty() ? "" : (s.message.empty() ? "" : " ") + s.url);
  consoleLine("share: " + text);
  // The clipboard needs SDL's video part. Without it, or when the copy fails, the text is still on
  // the console and the share counts as done.
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) != 0)
    consoleLine(std::string("share: clipboard unavailable: ") + SDL_GetError());
  return true;
}

bool DesktopNativeServices::requestStoreReview(const std::string& packageId) {
  RecordingNativeServices::requestStoreReview(packageId);
  if (storePage_.empty()) {
    consoleLine("store review: no store page set");
    return false;
  }
  // The page set in storePage_ is opened, not one built from packageId, and it passes the same
  // checks as any other link.
  return openUrl(storePage_);
}

bool DesktopNativeServices::openUrl(const std::string& url) {
  RecordingNativeServices::openUrl(url);
  // Tested before the setting, so a bad address is reported as refused even while opening links is
  // switched off.
  if (!allowedUrlScheme(url) || url.find_first_of("\r\n") != std::string::npos) {
    consoleLine("open url: refused " + printable(redactUrl(url)));
    return false;
  }
  if (!settings_.flag(setting::kAllowXdgOpen)) {
    consoleLine("open url: " + redactUrl(url) + " (opening links is switched off)");
    return false;
  }
  return launch(url);
}

void DesktopNativeServices::saveToPhotoLibrary(const fs::path& picture,
                                               std::function<void(bool, const std::string&)> done) {
  record("saveToPhotoLibrary", {{"file", picture.string()}});
  bool ok = false;
  std::string reason;
  auto data = readWholeFile(picture);
  if (!data || data->empty()) {
    reason = "the picture could not be read";
  } else if (!files_.createFolder(kPhotoFolder)) {
    reason = "the photo folder could not be made";
  } else {
    std::string stem = picture.stem().string(), ext = picture.extension().string();
    std::string name = std::string(kPhotoFolder) + "/" + stem + ext;
    // Never overwrites an earlier picture: with a.png and a-1.png present, the next one becomes
    // a-2.png.
    for (int i = 1; files_.exists(name); ++i)
      name = std::string(kPhotoFolder) + "/" + stem + "-" + std::to_string(i) + ext;
    ok = files_.write(name, *data);
    if (!ok) reason = "the picture could not be written";
  }
  consoleLine(std::string("photo library: ") + (ok ? "saved " : "not saved: ") +
              (ok ? picture.filename().string() : reason));
  // Success and failure both reach done through post, not by a direct call from here.
  if (done) post([done = std::move(done), ok, reason] { done(ok, reason); });
}

void DesktopNativeServices::setKeepScreenAwake(bool awake) {
  RecordingNativeServices::setKeepScreenAwake(awake);
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (awake)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

void DesktopNativeServices::loadSchedule() {
  std::vector<ScheduledNotification> list;
  auto json = files_.loadStored(kScheduleFile, [&list](const Json& v) -> std::string {
    if (!v.is_array()) return "is not a valid schedule (not a list)";
    for (const auto& j : v) {
      auto s = scheduledFromJson(j);
      if (!s) return "is not a valid schedule";
      list.push_back(*s);
    }
    return "";
  });
  // The list may be partly filled when a later entry was bad, so it is used only if the load
  // succeeded.
  if (!json) return;
  int nextId = 1;
  // New ids start above the highest stored one: ids 3 and 7 give 8, an empty list gives 1.
  for (const auto& s : list) nextId = std::max(nextId, s.id + 1);
  setScheduled(std::move(list), nextId);
}

void DesktopNativeServices::notificationsChanged() {
  // The whole list is written each time, so cancelled entries vanish from the file too.
  Json list = Json::array();
  for (const auto& s : scheduledNotifications()) list.push_back(toJson(s));
  files_.saveJson(kScheduleFile, list, 2);
}

}  // namespace engine
