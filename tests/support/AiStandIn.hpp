#pragma once
// The AI services on one stand-in server (StandIn.hpp), one path prefix per base address so that
// a mixed-up base meets a 404: "/be" the image store, "/sd-sketch" the sketch-to-image service,
// "/sd" the chat and text-to-image service, "/files/" the pictures its answers link to.
//
// By default it answers as the services would: the upload with a stored sketch's URL, ControlNet
// with four links to small valid PNGs on its own /files/, the delete with "deleted". Faults are
// queued per route (slow, 4xx/5xx with an error body, garbage, a dropped connection, future links
// that are not ready k times, a file:// link), and problems() checks the shape of every request
// that arrived. The story bot adds its routes beside these.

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

  AiStandIn();
  bool started() const { return started_; }

  std::string storeBase() const { return server.url("/be"); }
  std::string sketchBase() const { return server.url("/sd-sketch"); }
  std::string imageBase() const { return server.url("/sd"); }
  std::string fileUrl(const std::string& name) const { return server.url(kFiles + name); }
  // The sketch URL the default upload answer gives.
  std::string storedSketchUrl() const { return server.url("/be/sketch/stored.png"); }

  // The settings that point the app here, as PIMBOLO_* variables and as a settings file's object.
  std::map<std::string, std::string> environment() const;
  nlohmann::json settings() const;

  // The picture /files/ serves.
  static std::string png();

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
  // For every picture, in the order fetched.
  void queueFile(Reply r) { server.queue("GET", std::string(kFiles) + "*", std::move(r)); }
  // The picture at /files/<name> answers 404 with a text body k times, then the picture.
  void fileNotReady(const std::string& name, int k);

  // Requests that arrived on a path (all when empty).
  std::vector<Recorded> requests(const std::string& path = "") const;
  // The event types the relay received, in order.
  std::vector<std::string> events() const;
  // What was wrong with the requests that arrived: an unknown path, a wrong method, header, body
  // or key; empty when all were as the services expect.
  std::vector<std::string> problems(const std::string& expectedKey = kApiKey) const;

  StandInServer server;

 private:
  bool started_ = false;
};

}  // namespace standin
