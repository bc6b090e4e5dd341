// ai_standin: the AI services' stand-in as a program, so the AI flows can be run by hand offline.
//
//   ai_standin SETTINGS.json [REPLIES.json]
//   pimbolo --settings SETTINGS.json
//
// It writes a settings file that points the app at itself (with a made-up key), serves until
// interrupted, and answers each route from REPLIES.json first, then as the services would:
//
//   {"upload":     [REPLY, ...],           sketch uploads, in order
//    "controlnet": [REPLY, ...],           sketch-to-image answers
//    "delete":     [REPLY, ...],
//    "files":      [REPLY, ...],           picture downloads, whatever the picture
//    "notReady":   {"f1.png": 4, ...},     a picture that answers 404 that many times first
//    "chat":       [REPLY, ...],           story texts (a REPLY may be {"pages": [...]})
//    "text2img":   [REPLY, ...],           story pictures
//    "speech":     [REPLY, ...]}           narration
//
// REPLY: {"status": 200, "body": "text" or "json": {...}, "contentType": "...", "delayMs": 0,
//         "drop": false} or, for controlnet, {"output": ["d1.png", ...]} / {"futureLinks": [...]},
//         names of pictures it serves itself.

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "support/AiStandIn.hpp"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) {
  stopRequested = 1;
}

standin::Reply replyOf(const standin::AiStandIn& ai, const nlohmann::json& j) {
  if (j.contains("pages")) return standin::AiStandIn::chatAnswer(j["pages"]);
  if (j.contains("output")) return ai.outputAnswer(j["output"].get<std::vector<std::string>>());
  if (j.contains("futureLinks"))
    return ai.futureLinksAnswer(j["futureLinks"].get<std::vector<std::string>>());
  std::string body = j.contains("json") ? j["json"].dump() : j.value("body", "");
  standin::Reply r(j.value("status", 200), body,
                   j.value("contentType", j.contains("json") ? "application/json" : "text/plain"));
  r.delay(j.value("delayMs", 0));
  if (j.value("drop", false)) r.dropped();
  return r;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: ai_standin SETTINGS.json [REPLIES.json]\n");
    return 2;
  }
  standin::AiStandIn ai;
  if (!ai.started()) {
    std::fprintf(stderr, "ai_standin: no port could be bound\n");
    return 1;
  }
  try {
    if (argc == 3) {
      std::ifstream in(argv[2]);
      std::stringstream text;
      text << in.rdbuf();
      auto replies = nlohmann::json::parse(text.str());
      for (const auto& r : replies.value("upload", nlohmann::json::array())) ai.queueUpload(replyOf(ai, r));
      for (const auto& r : replies.value("controlnet", nlohmann::json::array()))
        ai.queueControlNet(replyOf(ai, r));
      for (const auto& r : replies.value("delete", nlohmann::json::array())) ai.queueDelete(replyOf(ai, r));
      for (const auto& r : replies.value("files", nlohmann::json::array())) ai.queueFile(replyOf(ai, r));
      for (const auto& r : replies.value("chat", nlohmann::json::array())) ai.queueChat(replyOf(ai, r));
      for (const auto& r : replies.value("text2img", nlohmann::json::array()))
        ai.queueText2Img(replyOf(ai, r));
      for (const auto& r : replies.value("speech", nlohmann::json::array())) ai.queueSpeech(replyOf(ai, r));
      for (const auto& [name, k] : replies.value("notReady", nlohmann::json::object()).items())
        ai.fileNotReady(name, k.get<int>());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ai_standin: %s is not a replies file: %s\n", argv[2], e.what());
    return 2;
  }
  {
    std::ofstream out(argv[1]);
    out << ai.settings().dump(1) << "\n";
    if (!out) {
      std::fprintf(stderr, "ai_standin: could not write %s\n", argv[1]);
      return 1;
    }
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  std::printf("ai_standin: serving on %s; settings in %s\n", ai.server.url().c_str(), argv[1]);
  std::fflush(stdout);
  while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  for (const auto& p : ai.problems()) std::printf("ai_standin: %s\n", p.c_str());
  return 0;
}
