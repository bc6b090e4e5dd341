/*
 * Keeps the library of stories on disk and creates new ones through web services. The library half
 * installs the demo stories, repairs the stored list and reads or updates story records. The
 * creation half runs as a chain of callbacks: text, picture links, picture files, narration, then
 * the record and the list entry. Each network step is a shared run object that sends one request
 * at a time and is kept alive by the callback of the request under way. Ids made from titles
 * double as folder names, so paths are checked against the id rules before they are used.
 */
#include "app/sceneWidgets/Stories/StoryBotController.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <memory>

#include "app/AppSettings.hpp"
#include "app/BadWords.hpp"
#include "app/Services.hpp"
#include "app/sceneWidgets/AIDoodle/DoodleImageManager.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/Engine.hpp"
#include "engine/files/Files.hpp"
#include "engine/files/StoredFile.hpp"
#include "engine/files/Zip.hpp"
#include "engine/net/Http.hpp"
#include "engine/platform/Console.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/settings/Settings.hpp"

namespace fs = std::filesystem;

namespace app {

using engine::Json;

StoryBotBinding StoryBotBinding::from(Services& s) {
  return {s.engine.runtime(), s.platform.http(), s.platform.settings(), s.platform.files(), s.platform.zip()};
}

StoryBotBinding StoryBotBinding::from(const WidgetContext& c) {
  return {c.runtime, c.platform->http(), c.platform->settings(), c.platform->files(), c.platform->zip()};
}

namespace StoryBotController {

namespace {

constexpr const char* kInstallFolder = ".demo_install";  // where an archive is unpacked before its files move

void say(const std::string& line) {
  engine::consoleLine("story bot: " + line);
}

std::string listFileResource() {
  return std::string(kDemoFolder) + kListFile;
}

// The presence of this file is what marks a story as installed or complete enough to list.
std::string recordPath(const std::string& id) {
  return std::string(kStoriesFolder) + "/" + id + "/" + kRecordFile;
}

// Returns an empty string for a usable list and otherwise the reason. A list without stories_list
// passes, so readers must cope with the missing key.
std::string listCheck(const Json& v) {
  if (!v.is_object()) return "is not an object";
  auto it = v.find("stories_list");
  if (it != v.end() && !it->is_array()) return "holds a stories_list that is not a list";
  return "";
}

// The resource list, or nothing (with a line) when it cannot be used.
std::optional<Json> resourceList(const engine::Files& files) {
  auto j = files.loadJson(listFileResource(), engine::Folder::Resource);
  if (!j || !listCheck(*j).empty()) {
    say("the demo list " + listFileResource() +
        " is missing or broken: the stored list is kept and no demo story " + "is installed");
    return std::nullopt;
  }
  return j;
}

std::vector<std::string> demoIds(const Json& resource) {
  std::vector<std::string> ids;
  // An entry counts as a demo when notDeleteable is the boolean true and its id is a valid story
  // id; the id is used below as both an archive name and a folder name. Other entries are passed
  // over without a line.
  for (const auto& e : resource.value("stories_list", Json::array()))
    if (e.is_object() && e.contains("notDeleteable") && e["notDeleteable"].is_boolean() &&
        e["notDeleteable"].get<bool>() && e.contains("id") && e["id"].is_string() &&
        isStoryId(e["id"].get<std::string>()))
      ids.push_back(e["id"].get<std::string>());
  return ids;
}

// Demo installs under way, per documents folder. Only the main loop touches it.
std::map<std::string, int>& installs() {
  // An entry exists only while its count is above zero, so installRunning() can test for presence
  // alone.
  static std::map<std::string, int> under;
  return under;
}

std::string docsKey(const StoryBotBinding& b) {
  return b.files.documentsDir().string();
}

// Unpacks into a staging folder and moves the result into place afterwards, so a half-unpacked
// archive does not appear among the stories.
void installDemo(const StoryBotBinding& b, const std::string& id) {
  auto archive = b.files.findResourceFile(std::string(kDemoFolder) + id + ".zip");
  if (!archive) {
    say("the demo archive " + id + ".zip is missing");
    return;
  }
  const std::string staging = std::string(kInstallFolder) + "/" + id;
  // Files left by an earlier, interrupted install would otherwise mix with the new ones.
  b.files.removeFolder(staging);
  if (!b.files.createFolder(staging)) return;
  auto destination = b.files.path(staging);
  if (!destination) return;
  // Counted before the extraction starts, so the decrement in the callback has something to match
  // however soon it runs. The early returns above leave the count untouched.
  ++installs()[docsKey(b)];
  // The callback may run after this function has returned, so it holds a copy of the binding and
  // not the caller's reference.
  StoryBotBinding binding = b;
  b.zip.extract(*archive, *destination, [binding, id, staging](const engine::ZipResult& r) {
    const std::string key = docsKey(binding);
    if (--installs()[key] <= 0) installs().erase(key);
    engine::Files& files = binding.files;
    // The archive must hold a top folder named after the id: for "fox" the files are expected in
    // the staging folder's own "fox" folder.
    const std::string inner = staging + "/" + id;
    if (!r.ok) {
      say("the demo story " + id + " could not be installed: " + engine::printable(r.reason));
    } else if (!files.list(inner)) {
      say("the demo archive " + id + ".zip holds no folder " + id);
    } else {
      // Only the story's own folder is taken: nothing else an archive holds can land anywhere.
      files.createFolder(std::string(kStoriesFolder) + "/" + id);
      files.moveFolder(inner, std::string(kStoriesFolder) + "/" + id);
    }
    // Reached on success and on failure alike, so no outcome leaves staging files behind on
    // purpose.
    files.removeFolder(staging);
    // Several demos share the install folder, so it goes only when no other demo's staging folder
    // is left in it.
    auto left = files.list(kInstallFolder);
    if (left && left->empty()) files.removeFolder(kInstallFolder);
  });
}

void installDemos(const StoryBotBinding& b, const std::vector<std::string>& ids) {
  // The parent folder has to be there before the first story is moved in.
  b.files.createFolder(kStoriesFolder);
  for (const auto& id : ids) installDemo(b, id);
}

// The created stories found in "stories/" (not the demos), newest record first.
std::vector<Json> storiesInFolders(const StoryBotBinding& b, const std::vector<std::string>& demos) {
  struct Found {
    fs::file_time_type when;
    Json entry;
  };
  std::vector<Found> found;
  auto entries = b.files.list(kStoriesFolder);
  if (!entries) return {};
  for (const auto& e : *entries) {
    if (!e.isFolder || !isStoryId(e.name)) continue;
    // Demos are left out because the rebuild adds their entries from the resource list; taking
    // them here too would list them twice.
    if (std::find(demos.begin(), demos.end(), e.name) != demos.end()) continue;
    // A folder without a record is an unfinished story and is not listed.
    auto file = b.files.findDocument(recordPath(e.name));
    if (!file) continue;
    // Read as it stands: a rebuild never moves or rewrites anything inside a story's folder.
    std::string name = e.name;
    // The folder's name stands in as the title when the record is unreadable, is not valid JSON or
    // has no title text.
    if (auto text = b.files.read(recordPath(e.name))) {
      Json r = Json::parse(*text, nullptr, false);
      if (r.is_object() && r.contains("title") && r["title"].is_string() &&
          !r["title"].get<std::string>().empty())
        name = r["title"].get<std::string>();
    }
    std::error_code ec;
    // With an error code given, a failure yields the smallest file time instead of an exception,
    // so such a story sorts last.
    auto when = fs::last_write_time(*file, ec);
    found.push_back({when, Json{{"name", name}, {"id", e.name}, {"notDeleteable", false}}});
  }
  // Stories with equal times keep the order in which the folder listing gave them.
  std::stable_sort(found.begin(), found.end(),
                   [](const Found& x, const Found& y) { return x.when > y.when; });
  std::vector<Json> out;
  for (auto& f : found) out.push_back(std::move(f.entry));
  return out;
}

// Service paths are appended with their own leading slash, so a base setting ending in one or more
// slashes must lose them first.
std::string withoutTrailingSlash(std::string base) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

// An unusable file gives an empty object, so callers can read keys without a check and get their
// fallbacks.
Json params(const engine::Files& files) {
  auto j = files.loadJson(kParamsFile, engine::Folder::Resource);
  if (j && j->is_object()) return *j;
  say(std::string("the parameters ") + kParamsFile + " are missing");
  return Json::object();
}

// A missing key and a value of another type both give an empty string.
std::string text(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void replaceAll(std::string& s, const std::string& what, const std::string& with) {
  // The search resumes after the inserted text, so a replacement that contains the searched text
  // is not replaced again and the loop ends. The searched text must not be empty.
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
    s.replace(at, what.size(), with);
}

StoryStatus failure(const std::string& reason) {
  StoryStatus s;
  s.reason = reason;
  return s;
}

bool isPunct(unsigned char c) {
  // Bytes from 0x80 up belong to multi-byte UTF-8 characters and must not be stripped as
  // punctuation.
  return c < 0x80 && std::ispunct(c);
}

// A chain of requests made one at a time, each failed try sent again at once, up to kTries.
struct Chain : std::enable_shared_from_this<Chain> {
  // Runs must be owned by a shared_ptr, because sending a request calls shared_from_this().
  explicit Chain(const StoryBotBinding& b) : b(b) {}
  virtual ~Chain() = default;
  StoryBotBinding b;
  StoryCallback callback;
  bool reported = false;
  void report(const StoryStatus& s) {
    // Guards the callback: whichever outcome comes first is delivered and later ones are dropped.
    if (reported) return;
    reported = true;
    if (callback) callback(s);
  }
  void fail(const std::string& step, const std::string& reason) {
    say(step + " failed: " + reason);
    report(failure(reason));
  }
};

struct ChatRun : Chain {
  using Chain::Chain;
  std::string url, body;
  std::vector<std::string> badWords;
  int tries = 0;

  // Checks the settings, builds what stays the same for all tries and sends the first one. An
  // empty setting is reported to the caller as a network failure, while the console line names the
  // setting.
  void start(const std::string& title) {
    const std::string base = withoutTrailingSlash(b.settings.string(setting::kImageBaseUrl));
    const std::string key = b.settings.string(setting::kImageApiKey);
    if (base.empty() || key.empty()) {
      say(std::string("the setting ") + (base.empty() ? setting::kImageBaseUrl : setting::kImageApiKey) +
          " is empty");
      return fail("the story text", kNetworkFailed);
    }
    url = base + "/api/v5/uncensored_chat";
    // The body is built once, so each retry sends the same question.
    body = chatBody(b.files, key, title).dump();
    badWords = BadWords::load(b.files);
    send();
  }
  void send() {
    ++tries;
    engine::HttpRequest req;
    req.method = "POST";
    req.url = url;
    req.headers = {{"Content-Type", "application/json"}};
    req.body = body;
    req.timeoutMs = b.settings.integer(setting::kAiGenerationTimeoutMs);
    // The creating function drops its pointer when it returns; this copy in the callback keeps the
    // run alive until the answer comes.
    auto self = std::static_pointer_cast<ChatRun>(shared_from_this());
    b.http.request(std::move(req), [self](const engine::HttpResponse& res) { self->answered(res); });
  }
  // An answer that arrives but is malformed, or holds a listed word, uses up a try just as a
  // transport error does.
  void answered(const engine::HttpResponse& res) {
    if (!res.transportError) {
      if (auto pages = pagesOf(res.body, badWords)) {
        StoryStatus s;
        s.status = true;
        s.story = std::move(*pages);
        return report(s);
      }
    }
    // send() has already counted this try. If kTries were 3, the third bad answer would end the
    // run here, and its kind alone would choose the reason reported.
    if (tries >= kTries)
      return fail("the story text", res.transportError ? kNetworkFailed : kAiNotResponding);
    send();
  }
};

struct PictureRun : Chain {
  using Chain::Chain;
  std::string url, key, title, id;
  std::vector<StoryPage> pages;
  std::vector<StoryPicture> pictures;
  // Index from 0 into pages; file names and StoryPicture count pages from 1.
  size_t page = 0;
  int tries = 0;

  void start() {
    // Checked first because send() indexes pages without a test of its own.
    if (pages.empty() || title.empty()) return fail("the pictures", kNoPrompt);
    const std::string base = withoutTrailingSlash(b.settings.string(setting::kImageBaseUrl));
    key = b.settings.string(setting::kImageApiKey);
    if (base.empty() || key.empty()) {
      say(std::string("the setting ") + (base.empty() ? setting::kImageBaseUrl : setting::kImageApiKey) +
          " is empty");
      return fail("the pictures", kNetworkFailed);
    }
    url = base + "/api/v3/text2img";
    send();
  }
  void send() {
    ++tries;
    engine::HttpRequest req;
    req.method = "POST";
    req.url = url;
    req.headers = {{"Content-Type", "application/json"}};
    // Built anew for each request, since the prompt depends on the tags of the current page.
    req.body = text2imgBody(b.files, key, picturePrompt(b.files, title, pages[page].tags)).dump();
    req.timeoutMs = b.settings.integer(setting::kAiGenerationTimeoutMs);
    auto self = std::static_pointer_cast<PictureRun>(shared_from_this());
    b.http.request(std::move(req), [self](const engine::HttpResponse& res) { self->answered(res); });
  }
  void answered(const engine::HttpResponse& res) {
    std::optional<std::vector<std::string>> links;
    if (!res.transportError) links = outputOf(res.body);
    if (links) {
      // Example: page index 0 with two links gives p_1_image_1.png and p_1_image_2.png, both
      // carrying page number 1.
      const int k = static_cast<int>(page) + 1;
      int j = 0;
      for (const auto& link : *links)
        pictures.push_back({link,
                            std::string(kStoriesFolder) + "/" + id + "/p_" + std::to_string(k) + "_image_" +
                                std::to_string(++j) + ".png",
                            k});
      // Each page gets its full number of tries, whatever the page before it used.
      tries = 0;
      // Pictures are reported once the last page has its links; a page that runs out of tries
      // fails the whole set.
      if (++page >= pages.size()) {
        StoryStatus s;
        s.status = true;
        s.imagesURL = pictures;
        return report(s);
      }
      return send();
    }
    if (tries >= kTries)
      return fail("the picture of page " + std::to_string(page + 1),
                  res.transportError ? kNetworkFailed : kImageGenerationFailed);
    send();
  }
};

// Downloads each entry of a list into its path, with kTries per entry; `stored` judges a saved
// file (a file it refuses is removed and counts as none).
struct DownloadRun : Chain {
  using Chain::Chain;
  struct Item {
    engine::HttpRequest request;
    std::string path;
  };
  std::vector<Item> items;
  std::function<bool(const fs::path&)> stored;
  std::string what;          // for console lines
  std::string noFileReason;  // "" : an entry without a file is skipped
  // Index of the item being fetched. Wherever it moves on, tries goes back to 0, so the next item
  // starts with a full allowance.
  size_t at = 0;
  int tries = 0;

  void start() { send(); }
  void send() {
    // The end of the list counts as success even when items were skipped on the way. An empty list
    // would succeed at once, so the public functions refuse one beforehand.
    if (at >= items.size()) {
      StoryStatus s;
      s.status = true;
      return report(s);
    }
    ++tries;
    // Works on a copy, because the stored request is needed again for a retry.
    engine::HttpRequest req = items[at].request;
    auto target = b.files.path(items[at].path);
    if (!target) {
      // A path that would leave the documents folder is never written.
      say(what + ": the path " + engine::printable(items[at].path) + " is refused");
      ++at;
      tries = 0;
      return send();
    }
    req.downloadTo = *target;
    auto self = std::static_pointer_cast<DownloadRun>(shared_from_this());
    b.http.request(std::move(req),
                   [self, file = *target](const engine::HttpResponse& res) { self->answered(res, file); });
  }
  void answered(const engine::HttpResponse& res, const fs::path& file) {
    bool ok = false;
    if (res.fileStored) {
      // A stored file is not enough: a service can answer with an error text, so the content is
      // judged before the item counts as done.
      ok = stored(file);
      if (!ok) {
        say(what + ": the answer for " + items[at].path + " is not what was asked for");
        std::error_code ec;
        // Removed so that a refused file cannot later be taken for the picture or sound; the error
        // code keeps a failed removal from throwing.
        fs::remove(file, ec);
      }
    }
    if (ok) {
      ++at;
      tries = 0;
      return send();
    }
    if (tries < kTries) return send();
    // Once the tries are used up, a transport error ends the run for pictures and narration alike.
    // With the connection working, a noFileReason ends it too, and without one just this item is
    // skipped. So one unusable picture costs that picture, while one unusable narration stops the
    // rest of the narration.
    if (res.transportError) return fail(what + " " + items[at].path, kNetworkFailed);
    if (!noFileReason.empty()) return fail(what + " " + items[at].path, noFileReason);
    say(what + ": " + items[at].path + " is skipped");
    ++at;
    tries = 0;
    send();
  }
};

bool decodesAsPicture(const fs::path& file) {
  return DoodleImageManager::decodesAsPicture(file.string());
}

// Appends code point cp as UTF-8.
void put(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // Example: U+20AC gives 0xE2 from its top 4 bits, then 0x82 and 0xAC from two groups of 6
    // bits.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The text as characters XML 1.0 allows: invalid UTF-8 becomes U+FFFD, control characters but
// tab, LF and CR are dropped, and so are U+FFFE and U+FFFF.
std::string xmlCharacters(const std::string& s) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    uint32_t cp = 0;
    // Stays 0 for a stray continuation byte and for 0xC0, 0xC1 and 0xF5 upwards, which cannot
    // begin valid UTF-8.
    size_t len = 0;
    if (c < 0x80) {
      cp = c, len = 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
      cp = c & 0x1F, len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      cp = c & 0x0F, len = 3;
    } else if (c >= 0xF0 && c <= 0xF4) {
      cp = c & 0x07, len = 4;
    }
    // Tested before the loop below reads the following bytes, so a sequence cut off at the end of
    // the text is not read past its end.
    bool valid = len > 0 && i + len <= s.size();
    for (size_t k = 1; valid && k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Refuses code points written with more bytes than they need, values above U+10FFFF and
    // surrogates. Example: E0 80 AF decodes to 0x2F, which is below 0x800.
    if (valid && ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                  (cp >= 0xD800 && cp <= 0xDFFF)))
      valid = false;
    if (!valid) {
      put(out, 0xFFFD);
      // Skips a single byte, so reading resumes at the very next one; E0 80 AF thus becomes three
      // U+FFFD.
      ++i;
      continue;
    }
    i += len;
    const bool control = (cp < 0x20 && cp != 0x09 && cp != 0x0A && cp != 0x0D) || (cp >= 0x7F && cp <= 0x9F);
    if (control || cp == 0xFFFE || cp == 0xFFFF) continue;
    put(out, cp);
  }
  return out;
}

}  // namespace

// Library.

std::string storyIdFromTitle(const std::string& title) {
  // Replaces spaces, slashes, backslashes and control bytes with "_" and lowers ASCII capitals:
  // "The Red/Blue Fox" becomes "the_red_blue_fox". Bytes of other alphabets pass unchanged.
  // Different titles can give the same id, as "A b" and "a_b" do.
  std::string id;
  id.reserve(title.size());
  for (char ch : title) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == ' ' || c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
      id += '_';
    else
      id += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : ch;
  }
  // Keeps the id from being "." or "..", which would name a folder outside the story's own: ".."
  // becomes "_.".
  if (!id.empty() && id[0] == '.') id[0] = '_';
  return id;
}

bool isStoryId(const std::string& id) {
  // An id is valid when converting it again changes nothing, so "fox" passes while "Fox" and "a/b"
  // do not. The length is counted in bytes.
  return !id.empty() && id.size() <= 255 && storyIdFromTitle(id) == id;
}

std::optional<std::string> storyFolder(const std::string& id) {
  // Every path built through this function rests on this test, because a valid id is a single path
  // component.
  if (!isStoryId(id)) return std::nullopt;
  return std::string(kStoriesFolder) + "/" + id;
}

// Accepts a path just when it names something directly inside the story's folder. For id "fox" a
// plain file name after "fox/" passes; "..", a deeper subfolder or another story's folder does
// not.
std::optional<std::string> pathInStory(const std::string& id, const std::string& path) {
  auto folder = storyFolder(id);
  if (!folder) return std::nullopt;
  const std::string prefix = *folder + "/";
  // The length test demands at least one character after the prefix, so the folder itself is
  // refused.
  if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  const std::string name = path.substr(prefix.size());
  if (name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos) return std::nullopt;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return std::nullopt;
  return path;
}

bool installRunning(const StoryBotBinding& b) {
  return installs().count(docsKey(b)) > 0;
}

// Installs the demos whatever is already on disk, leaving the stored list alone.
void copyLocalStoriesToDocDirectory(const StoryBotBinding& b) {
  auto resource = resourceList(b.files);
  if (!resource) return;
  installDemos(b, demoIds(*resource));
}

// Brings the stored list and the demo folders into a usable state, by one of three routes: a
// readable list is checked for its version, a missing one is copied from the resource, a broken
// one is rebuilt. The routes that do not install the demos themselves go on to look for demos
// without a record.
void createFileIfNotExists(const StoryBotBinding& b) {
  auto resource = resourceList(b.files);
  engine::StoredRead stored = b.files.readStored(kListFile, listCheck);
  if (stored.value) {
    if (!resource) return;
    Json list = *stored.value;
    // Example: stored version 3 against resource version 4 writes 4 into the stored list and
    // installs the demos again. The entries are not touched, so created stories stay listed. A
    // resource without a version triggers nothing.
    if (resource->contains("version") &&
        (!list.contains("version") || list["version"] != (*resource)["version"])) {
      list["version"] = (*resource)["version"];
      if (!b.files.saveJson(kListFile, list)) say(std::string("could not write ") + kListFile);
      return installDemos(b, demoIds(*resource));
    }
  } else if (stored.missing) {
    if (!resource) return;
    // Copied as text, so the stored file begins as an exact copy of the resource.
    auto copy = b.files.read(listFileResource(), engine::Folder::Resource);
    if (!copy || !b.files.write(kListFile, *copy)) say(std::string("could not write ") + kListFile);
    return installDemos(b, demoIds(*resource));
  } else {
    // The bad file was set aside (readStored said so): rebuild the list from what is known.
    Json list = resource ? *resource : Json::object();
    const std::vector<std::string> demos = resource ? demoIds(*resource) : std::vector<std::string>{};
    Json entries = Json::array();
    // Created stories come before the demos, as they do when addNewStoryInList() puts new ones in
    // front.
    for (auto& e : storiesInFolders(b, demos)) entries.push_back(std::move(e));
    for (const auto& e : list.value("stories_list", Json::array())) entries.push_back(e);
    list["stories_list"] = entries;
    say(std::string(kListFile) + " is rebuilt from the demo list and " + std::to_string(entries.size()) +
        " stories");
    if (!b.files.saveJson(kListFile, list)) say(std::string("could not write ") + kListFile);
    // The check below reads the resource's demo ids, so it cannot go on without the resource.
    if (!resource) return;
  }
  // An install cut short (the app killed between the list and the records) is finished now.
  if (installRunning(b)) return;
  // A demo with its record in place is left alone, and only the absent ones are unpacked.
  std::vector<std::string> missing;
  for (const auto& id : demoIds(*resource))
    if (!b.files.exists(recordPath(id))) missing.push_back(id);
  if (!missing.empty()) installDemos(b, missing);
}

Json getStoriesList(const StoryBotBinding& b) {
  // Runs first on each call, so reading the list can also create or repair it and start demo
  // installs.
  createFileIfNotExists(b);
  auto list = b.files.loadStored(kListFile, listCheck);
  if (!list || !list->contains("stories_list")) return Json::array();
  return (*list)["stories_list"];
}

Json updateStoriesList(const StoryBotBinding& b, const Json& list) {
  auto stored = b.files.loadStored(kListFile, listCheck);
  // The stored object is kept and just its stories_list is replaced. Losing its version here would
  // make the next createFileIfNotExists() see a change and install the demos again.
  Json file = stored ? *stored : Json::object();
  file["stories_list"] = list.is_array() ? list : Json::array();
  if (!b.files.saveJson(kListFile, file)) say(std::string("could not write ") + kListFile);
  // The caller gets the new list even when writing it failed; a value that is not a list has
  // become an empty one.
  return file["stories_list"];
}

void addNewStoryInList(const StoryBotBinding& b, const std::string& name, const std::string& id) {
  Json list = getStoriesList(b);
  // Put at the front, so the newest story is listed first.
  list.insert(list.begin(), Json{{"name", name}, {"id", id}, {"notDeleteable", false}});
  updateStoriesList(b, list);
}

// An empty object stands for a bad id, an absent record and an unusable one alike, so callers test
// for the keys they need. An empty id gives no console line.
Json getStoryWithId(const StoryBotBinding& b, const std::string& id) {
  if (!isStoryId(id)) {
    if (!id.empty()) say("the story id " + engine::printable(id) + " cannot name a folder");
    return Json::object();
  }
  if (!b.files.exists(recordPath(id))) return Json::object();
  auto record = b.files.loadStored(recordPath(id), engine::expectObject);
  return record ? *record : Json::object();
}

// Turns picture references that are plain strings into objects with a name and an empty url.
// References that are already objects are left as they are, so running it twice changes nothing
// more.
void updateStoryJsonFile(const StoryBotBinding& b, const std::string& id) {
  Json record = getStoryWithId(b, id);
  auto pages = record.find("story_paragraphs");
  // Also ends the call for an empty record, so no file is created for a story that has none.
  if (pages == record.end() || !pages->is_array() || pages->empty()) return;
  for (auto& page : *pages) {
    if (!page.is_object() || !page.contains("images") || !page["images"].is_array()) continue;
    for (auto& ref : page["images"])
      if (ref.is_string()) ref = Json{{"name", ref.get<std::string>()}, {"url", ""}};
  }
  if (!b.files.saveJson(recordPath(id), record)) say("could not write " + recordPath(id));
}

void removeStoryFolder(const StoryBotBinding& b, const std::string& id) {
  // An invalid id removes nothing, which keeps an empty id from reaching the folder that holds the
  // whole library.
  if (auto folder = storyFolder(id)) b.files.removeFolder(*folder);
}

// Fetches one picture of an existing story again, with a single try. The file name must be a path
// inside a story's folder, because the id is taken from it and the download is written there.
void retryImageDownload(const StoryBotBinding& b, RetryImageParams p) {
  auto done = [cb = p.onComplete](StoryStatus s) {
    if (cb) cb(s);
  };
  const std::string& f = p.fileName;
  const std::string top = std::string(kStoriesFolder) + "/";
  std::string id;
  // Takes the part between the first folder and the next slash. If the top is "stories/" (8
  // characters), "stories/fox/p.png" has its next slash at 11, so 3 characters, "fox", are taken.
  // With no further slash the rest is taken, and pathInStory() then refuses it.
  if (f.rfind(top, 0) == 0) id = f.substr(top.size(), f.find('/', top.size()) - top.size());
  auto target = pathInStory(id, f) ? b.files.path(f) : std::nullopt;
  if (!target || p.url.empty()) {
    say("no picture is fetched for " + engine::printable(f));
    // Reported on the loop, like every other outcome.
    b.runtime.post([done] { done(failure(kNetworkFailed)); });
    return;
  }
  // The dereference holds because a target exists only if pathInStory() accepted the id.
  b.files.createFolder(*storyFolder(id));
  engine::HttpRequest req;
  req.url = p.url;
  req.downloadTo = *target;
  b.http.request(std::move(req), [done, file = *target](const engine::HttpResponse& res) {
    if (res.fileStored && decodesAsPicture(file)) {
      StoryStatus s;
      s.status = true;
      return done(s);
    }
    std::error_code ec;
    // A file that does not decode is deleted, so it is not found later as if it were the picture.
    if (res.fileStored) fs::remove(file, ec);
    done(failure(kNetworkFailed));
  });
}

// Generation.

std::string chatInstruction(const engine::Files& files, const std::string& subject, bool forExample) {
  const Json p = params(files);
  std::string s = text(p, "instruction");
  replaceAll(s, "{sample}", p.value("sample", Json::array()).dump());
  // Changes the wording for example questions alone, and has no effect if the instruction lacks
  // that phrase.
  if (forExample) replaceAll(s, "in JSON form", "in only JSON form");
  // Added after the replacements, so a title containing "{sample}" is sent as typed.
  return s + subject;
}

Json chatBody(const engine::Files& files, const std::string& key, const std::string& title) {
  const Json p = params(files);
  // Examples are written as a past conversation, a user question followed by the assistant's
  // pages, to show the expected form. Two examples give four messages and the real title makes the
  // fifth, which has to come last as the question to answer.
  Json messages = Json::array();
  for (const auto& ex : p.value("examples", Json::array())) {
    if (!ex.is_object()) continue;
    messages.push_back({{"role", "user"}, {"content", chatInstruction(files, text(ex, "subject"), true)}});
    messages.push_back({{"role", "assistant"}, {"content", ex.value("pages", Json::array()).dump()}});
  }
  messages.push_back({{"role", "user"}, {"content", chatInstruction(files, title, false)}});
  return Json{{"key", key}, {"messages", messages}, {"max_tokens", 2000}};
}

bool containsListedWord(const std::string& s, const std::vector<std::string>& words) {
  // The text is tested as written first, then again with punctuation stripped from the edges of
  // its words.
  if (Utility::containsWords(s, words)) return true;
  std::string bare;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    size_t start = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    size_t end = i;
    while (start < end && isPunct(static_cast<unsigned char>(s[start]))) ++start;
    while (end > start && isPunct(static_cast<unsigned char>(s[end - 1]))) --end;
    // Example: "(mud)!" adds "mud ", while the apostrophe inside "don't" stays. A word made of
    // punctuation alone adds nothing.
    if (end > start) bare += s.substr(start, end - start) + " ";
  }
  return Utility::containsWords(bare, words);
}

// Reads an answer completely or not at all: one page that breaks a rule refuses the whole answer,
// and ChatRun then counts a failed try. An empty result means refusal, so callers never receive a
// partial story.
std::optional<std::vector<StoryPage>> pagesOf(const std::string& body,
                                              const std::vector<std::string>& badWords) {
  Json j = Json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("message") || !j["message"].is_string())
    return std::nullopt;
  // The message is a string that itself holds JSON, so it is parsed a second time. Parsing without
  // exceptions turns stray prose around the pages into a refusal.
  Json m = Json::parse(j["message"].get<std::string>(), nullptr, false);
  if (m.is_discarded() || !m.is_array() || m.empty()) return std::nullopt;
  std::vector<StoryPage> pages;
  for (const auto& e : m) {
    if (!e.is_object() || !e.contains("story") || !e["story"].is_string() ||
        e["story"].get<std::string>().empty())
      return std::nullopt;
    StoryPage page{e["story"].get<std::string>(), {}};
    auto tags = e.find("text_to_image_prompt_words");
    if (tags == e.end()) return std::nullopt;
    // Tags may come as one string or as a list. A string is kept whole as a single tag, commas
    // included, and must not be empty; a list may be.
    if (tags->is_string()) {
      if (tags->get<std::string>().empty()) return std::nullopt;
      page.tags.push_back(tags->get<std::string>());
    } else if (tags->is_array()) {
      for (const auto& t : *tags) {
        if (!t.is_string()) return std::nullopt;
        page.tags.push_back(t.get<std::string>());
      }
    } else {
      return std::nullopt;
    }
    // The text is shown and spoken to a child: a listed word refuses the whole answer.
    bool listed = containsListedWord(page.story, badWords);
    for (const auto& t : page.tags) listed = listed || containsListedWord(t, badWords);
    if (listed) {
      // The page is not yet in the list, so its number is the size plus one.
      say("page " + std::to_string(pages.size() + 1) +
          " of an answer holds a listed word; the answer is refused");
      return std::nullopt;
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

std::string picturePrompt(const engine::Files& files, const std::string& title,
                          const std::vector<std::string>& tags) {
  const Json p = params(files);
  std::string lead = text(p, "picture_lead_in");
  replaceAll(lead, "{title}", title);
  std::string joined;
  // Example: tags "fox" and "snow" with the genre "cute" give "fox, snow, cute. " between the
  // lead-in and the closing text.
  for (size_t i = 0; i < tags.size(); ++i) joined += (i ? ", " : "") + tags[i];
  std::string genres;
  for (const auto& g : p.value("genre_tags", Json::array()))
    if (g.is_string()) genres += (genres.empty() ? "" : ", ") + g.get<std::string>();
  return lead + joined + ", " + genres + ". " + text(p, "picture_closing");
}

// One sample is asked for, since createStory() records a single picture per page.
Json text2imgBody(const engine::Files& files, const std::string& key, const std::string& prompt) {
  return Json{{"key", key},
              {"prompt", prompt},
              {"negative_prompt", text(params(files), "negative_prompt")},
              {"width", 512},
              {"height", 512},
              {"samples", 1},
              {"num_inference_steps", 20},
              {"safety_checker", "yes"},
              {"enhance_prompt", "yes"},
              {"guidance_scale", 7.5},
              {"multi_lingual", "no"},
              {"panorama", "no"},
              {"self_attention", "no"},
              {"upscale", "no"}};
}

std::optional<std::vector<std::string>> outputOf(const std::string& body) {
  Json j = Json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("output") || !j["output"].is_array() ||
      j["output"].empty())
    return std::nullopt;
  std::vector<std::string> out;
  for (const auto& u : j["output"]) {
    // One bad entry refuses the whole answer, so PictureRun asks for that page again instead of
    // keeping part of it.
    if (!u.is_string() || u.get<std::string>().empty()) return std::nullopt;
    out.push_back(u.get<std::string>());
  }
  return out;
}

std::string ssml(const std::string& pageText) {
  std::string escaped;
  // Cleaning comes before escaping, so the text holds valid characters when the markup ones are
  // replaced. Working byte by byte is enough, as bytes of multi-byte characters are 0x80 or more
  // and match no case. A single pass also keeps the ampersands added by the escapes from being
  // escaped again.
  for (char c : xmlCharacters(pageText)) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '\'':
        escaped += "&apos;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return "<?xml version='1.0'?>\n"
         "<speak version='1.0' xml:lang='en-GB' xmlns='http://www.w3.org/2001/10/synthesis' "
         "xmlns:mstts='https://www.w3.org/2001/mstts' xmlns:emo='http://www.w3.org/2009/10/emotionml'>\n"
         "<voice name='en-GB-LibbyNeural'>\n"
         "<mstts:express-as style='cheerful'>\n"
         "</mstts:express-as>\n" +
         escaped +
         "\n"
         "</voice>\n"
         "</speak>";
}

// Accepts a file that starts with an ID3 tag or with an MPEG frame sync, which is 11 set bits.
// Bytes FF FB pass because FB & E0 is E0; a text answer starting with "{" does not.
bool beginsAsMp3(const std::string& absolutePath) {
  std::ifstream in(absolutePath, std::ios::binary);
  unsigned char head[3] = {0, 0, 0};
  in.read(reinterpret_cast<char*>(head), 3);
  // Two bytes are enough for the frame sync; an unreadable or shorter file is refused here.
  if (in.gcount() < 2) return false;
  if (in.gcount() == 3 && head[0] == 'I' && head[1] == 'D' && head[2] == '3') return true;
  return head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
}

void generateStoryWithDifusion(const StoryBotBinding& b, const std::string& title, StoryCallback callback) {
  auto run = std::make_shared<ChatRun>(b);
  run->callback = std::move(callback);
  run->start(title);
}

// Asks for the links of the pictures, page by page; nothing is written to disk until
// downloadImagesSet() gets the result.
void generateImagesWithDifusion(const StoryBotBinding& b, const std::string& title, const std::string& id,
                                const std::vector<StoryPage>& pages, StoryCallback callback) {
  auto run = std::make_shared<PictureRun>(b);
  run->callback = std::move(callback);
  run->title = title;
  run->id = id;
  run->pages = pages;
  run->start();
}

void downloadImagesSet(const StoryBotBinding& b, const std::vector<StoryPicture>& pictures,
                       StoryCallback callback) {
  if (pictures.empty()) {
    say(std::string("the downloads failed: ") + kNoImages);
    if (callback) callback(failure(kNoImages));
    return;
  }
  auto run = std::make_shared<DownloadRun>(b);
  run->callback = std::move(callback);
  run->what = "the picture download";
  // No noFileReason is set for pictures, so one that does not decode after its tries is skipped
  // and the rest go on.
  run->stored = decodesAsPicture;
  for (const auto& p : pictures) {
    engine::HttpRequest req;
    req.url = p.url;
    run->items.push_back({req, p.imgPath});
  }
  run->start();
}

void downloadAudioSet(const StoryBotBinding& b, const std::vector<StoryNarration>& list,
                      StoryCallback callback) {
  // Uses the callback by reference, so it may be called only before the callback is moved into the
  // run.
  auto fail = [&](const std::string& reason) {
    say("the narration failed: " + reason);
    if (callback) callback(failure(reason));
  };
  if (list.empty()) return fail(kNoAudio);
  const std::string base = withoutTrailingSlash(b.settings.string(setting::kSpeechBaseUrl));
  const std::string key = b.settings.string(setting::kSpeechKey);
  if (base.empty() || key.empty()) {
    say(std::string("the setting ") + (base.empty() ? setting::kSpeechBaseUrl : setting::kSpeechKey) +
        " is empty: the story has no narration");
    return fail(kNetworkFailed);
  }
  auto run = std::make_shared<DownloadRun>(b);
  run->callback = std::move(callback);
  run->what = "the narration";
  // With a reason set, a page without usable sound ends the run instead of being skipped.
  run->noFileReason = kAudioDownloadFailed;
  run->stored = [](const fs::path& f) { return beginsAsMp3(f.string()); };
  for (const auto& n : list) {
    engine::HttpRequest req;
    req.method = "POST";
    req.url = base + "/cognitiveservices/v1";
    req.headers = {{"Ocp-Apim-Subscription-Key", key},
                   {"Content-Type", "application/ssml+xml"},
                   {"X-Microsoft-OutputFormat", "audio-24khz-48kbitrate-mono-mp3"}};
    // The page text goes in through ssml(), which cleans and escapes it, so quotes or ampersands
    // in a story do not break the request.
    req.body = ssml(n.text);
    req.timeoutMs = b.settings.integer(setting::kAiGenerationTimeoutMs);
    run->items.push_back({req, n.audioPath});
  }
  run->start();
}

// Runs the steps strictly one after another, each started from the callback of the one before.
// Failure of the text, the picture links or the picture download ends the story with that step's
// status; narration is optional. The record and the list entry are written last, so a story that
// fails on the way is not listed.
void createStory(const StoryBotBinding& b, const std::string& title, StoryCallback callback) {
  // The nested callbacks share one copy of the caller's callback, and a missing one is replaced by
  // an empty function so that they need no test.
  auto done = std::make_shared<StoryCallback>(callback ? std::move(callback) : [](const StoryStatus&) {});
  const std::string id = storyIdFromTitle(title);
  // Refuses an empty title and also one whose id is longer than 255 bytes.
  if (!isStoryId(id)) {
    say(std::string("a story needs a title: ") + kNoPrompt);
    return (*done)(failure(kNoPrompt));
  }
  generateStoryWithDifusion(b, title, [b, title, id, done](const StoryStatus& chat) {
    if (!chat.status) return (*done)(chat);
    std::vector<StoryNarration> narration;
    // Narration is numbered like the pages, from 1: page index 0 gets audio_1.mp3. The list keeps
    // one entry per page, which the record relies on when it reads narration[k].
    for (size_t k = 0; k < chat.story.size(); ++k)
      narration.push_back({chat.story[k].story, std::string(kStoriesFolder) + "/" + id + "/audio_" +
                                                    std::to_string(k + 1) + ".mp3"});
    // Copied out because the status is the run's and does not outlast this callback.
    const std::vector<StoryPage> pages = chat.story;
    generateImagesWithDifusion(
        b, title, id, pages, [b, title, id, done, pages, narration](const StoryStatus& pics) {
          if (!pics.status) return (*done)(pics);
          // Whatever a failed or deleted story of this id left would show in this one.
          const std::string folder = *storyFolder(id);
          // Done after the links have arrived, so a failure in the text or the links leaves an
          // earlier story of the same id in place.
          b.files.removeFolder(folder);
          b.files.createFolder(folder);
          const std::vector<StoryPicture> pictures = pics.imagesURL;
          downloadImagesSet(
              b, pictures, [b, title, id, done, pages, narration, pictures, folder](const StoryStatus& dl) {
                if (!dl.status) {
                  // Takes away the pictures fetched before the failure, so no folder without a
                  // record remains.
                  b.files.removeFolder(folder);
                  return (*done)(dl);
                }
                // The status of this step is ignored on purpose of the flow: with or without
                // narration, the record below is written with the audio paths.
                downloadAudioSet(b, narration,
                                 [b, title, id, done, pages, narration, pictures](const StoryStatus&) {
                                   Json paragraphs = Json::array();
                                   for (size_t k = 0; k < pages.size(); ++k) {
                                     Json images = Json::array();
                                     for (const auto& p : pictures)
                                       if (p.page == static_cast<int>(k) + 1) {
                                         images.push_back({{"name", p.imgPath}, {"url", p.url}});
                                         break;
                                       }
                                     paragraphs.push_back({{"text", pages[k].story},
                                                           {"images", images},
                                                           {"audio", narration[k].audioPath}});
                                   }
                                   const Json record{{"title", title}, {"story_paragraphs", paragraphs}};
                                   if (!b.files.saveJson(recordPath(id), record))
                                     say("could not write " + recordPath(id));
                                   // Comes after the record is written, so the list does not point
                                   // to a story whose record has yet to be saved.
                                   addNewStoryInList(b, title, id);
                                   StoryStatus s;
                                   s.status = true;
                                   s.phase = kStoryCreated;
                                   s.storyId = id;
                                   say("the story " + id + " is created");
                                   (*done)(s);
                                 });
              });
        });
  });
}

}  // namespace StoryBotController

}  // namespace app
