/*
 * Turns one manifest entry at a time into files: validate checks its form, outputsOf names the
 * files it will write, and generate writes them. The path's extension and the recipe together
 * choose the route. Sounds, pieces, zips, packed sheets and colouring pictures go to their own
 * makers; the rest is drawn here at scale 1 and, unless hidpi is false, at scale 2. A plain sheet
 * takes that same route as a stack of layers, then has its trimmed frames pasted in and its frame
 * table written last. Since generate reads fields without checking them again, validate must have
 * accepted the entry first.
 */
#include "tools/assetgen/Generator.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>

namespace assetgen {
namespace {

// validate accepts a picture entry only when its recipe is listed here; generate does not consult
// the set, so a new recipe must be added here as well as where it is drawn.
const std::set<std::string> kPictureRecipes = {"character", "emoji",    "silhouette", "outline",   "text",
                                               "shape",     "scene",    "layers",     "mask",      "sheet",
                                               "spinner",   "confetti", "pieces",     "colouring", "puff"};
const std::set<std::string> kSoundRecipes = {"voice", "synth", "tones"};

// The comparison is case-sensitive: "a.PNG" counts as neither picture nor sound, and validate
// refuses it.
bool isPicture(const std::string& path) {
  auto ext = fs::path(path).extension().string();
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

bool isSound(const std::string& path) {
  auto ext = fs::path(path).extension().string();
  return ext == ".mp3" || ext == ".caf";
}

std::string at2x(const std::string& path) {
  fs::path p(path);
  return (p.parent_path() / (p.stem().string() + "@2x" + p.extension().string())).generic_string();
}

// Normalising first folds inner steps back: "a/../b.png" becomes "b.png" and passes, while
// "a/../../b.png" becomes "../b.png" and is refused.
bool safeRelative(const std::string& path) {
  if (path.empty()) return false;
  fs::path p(path);
  if (p.is_absolute() || p.has_root_name()) return false;
  for (const auto& part : p.lexically_normal())
    if (part == "..") return false;
  return true;
}

// A trimmed frame of a sheet cuts its rectangle out of a larger source picture: sourceX and
// sourceY place the rectangle inside it, sourceWidth and sourceHeight give its size.
constexpr const char* kTrimKeys[] = {"sourceX", "sourceY", "sourceWidth", "sourceHeight"};

// sourceWidth alone marks a frame as trimmed; checkTrim then insists on the other three keys.
bool trimmed(const json& frame) {
  return frame.is_object() && frame.contains("sourceWidth");
}

// Relies on validate having checked that rect holds four non-negative numbers. The rectangle may
// touch the source's edge: sourceX 10 with a rect 50 wide fits a sourceWidth of 60, and a rect 51
// wide does not.
std::string checkTrim(const json& f) {
  for (const char* k : kTrimKeys)
    if (!f.contains(k) || !f[k].is_number_integer()) return std::string("a trimmed frame needs a whole ") + k;
  const json& r = f["rect"];
  const int sx = f["sourceX"], sy = f["sourceY"], sw = f["sourceWidth"], sh = f["sourceHeight"];
  if (sx < 0 || sy < 0 || sw < 1 || sh < 1 || sw > 4096 || sh > 4096 || r[2].get<double>() + sx > sw ||
      r[3].get<double>() + sy > sh)
    return "a trimmed frame's rectangle must lie inside its source picture";
  return "";
}

// Draws a trimmed frame's layers at its source size, in source coordinates, and copies the part
// under its rectangle onto the sheet: nothing a layer draws outside the rectangle reaches a
// neighbouring frame, and every frame keeps its place inside the source picture.
void pasteTrimmed(Canvas& sheet, const json& f, const std::string& path, float scale, const Settings& s) {
  // The copy becomes a picture of its own. Its rect is dropped because that is a place on the
  // sheet, while the layers are laid out in source coordinates.
  json pic = f;
  pic.erase("rect");
  pic["size"] = {f["sourceWidth"], f["sourceHeight"]};
  if (!pic.contains("recipe")) pic["recipe"] = "layers";
  pic["path"] = path + "#" + f.value("name", "");
  Canvas frame = renderPicture(pic, scale, s);
  const json& r = f["rect"];
  // Units are scaled before rounding, so a half unit survives at scale 2: 10.5 gives pixel 11 at
  // scale 1 and 21 at scale 2.
  auto px = [scale](const json& v) { return static_cast<int>(std::lround(v.get<double>() * scale)); };
  const int x = px(r[0]), y = px(r[1]), w = px(r[2]), h = px(r[3]);
  const int sx = px(f["sourceX"]), sy = px(f["sourceY"]);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // Position and width are rounded separately, so a frame ending exactly at the edge can step
      // past it: x 10.5 and width 10.5 on a sheet 21 pixels wide give 11 + 11 = 22. Such pixels
      // are dropped, and the next line does the same for the source side.
      if (x + i < 0 || y + j < 0 || x + i >= sheet.width() || y + j >= sheet.height()) continue;
      if (sx + i >= frame.width() || sy + j >= frame.height()) continue;
      // All four channels are replaced, not blended, so transparent pixels of the frame also clear
      // what was on the sheet there.
      std::copy_n(frame.at(sx + i, sy + j), 4, sheet.at(x + i, y + j));
    }
}

// Rows keep the manifest's frame order and its content units, not pixels, so one table serves both
// the plain and the @2x picture.
std::string writeSheetTable(const Entry& e, const Settings& s) {
  const json& spec = e.spec;
  json frames = json::array(), index = json::object();
  int n = 0;
  for (const auto& f : spec["frames"]) {
    const json& r = f["rect"];
    json row{{"x", r[0]}, {"y", r[1]}, {"width", r[2]}, {"height", r[3]}};
    if (trimmed(f))
      for (const char* k : kTrimKeys) row[k] = f[k];
    frames.push_back(row);
    // Counted before the name is looked at, so an unnamed frame still uses up a number: frames a,
    // unnamed, b give a = 1 and b = 3. With a repeated name the later frame's number stays.
    ++n;
    if (f.contains("name")) index[f["name"].get<std::string>()] = n;
  }
  json table{
      {"sheet",
       {{"frames", frames}, {"sheetContentWidth", spec["size"][0]}, {"sheetContentHeight", spec["size"][1]}}},
      {"frameIndex", index}};
  fs::path file = s.out / spec["table"].get<std::string>();
  // A folder that cannot be made throws nothing here; the write below then fails and gives the
  // message.
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  return writeFileAtomic(file, table.dump(2) + "\n") ? "" : "cannot write " + file.string();
}

}  // namespace

// Must stay in step with what generate and the makers write.
std::vector<std::string> outputsOf(const Entry& e) {
  if (e.spec.value("recipe", "") == "pieces") {
    std::vector<std::string> out;
    for (const auto& f : pieceFiles(e.spec)) {
      out.push_back(f);
      if (e.spec.value("hidpi", true)) out.push_back(at2x(f));
    }
    return out;
  }
  std::vector<std::string> out{e.path()};
  if (isPicture(e.path()) && e.spec.value("hidpi", true)) out.push_back(at2x(e.path()));
  if (e.spec.value("recipe", "") == "sheet" && e.spec.contains("table")) out.push_back(e.spec["table"]);
  // Parts and masks are written at one size only, so they get no @2x names even when the outline
  // has one.
  if (e.spec.value("recipe", "") == "colouring")
    for (auto& f : colouringOutputs(e.spec)) out.push_back(f);
  return out;
}

// Returns the first problem found. The extension picks the branch, and the recipe must belong to
// that branch; pieces, zips and sounds return without needing a size.
std::string validate(const Entry& e) {
  const json& s = e.spec;
  if (!s.is_object()) return "an entry is not an object";
  std::string path = e.path();
  if (!safeRelative(path)) return "path '" + path + "' must be a relative path inside the resource folder";
  std::string recipe = s.value("recipe", "");
  if (isPicture(path)) {
    if (!kPictureRecipes.count(recipe)) return path + ": unknown picture recipe '" + recipe + "'";
    if (recipe == "pieces") {
      if (fs::path(path).filename() != "piece_1.png")
        return path + ": a pieces entry is named for its first piece, piece_1.png";
      if (!s.contains("source") || !s["source"].is_string() || !safeRelative(s["source"]) ||
          !isPicture(s["source"]))
        return path + ": pieces need the relative path of their picture as 'source'";
      // value returns a copy, which this reference keeps alive until the end of the block.
      const json& pos = s.value("pos", json());
      if (!pos.is_array() || pos.empty() || pos.size() > 64) return path + ": pieces need a list of offsets";
      for (const auto& p : pos)
        if (!p.is_object() || !p.contains("x") || !p.contains("y") || !p["x"].is_number() ||
            !p["y"].is_number())
          return path + ": every offset needs a number x and y";
      return "";
    }
    // The type tests come first so that the numeric reads after them cannot throw. Sides are
    // limited to 4096 units, which is 8192 pixels at scale 2.
    const json& size = s.value("size", json());
    if (!size.is_array() || size.size() != 2 || !size[0].is_number() || !size[1].is_number() ||
        size[0].get<double>() <= 0 || size[1].get<double>() <= 0 || size[0].get<double>() > 4096 ||
        size[1].get<double>() > 4096)
      return path + ": size must be [width, height] in content units";
    if (recipe == "colouring") {
      if (std::string why = validateColouring(s); !why.empty()) return path + ": " + why;
      // validateColouring only looks at the folder's ending, so its location is checked through
      // the file names built from it.
      for (const auto& f : colouringOutputs(s))
        if (!safeRelative(f)) return path + ": its folder must be a relative path inside the resource folder";
      return "";
    }
    if (recipe == "sheet") {
      if (!s.contains("table") || !s["table"].is_string() || !safeRelative(s["table"]))
        return path + ": a sheet needs a relative 'table' path for its frame table";
      if (!s.contains("frames") || !s["frames"].is_array() || s["frames"].empty())
        return path + ": a sheet needs frames";
      // Packed frames carry a size instead of a rect, since their places are chosen later, so this
      // branch returns before the rect checks.
      if (s.value("pack", false)) {
        // hidpi counts as true when absent, so a packed sheet has to state false.
        if (s.value("hidpi", true)) return path + ": a packed sheet is made at one size (hidpi false)";
        for (const auto& f : s["frames"])
          if (!f.contains("name") || !f["name"].is_string() || !f.contains("size") || !f["size"].is_array() ||
              f["size"].size() != 2 || f["size"][0].get<double>() < 1 || f["size"][1].get<double>() < 1 ||
              f["size"][0].get<double>() > 4096 || f["size"][1].get<double>() > 4096)
            return path + ": every packed frame needs a name and a size";
        return "";
      }
      for (const auto& f : s["frames"]) {
        if (!f.is_object() || !f.contains("rect") || !f["rect"].is_array() || f["rect"].size() != 4)
          return path + ": every frame needs rect [x, y, width, height]";
        for (const auto& v : f["rect"])
          if (!v.is_number() || v.get<double>() < 0)
            return path + ": every frame needs rect [x, y, width, height]";
        if (f["rect"][0].get<double>() + f["rect"][2].get<double>() > size[0].get<double>() ||
            f["rect"][1].get<double>() + f["rect"][3].get<double>() > size[1].get<double>())
          return path + ": frame '" + f.value("name", "") + "' reaches past the sheet";
        if (trimmed(f))
          if (std::string why = checkTrim(f); !why.empty())
            return path + ": " + f.value("name", "") + ": " + why;
      }
    }
    return "";
  }
  if (fs::path(path).extension() == ".zip") {
    if (recipe != "zip") return path + ": unknown archive recipe '" + recipe + "'";
    return validateStoryZip(s);
  }
  if (isSound(path)) {
    if (!kSoundRecipes.count(recipe)) return path + ": unknown sound recipe '" + recipe + "'";
    if (recipe == "voice" && s.value("text", "").empty()) return path + ": a voice needs a text";
    return "";
  }
  return path + ": only .png, .jpg, .mp3, .caf and .zip assets can be generated";
}

std::string generate(const Entry& e, const Settings& s) {
  const json& spec = e.spec;
  std::string path = e.path();
  // Tested first and by path alone; the recipe is left for makeSound to read from the spec.
  if (isSound(path)) return makeSound(spec, s.out / path, s);
  if (spec.value("recipe", "") == "pieces") return cutPieces(e, s);
  if (spec.value("recipe", "") == "zip") return makeStoryZip(e, s);
  if (spec.value("recipe", "") == "sheet" && spec.value("pack", false)) return makePackedSheet(e, s);
  if (spec.value("recipe", "") == "colouring") return makeColouring(e, s);
  // A copy, because a sheet's recipe and layers are rewritten below while spec must keep its
  // frames for the pasting and the table.
  json picture = spec;
  if (spec.value("recipe", "") == "sheet") {
    // A sheet is a stack of frames, each drawn in its own rectangle.
    json layers = json::array();
    for (const auto& f : spec["frames"]) {
      if (trimmed(f)) continue;  // pasted below
      json layer = f;
      layer["box"] = f["rect"];
      // A frame without a recipe is itself a stack of layers; one that names a recipe keeps it.
      if (!layer.contains("recipe")) layer["recipe"] = "layers";
      layers.push_back(layer);
    }
    picture["recipe"] = "layers";
    picture["layers"] = layers;
  }
  // Each scale is rendered afresh rather than enlarged from the first. Scale 1 has to come first,
  // because the break ends the loop.
  for (float scale : {1.0f, 2.0f}) {
    if (scale > 1 && !spec.value("hidpi", true)) break;
    Canvas c = renderPicture(picture, scale, s);
    // Pasting overwrites pixels, so it must follow the rendering of the ordinary frames.
    if (spec.value("recipe", "") == "sheet")
      for (const auto& f : spec["frames"])
        if (trimmed(f)) pasteTrimmed(c, f, path, scale, s);
    fs::path file = s.out / (scale > 1 ? at2x(path) : path);
    if (!savePicture(c, file)) return "cannot write " + file.string();
  }
  if (spec.value("recipe", "") == "sheet") return writeSheetTable(e, s);
  return "";
}

bool writeFileAtomic(const fs::path& file, const std::string& data) {
  fs::path tmp = file;
  tmp += ".part";
  {
    // The inner block closes the stream, so the data is flushed before the rename puts the file in
    // place.
    std::ofstream out(tmp, std::ios::binary);
    out << data;
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(tmp, file, ec);
  return !ec;
}

// The first existing candidate in the table wins, then the name itself if it is an absolute path
// to a file, then DejaVu. A listed name whose candidates are all absent still falls through to the
// later steps.
std::string resolveFont(const json& table, const std::string& name) {
  std::error_code ec;
  if (table.is_object() && table.contains(name) && table[name].is_array())
    for (const auto& c : table[name])
      if (c.is_string() && fs::is_regular_file(c.get<std::string>(), ec)) return c.get<std::string>();
  if (fs::path(name).is_absolute() && fs::is_regular_file(name, ec)) return name;
  const char* dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  return fs::is_regular_file(dejavu, ec) ? dejavu : "";
}

std::string hashText(const std::string& s) {
  uint64_t h = 1469598103934665603ULL;
  // Bytes are taken as unsigned: a sign-extended byte above 127 would also flip the upper bits of
  // h. The multiplication wraps modulo 2^64 by design of the unsigned type.
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  // Sixteen digits, padded with leading zeros, and the closing zero byte.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

}  // namespace assetgen
