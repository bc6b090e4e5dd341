// The "zip" recipe: a demo story as the archive the story bot installs. Each page's picture and
// narration are made here (the picture from its layers, the narration by the voice recipe at
// 24 kHz mono), the story record from the entry, and all of it is stored uncompressed in one
// folder named by the story id, with fixed timestamps, so a rebuild writes the same bytes.

#include <array>
#include <cstdint>
#include <fstream>

#include "tools/assetgen/Generator.hpp"

namespace assetgen {
namespace {

// Builds a story archive in memory and writes it in one go. makeStoryZip renders each page's
// picture and narration to scratch files, reads them back as archive members and notes their paths
// in the story record. storedZip then lays the members out with their checksums, and the bytes go
// out through writeFileAtomic. validateStoryZip checks the fields that makeStoryZip reads without
// testing, so it has to pass first.
uint32_t crc32(const std::string& data) {
  // Built once, on first use; the language makes this initialisation thread-safe, so stories can
  // be packed in parallel.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      // One bit of the CRC-32 that ZIP uses, lowest bit first, hence the reflected polynomial and
      // the right shift.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Shifting instead of copying memory gives little-endian bytes on any machine; bits above the low
// 16 are dropped.
void le16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void le32(std::string& out, uint32_t v) {
  le16(out, v & 0xFFFF);
  le16(out, v >> 16);
}

// 1 January 2000, 00:00, in MS-DOS form.
constexpr uint32_t kDosDate = ((2000 - 1980) << 9) | (1 << 5) | 1;
constexpr uint32_t kDosTime = 0;

// Fills two buffers in one pass: out gets each header with its data, central the matching
// directory entry, which is appended at the end. Sizes and offsets have 32 bits and the member
// count 16, so the archive must stay below 4 GiB and 65536 members.
std::string storedZip(const std::vector<std::pair<std::string, std::string>>& members) {
  std::string out, central;
  for (const auto& [name, data] : members) {
    // Taken before the header is appended, since the directory must point at the header's first
    // byte. After a first member with a 10-byte name and 100 bytes of data, the second starts at
    // 30 + 10 + 100 = 140.
    const uint32_t offset = static_cast<uint32_t>(out.size());
    const uint32_t crc = crc32(data);
    const uint32_t size = static_cast<uint32_t>(data.size());
    le32(out, 0x04034b50);
    le16(out, 20);  // version needed
    le16(out, 0);   // flags
    le16(out, 0);   // stored
    le16(out, kDosTime);
    le16(out, kDosDate);
    le32(out, crc);
    // Compressed and uncompressed size are equal because the data is stored as it is.
    le32(out, size);
    le32(out, size);
    le16(out, static_cast<uint32_t>(name.size()));
    le16(out, 0);
    out += name;
    out += data;

    le32(central, 0x02014b50);
    le16(central, 20);  // made by
    le16(central, 20);
    le16(central, 0);
    le16(central, 0);
    le16(central, kDosTime);
    le16(central, kDosDate);
    le32(central, crc);
    le32(central, size);
    le32(central, size);
    le16(central, static_cast<uint32_t>(name.size()));
    le16(central, 0);  // extra
    le16(central, 0);  // comment
    le16(central, 0);  // disk
    le16(central, 0);  // internal attributes
    le32(central, 0);  // external attributes
    // Readers find a member through this offset, so it must match where its local header was
    // written.
    le32(central, offset);
    central += name;
  }
  // Must be read before central is appended, as it marks where the directory begins.
  const uint32_t centralAt = static_cast<uint32_t>(out.size());
  out += central;
  le32(out, 0x06054b50);
  le16(out, 0);
  le16(out, 0);
  le16(out, static_cast<uint32_t>(members.size()));
  le16(out, static_cast<uint32_t>(members.size()));
  le32(out, static_cast<uint32_t>(central.size()));
  le32(out, centralAt);
  le16(out, 0);
  return out;
}

// Returns false if the file cannot be opened; an empty file reads as an empty string.
bool readAll(const fs::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

}  // namespace

// Returns the first problem found, or an empty string. The id becomes part of file names and
// archive paths, so the allowed letters leave out slashes and dots.
std::string validateStoryZip(const json& s) {
  const std::string path = s.value("path", "");
  const std::string id = s.value("id", "");
  if (id.empty() || id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
    return path + ": a story archive needs an id of lower-case letters, digits and \"_\"";
  // An id of "fox" needs a path such as "demo/fox.zip".
  if (fs::path(path).stem().string() != id) return path + ": the archive is named by its id";
  if (!s.contains("title") || !s["title"].is_string()) return path + ": a story archive needs a title";
  if (!s.contains("pages") || !s["pages"].is_array() || s["pages"].empty())
    return path + ": a story needs pages";
  for (const auto& p : s["pages"])
    if (!p.is_object() || !p.contains("text") || !p["text"].is_string() ||
        p["text"].get<std::string>().empty() || !p.contains("picture") || !p["picture"].is_object())
      return path + ": every page needs a text and a picture";
  return "";
}

std::string makeStoryZip(const Entry& e, const Settings& s) {
  const json& spec = e.spec;
  const std::string id = spec["id"];
  const std::string folder = "stories/" + id + "/";
  const bool bareText = spec.value("imageForm", "object") == "text";
  std::vector<std::pair<std::string, std::string>> members;
  json paragraphs = json::array();
  int k = 0;
  for (const auto& page : spec["pages"]) {
    ++k;
    const std::string picture = "p_" + std::to_string(k) + "_image_1.png";
    const std::string audio = "audio_" + std::to_string(k) + ".mp3";
    json pic = page["picture"];
    pic["path"] = folder + picture;  // seeds the scene's randomness
    // The page's own recipe and size win over these defaults.
    if (!pic.contains("recipe")) pic["recipe"] = "layers";
    if (!pic.contains("size")) pic["size"] = {512, 512};
    // The id in front keeps stories with different ids apart in the shared scratch folder, where
    // each has a page 1.
    fs::path picFile = s.tmp / (id + "_" + picture);
    if (!savePicture(renderPicture(pic, 1.0f, s), picFile)) return "cannot write " + picFile.string();
    json voice = page.value("voice", json::object());
    // Set after the page's voice settings are copied, so a page can choose its voice or speed but
    // not replace the text, rate or bitrate.
    voice["recipe"] = "voice";
    voice["text"] = page["text"];
    voice["rate"] = 24000;
    voice["bitrate"] = 48;
    fs::path audioFile = s.tmp / (id + "_" + audio);
    if (std::string why = makeSound(voice, audioFile, s); !why.empty()) return why;
    std::string picData, audioData;
    if (!readAll(picFile, picData) || !readAll(audioFile, audioData))
      return "cannot read what was made for " + id;
    std::error_code ec;
    fs::remove(picFile, ec);
    fs::remove(audioFile, ec);
    // Members are named from the id, while the record refers to them under "stories/": page 1 of
    // "fox" is stored as "fox/p_1_image_1.png" and listed as "stories/fox/p_1_image_1.png".
    members.emplace_back(id + "/" + picture, std::move(picData));
    members.emplace_back(id + "/" + audio, std::move(audioData));
    // With "imageForm" set to "text" the picture is listed as a bare path, otherwise as an object
    // with a name and an empty url.
    json ref = bareText ? json(folder + picture) : json{{"name", folder + picture}, {"url", ""}};
    paragraphs.push_back({{"text", page["text"]}, {"images", json::array({ref})}, {"audio", folder + audio}});
  }
  const json record{{"title", spec["title"]}, {"story_paragraphs", paragraphs}};
  // The record can be built only once all pages are known, but it goes in front so that it is the
  // archive's first member.
  members.insert(members.begin(), {id + "/story_info.json", record.dump(2) + "\n"});
  fs::path file = s.out / e.path();
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  return writeFileAtomic(file, storedZip(members)) ? "" : "cannot write " + file.string();
}

}  // namespace assetgen
