#pragma once
// The drawing technique shared by the sketch board and the colouring canvas: every stroke is a
// trail of brush dabs painted into a paint layer of its own, on top of a surface (`PicturePart`)
// clipped by its mask, so that a stroke can be taken back (its layer removed) and put back (its
// dabs painted again into a new layer, which returns to its former place because every new
// stroke empties the redo stack).
//
// A `SketchPad` holds what the strokes share: the tool, the current stroke, the undo and redo
// stacks and the surfaces by `maskId`. Each surface it is given takes its touches:
//
//   began   the surface takes the touch's focus, the redo stack empties; with the pen or the
//           eraser a new layer goes on top and one dab is painted at the point;
//   moved   (while focused) with the pen or the eraser, dabs 1 unit apart from 1 unit behind the
//           new point back towards the previous one: floor(d) dabs for a move of d units, none
//           for a move under 1 unit, which is not carried over;
//   ended / cancelled  the focus goes; with the pen or the eraser the stroke is pushed on the
//           undo stack.
//
// Only the white of a surface's mask takes touches and shows paint; a stroke that runs off it
// keeps its dabs but shows only inside. Layers store only the pixels painted (PaintLayer), so a
// short stroke costs its bounding box, not a whole board.
//
// With the fill tool a touch paints nothing while it lasts; its end puts a fill on top of the
// surface where it began: the surface's own picture, tinted with the colour, which shares the
// picture's texture and holds no pixels of its own. A pad may be given sources for the colour and
// the dab size, asked at every touch event (the colouring screen's pickers); without them it uses
// its def's.
//
// A pad with `composite` on keeps each surface's finished strokes and fills painted together in
// one layer just above the base picture, so a frame draws two pictures per surface however much
// has been drawn; the strokes' own layers and the fills stay in the records, off the tree, and an
// undo paints the surface's remaining records into the composite again.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.hpp"
#include "engine/display/PaintLayer.hpp"

namespace engine {
class Files;
class Image;
class Fonts;
class TouchInput;
}  // namespace engine

namespace app {

inline constexpr const char* kPenTool = "pen_tool";
inline constexpr const char* kEraseTool = "erase_tool";
inline constexpr const char* kFillTool = "fill_tool";

// One brush picture painted.
struct PenDab {
  float x = 0, y = 0;               // centre, in the surface's coordinates (origin at its centre)
  engine::Color color{0, 0, 0, 1};  // the tint: black for the pen, white for the eraser
  float brushimageSize = 12;        // edge of the square brush picture, units
};

// One action of the undo and redo stacks: a pen or eraser stroke, or a fill.
struct StrokeRecord {
  int maskId = 1;                                    // the surface it was drawn on
  std::vector<PenDab> penData{};                     // in the order painted (strokes)
  std::string drawType{};                            // kPenTool, kEraseTool or kFillTool
  std::shared_ptr<engine::PaintLayer> newSnapRef{};  // the stroke's layer
  engine::Color color{1, 0, 0, 1};                   // the fill's colour
  std::shared_ptr<engine::Image> maskedImage{};      // the fill's layer
};

struct PicturePartDef {
  int maskId = 1;
  std::string basePicture;  // of the surface's size, centred on its origin
  float width = 756, height = 576;
  std::string maskPicture;  // white shows and takes touches, black hides
};

// A drawing surface: its base picture and, above it, its layers in the order made, all centred
// on its origin and clipped by its mask.
class PicturePart : public engine::Group {
 public:
  PicturePart(const engine::Files& files, engine::Fonts& fonts, float pixelsPerUnit,
              const PicturePartDef& def);

  int maskId() const { return def_.maskId; }
  float surfaceWidth() const { return def_.width; }
  float surfaceHeight() const { return def_.height; }
  // A new, empty layer of that size on top of the surface.
  std::shared_ptr<engine::PaintLayer> createNewSnapshot(float width, float height);
  // A fill on top of the surface: its base picture at its size, tinted (multiplied) by colour and
  // clipped by the surface's mask. It shares the picture's texture.
  std::shared_ptr<engine::Image> createNewMaskedImage(engine::Color colour);
  // The layer of finished work just above the base picture, made on first use.
  engine::PaintLayer& composite();

 private:
  const engine::Files& files_;
  engine::Fonts& fonts_;
  float pixelsPerUnit_;
  PicturePartDef def_;
  std::shared_ptr<engine::PaintLayer> composite_;
};

struct SketchPadDef {
  std::string brush = "assets/ai_doodle/brush.png";  // a soft white dot; the tint multiplies it
  float brushSize = 12;                              // units
  float minimumMove = 0;                             // a move must exceed it (0: any movement)
  engine::Color penColor{0, 0, 0, 1};
  std::string tool = kPenTool;  // the tool at start
  // Asked at every touch event when given; nothing (or a size <= 0) falls back to penColor and
  // brushSize.
  std::function<std::optional<engine::Color>()> colour;
  std::function<std::optional<float>()> size;
  bool composite = false;  // finished work flattened per surface (see above)
};

class SketchPad {
 public:
  SketchPad(engine::TouchInput& touch, SketchPadDef def = {});
  ~SketchPad();
  SketchPad(const SketchPad&) = delete;
  SketchPad& operator=(const SketchPad&) = delete;

  // Registers the surface under its maskId (replacing one of that id) and attaches the stroke
  // handler to it. The caller inserts it into its group.
  void addSurface(const std::shared_ptr<PicturePart>& surface);
  // Removes the surface with all its layers (nothing when there is none of that id).
  void removeSurface(int maskId);
  PicturePart* surface(int maskId) const;

  // Any tool but the pen, the eraser and the fill paints and records nothing.
  void setTool(std::string tool) { tool_ = std::move(tool); }
  const std::string& tool() const { return tool_; }

  // Nothing when the stack is empty.
  void undo();
  void redo();
  void clearStacks();

  // Paints one dab into layer (white for the eraser, else colour) and appends it to the current
  // stroke's dabs.
  void draw(float x, float y, float size, const std::string& tool, engine::Color colour,
            engine::PaintLayer& layer);

  const std::vector<StrokeRecord>& undoStack() const { return undo_; }
  const std::vector<StrokeRecord>& redoStack() const { return redo_; }
  const std::vector<PenDab>& currentDabs() const { return dabs_; }
  // The stroke in progress, if any.
  bool stroking() const { return stroking_; }

 private:
  bool handleTouch(PicturePart& surface, const engine::TouchEvent& e);
  static bool paints(const std::string& tool) { return tool == kPenTool || tool == kEraseTool; }
  engine::Color currentColour() const;
  // With `composite`: paints a finished record into its surface's composite, or paints the
  // surface's records again after one was undone.
  void settle(PicturePart& surface, const StrokeRecord& r);
  void rebuild(int maskId);
  float currentSize() const;

  engine::TouchInput& touch_;
  SketchPadDef def_;
  std::string tool_;
  std::map<int, std::shared_ptr<PicturePart>> surfaces_;
  std::vector<StrokeRecord> undo_, redo_;
  std::vector<PenDab> dabs_;
  std::shared_ptr<engine::PaintLayer> layer_;
  engine::Point last_{0, 0};       // last local point
  engine::Point prevPoint_{0, 0};  // content point of the stroke's previous touch (prevEvent)
  bool stroking_ = false;
  bool filling_ = false;  // a fill touch in progress
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace app
