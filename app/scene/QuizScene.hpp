#pragma once
// The frame of the developer tools' six small quizzes: a teal rectangle of the content size, the
// home button and the round's group above them. The quizzes read no game state and never call
// the navigation controller; their home button only says on the console that it was pressed
// (the screens have no way back of their own), and they play no sound.

#include <memory>
#include <string>

#include "app/scene/ActivityScene.hpp"

namespace app {

class QuizScene : public ActivityScene {
 public:
  static constexpr const char* kBackLine = "back button pressed";
  static constexpr float kTitleSize = 30;
  explicit QuizScene(Services& services);

 protected:
  void buildBackground() override;
  void onHome() override;
  // Puts the quiz above the home button, which the frame adds after the first round.
  void startContent() override;
  // The round's group: removes the previous one with everything on it and adds a new one on top.
  engine::Group& newRound();
  const std::shared_ptr<engine::Group>& round() const { return round_; }
  // A white title in the system font, centred at (x, y) in the round's group.
  void title(const std::string& text, float x, float y);

 private:
  std::shared_ptr<engine::Group> round_;
};

}  // namespace app
