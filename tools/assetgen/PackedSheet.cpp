// Packed sheets: frames drawn at their source size, trimmed to their opaque bounds on even
// units, identical ones sharing a rectangle and blank ones a small square at the origin, ordered
// by the character codes of their names, and packed into the sheet size the entry gives.

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

#include "tools/assetgen/Generator.hpp"

namespace assetgen {

namespace {

// One frame on its way to the sheet: trim fills in the source size, rectangle and pixels,
// makePackedSheet sets same, and pack sets x and y. Blank and shared frames are never packed, so
// their own x and y stay 0.
struct Trimmed {
  std::string name;
  int sourceW = 0, sourceH = 0;
  int sx = 0, sy = 0, w = 0, h = 0;  // the trimmed rectangle inside the source frame
  bool blank = false;
  std::vector<uint8_t> px;  // w x h RGBA
  int x = 0, y = 0;         // on the sheet
  int same = -1;            // an earlier frame with identical pixels
};

// Any alpha byte above 0 counts as visible. A wholly transparent frame keeps its source size but
// gets a blankSize square with offset 0.
Trimmed trim(const std::string& name, const Canvas& c, int blankSize) {
  Trimmed t;
  t.name = name;
  t.sourceW = c.width();
  t.sourceH = c.height();
  std::vector<uint8_t> all = c.toRGBA8();
  // The bounds start inverted; x1 is still -1 after the scan only if no visible pixel was found.
  int x0 = c.width(), y0 = c.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (all[(static_cast<size_t>(y) * c.width() + x) * 4 + 3] > 0) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  if (x1 < 0) {
    t.blank = true;
    t.w = t.h = blankSize;
    t.px.assign(static_cast<size_t>(blankSize) * blankSize * 4, 0);
    return t;
  }
  // Even position and size; the rectangle may reach one unit past an odd source frame.
  x0 -= x0 % 2, y0 -= y0 % 2;
  // Measured from the even start: visible columns 3 to 7 give x0 = 2 and w = 6, while columns 3 to
  // 8 give 7, rounded up to 8.
  int w = x1 - x0 + 1, h = y1 - y0 + 1;
  w += w % 2, h += h % 2;
  t.sx = x0, t.sy = y0, t.w = w, t.h = h;
  t.px.assign(static_cast<size_t>(w) * h * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int X = x0 + x, Y = y0 + y;
      // Columns or rows added by the rounding may lie outside the source; they stay transparent
      // from the assign above.
      if (X >= c.width() || Y >= c.height()) continue;
      std::memcpy(&t.px[(static_cast<size_t>(y) * w + x) * 4],
                  &all[(static_cast<size_t>(Y) * c.width() + X) * 4], 4);
    }
  return t;
}

// Shelves, tallest first; false when the set does not fit.
bool pack(std::vector<Trimmed*>& items, int W, int H, int reservedW, int reservedH) {
  // The name breaks ties because std::sort does not keep the order of equal items, and the layout
  // should not vary.
  std::sort(items.begin(), items.end(), [](const Trimmed* a, const Trimmed* b) {
    return a->h != b->h ? a->h > b->h : a->name < b->name;
  });
  // The first shelf starts right of the reserved square and is at least as tall, so the next shelf
  // clears it too.
  int x = reservedW, y = 0, shelf = reservedH;
  for (Trimmed* t : items) {
    // With W = 64, x = 50 and a frame 20 wide, 70 exceeds 64, so the frame opens a new shelf at x
    // = 0.
    if (x + t->w > W) {
      y += shelf;
      x = 0;
      shelf = 0;
    }
    // Too wide even at the start of a shelf, or too low for the sheet; items placed earlier keep
    // their positions, but the caller gives up.
    if (x + t->w > W || y + t->h > H) return false;
    t->x = x, t->y = y;
    x += t->w;
    shelf = std::max(shelf, t->h);
  }
  return true;
}

}  // namespace

std::string makePackedSheet(const Entry& e, const Settings& s) {
  const json& spec = e.spec;
  const std::string path = e.path();
  const int W = spec["size"][0].get<int>(), H = spec["size"][1].get<int>();
  const int blankSize = spec.value("blankSize", 2);
  std::vector<Trimmed> frames;
  for (const json& f : spec["frames"]) {
    json pic = f;
    pic["recipe"] = "layers";
    pic["path"] = path + "#" + f.value("name", "");
    Canvas c = renderPicture(pic, 1.0f, s);
    frames.push_back(trim(f.value("name", ""), c, blankSize));
  }
  // This order fixes the frame numbers, and "a10" comes before "a2". It must be done before unique
  // is filled, since that holds pointers into frames, which must not move afterwards.
  std::sort(frames.begin(), frames.end(), [](const Trimmed& a, const Trimmed& b) { return a.name < b.name; });
  std::vector<Trimmed*> unique;
  bool anyBlank = false;
  for (size_t i = 0; i < frames.size(); ++i) {
    Trimmed& t = frames[i];
    if (t.blank) {
      anyBlank = true;
      continue;
    }
    // Only frames that are originals themselves are compared, so same never leads to another
    // shared frame and one lookup is enough. The offsets must match too: equal pixels trimmed from
    // different places get separate rectangles.
    for (size_t j = 0; j < i && t.same < 0; ++j)
      if (!frames[j].blank && frames[j].same < 0 && frames[j].sx == t.sx && frames[j].sy == t.sy &&
          frames[j].w == t.w && frames[j].h == t.h && frames[j].px == t.px)
        t.same = static_cast<int>(j);
    if (t.same < 0) unique.push_back(&t);
  }
  const int reserve = anyBlank ? blankSize : 0;
  if (!pack(unique, W, H, reserve, reserve))
    return path + ": the frames of sheet '" + fs::path(path).stem().string() + "' do not fit in " +
           std::to_string(W) + " x " + std::to_string(H);
  Canvas sheet(W, H);
  std::vector<uint8_t> out(static_cast<size_t>(W) * H * 4, 0);
  // Rows are copied as straight 8-bit RGBA; pack has kept every rectangle within W and H, so no
  // clipping is needed.
  for (const Trimmed* t : unique)
    for (int y = 0; y < t->h; ++y)
      std::memcpy(&out[(static_cast<size_t>(t->y + y) * W + t->x) * 4],
                  &t->px[static_cast<size_t>(y) * t->w * 4], static_cast<size_t>(t->w) * 4);
  sheet = Canvas::fromRGBA8(out.data(), W, H, W * 4);
  if (!savePicture(sheet, s.out / path)) return "cannot write " + (s.out / path).string();

  json table = json::array(), index = json::object();
  for (size_t i = 0; i < frames.size(); ++i) {
    const Trimmed& t = frames[i];
    // A shared frame takes its place from the original but its source size from itself, as equal
    // pixels can come from sources of different sizes. Blank frames all point at the reserved
    // square at the origin, which nothing was copied into.
    const Trimmed& at = t.same >= 0 ? frames[static_cast<size_t>(t.same)] : t;
    table.push_back({{"x", t.blank ? 0 : at.x},
                     {"y", t.blank ? 0 : at.y},
                     {"width", t.w},
                     {"height", t.h},
                     {"sourceX", t.sx},
                     {"sourceY", t.sy},
                     {"sourceWidth", t.sourceW},
                     {"sourceHeight", t.sourceH}});
    // Numbers count from 1 and match the row's position in the table.
    index[t.name] = static_cast<int>(i + 1);
  }
  json doc{{"sheet", {{"frames", table}, {"sheetContentWidth", W}, {"sheetContentHeight", H}}},
           {"frameIndex", index}};
  fs::path file = s.out / spec["table"].get<std::string>();
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  return writeFileAtomic(file, doc.dump(1) + "\n") ? "" : "cannot write " + file.string();
}

}  // namespace assetgen
