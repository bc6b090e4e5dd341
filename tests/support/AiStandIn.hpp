#pragma once
// The AI services on one stand-in server (StandIn.hpp), one path prefix per base address so that
// a mixed-up base meets a 404: "/be" the image store, "/sd-sketch" the sketch-to-image service,
// "/sd" the chat and text-to-image service, "/files/" the pictures its answers link to.
//
// By default it answers as the services would: the upload with a stored sketch's URL, ControlNet
// with four links to small valid PNGs on its own /files/, the delete with "deleted". Faults are
// queued per route (slow, 4xx/5xx with an error body, garbage, a dropped connection, future links
// that are not ready k times, a file:// link), and problems() checks the shape of every request
// that arrived. The story bot's routes stand beside them: "/sd" also answers the chat (a story of
// three gentle pages) and text-to-image (one picture link), "/tts" the speech service (a short
// MP3); their checks parse each SSML document with a real XML parser.

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/StandIn.hpp"

namespace standin {

class AiStandIn {
 public:
  // 60 letters and digits, as the real key.
  static constexpr const char* kApiKey = "Ks9TqL2mVx7RbN4cWz8HdJ3fYp6GtA1eUo5iQk0sMn2rBv7wXc9zLh4dFj6yPa";
  static constexpr const char* kUploadPath = "/be/uploadImage";
  static constexpr const char* kDeletePath = "/be/deleteImage";
  static constexpr const char* kControlNetPath = "/sd-sketch/api/v5/controlnet";
  static constexpr const char* kFiles = "/files/";
  static constexpr const char* kLogEventPath = "/be/logEvent";  // the analytics relay, on the same backend
  static constexpr const char* kChatPath = "/sd/api/v5/uncensored_chat";
  static constexpr const char* kText2ImgPath = "/sd/api/v3/text2img";
  static constexpr const char* kSpeechPath = "/tts/cognitiveservices/v1";
  // 32 lower-case hexadecimal digits, as the real subscription key.
  static constexpr const char* kSpeechKey = "3f9a0c6e2b7d4e18a5c9f0b3d6e2a7c4";

  AiStandIn();
  bool started() const { return started_; }

  std::string storeBase() const { return server.url("/be"); }
  std::string sketchBase() const { return server.url("/sd-sketch"); }
  std::string imageBase() const { return server.url("/sd"); }
  std::string speechBase() const { return server.url("/tts"); }
  std::string fileUrl(const std::string& name) const { return server.url(kFiles + name); }
  // The sketch URL the default upload answer gives.
  std::string storedSketchUrl() const { return server.url("/be/sketch/stored.png"); }

  // The settings that point the app here, as PIMBOLO_* variables and as a settings file's object.
  std::map<std::string, std::string> environment() const;
  nlohmann::json settings() const;

  // The picture /files/ serves, and the narration the speech route answers with.
  static std::string png();
  static std::string mp3();

  // A chat answer: {"status":"success","message": the pages as a JSON text}.
  static Reply chatAnswer(const nlohmann::json& pages);
  // n pages {"story": "Page k of a happy tale.", "text_to_image_prompt_words": ["tag k", "sky"]}.
  static nlohmann::json storyPages(int n);

  // Answers.
  static Reply json(const nlohmann::json& body, int status = 200) {
    return Reply(status, body.dump(), "application/json");
  }
  // {"status":"success","output":[names...]} or {"status":"processing","future_links":[...]}, each a
  // link to /files/<name>.
  Reply outputAnswer(const std::vector<std::string>& names) const;
  Reply futureLinksAnswer(const std::vector<std::string>& names) const;
  static std::vector<std::string> names(const std::string& prefix, int n);

  void queueUpload(Reply r) { server.queue("POST", kUploadPath, std::move(r)); }
  void queueControlNet(Reply r) { server.queue("POST", kControlNetPath, std::move(r)); }
  void queueDelete(Reply r) { server.queue("POST", kDeletePath, std::move(r)); }
  void queueChat(Reply r) { server.queue("POST", kChatPath, std::move(r)); }
  void queueText2Img(Reply r) { server.queue("POST", kText2ImgPath, std::move(r)); }
  void queueSpeech(Reply r) { server.queue("POST", kSpeechPath, std::move(r)); }
  // For every picture, in the order fetched.
  void queueFile(Reply r) { server.queue("GET", std::string(kFiles) + "*", std::move(r)); }
  // The picture at /files/<name> answers 404 with a text body k times, then the picture.
  void fileNotReady(const std::string& name, int k);

  // Requests that arrived on a path (all when empty).
  std::vector<Recorded> requests(const std::string& path = "") const;
  // The event types the relay received, in order.
  std::vector<std::string> events() const;
  // The page text of every speech request, in order, as an XML parser reads it from the SSML
  // (what follows the style element inside the voice, without the line breaks around it).
  std::vector<std::string> spokenTexts() const;
  // What was wrong with the requests that arrived: an unknown path, a wrong method, header, body
  // or key; empty when all were as the services expect.
  std::vector<std::string> problems(const std::string& expectedKey = kApiKey) const;

  StandInServer server;

 private:
  bool started_ = false;
};

}  // namespace standin
