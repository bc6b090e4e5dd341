/*
 * Plays the web services the app calls: picture upload and deletion, image generation, chat,
 * speech and event logging. The constructor starts a test server and gives its routes successful
 * default answers, and environment and settings hand the app the addresses and keys to reach it.
 * The server records what it receives; requests, events and spokenTexts read that record. After a
 * run, problems compares each recorded request with the form its route expects and returns one
 * line per departure, so an empty list means that nothing was found.
 */
#include "support/AiStandIn.hpp"

#include <expat.h>

#include <cctype>
#include <functional>
#include <map>

namespace standin {

namespace {
const char kPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00\x00\x04\x08\x02"
    "\x00\x00\x00\x26\x93\x09\x29\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9c\x63\xf8\x5f\xa1\x01\x47\x0c\xc4\x71"
    "\x00\xb0\x22\x19\xf1\xaa\xda\x82\x18\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

// True for names such as 12.png. The minimum of 5 characters demands at least one digit, so ".png"
// alone fails.
bool digitsPng(const std::string& name) {
  if (name.size() < 5 || name.substr(name.size() - 4) != ".png") return false;
  // The loop stops before the last four characters. The cast matters because isdigit is undefined
  // for negative char values.
  for (size_t i = 0; i + 4 < name.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool startsWith(const std::string& s, const std::string& p) {
  return s.rfind(p, 0) == 0;
}
}  // namespace

std::string AiStandIn::png() {
  // The data holds zero bytes, so its length comes from sizeof, less 1 for the literal's closing
  // zero.
  return std::string(kPng, sizeof kPng - 1);
}

std::string AiStandIn::mp3() {
  // One silent MPEG-2 layer III frame, 48 kbit/s at 24 kHz mono: a header and 144 bytes in all.
  std::string frame("\xff\xf3\x64\xc4", 4);
  // A frame of 576 samples at 24 kHz lasts 24 ms, and 48 kbit/s over 24 ms is 1152 bits, or 144
  // bytes.
  frame.resize(144, '\0');
  return frame + frame;
}

// The pages are dumped to text first, so message is a string that itself holds JSON and the
// receiver has to parse twice.
Reply AiStandIn::chatAnswer(const nlohmann::json& pages) {
  return json({{"status", "success"}, {"message", pages.dump()}});
}

// Pages are numbered from 1, and n of 0 gives an empty array. In the nested braces, a list made up
// of pairs led by a string becomes an object, while the two plain strings of the prompt words
// become an array.
nlohmann::json AiStandIn::storyPages(int n) {
  nlohmann::json pages = nlohmann::json::array();
  for (int k = 1; k <= n; ++k)
    pages.push_back({{"story", "Page " + std::to_string(k) + " of a happy tale."},
                     {"text_to_image_prompt_words", {"tag " + std::to_string(k), "sky"}}});
  return pages;
}

namespace {

// What an XML parser makes of an SSML document: whether it is well-formed and of the speech
// service's form, and the text it speaks.
struct Ssml {
  // Empty while nothing is wrong. A later complaint replaces an earlier one, so at most one is
  // reported per document.
  std::string error;
  std::string spoken;
  std::vector<std::string> path;  // open elements, "namespace local"
  // styleEmpty starts out true and so says nothing by itself; it counts only together with
  // sawStyle.
  bool sawStyle = false, styleClosed = false, styleEmpty = true, inVoice = false;
  std::string voiceName, style, lang, version;
};

// expat passes names and values in turn, ended by a null pointer, hence the step of 2. A missing
// attribute and an empty one both give "".
std::string attr(const char** atts, const std::string& name) {
  for (int i = 0; atts[i]; i += 2)
    if (name == atts[i]) return atts[i + 1];
  return "";
}

// Element names arrive as namespace, space, local name, so the checks hold whatever prefix the
// document uses. Wrong nesting is noted in error and the parse goes on.
void XMLCALL onStart(void* data, const char* name, const char** atts) {
  auto* s = static_cast<Ssml*>(data);
  const std::string n = name;
  // Taken before the push, after which back() would be the element itself.
  const std::string parent = s->path.empty() ? "" : s->path.back();
  s->path.push_back(n);
  if (n == "http://www.w3.org/2001/10/synthesis speak") {
    if (!parent.empty()) s->error = "speak is not the root";
    s->version = attr(atts, "version");
    // The xml prefix is bound to this namespace by the standard and needs no declaration; version
    // has no prefix, so its name comes bare.
    s->lang = attr(atts, "http://www.w3.org/XML/1998/namespace lang");
  } else if (n == "http://www.w3.org/2001/10/synthesis voice") {
    if (parent != "http://www.w3.org/2001/10/synthesis speak") s->error = "voice is not inside speak";
    s->voiceName = attr(atts, "name");
    s->inVoice = true;
  } else if (n == "https://www.w3.org/2001/mstts express-as") {
    if (parent != "http://www.w3.org/2001/10/synthesis voice") s->error = "express-as is not inside voice";
    if (s->sawStyle) s->error = "two style elements";
    s->sawStyle = true;
    s->style = attr(atts, "style");
  } else {
    // Markup that slips unescaped into the spoken text ends up here as well.
    s->error = "unexpected element " + n;
  }
}

void XMLCALL onEnd(void* data, const char* name) {
  auto* s = static_cast<Ssml*>(data);
  // expat reports an end only for an element it has reported as started, so the path is not empty
  // here.
  s->path.pop_back();
  if (std::string(name) == "https://www.w3.org/2001/mstts express-as") s->styleClosed = true;
  if (std::string(name) == "http://www.w3.org/2001/10/synthesis voice") s->inVoice = false;
}

// expat may split one run of text over several calls, so pieces are appended rather than assigned.
// The text has no closing zero, which is why len is used.
void XMLCALL onText(void* data, const char* text, int len) {
  auto* s = static_cast<Ssml*>(data);
  const std::string t(text, static_cast<size_t>(len));
  if (s->path.empty()) return;
  if (s->path.back() == "https://www.w3.org/2001/mstts express-as") {
    for (unsigned char c : t)
      if (!std::isspace(c)) s->styleEmpty = false;
  } else if (s->inVoice && s->path.back() == "http://www.w3.org/2001/10/synthesis voice") {
    // Text in the voice element is speech only once the style element has closed. Before that
    // whitespace alone is allowed, and it is not collected.
    if (s->styleClosed)
      s->spoken += t;
    else
      for (unsigned char c : t)
        if (!std::isspace(c)) s->error = "text before the style element";
  }
}

// The handlers fill s through the user data pointer during XML_Parse. Afterwards the line breaks
// around the speech are cut: "\nHello\n" becomes "Hello" and a lone "\n" becomes empty, while
// "Hello" without them is an error, unless another was found already.
Ssml parseSsml(const std::string& body) {
  Ssml s;
  // The space is the separator placed between namespace and local name, and the names compared in
  // onStart, onEnd and onText depend on it.
  XML_Parser p = XML_ParserCreateNS(nullptr, ' ');
  XML_SetUserData(p, &s);
  XML_SetElementHandler(p, onStart, onEnd);
  XML_SetCharacterDataHandler(p, onText);
  // The final 1 says that this is the whole document, so an element left open counts as an error.
  if (XML_Parse(p, body.data(), static_cast<int>(body.size()), 1) == XML_STATUS_ERROR)
    s.error = std::string("not well-formed: ") + XML_ErrorString(XML_GetErrorCode(p));
  XML_ParserFree(p);
  // The text stands on its own line between the style element's end and the voice's end.
  if (s.spoken.size() >= 2 && s.spoken.front() == '\n' && s.spoken.back() == '\n')
    s.spoken = s.spoken.substr(1, s.spoken.size() - 2);
  else if (s.spoken == "\n")
    s.spoken.clear();
  else if (s.error.empty())
    s.error = "the text does not stand on its own line";
  return s;
}

}  // namespace

AiStandIn::AiStandIn() {
  started_ = server.start();
  server.setDefault("POST", kUploadPath, json({{"isError", false}, {"imageUrl", storedSketchUrl()}}));
  server.setDefault("POST", kDeletePath, json({{"isError", false}, {"message", "deleted"}}));
  // Four links, d1.png to d4.png, to match the samples of "4" that problems demands of this
  // request.
  server.setDefault("POST", kControlNetPath, outputAnswer(names("d", 4)));
  // The star stands for the file name, so the links handed out in the answers lead to a picture.
  server.setDefault("GET", std::string(kFiles) + "*", Reply(200, png(), "image/png"));
  server.setDefault("POST", kLogEventPath, json(nlohmann::json::object()));
  server.setDefault("POST", kChatPath, chatAnswer(storyPages(3)));
  server.setDefault("POST", kText2ImgPath, outputAnswer({"s1.png"}));
  server.setDefault("POST", kSpeechPath, Reply(200, mp3(), "audio/mpeg"));
}

// Gives one entry per speech request, even for a malformed document, whose text may then be
// partial or empty; problems tells the two apart.
std::vector<std::string> AiStandIn::spokenTexts() const {
  std::vector<std::string> out;
  for (const auto& r : requests(kSpeechPath)) out.push_back(parseSsml(r.body).spoken);
  return out;
}

// Holds the same nine values as settings under other names, so a change to one belongs in both.
// The relay and the image store share one base address.
std::map<std::string, std::string> AiStandIn::environment() const {
  return {{"PIMBOLO_RELAY_BASE_URL", storeBase()},
          {"PIMBOLO_STORE_PAGE_URL_APPLE", server.url("/store/apple")},
          {"PIMBOLO_STORE_PAGE_URL_GOOGLE", server.url("/store/google")},
          {"PIMBOLO_IMAGE_STORE_BASE_URL", storeBase()},
          {"PIMBOLO_IMAGE_SKETCH_BASE_URL", sketchBase()},
          {"PIMBOLO_IMAGE_BASE_URL", imageBase()},
          {"PIMBOLO_IMAGE_API_KEY", kApiKey},
          {"PIMBOLO_SPEECH_BASE_URL", speechBase()},
          {"PIMBOLO_SPEECH_KEY", kSpeechKey}};
}

nlohmann::json AiStandIn::settings() const {
  return {{"relay_base_url", storeBase()},
          {"image_store_base_url", storeBase()},
          {"image_sketch_base_url", sketchBase()},
          {"image_base_url", imageBase()},
          {"image_api_key", kApiKey},
          {"speech_base_url", speechBase()},
          {"speech_key", kSpeechKey},
          {"store_page_url_apple", server.url("/store/apple")},
          {"store_page_url_google", server.url("/store/google")}};
}

std::vector<std::string> AiStandIn::names(const std::string& prefix, int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) out.push_back(prefix + std::to_string(i) + ".png");
  return out;
}

// The finished form of an answer: the links stand under output and the status is success.
Reply AiStandIn::outputAnswer(const std::vector<std::string>& ns) const {
  nlohmann::json links = nlohmann::json::array();
  for (const auto& n : ns) links.push_back(fileUrl(n));
  return json({{"status", "success"}, {"output", links}});
}

// The form for work still under way: the links stand under future_links, for files to be fetched
// later. Together with fileNotReady it plays a slow service.
Reply AiStandIn::futureLinksAnswer(const std::vector<std::string>& ns) const {
  nlohmann::json links = nlohmann::json::array();
  for (const auto& n : ns) links.push_back(fileUrl(n));
  return json({{"status", "processing"}, {"future_links", links}});
}

// The first k fetches of the file get a 404 and later ones the picture: with k of 2, the answers
// are 404, 404, 200. With k of 0 it is there at once.
void AiStandIn::fileNotReady(const std::string& name, int k) {
  const std::string path = kFiles + name;
  server.setDefault("GET", path, Reply(200, png(), "image/png"));
  for (int i = 0; i < k; ++i) server.queue("GET", path, Reply(404, "not ready yet", "text/plain"));
}

// An empty path selects all requests. Otherwise the whole path must match, so a folder prefix
// finds no files. The result holds copies, untouched by requests that come later.
std::vector<Recorded> AiStandIn::requests(const std::string& path) const {
  std::vector<Recorded> out;
  for (auto& r : server.requests())
    if (path.empty() || r.path == path) out.push_back(r);
  return out;
}

std::vector<std::string> AiStandIn::events() const {
  std::vector<std::string> out;
  for (const auto& r : requests(kLogEventPath)) {
    // With exceptions switched off, a body that does not parse yields a discarded value, which is
    // no object and so is skipped.
    auto j = nlohmann::json::parse(r.body, nullptr, false);
    if (j.is_object() && j.contains("event_type") && j["event_type"].is_string())
      out.push_back(j["event_type"]);
  }
  return out;
}

namespace {

// A JSON body holds exactly these keys, each of one of its types.
void checkKeys(const nlohmann::json& j,
               const std::map<std::string, std::vector<nlohmann::json::value_t>>& keys,
               const std::function<void(const std::string&)>& bad) {
  // Equal size together with the presence of each expected key rules out extra ones. When one key
  // is swapped for another the size still matches, and the loop below reports the missing key.
  if (j.size() != keys.size())
    bad("holds " + std::to_string(j.size()) + " keys, not " + std::to_string(keys.size()));
  for (const auto& [k, types] : keys) {
    if (!j.contains(k)) {
      bad("no " + k);
      // Indexing a const object with a key it lacks is undefined, so the type check has to be
      // skipped.
      continue;
    }
    bool ok = false;
    // The parser stores 512 as unsigned and -5 as a signed integer, so whole numbers list both
    // types. A field listed as float must be written with a fraction or exponent: 7.5 passes, 7
    // does not.
    for (auto t : types) ok = ok || j[k].type() == t;
    if (!ok) bad(k + " has the wrong type");
  }
}

}  // namespace

// Each request goes to the first branch that fits its path, and checking carries on after a
// problem, so one request can add several lines. Only a body of the wrong overall shape ends the
// checks for its request early. expectedKey is compared on the image and chat routes.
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
      // The picture to delete is named in the query parameters. count comes first because at
      // throws on a missing name.
      if (!r.params.count("image_url") || r.params.at("image_url").empty()) bad("no image_url");
    } else if (r.path == kControlNetPath) {
      if (r.method != "POST") bad("not a POST");
      if (r.header("Content-Type") != "application/json") bad("Content-Type is not application/json");
      auto j = nlohmann::json::parse(r.body, nullptr, false);
      if (!j.is_object()) {
        bad("the body is not a JSON object");
        // value throws on anything but an object, so the field checks below cannot run.
        continue;
      }
      using T = nlohmann::json::value_t;
      // The types belong to this route: samples is a string here but a number on the text-to-image
      // route.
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
      checkKeys(j, keys, bad);
      // A missing key falls back to "" and is reported as a mismatch too.
      if (j.value("key", "") != expectedKey) bad("the key is not the setting's");
      if (j.value("init_image", "").empty()) bad("no init_image");
      if (j.value("samples", "") != "4" || j.value("clip_skip", "") != "1")
        bad("samples or clip_skip differ");
    } else if (r.path == kLogEventPath) {
      if (r.method != "POST") bad("not a POST");
    } else if (startsWith(r.path, kFiles)) {
      if (r.method != "GET") bad("not a GET");
    } else if (r.path == kChatPath) {
      if (r.method != "POST") bad("not a POST");
      if (r.header("Content-Type") != "application/json") bad("Content-Type is not application/json");
      auto j = nlohmann::json::parse(r.body, nullptr, false);
      // Three keys in all, of which only messages is checked here; key and max_tokens follow
      // below.
      if (!j.is_object() || j.size() != 3 || !j.contains("messages") || !j["messages"].is_array()) {
        bad("the body is not {key, messages, max_tokens}");
        continue;
      }
      if (j.value("key", "") != expectedKey) bad("the key is not the setting's");
      // contains comes first because indexing a non-const object would insert the missing key. The
      // text "2000" does not equal the number and is reported.
      if (!j.contains("max_tokens") || j["max_tokens"] != 2000) bad("max_tokens is not the number 2000");
      const auto& m = j["messages"];
      if (m.size() != 7) bad("holds " + std::to_string(m.size()) + " messages, not 7");
      for (size_t i = 0; i < m.size(); ++i) {
        // Roles alternate from user, so of seven messages the 1st, 3rd, 5th and 7th are the
        // user's, and the request for the story comes last.
        const char* role = i % 2 == 0 ? "user" : "assistant";
        if (!m[i].is_object() || m[i].size() != 2 || m[i].value("role", "") != role ||
            !m[i].contains("content") || !m[i]["content"].is_string())
          bad("message " + std::to_string(i + 1) + " is not {role: " + role + ", content}");
      }
      if (!m.empty() && m.back().is_object() &&
          m.back().value("content", "").find("Write a short story on ") == std::string::npos)
        bad("the last message does not ask for the story");
    } else if (r.path == kText2ImgPath) {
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
          {"prompt", {T::string}},
          {"negative_prompt", {T::string}},
          {"width", {T::number_integer, T::number_unsigned}},
          {"height", {T::number_integer, T::number_unsigned}},
          {"samples", {T::number_integer, T::number_unsigned}},
          {"num_inference_steps", {T::number_integer, T::number_unsigned}},
          {"safety_checker", {T::string}},
          {"enhance_prompt", {T::string}},
          {"guidance_scale", {T::number_float}},
          {"multi_lingual", {T::string}},
          {"panorama", {T::string}},
          {"self_attention", {T::string}},
          {"upscale", {T::string}},
      };
      checkKeys(j, keys, bad);
      if (j.value("key", "") != expectedKey) bad("the key is not the setting's");
      if (j.value("width", 0) != 512 || j.value("height", 0) != 512 || j.value("samples", 0) != 1 ||
          j.value("num_inference_steps", 0) != 20)
        bad("the size, samples or steps differ");
      // The tags may stand anywhere in the prompt, but their wording, punctuation and closing
      // space must match exactly.
      if (j.value("prompt", "").find(", Kid's Story, Story Book, Child Story, Story Cover, Story Book. ") ==
          std::string::npos)
        bad("the prompt lacks the genre tags");
    } else if (r.path == kSpeechPath) {
      if (r.method != "POST") bad("not a POST");
      // Speech has its own fixed key, so expectedKey plays no part here.
      if (r.header("Ocp-Apim-Subscription-Key") != kSpeechKey)
        bad("the subscription key is not the setting's");
      if (r.header("Content-Type") != "application/ssml+xml") bad("Content-Type is not application/ssml+xml");
      if (r.header("X-Microsoft-OutputFormat") != "audio-24khz-48kbitrate-mono-mp3")
        bad("the output format differs");
      // Tested on the raw text, since a parser would also accept double quotes or no declaration
      // at all.
      if (r.body.rfind("<?xml version='1.0'?>\n", 0) != 0) bad("no XML declaration on the first line");
      // No handler is set for namespace declarations, so the parse does not show whether this
      // prefix was declared.
      if (r.body.find("xmlns:emo='http://www.w3.org/2009/10/emotionml'") == std::string::npos)
        bad("the emo prefix is not declared");
      Ssml s = parseSsml(r.body);
      if (!s.error.empty()) bad("the SSML: " + s.error);
      if (s.version != "1.0" || s.lang != "en-GB") bad("speak is not version 1.0 in en-GB");
      if (s.voiceName != "en-GB-LibbyNeural") bad("the voice is not en-GB-LibbyNeural");
      // sawStyle is needed because styleEmpty is also true when there was no style element.
      if (!s.sawStyle || s.style != "cheerful" || !s.styleEmpty) bad("no empty cheerful style element");
    } else if (!startsWith(r.path, "/sd/")) {
      // Paths under /sd/ that no branch above claims are passed over without checks.
      bad("no such route");
    }
  }
  return out;
}

}  // namespace standin
