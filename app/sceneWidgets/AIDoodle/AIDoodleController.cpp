/*
 * Turns a saved sketch and a prompt into recorded pictures, and reads and writes the stored list
 * of them. One Run carries a call through chained completions, where each handler either starts
 * the next request or ends in finish. Nothing but those completions owns the Run, so it lives
 * exactly as long as work is pending. The free functions below it interpret the answers, build the
 * request body, map links to file paths and update the history file.
 */
#include "app/sceneWidgets/AIDoodle/AIDoodleController.hpp"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "app/AppSettings.hpp"
#include "app/Services.hpp"
#include "app/sceneWidgets/AIDoodle/DoodleImageManager.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/Engine.hpp"
#include "engine/files/Files.hpp"
#include "engine/files/StoredFile.hpp"
#include "engine/net/Http.hpp"
#include "engine/platform/Console.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/settings/Settings.hpp"

namespace app {

using engine::Json;

// The futureLink key is written only when it is true, so an ordinary record is stored with its url
// alone.
Json toJson(const DoodleImageRecord& r) {
  Json j{{"url", r.url}};
  if (r.futureLink) j["futureLink"] = true;
  return j;
}

AIDoodleBinding AIDoodleBinding::from(Services& s) {
  return {s.engine.runtime(), s.platform.http(), s.platform.settings(), s.platform.files()};
}

AIDoodleBinding AIDoodleBinding::from(const WidgetContext& c) {
  return {c.runtime, c.platform->http(), c.platform->settings(), c.platform->files()};
}

namespace AIDoodleController {

namespace {

constexpr const char* kNetworkError = "Network Error.";
constexpr const char* kUnknownError = "Unknown error.";
constexpr const char* kNetworkFailed = "Network Failed";
constexpr const char* kGenerationFailed = "Image Generation Failed";
constexpr const char* kDownloadFailed = "Image Downloading Failed";

// Runs again for each generation try. When the file or its text is missing, the generation still
// goes on, with an empty negative prompt.
std::string negativePrompt(const engine::Files& files) {
  auto j = files.loadJson(kParamsFile, engine::Folder::Resource);
  if (j && j->is_object() && (*j)["negative_prompt"].is_string())
    return (*j)["negative_prompt"].get<std::string>();
  engine::consoleLine(std::string("The negative prompt is missing from ") + kParamsFile);
  return "";
}

// The request paths start with a slash, so "base//" must become "base" to give "base/uploadImage".
// A value made only of slashes becomes empty, which start treats as an unset address.
std::string withoutTrailingSlash(std::string base) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

// One call's state, kept alive by the completions that carry it on.
struct Run : std::enable_shared_from_this<Run> {
  Run(const AIDoodleBinding& b, FetchAIImagesParams p) : b(b), p(std::move(p)) {}
  // A copy, because the caller's binding may be a temporary. The objects it refers to must still
  // outlive the run.
  AIDoodleBinding b;
  FetchAIImagesParams p;
  // Filled once in start, so a later change of these settings does not reach a call already
  // running.
  std::string storeBase, sketchBase, key;
  std::string sketchUrl;
  std::vector<DoodleImageRecord> records;
  // Starts at 0 because generate raises it before sending, while downloadTry starts at 1 because
  // it is raised only after a failure. With limits of 10, both allow exactly ten requests.
  int generationTry = 0;
  int downloadTry = 1, downloadLimit = kDownloadTries;
  bool limitRaised = false;
  bool reported = false;

  std::string sketchName() const { return p.directory.empty() ? p.imgPath : p.directory + "/" + p.imgPath; }

  // Every outcome ends here. The sketch is removed before onComplete runs, so the callback must
  // not count on that file.
  void finish(DoodleResult r) {
    if (reported) return;
    reported = true;
    // Nothing reads the sketch after the upload; it would pile up with every generation.
    if (!p.imgPath.empty()) b.files.removeFile(sketchName());
    if (p.onComplete) p.onComplete(r);
  }
  // Fills errorMessage, while fail fills reason, so the receiver can tell the two kinds of failure
  // apart.
  void failUpload(std::string message) {
    engine::consoleLine("AI doodle: the sketch upload failed: " + engine::printable(message));
    DoodleResult r;
    r.errorMessage = std::move(message);
    finish(std::move(r));
  }
  void fail(std::string reason) {
    engine::consoleLine("AI doodle: " + reason);
    DoodleResult r;
    r.reason = std::move(reason);
    finish(std::move(r));
  }

  void start() {
    storeBase = withoutTrailingSlash(b.settings.string(setting::kImageStoreBaseUrl));
    sketchBase = withoutTrailingSlash(b.settings.string(setting::kImageSketchBaseUrl));
    key = b.settings.string(setting::kImageApiKey);
    // Without an address or the key no request could succeed: fail before sending any.
    if (storeBase.empty()) {
      engine::consoleLine(std::string("AI doodle: the setting ") + setting::kImageStoreBaseUrl + " is empty");
      return failUpload(kNetworkError);
    }
    // Both values belong to the generation step, so their absence is reported through reason and
    // not through errorMessage.
    if (sketchBase.empty() || key.empty()) {
      engine::consoleLine(std::string("AI doodle: the setting ") +
                          (sketchBase.empty() ? setting::kImageSketchBaseUrl : setting::kImageApiKey) +
                          " is empty");
      return fail(kNetworkFailed);
    }
    upload();
  }

  void upload() {
    auto file = b.files.path(sketchName());
    std::error_code ec;
    // The overload with an error code makes a failed lookup count as "not a file" instead of
    // throwing.
    if (p.imgPath.empty() || !file || !std::filesystem::is_regular_file(*file, ec)) {
      engine::consoleLine("AI doodle: no sketch file " + engine::printable(sketchName()));
      return failUpload(kNetworkError);
    }
    engine::HttpRequest req;
    req.method = "POST";
    req.url = storeBase + "/uploadImage";
    req.headers = {{"Content-Type", "image/png"}, {"filename", p.imgPath}};
    req.uploadFile = *file;
    req.timeoutMs = kUploadTimeoutMs;
    auto self = shared_from_this();
    // The captured pointer keeps the run alive after fetchAIImages has returned.
    b.http.request(std::move(req), [self](const engine::HttpResponse& res) { self->uploaded(res); });
  }

  void uploaded(const engine::HttpResponse& res) {
    if (res.transportError) return failUpload(kNetworkError);
    UploadAnswer a = readUploadAnswer(res.body);
    if (!a.imageUrl) return failUpload(a.errorMessage);
    // An empty link is still text, so readUploadAnswer lets it through. It is stopped here because
    // generate would have no picture to send.
    if (a.imageUrl->empty()) return fail(kUnknownError);
    sketchUrl = *a.imageUrl;
    generate();
  }

  // A repeated try uses the same sketchUrl, so the sketch is not uploaded again.
  void generate() {
    ++generationTry;
    engine::HttpRequest req;
    req.method = "POST";
    req.url = sketchBase + "/api/v5/controlnet";
    req.headers = {{"Content-Type", "application/json"}};
    req.body = controlNetBody(key, sketchUrl, p.doodlePromptText, negativePrompt(b.files)).dump();
    req.timeoutMs = b.settings.integer(setting::kAiGenerationTimeoutMs);
    auto self = shared_from_this();
    b.http.request(std::move(req), [self](const engine::HttpResponse& res) { self->generated(res); });
  }

  void generated(const engine::HttpResponse& res) {
    // Stays empty after a transport error and after a body without four usable links, so both lead
    // to the same retry.
    std::optional<std::vector<DoodleImageRecord>> pictures;
    if (!res.transportError) pictures = picturesOf(res.body);
    if (pictures) {
      records = std::move(*pictures);
      b.files.createFolder(kImagesFolder);
      return downloadFirst();
    }
    // The last try alone picks the reason: nine transport errors followed by an unusable answer
    // are reported as kGenerationFailed.
    if (generationTry >= kGenerationTries)
      return fail(res.transportError ? kNetworkFailed : kGenerationFailed);
    generate();
  }

  // Only the first picture is fetched here; the other three are recorded as links. Index 0 exists
  // because picturesOf returns either four records or none.
  void downloadFirst() {
    auto self = shared_from_this();
    DoodleImageManager::download(b, records[0].url, getDoodleFilePathFromUrl(records[0].url),
                                 [self](const DoodleImageResult& r) { self->downloaded(r); });
  }

  void downloaded(const DoodleImageResult& r) {
    if (r.success) return deleteSketch();
    // Retried at once, with no polling delay. This failure does not raise the limit, but a limit
    // already raised for a future link still applies.
    if (r.transportError) {
      if (++downloadTry > downloadLimit) return fail(kNetworkFailed);
      return downloadFirst();
    }
    const bool future = records[0].futureLink;
    // Tries already made still count. After three transport errors, a fourth try that finds the
    // picture not ready raises the limit to 30 and leaves 26 more.
    if (future && !limitRaised) {
      limitRaised = true;
      downloadLimit = kFutureLinkTries;
    }
    auto next = [self = shared_from_this()] {
      // The count is checked after the wait, so a future link that is never ready costs 30 waits
      // of 2000 ms, 60 s plus the requests, before the failure is reported.
      if (++self->downloadTry > self->downloadLimit) return self->fail(kDownloadFailed);
      self->downloadFirst();
    };
    if (future)
      b.runtime.performWithDelay(kFutureLinkPollMs, std::move(next));
    else
      next();
  }

  void deleteSketch() {
    engine::HttpRequest req;
    req.method = "POST";
    // The store decodes the value; a "&", "#" or blank in the URL must not change the query.
    req.url = storeBase + "/deleteImage?image_url=" + engine::urlEncode(sketchUrl);
    req.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    auto self = shared_from_this();
    b.http.request(std::move(req), [self](const engine::HttpResponse&) { self->record(); });
  }

  // The history is updated before the report, so a callback that reads it can find the new records
  // at the front. A failed write only logs a line, and the report is still a success.
  void record() {
    addNewDoodlesInList(b, records);
    DoodleResult r;
    r.status = true;
    r.imagesData = records;
    finish(std::move(r));
  }
};

// Mixes each byte in by XOR and then multiplies, with unsigned overflow wrapping. The result names
// files on disk, so changing a constant or the order of the steps would make stored pictures be
// looked up under other names.
uint64_t fnv1a(const std::string& s) {
  uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

}  // namespace

void fetchAIImages(const AIDoodleBinding& b, FetchAIImagesParams params) {
  // The run must belong to a shared pointer before start is called, because upload uses
  // shared_from_this, which throws on an object without an owner.
  std::make_shared<Run>(b, std::move(params))->start();
}

Json controlNetBody(const std::string& key, const std::string& initImage, const std::string& prompt,
                    const std::string& negative) {
  // The samples value has to agree with picturesOf, which rejects an answer with fewer than four
  // links.
  return Json{{"key", key},
              {"model_id", "epicrealism-v3-updat"},
              {"init_image", initImage},
              {"width", 1024},
              {"height", 1024},
              {"prompt", prompt},
              {"use_karras_sigmas", "yes"},
              {"tomesd", "yes"},
              {"strength", 1},
              {"negative_prompt", negative},
              {"guidance", 7.5},
              {"samples", "4"},
              {"safety_checker", "yes"},
              {"steps", 80},
              {"scheduler", "EulerDiscreteScheduler"},
              {"clip_skip", "1"},
              {"controlnet_conditioning_scale", 0.4},
              {"controlnet_type", "lineart"},
              {"controlnet_model", "lineart"}};
}

std::optional<std::vector<DoodleImageRecord>> picturesOf(const std::string& body) {
  // With exceptions switched off, a body that is not JSON gives a discarded value, which the next
  // line turns into "no pictures".
  Json j = Json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  // Takes all four or nothing and ignores extra links. Three future links beside six outputs give
  // the first four outputs.
  auto firstFour = [&](const char* key, bool future) -> std::optional<std::vector<DoodleImageRecord>> {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() < 4) return std::nullopt;
    std::vector<DoodleImageRecord> out;
    for (size_t i = 0; i < 4; ++i) {
      // A link that is not text cannot be fetched: the answer holds no usable pictures.
      if (!(*it)[i].is_string() || (*it)[i].get<std::string>().empty()) return std::nullopt;
      out.push_back({(*it)[i].get<std::string>(), future});
    }
    return out;
  };
  if (auto f = firstFour("future_links", true)) return f;
  return firstFour("output", false);
}

UploadAnswer readUploadAnswer(const std::string& body) {
  // The failure text is set first so that every early return carries one. It also stays in place
  // on success, so callers must test imageUrl and not errorMessage.
  UploadAnswer a{std::nullopt, kUnknownError};
  Json j = Json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return a;
  // Only a JSON boolean true counts as an error. The type is checked before get, which would throw
  // on another type.
  const bool isError = j.contains("isError") && j["isError"].is_boolean() && j["isError"].get<bool>();
  if (!isError && j.contains("imageUrl") && j["imageUrl"].is_string()) {
    a.imageUrl = j["imageUrl"].get<std::string>();
    return a;
  }
  if (isError && j.contains("message") && j["message"].is_string())
    a.errorMessage = j["message"].get<std::string>();
  return a;
}

// An existing file is left as it is. If the seed cannot be read, no file is made and
// getDoodleHistory returns an empty list.
void createFileIfNotExists(const AIDoodleBinding& b) {
  if (b.files.exists(kHistoryFile)) return;
  auto seed = b.files.read(std::string(kSeedFolder) + kHistoryFile, engine::Folder::Resource);
  if (seed) b.files.write(kHistoryFile, *seed);
}

std::vector<Json> getDoodleHistory(const AIDoodleBinding& b) {
  createFileIfNotExists(b);
  std::vector<Json> out;
  auto j = b.files.loadStored(kHistoryFile, engine::expectObject);
  if (!j) return out;
  auto it = j->find("doodles_list");
  if (it == j->end() || !it->is_array()) return out;
  // Records are passed on unchecked, so writing the list back also keeps those that recordUrl
  // would refuse.
  for (const auto& r : *it) out.push_back(r);
  return out;
}

std::optional<std::string> recordUrl(const Json& record) {
  if (!record.is_object()) return std::nullopt;
  auto it = record.find("url");
  if (it == record.end() || !it->is_string() || it->get<std::string>().empty()) return std::nullopt;
  return it->get<std::string>();
}

void updateDoodlesList(const AIDoodleBinding& b, const std::vector<Json>& list) {
  // The file is read again so that other keys beside doodles_list survive the write. If it cannot
  // be loaded, a new object takes its place.
  auto j = b.files.loadStored(kHistoryFile, engine::expectObject);
  Json obj = j ? *j : Json::object();
  obj["doodles_list"] = Json(list);
  if (!b.files.saveJson(kHistoryFile, obj))
    engine::consoleLine(std::string("AI doodle: could not write ") + kHistoryFile);
}

void addNewDoodlesInList(const AIDoodleBinding& b, const std::vector<DoodleImageRecord>& records) {
  std::vector<Json> list = getDoodleHistory(b);
  for (const auto& r : records) list.insert(list.begin(), toJson(r));
  updateDoodlesList(b, list);
}

void createDoodleImagesFolder(const AIDoodleBinding& b) {
  b.files.createFolder(kImagesFolder);
}

// The pipeline and the history tiles both find a picture's file through this mapping, so the same
// link must keep giving the same path.
std::string getDoodleFilePathFromUrl(const std::string& url) {
  std::string name = Utility::getFileNameFromURL(url.substr(0, url.find_first_of("?#")));
  // A segment such as "a.png" passes, while "a%20b.png" fails on the percent sign and gets a
  // hashed name.
  bool plain = !name.empty() && name != "." && name != ".." && name.size() <= 255;
  for (unsigned char c : name)
    if (!(std::isalnum(c) || c == '.' || c == '_' || c == '-')) plain = false;
  if (!plain) {
    char hex[17];
    // Sixteen zero-padded hex digits and the terminator fill the 17 bytes exactly. The hash covers
    // the query too, so links that differ only there get separate names.
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a(url)));
    name = std::string(hex) + ".png";
  }
  return std::string(kImagesFolder) + "/" + name;
}

}  // namespace AIDoodleController

}  // namespace app
