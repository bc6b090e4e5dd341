#pragma once
// The AI story bot's library, generation and narration: a set of functions without state of their
// own (but for the demo installs under way), reading what they need from storage and writing what
// they change at once.
//
// Library, in the documents folder:
//   "stories.json"                 {version, stories_list: [{name, id, notDeleteable}], ...kept}
//   "stories/<id>/story_info.json" {title, story_paragraphs: [{text, images: [{name, url}], audio}]}
//   "stories/<id>/p_<k>_image_<j>.png", "stories/<id>/audio_<k>.mp3"
// Paths inside records are relative to the documents folder and must stay inside their story's
// folder; any other path counts as a missing file (nothing is read from it or written to it).
//
// The ensure step runs before every list read: a fresh folder gets the resource list and the demo
// install; a new resource version installs the demos again; a demo whose record is missing (an
// install cut short) is installed again when no install runs. A list file that does not parse is
// set aside and rebuilt from the resource list and the created stories' folders; folders are never
// touched by it. A broken resource list keeps the stored list and installs nothing.
//
// Generation (createStory) runs chat, one picture per page, the downloads, the narration, the
// record and the list entry, one request at a time, and reports exactly once. Page texts and tags
// go through the child-safety word list; a hit is a refused answer. A creation that fails after
// its folder was made removes the folder. Narration never fails a creation. Neither key reaches a
// console line, a record or a file.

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
class ZipExtractor;
}  // namespace engine

namespace app {

struct Services;
struct WidgetContext;

// What the library and the generation use; all of it outlives a soft restart of the app.
struct StoryBotBinding {
  engine::Runtime& runtime;
  engine::HttpClient& http;
  engine::Settings& settings;
  engine::Files& files;
  engine::ZipExtractor& zip;
  static StoryBotBinding from(Services& s);
  static StoryBotBinding from(const WidgetContext& c);
};

// A page of the chat answer.
struct StoryPage {
  std::string story;
  std::vector<std::string> tags;  // text_to_image_prompt_words (a text counts as one tag)
};

struct StoryPicture {
  std::string url;
  std::string imgPath;  // "stories/<id>/p_<k>_image_<j>.png"
  int page = 0;         // k, from 1
};

struct StoryNarration {
  std::string text;
  std::string audioPath;  // "stories/<id>/audio_<k>.mp3"
};

// One step's or one creation's result, passed to its callback exactly once.
struct StoryStatus {
  bool status = false;
  std::string reason;                   // on failure
  std::vector<StoryPage> story;         // the chat step
  std::vector<StoryPicture> imagesURL;  // the picture step
  std::string phase;                    // "story_created"
  std::string storyId;                  // createStory
};
using StoryCallback = std::function<void(const StoryStatus&)>;

namespace StoryBotController {

inline constexpr const char* kListFile = "stories.json";
inline constexpr const char* kStoriesFolder = "stories";
inline constexpr const char* kRecordFile = "story_info.json";
inline constexpr const char* kDemoFolder = "sceneWidgets/Stories/DemoStories/";
inline constexpr const char* kParamsFile = "sceneWidgets/Stories/StoryBotController.json";
inline constexpr const char* kStoryCreated = "story_created";
inline constexpr int kTries = 10;

inline constexpr const char* kNetworkFailed = "Network Failed";
inline constexpr const char* kAiNotResponding = "AI Not Responding";
inline constexpr const char* kNoPrompt = "No Prompt For Story";
inline constexpr const char* kImageGenerationFailed = "Image Generation Failed";
inline constexpr const char* kNoImages = "No Images For Story";
inline constexpr const char* kNoAudio = "No Audio For Story";
inline constexpr const char* kAudioDownloadFailed = "Audio Downloading Failed";

// The story id of a title: blanks, "/", "\" and control characters become "_", ASCII letters are
// lower-cased, and a "." that begins it becomes "_". The list screen forms ids with it too.
std::string storyIdFromTitle(const std::string& title);
// An id that can name a folder inside "stories/": not empty, at most 255 bytes, and unchanged by
// the id rule. Stored ids are checked with it before any path is made from them.
bool isStoryId(const std::string& id);
// "stories/<id>" for a valid id, else nothing.
std::optional<std::string> storyFolder(const std::string& id);
// A record's path when it names a file directly inside "stories/<id>/" (relative, no "..", no
// further folder), else nothing: the one test of every path read from a record.
std::optional<std::string> pathInStory(const std::string& id, const std::string& path);

// Library.
engine::Json getStoriesList(const StoryBotBinding& b);
engine::Json updateStoriesList(const StoryBotBinding& b, const engine::Json& list);
void addNewStoryInList(const StoryBotBinding& b, const std::string& name, const std::string& id);
// The decoded record, or an empty object when there is none (or the id is not valid).
engine::Json getStoryWithId(const StoryBotBinding& b, const std::string& id);
void updateStoryJsonFile(const StoryBotBinding& b, const std::string& id);
// The story's folder and all in it; used with the delete of a created story.
void removeStoryFolder(const StoryBotBinding& b, const std::string& id);
struct RetryImageParams {
  std::string url;
  std::string fileName;  // the picture's path relative to the documents folder
  StoryCallback onComplete;
};
// One GET; a picture counts only when a 2xx answer saved a file that decodes as a picture.
void retryImageDownload(const StoryBotBinding& b, RetryImageParams params);
void createFileIfNotExists(const StoryBotBinding& b);
void copyLocalStoriesToDocDirectory(const StoryBotBinding& b);
// Whether a demo install started by this run has not reported yet (for this documents folder).
bool installRunning(const StoryBotBinding& b);

// Generation.
void createStory(const StoryBotBinding& b, const std::string& title, StoryCallback callback);
void generateStoryWithDifusion(const StoryBotBinding& b, const std::string& title, StoryCallback callback);
void generateImagesWithDifusion(const StoryBotBinding& b, const std::string& title, const std::string& id,
                                const std::vector<StoryPage>& pages, StoryCallback callback);
void downloadImagesSet(const StoryBotBinding& b, const std::vector<StoryPicture>& pictures,
                       StoryCallback callback);
void downloadAudioSet(const StoryBotBinding& b, const std::vector<StoryNarration>& list,
                      StoryCallback callback);

// The pieces the requests are made of (the tests and the stand-in check them too).
// The chat instruction for a subject; the examples' asks "in only JSON form".
std::string chatInstruction(const engine::Files& files, const std::string& subject, bool forExample);
engine::Json chatBody(const engine::Files& files, const std::string& key, const std::string& title);
// The pages of a chat answer body, or nothing when it is refused (the word list included).
std::optional<std::vector<StoryPage>> pagesOf(const std::string& body,
                                              const std::vector<std::string>& badWords);
std::string picturePrompt(const engine::Files& files, const std::string& title,
                          const std::vector<std::string>& tags);
engine::Json text2imgBody(const engine::Files& files, const std::string& key, const std::string& prompt);
// The picture addresses of a text-to-image answer; nothing when it holds none.
std::optional<std::vector<std::string>> outputOf(const std::string& body);
// The SSML document for a page: control characters but tab, LF and CR dropped, invalid UTF-8
// replaced, the five XML special characters written as entities.
std::string ssml(const std::string& text);
// Whether a token of the text, as it stands or without the punctuation around it, is listed.
bool containsListedWord(const std::string& text, const std::vector<std::string>& words);
// Whether a stored file begins as an MP3 (an ID3 tag or a frame sync).
bool beginsAsMp3(const std::string& absolutePath);

}  // namespace StoryBotController

}  // namespace app
