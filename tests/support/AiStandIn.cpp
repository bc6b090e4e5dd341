#include "support/AiStandIn.hpp"

#include <cctype>

namespace standin {

namespace {
const char kPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00\x00\x04\x08\x02"
    "\x00\x00\x00\x26\x93\x09\x29\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9c\x63\xf8\x5f\xa1\x01\x47\x0c\xc4\x71"
    "\x00\xb0\x22\x19\xf1\xaa\xda\x82\x18\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

bool digitsPng(const std::string& name) {
  if (name.size() < 5 || name.substr(name.size() - 4) != ".png") return false;
  for (size_t i = 0; i + 4 < name.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

bool startsWith(const std::string& s, const std::string& p) {
  return s.rfind(p, 0) == 0;
}
}  // namespace

std::string AiStandIn::png() {
  return std::string(kPng, sizeof kPng - 1);
}

AiStandIn::AiStandIn() {
  started_ = server.start();
  server.setDefault("POST", kUploadPath, json({{"isError", false}, {"imageUrl", storedSketchUrl()}}));
  server.setDefault("POST", kDeletePath, json({{"isError", false}, {"message", "deleted"}}));
  server.setDefault("POST", kControlNetPath, outputAnswer(names("d", 4)));
  server.setDefault("GET", std::string(kFiles) + "*", Reply(200, png(), "image/png"));
  server.setDefault("POST", kLogEventPath, json(nlohmann::json::object()));
}

std::map<std::string, std::string> AiStandIn::environment() const {
  return {{"PIMBOLO_RELAY_BASE_URL", storeBase()},
          {"PIMBOLO_STORE_PAGE_URL_APPLE", server.url("/store/apple")},
          {"PIMBOLO_STORE_PAGE_URL_GOOGLE", server.url("/store/google")},
          {"PIMBOLO_IMAGE_STORE_BASE_URL", storeBase()},
          {"PIMBOLO_IMAGE_SKETCH_BASE_URL", sketchBase()},
          {"PIMBOLO_IMAGE_BASE_URL", imageBase()},
          {"PIMBOLO_IMAGE_API_KEY", kApiKey}};
}

nlohmann::json AiStandIn::settings() const {
  return {{"relay_base_url", storeBase()},
          {"image_store_base_url", storeBase()},
          {"image_sketch_base_url", sketchBase()},
          {"image_base_url", imageBase()},
          {"image_api_key", kApiKey},
          {"store_page_url_apple", server.url("/store/apple")},
          {"store_page_url_google", server.url("/store/google")}};
}

std::vector<std::string> AiStandIn::names(const std::string& prefix, int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) out.push_back(prefix + std::to_string(i) + ".png");
  return out;
}

Reply AiStandIn::outputAnswer(const std::vector<std::string>& ns) const {
  nlohmann::json links = nlohmann::json::array();
  for (const auto& n : ns) links.push_back(fileUrl(n));
  return json({{"status", "success"}, {"output", links}});
}

Reply AiStandIn::futureLinksAnswer(const std::vector<std::string>& ns) const {
  nlohmann::json links = nlohmann::json::array();
  for (const auto& n : ns) links.push_back(fileUrl(n));
  return json({{"status", "processing"}, {"future_links", links}});
}

void AiStandIn::fileNotReady(const std::string& name, int k) {
  const std::string path = kFiles + name;
  server.setDefault("GET", path, Reply(200, png(), "image/png"));
  for (int i = 0; i < k; ++i) server.queue("GET", path, Reply(404, "not ready yet", "text/plain"));
}

std::vector<Recorded> AiStandIn::requests(const std::string& path) const {
  std::vector<Recorded> out;
  for (auto& r : server.requests())
    if (path.empty() || r.path == path) out.push_back(r);
  return out;
}

std::vector<std::string> AiStandIn::events() const {
  std::vector<std::string> out;
  for (const auto& r : requests(kLogEventPath)) {
    auto j = nlohmann::json::parse(r.body, nullptr, false);
    if (j.is_object() && j.contains("event_type") && j["event_type"].is_string())
      out.push_back(j["event_type"]);
  }
  return out;
}

std::vector<std::string> AiStandIn::problems(const std::string& expectedKey) const {
  std::vector<std::string> out;
  for (const Recorded& r : server.requests()) {
    const std::string what = r.method + " " + r.path + ": ";
    auto bad = [&](const std::string& why) { out.push_back(what + why); };
    if (r.path == kUploadPath) {
      if (r.method != "POST") bad("not a POST");
      if (r.header("Content-Type") != "image/png") bad("Content-Type is not image/png");
      if (!digitsPng(r.header("filename"))) bad("filename is not digits.png");
      if (!startsWith(r.body, "\x89PNG\r\n\x1a\n")) bad("the body is not a PNG");
    } else if (r.path == kDeletePath) {
      if (r.method != "POST") bad("not a POST");
      if (r.header("Content-Type") != "application/json") bad("Content-Type is not application/json");
      if (r.header("Accept") != "application/json") bad("Accept is not application/json");
      if (!r.body.empty()) bad("has a body");
      if (!r.params.count("image_url") || r.params.at("image_url").empty()) bad("no image_url");
    } else if (r.path == kControlNetPath) {
      if (r.method != "POST") bad("not a POST");
      if (r.header("Content-Type") != "application/json") bad("Content-Type is not application/json");
      auto j = nlohmann::json::parse(r.body, nullptr, false);
      if (!j.is_object()) {
        bad("the body is not a JSON object");
        continue;
      }
      using T = nlohmann::json::value_t;
      const std::map<std::string, std::vector<T>> keys = {
          {"key", {T::string}},
          {"model_id", {T::string}},
          {"init_image", {T::string}},
          {"width", {T::number_integer, T::number_unsigned}},
          {"height", {T::number_integer, T::number_unsigned}},
          {"prompt", {T::string}},
          {"use_karras_sigmas", {T::string}},
          {"tomesd", {T::string}},
          {"strength", {T::number_integer, T::number_unsigned}},
          {"negative_prompt", {T::string}},
          {"guidance", {T::number_float}},
          {"samples", {T::string}},
          {"safety_checker", {T::string}},
          {"steps", {T::number_integer, T::number_unsigned}},
          {"scheduler", {T::string}},
          {"clip_skip", {T::string}},
          {"controlnet_conditioning_scale", {T::number_float}},
          {"controlnet_type", {T::string}},
          {"controlnet_model", {T::string}},
      };
      if (j.size() != keys.size()) bad("holds " + std::to_string(j.size()) + " keys, not 19");
      for (const auto& [k, types] : keys) {
        if (!j.contains(k)) {
          bad("no " + k);
          continue;
        }
        bool ok = false;
        for (T t : types) ok = ok || j[k].type() == t;
        if (!ok) bad(k + " has the wrong type");
      }
      if (j.value("key", "") != expectedKey) bad("the key is not the setting's");
      if (j.value("init_image", "").empty()) bad("no init_image");
      if (j.value("samples", "") != "4" || j.value("clip_skip", "") != "1")
        bad("samples or clip_skip differ");
    } else if (r.path == kLogEventPath) {
      if (r.method != "POST") bad("not a POST");
    } else if (startsWith(r.path, kFiles)) {
      if (r.method != "GET") bad("not a GET");
    } else if (!startsWith(r.path, "/sd/")) {
      bad("no such route");
    }
  }
  return out;
}

}  // namespace standin
