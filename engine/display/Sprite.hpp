#pragma once
// Sprite sheets and sprites. A sheet is a texture (a picture by resource name) cut into frame
// rectangles; a trimmed frame also says where its rectangle lay inside the larger source
// picture, so that the frames of an animation stay in register. A sprite shows one frame at a
// time at the frame's source size, the trimmed rectangle at its offset, and plays named
// sequences on the runtime's frame clock.
//
// Usage:
//   auto sheet = ImageSheet::fromJson("assets/smoke.png", sheetJson);
//   auto puff = make<Sprite>(group, rt, sheet, std::vector<SpriteSequence>{{"puff", 1, 9, {}, 500, 0}});
//   puff->play();

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.hpp"

namespace engine {

class Files;

// One frame: its rectangle on the sheet and, for trimmed frames, its place in the source picture.
// All in the sheet's content units (its base-resolution pixels).
struct SheetFrame {
  int x = 0, y = 0, width = 0, height = 0;
  int sourceX = 0, sourceY = 0;
  int sourceWidth = 0, sourceHeight = 0;  // 0: untrimmed, the rectangle's own size
  int boxWidth() const { return sourceWidth > 0 ? sourceWidth : width; }
  int boxHeight() const { return sourceHeight > 0 ? sourceHeight : height; }
};

class ImageSheet {
 public:
  ImageSheet(std::string texture, std::vector<SheetFrame> frames, int contentWidth = 0,
             int contentHeight = 0);
  // From the sheet record {frames: [{x, y, width, height, sourceX?, ...}], sheetContentWidth,
  // sheetContentHeight}. A malformed frame is reported on the console and kept as an empty
  // frame, so the frame numbers after it stay right.
  static std::shared_ptr<ImageSheet> fromJson(std::string texture, const nlohmann::json& sheet);
  // The same from a JSON file among the resources; null (reported) when it is missing or bad.
  static std::shared_ptr<ImageSheet> load(const Files& files, std::string texture,
                                          const std::string& jsonName);

  const std::string& texture() const { return texture_; }
  int frameCount() const { return static_cast<int>(frames_.size()); }
  // Frame n, numbered from 1; null outside 1..frameCount.
  const SheetFrame* frame(int n) const;
  int contentWidth() const { return contentWidth_; }
  int contentHeight() const { return contentHeight_; }

 private:
  std::string texture_;
  std::vector<SheetFrame> frames_;
  int contentWidth_, contentHeight_;
};

using ImageSheetPtr = std::shared_ptr<ImageSheet>;

// A named sequence: `count` frames from `start`, or the listed frames. `time` is one whole pass
// in ms (0: one frame per displayed frame); `loopCount` 1 plays once, 0 repeats for ever.
struct SpriteSequence {
  std::string name;
  int start = 1;
  int count = 1;
  std::vector<int> frames;  // when given, used instead of start and count
  Ms time = 0;
  int loopCount = 0;
  // From {name, start, count} or {name, frames}, with time and loopCount.
  static SpriteSequence fromJson(const nlohmann::json& j);
};

struct SpriteEvent {
  // "began" (play starts), "next" (the next frame shows), "loop" (a pass ends and another
  // begins), "ended" (the last pass ends; the sprite rests on the last frame).
  std::string phase;
  class Sprite* target = nullptr;
  std::string sequence;
  int frame = 1;  // the frame shown, numbered within the sequence
};

class Sprite : public DisplayObject {
 public:
  // The first sequence is current, on its first frame, not playing. Without sequences every
  // frame of the sheet forms one sequence named "default".
  Sprite(Runtime& rt, ImageSheetPtr sheet, std::vector<SpriteSequence> sequences = {});
  ~Sprite() override;
  const char* typeName() const override { return "sprite"; }

  // Plays the current sequence; a paused one resumes on its frame, an ended one starts again.
  void play();
  void pause();
  // Selects a sequence by name, shows its first frame and stops playing. An unknown name is
  // reported and changes nothing.
  void setSequence(const std::string& name);
  // Shows frame n of the current sequence (clamped), from the start of that frame's time.
  void setFrame(int n);

  bool isPlaying() const { return playing_; }
  const std::string& sequence() const { return seq().name; }
  int frame() const { return index_ + 1; }  // within the sequence
  int sheetFrame() const;                   // number in the sheet
  int numFrames() const { return static_cast<int>(frames_.size()); }
  const ImageSheetPtr& sheet() const { return sheet_; }

  void addSpriteListener(std::function<void(const SpriteEvent&)> fn) { listeners_.push_back(std::move(fn)); }

  // Multiplies the frame's colours (white leaves them as they are).
  Watched<Color> tint{Color{1, 1, 1, 1}};
  void setFillColor(Color c) { tint = c; }

  // The size is the current frame's source size.
  float width() const override;
  float height() const override;
  void setWidth(float) override {}
  void setHeight(float) override {}
  void draw(Renderer& r, const Affine& toContent, float alpha) const override;
  void dumpFields(nlohmann::json& j) const override;

 private:
  const SpriteSequence& seq() const { return sequences_[current_]; }
  void selectFrames();
  Ms passTime() const;
  void tick(Ms now);
  void emit(const char* phase);
  void listen();
  void unlisten();

  Runtime& rt_;
  ImageSheetPtr sheet_;
  std::vector<SpriteSequence> sequences_;
  Watched<size_t> current_{0};
  std::vector<int> frames_;  // sheet frame numbers of the current sequence
  Watched<int> index_{0};    // the frame shown, from 0
  int passes_ = 0;           // passes finished in this play
  bool playing_ = false;
  bool ended_ = false;
  Ms lastTick_ = 0;
  Ms inFrame_ = 0;           // time spent on the current frame, in 1/numFrames() ms
  uint64_t generation_ = 0;  // changes whenever a listener could have redirected the sprite
  FrameListenerId listener_ = 0;
  std::vector<std::function<void(const SpriteEvent&)>> listeners_;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
