#pragma once
// Draws display objects with SDL2. Every call takes a map from the object's geometry to content
// units; the viewport maps content units to pixels (the letterbox).

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display/DisplayObject.hpp"
#include "engine/display/Geometry.hpp"
#include "engine/render/Fonts.hpp"

namespace engine {

struct Viewport {
  float scale = 1;  // pixels per content unit
  float offsetX = 0, offsetY = 0;
  Affine toPixels() const { return Affine{scale, 0, 0, scale, offsetX, offsetY}; }
};

// The content area for a screen of a given pixel size: 640 units high, or 720 when the screen's
// long side over its short side is below 1.5, and as wide as the screen's aspect gives.
struct ContentSize {
  float width = 0, height = 0;
};
ContentSize contentSizeFor(int pixelWidth, int pixelHeight);
// Scale and offsets that show the whole content area centred in a window.
Viewport letterbox(float contentW, float contentH, int pixelW, int pixelH);

struct TextStyle {
  std::string font;
  float size = 16;
  TextAlign align = TextAlign::Left;
  float wrapWidth = 0;
};

class Files;
class OffscreenTarget;

// One drawing call of a frame, as a window's loop compares frames: what it drew (a hash of the
// picture or text, its placement, colour, blend and clip) and the pixels it may touch. Two frames
// with equal lists show the same pixels.
struct DrawRecord {
  uint64_t hash = 0;
  SDL_Rect area{0, 0, 0, 0};
  bool operator==(const DrawRecord& o) const {
    return hash == o.hash && area.x == o.area.x && area.y == o.area.y && area.w == o.area.w &&
           area.h == o.area.h;
  }
};

class Renderer {
 public:
  // sdl is not owned; pictures are found through files and texts drawn with fonts, both of
  // which must outlive the renderer. For a software renderer made on a surface, target is that
  // surface (a window's renderer finds its own): unscaled copies are then blended straight into
  // its pixels, which is much faster than SDL's copy and gives the same pixels.
  Renderer(SDL_Renderer* sdl, const Files& files, Fonts& fonts, SDL_Surface* target = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  SDL_Renderer* sdl() const { return sdl_; }
  const Files& files() const { return files_; }
  Fonts& fonts() const { return fonts_; }
  void setViewport(const Viewport& v) { vp_ = v; }
  const Viewport& viewport() const { return vp_; }
  float pixelsPerUnit() const { return vp_.scale; }

  void beginFrame(Color clear);
  void endFrame();
  // A frame in passes: the first records what every call would draw (and draws nothing), then
  // each pass draws the whole frame within one rectangle of pixels; endFrame ends it. The frame
  // counts once for the picture caches however many passes it takes.
  void beginRecord(Color clear);
  std::vector<DrawRecord> endRecord();
  void beginPass(Color clear, const SDL_Rect& area);
  bool recording() const { return recording_; }
  bool software() const { return software_; }
  // The pixel rectangles where two frames' records differ: under every pixel outside them both
  // frames draw the same calls in the same order. At most maxAreas rectangles (near ones merged).
  static std::vector<SDL_Rect> changedAreas(const std::vector<DrawRecord>& before,
                                            const std::vector<DrawRecord>& after, size_t maxAreas);

  // Draws a picture by resource name into the box (0, 0, w, h); a missing one draws a labelled
  // placeholder. Returns false when the picture is missing.
  bool drawImage(const std::string& name, const Affine& m, float w, float h, Color tint, float alpha,
                 BlendMode blend);
  // Draws part of a texture (src in texture pixels, or all of it) into the box (0, 0, w, h).
  void drawTexture(SDL_Texture* tex, const SDL_Rect* src, const Affine& m, float w, float h, Color tint,
                   float alpha, BlendMode blend);
  void fillConvex(const std::vector<Point>& pts, const Affine& m, Color c, float alpha, BlendMode blend);
  void fillPolygon(const std::vector<Point>& pts, const Affine& m, Color c, float alpha, BlendMode blend);
  void strokePolyline(const std::vector<Point>& pts, bool closed, float width, const Affine& m, Color c,
                      float alpha, BlendMode blend, bool roundJoins = false);
  // An open polyline that only ever grows at its end, such as the line a finger draws: the same
  // pixels as strokePolyline, but what later points can no longer change is kept in a layer of
  // this renderer's while the line is drawn in the same place frame after frame, so that a frame
  // draws the layer and the newest few segments whatever the line's length. `key` names the line
  // for as long as it lives and never another one; its points may only be appended to. The layer
  // holds coverage, not colour, so a change of colour keeps it; it goes when the line moves, is
  // not drawn in a frame, or its points are not those it was made from.
  void strokeGrowingPolyline(uint64_t key, const std::vector<Point>& pts, float width, const Affine& m,
                             Color c, float alpha, BlendMode blend, bool roundJoins = false);
  // Text in the box (0, 0, w, h), aligned within the box's width.
  void drawText(const TextStyle& style, const std::string& text, const Affine& m, float w, float h, Color c,
                float alpha, BlendMode blend);
  void drawPlaceholder(const std::string& label, const Affine& m, float w, float h, float alpha);

  // Whether the box (0, 0, w, h) under m, upright, covers every pixel that drawing reaches now.
  bool boxCoversTarget(const Affine& m, float w, float h) const;
  // Whether a picture has no transparent or translucent pixel (false when missing).
  bool imageIsOpaque(const std::string& name);

  void pushClip(const Bounds& content);
  void popClip();
  bool clippedOut() const;

  // A loaded picture texture, or null when the picture is missing (reported once).
  SDL_Texture* imageTexture(const std::string& name, int* w = nullptr, int* h = nullptr);
  // A texture made from a file path on disk (paint layers, captured pictures); not reported.
  SDL_Texture* fileTexture(const std::string& path);
  void forgetTexture(const std::string& key);
  // After the next frame, lets go of every picture (decoded pixels and textures) that it did not
  // draw; the scratch targets' pictures go at once. A removed screen's pictures go with it this
  // way. Pictures not drawn for a few hundred frames are let go on their own.
  void releaseUndrawnPictures();
  size_t cachedPictureCount() const;
  // Bytes held by the textures this renderer keeps (pictures, texts, owned pixels), at 4 bytes
  // a pixel.
  size_t textureBytes() const;

  // The pixel rectangle that drawing reaches now: the target within the current clip.
  SDL_Rect drawableArea() const;
  // A software target in memory for drawing through a buffer (masks, paint layers). Targets are
  // kept, so their picture caches survive between uses; one that is in use is never handed out.
  OffscreenTarget& scratch();
  // A texture for pixels that an object keeps (a paint layer), uploaded again when the version
  // changes and dropped when not drawn for a while. `straight` holds straight (not premultiplied)
  // alpha.
  SDL_Texture* surfaceTexture(const void* owner, SDL_Surface* straight, uint64_t version);
  // Composites straight-alpha pixels at a rectangle of this target's pixels.
  void drawPixels(SDL_Surface* straight, const SDL_Rect& dst);
  // The target's whole pixel rectangle, whatever the clip.
  SDL_Rect outputArea() const;

  // Finished pixels that an object keeps on this renderer between frames (a masked object's
  // composite), so that drawing it again while nothing in it changed is one copy. The owner
  // compares `signature` with what it would draw now and either draws the kept pixels or keeps
  // new ones. An entry not drawn for a while is let go with its texture.
  struct KeptPixels {
    uint64_t signature = 0;      // what the kept pixels show; 0: nothing kept yet
    uint64_t placement = 0;      // the owner's own key, read with `changes`
    uint64_t changes = 0;        // the display change count when the signature was last confirmed
    SDL_Texture* tex = nullptr;  // null when the kept pixels are all transparent
    SDL_Rect part{0, 0, 0, 0};   // the kept pixels' rectangle, from the origin they are drawn at
    int64_t lastUsed = 0;
    uint64_t made = 0;  // how many times new pixels were kept (what tests and benchmarks read)
  };
  KeptPixels& keptPixels(const void* owner);
  // Keeps `part` of straight-alpha pixels (an empty part keeps nothing visible) as showing
  // `signature`.
  void keepPixels(KeptPixels& kept, SDL_Surface* straight, const SDL_Rect& part, uint64_t signature);
  // Composites the kept pixels with their rectangle's origin at (x, y) of this target's pixels.
  void drawKeptPixels(const KeptPixels& kept, int x, int y);

 private:
  friend class OffscreenTarget;
  void submit(const std::vector<SDL_Vertex>& v, SDL_Texture* tex, BlendMode blend);
  // On the GPU path each drawing call costs apart from the pixels it covers (with a software
  // GL, far more than the pixels of a small picture): consecutive triangles of one texture and
  // blend mode are gathered and sent as one call. Whatever changes what later triangles draw
  // under (the clip, a texture's pixels or its end, a draw made directly, the frame's end)
  // sends the gathered ones first, so the order of drawing stays as it was asked.
  void queueTriangles(const SDL_Vertex* v, size_t n, SDL_Texture* tex, BlendMode blend);
  void flushBatch();
  // Fills an opaque axis-aligned box given as two triangles (x0..y1: their bounds) without
  // blending; false when v is not such a box.
  // Triangles (three vertices each) cut to a pixel rectangle, as triangles again.
  static std::vector<SDL_Vertex> clipTriangles(const std::vector<SDL_Vertex>& v, const SDL_Rect& area);
  bool fillOpaqueBox(const std::vector<SDL_Vertex>& v, float x0, float y0, float x1, float y1);
  // drawTexture, with the texture's opaque core when it has one (null: none).
  void drawTextureWith(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect* core, const Affine& m, float w,
                       float h, Color tint, float alpha, BlendMode blend);
  // An unscaled, unmirrored copy of a whole texture to whole pixels, in up to five pieces: the
  // opaque core without blending and the bands around it blended. The pixels are those of one
  // blended copy.
  void copyAroundCore(SDL_Texture* tex, const SDL_Rect& core, int x, int y, int w, int h);
  SDL_Color color(Color c, float alpha) const;
  // In software, textures are made streaming so that their pixels can be read for blending
  // (SDL keeps them in a surface either way); elsewhere as SDL makes them.
  SDL_Texture* makeTexture(SDL_Surface* s);
  // The pixels that a software renderer draws into, or null.
  SDL_Surface* targetSurface() const;
  // Blends the part s of a texture, unscaled, at (x, y) of the target as SDL's copy would;
  // false when it cannot (not software, a texture whose pixels cannot be read, another format).
  // `opaque`, when given, is a rectangle of the texture whose pixels are all wholly opaque.
  bool blendUnscaled(SDL_Texture* tex, const SDL_Rect& s, int x, int y, SDL_Color mod,
                     const SDL_Rect* opaque = nullptr);
  bool blendPixelsAt(const uint32_t* px, int pitch, const SDL_Rect& s, int x, int y, SDL_Color mod,
                     const SDL_Rect* opaque = nullptr);
  // On SDL's software renderer a scaled blit costs several times a plain one, so a picture
  // drawn at one size for more than a frame gets a texture prepared at that size. A size not
  // drawn for a while is dropped, and all of them go with their picture.
  struct SizedTexture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    int64_t frame = 0;          // the frame it was last drawn in
    SDL_Rect core{0, 0, 0, 0};  // see CachedTexture::core
  };
  struct CachedTexture {
    SDL_Texture* tex = nullptr;  // the picture at its own size (in software, made when drawn so)
    int w = 0, h = 0;            // the picture's size in pixels
    int64_t lastUsed = 0;        // the frame it was last drawn (or asked for) in
    int64_t texUsed = 0, pixelsUsed = 0;
    bool found = false;  // false: the picture is missing (drawn as a placeholder)
    bool file = false;   // a texture made from a file path, not a picture name
    bool opaque = false;
    // A rectangle of the picture's own size whose pixels are all opaque (empty when small): in
    // software it is copied without blending, the rest blended around it.
    SDL_Rect core{0, 0, 0, 0};
    SDL_Surface* pixels = nullptr;  // software renderer only: the decoded picture, to scale from
    std::vector<SizedTexture> sized;
    std::vector<SizedTexture> asked;  // sizes drawn at lately without a copy (lastUsed: the frame)
    // On the GPU path a small picture lives in a shared page (see AtlasPage) at this rectangle, and
    // tex is made only when asked for the picture's own texture.
    int page = -1;
    SDL_Rect inPage{0, 0, 0, 0};
  };
  // Small pictures on the GPU path share a few large textures, so that pictures drawn one after
  // another (bubbles of a few kinds in random order) are one texture and gather into one call.
  // Each picture sits in its own cell with its edge pixels repeated once around it, so sampling
  // at its edges reads what a texture of its own would give. A page is packed in shelves and
  // emptied when its last picture goes.
  struct AtlasPage {
    SDL_Texture* tex = nullptr;
    struct Shelf {
      int y = 0, h = 0, used = 0;
    };
    std::vector<Shelf> shelves;
    int top = 0;       // where the next shelf starts
    int pictures = 0;  // pictures placed and not yet let go
  };
  static constexpr int kPageSize = 1024;
  static constexpr int kAtlasPictureMax = 128;  // either side, in pixels
  static constexpr size_t kMaxPages = 4;
  // Puts the picture's pixels into a page; false when it is too large or no page has room.
  bool placeInAtlas(SDL_Surface* s, CachedTexture& ct);
  // Frames that a sized copy, a full-size texture or decoded pixels stay unused before they go,
  // and frames that a picture stays undrawn before it is forgotten.
  static constexpr int64_t kKeepFrames = 60;
  static constexpr int64_t kForgetFrames = 300;
  CachedTexture* loadImage(const std::string& name);
  SDL_Surface* decode(const std::string& name) const;
  SDL_Surface* pixelsOf(const std::string& name, CachedTexture& ct);
  SDL_Texture* fullTexture(const std::string& name, CachedTexture& ct);
  SDL_Texture* sizedTexture(const std::string& name, CachedTexture& ct, int w, int h);
  void release(CachedTexture& ct);
  std::vector<AtlasPage> pages_;
  // Whether a pixel rectangle lies wholly outside what drawing reaches now.
  bool offTarget(float x0, float y0, float x1, float y1) const;
  void clearTarget(Color clear);
  // Records one call: its hash (the clip is added) and the pixel box it reaches.
  void record(uint64_t hash, float x0, float y0, float x1, float y1);
  bool software_ = false;
  SDL_Surface* target_ = nullptr;
  std::vector<SDL_Vertex> batch_;
  SDL_Texture* batchTex_ = nullptr;
  BlendMode batchBlend_ = BlendMode::Normal;
  // Copying opaque cores unblended sets the alpha of the pixels beneath to opaque, which is
  // what a blended copy of opaque pixels gives on an opaque target (the window), not on a
  // transparent one (the scratch targets); they keep blending every pixel.
  bool splitCores_ = true;
  bool releasePending_ = false;
  bool recording_ = false;
  std::vector<DrawRecord> records_;
  // Versions of the textures whose pixels change in place (paint layers), for the records.
  std::unordered_map<const SDL_Texture*, uint64_t> texVersions_;
  uint64_t uploads_ = 0;
  SDL_Renderer* sdl_;
  const Files& files_;
  Fonts& fonts_;
  Viewport vp_;
  std::unordered_map<std::string, CachedTexture> images_;
  std::unordered_map<std::string, CachedTexture> texts_;
  std::vector<SDL_Rect> clips_;
  int64_t frame_ = 0;
  struct OwnedTexture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    uint64_t version = 0;
    int64_t lastUsed = 0;
  };
  std::unordered_map<const void*, OwnedTexture> owned_;
  std::unordered_map<const void*, KeptPixels> kept_;
  std::vector<std::unique_ptr<OffscreenTarget>> scratch_;
  // A layer of a growing polyline's: white where the line covers, clear elsewhere. It holds the
  // first point's disc once frontDone, the segments [0, segs) and the joins at points [1, joins).
  struct Layer {
    SDL_Texture* tex = nullptr;
    SDL_Rect area{0, 0, 0, 0};  // its pixels in the target
    SDL_Rect used{0, 0, 0, 0};  // the part of them drawn into
    size_t segs = 0, joins = 1;
    bool frontDone = false;
  };
  // What a growing polyline's layer is made from (see strokeGrowingPolyline).
  struct GrowingStroke {
    Affine p;  // content units to pixels
    float half = 0;
    bool roundJoins = false;
    int64_t made = 0, lastUsed = 0;  // frames
    size_t read = 0;                 // points of the line read so far
    Point lastRead;                  // the last of them, to tell another line
    std::vector<Point> kept;         // the points read, in pixels, less the steps too short to show
    Bounds box;                      // of the kept points
    bool lastDropped = false, secondDropped = false, frontDisc = false;
    // The segments [0, segs) and joins at points [1, joins) that later points cannot change;
    // scan is how far the search for a point two radii from the next join has got.
    size_t segs = 0, joins = 1, scan = 0;
    int64_t layerWanted = 0;  // the last frame that drew the line in a way a layer can serve
    Layer layer;
    bool layerless = false;  // no layer could be had: drawn whole
  };
  static constexpr size_t kLayerMinPoints = 64;
  // Draws triangles (white, in the target's pixels) into a layer, made or grown to hold them;
  // false when no layer can be had (no memory, or the layers would hold more than two screens
  // of pixels).
  bool drawIntoLayer(Layer& layer, std::vector<SDL_Vertex>& v);
  // Brings the layers of the lines drawn in the frame before up to date, before the frame draws
  // anything, so that drawing into them never splits a frame's own drawing.
  void updateLayers();
  void restoreClip();
  std::unordered_map<uint64_t, GrowingStroke> growing_;
  std::vector<SDL_Vertex> strokeVerts_, layerVerts_;  // kept between strokes: no allocation a frame
};

// An RGBA surface in memory with its own software renderer. Drawing into it composites with
// SDL's blend, so starting from transparent pixels the result holds premultiplied alpha.
class OffscreenTarget {
 public:
  // What the target's renderer finds pictures and fonts with; both must outlive the target.
  OffscreenTarget(const Files& files, Fonts& fonts) : files_(files), fonts_(fonts) {}
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  // Starts drawing into a cleared (transparent) area of w x h pixels; vp maps content units to
  // the area's pixels. Returns null when no memory could be had.
  Renderer* begin(int w, int h, const Viewport& vp);
  // The area's pixels (ARGB8888), for copying in before drawing or out after it.
  SDL_Surface* area() const { return view_; }
  // Finishes drawing; area() stays valid until the next begin.
  SDL_Surface* end();
  // What drawing into a cleared w x h area with vp would put there, as one number: equal numbers
  // give equal pixels. Nothing is drawn; `draw` is given the target's renderer in recording mode.
  // Returns 0 when no memory could be had.
  uint64_t signature(int w, int h, const Viewport& vp, const std::function<void(Renderer&)>& draw);
  void releasePictures();
  bool busy() const { return busy_; }

 private:
  // A surface of at least w x h pixels with its renderer; false when no memory could be had.
  bool prepare(int w, int h);
  const Files& files_;
  Fonts& fonts_;
  SDL_Surface* surface_ = nullptr;
  SDL_Surface* view_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  bool busy_ = false;
};

// Turns premultiplied ARGB8888 pixels into straight alpha, in place.
void unpremultiply(SDL_Surface* s);

// Saves what a renderer's target shows to a PNG file.
bool saveRendererPng(SDL_Renderer* r, const std::string& path);

}  // namespace engine
