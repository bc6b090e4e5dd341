#pragma once
// The AI doodle's link to the outside world and the keeper of its history. fetchAIImages turns a
// saved sketch and a prompt into four pictures, one step after another:
//   1 upload the sketch to the image store (60 s, one try);
//   2 ask the sketch-to-image service for four pictures (up to 10 tries, at once);
//   3 download the first picture into "doodle_images/" (10 tries; a future link that is not
//     ready yet is polled every 2000 ms, 30 tries);
//   4 delete the sketch from the store (any outcome goes on);
//   5 record the four in "ai_doodle.json" (newest first) and report.
// Exactly one report per call. The local sketch file is removed once the pipeline reports
// (nothing reads it after the upload). An empty address or key fails before any request, as a
// network failure. The API key goes only into the request body, never to a console line or file.
//
// The pipeline holds the platform's pieces only (runtime, HTTP, settings, files), so a report
// that arrives after its screen has gone only writes files and calls onComplete.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/Json.hpp"

namespace engine {
class Runtime;
class HttpClient;
class Settings;
class Files;
}  // namespace engine

namespace app {

struct Services;

struct DoodleImageRecord {
  std::string url;
  bool futureLink = false;  // taken from future_links: the picture appears there once finished
  bool operator==(const DoodleImageRecord&) const = default;
};
engine::Json toJson(const DoodleImageRecord& r);

struct DoodleResult {
  bool status = false;
  std::vector<DoodleImageRecord> imagesData;  // four, in the service's order, on success
  std::optional<std::string> reason;          // the failure of steps 2 and 3 (and an empty sketch URL)
  std::optional<std::string> errorMessage;    // the failure of the upload
};

struct FetchAIImagesParams {
  std::string imgPath;    // the sketch's file name
  std::string directory;  // its folder inside the documents folder ("" = the documents folder)
  std::string doodlePromptText;
  std::string doodleTypeText = "Other";  // carried, sent nowhere
  std::function<void(const DoodleResult&)> onComplete;
};

// What the pipeline and the picture fetches use; all of it outlives a soft restart of the app.
struct AIDoodleBinding {
  engine::Runtime& runtime;
  engine::HttpClient& http;
  engine::Settings& settings;
  engine::Files& files;
  static AIDoodleBinding from(Services& s);
  // From a widget context made from the services (its platform is needed).
  static AIDoodleBinding from(const struct WidgetContext& c);
};

namespace AIDoodleController {

inline constexpr const char* kHistoryFile = "ai_doodle.json";
inline constexpr const char* kSeedFolder = "sceneWidgets/AIDoodle/";
inline constexpr const char* kImagesFolder = "doodle_images";
inline constexpr const char* kParamsFile = "sceneWidgets/AIDoodle/AIDoodleController.json";
inline constexpr int kGenerationTries = 10;
inline constexpr int kDownloadTries = 10;
inline constexpr int kFutureLinkTries = 30;
inline constexpr int64_t kFutureLinkPollMs = 2000;
inline constexpr int64_t kUploadTimeoutMs = 60000;

void fetchAIImages(const AIDoodleBinding& b, FetchAIImagesParams params);
// The records as stored (newest first), after making sure the file exists; empty when it holds
// none. A file that does not parse is set aside with a console line.
std::vector<engine::Json> getDoodleHistory(const AIDoodleBinding& b);
// A stored record's url: only a record whose url is a non-empty text is shown.
std::optional<std::string> recordUrl(const engine::Json& record);
void updateDoodlesList(const AIDoodleBinding& b, const std::vector<engine::Json>& list);
// Each record in turn goes to the front: p1..p4 are stored p4, p3, p2, p1 before the older ones.
void addNewDoodlesInList(const AIDoodleBinding& b, const std::vector<DoodleImageRecord>& records);
void createFileIfNotExists(const AIDoodleBinding& b);
void createDoodleImagesFolder(const AIDoodleBinding& b);
// "doodle_images/<the link's last segment>": the segment without its query or fragment when it
// is a plain file name ([A-Za-z0-9._-], not "." or "..", at most 255 bytes); otherwise a name made
// from a hash of the whole link, so that no link can leave the folder.
std::string getDoodleFilePathFromUrl(const std::string& url);
// The ControlNet request body (the test stand-ins check it too).
engine::Json controlNetBody(const std::string& key, const std::string& initImage, const std::string& prompt,
                            const std::string& negativePrompt);
// The pictures an answer holds: four future links, else four outputs, else none.
std::optional<std::vector<DoodleImageRecord>> picturesOf(const std::string& body);
// The sketch URL of an upload answer, or the failure text ("Unknown error.", the store's message).
struct UploadAnswer {
  std::optional<std::string> imageUrl;
  std::string errorMessage;
};
UploadAnswer readUploadAnswer(const std::string& body);

}  // namespace AIDoodleController

}  // namespace app
