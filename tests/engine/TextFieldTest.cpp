/*
 * Drives text fields in a headless engine by taps, direct edits and hand-made SDL events, and
 * compares the phases they report with an expected log. A tap gives a field the keyboard focus,
 * typed input then goes to that field, and its listeners hear of each edit.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/Engine.hpp"
#include "engine/headless/Driver.hpp"
#include "engine/widgets/TextField.hpp"

using namespace engine;

namespace {

using Lines = std::vector<std::string>;

struct FieldFixture : ::testing::Test {
  static EngineOptions options() {
    EngineOptions o;
    o.headless = true;
    o.width = 480;
    o.height = 320;
    return o;
  }
  // Declared before the engine, which is constructed with it and so must also be destroyed first.
  Files files{{}, {}};
  Engine e{options(), files};
  Lines log;

  TextFieldPtr field(const std::string& name, float x, float y) {
    auto f = make<TextField>(&e.stage(), e, 300, 40);
    f->id = name;
    f->setPosition(x, y);
    // Added before any listener of a test, and logs the text as typed, before such a listener
    // rewrites it. An edit from "ok" to "o" on field b reads "b:editing ok>o".
    f->addListener([this, name](const TextFieldEvent& ev) {
      std::string line = name + ":" + ev.phaseName();
      if (ev.phase == TextFieldEvent::Editing) line += " " + ev.oldText + ">" + ev.newText;
      log.push_back(line);
    });
    return f;
  }
  void sdl(const SDL_Event& ev) { e.feedSdlEventHooks(ev); }
  void typeSdl(const char* text) {
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    // The event starts zeroed and the last byte is never written, so the text stays terminated
    // even when cut.
    std::strncpy(ev.text.text, text, sizeof(ev.text.text) - 1);
    sdl(ev);
  }
  void keySdl(SDL_Keycode k) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = k;
    sdl(ev);
  }
  // Empties the log as it returns it, so each check sees only the phases since the previous one.
  Lines take() { return std::exchange(log, {}); }
};

}  // namespace

TEST_F(FieldFixture, PhasesFollowFocusTypingAndReturnAndAListenerCanRewriteTheText) {
  auto f = field("title", 480, 300);
  // The prompt field's rule: no leading blanks, at most 12 bytes.
  f->addListener([&](const TextFieldEvent& ev) {
    if (ev.phase != TextFieldEvent::Editing) return;
    std::string t = ev.newText;
    // Text of blanks alone has no first non-blank, so the whole of it is erased.
    t.erase(0, t.find_first_not_of(' ') == std::string::npos ? t.size() : t.find_first_not_of(' '));
    if (t.size() > 12) t.resize(12);
    // Replacing the text inside an editing phase starts no further one, or this listener would
    // call itself again.
    ev.target->setText(t);
  });
  EXPECT_FALSE(f->focused());
  e.touch().tap(480, 300);
  EXPECT_TRUE(f->focused());
  f->insertText("  cat");
  EXPECT_EQ(f->text(), "cat");
  f->insertText(" and a very long tail");
  // "cat and a very long tail" cut to 12 bytes.
  EXPECT_EQ(f->text(), "cat and a ve");
  f->deleteBackward();
  f->pressReturn();
  EXPECT_TRUE(f->focused());  // return reports; it leaves the focus where it is
  e.setKeyboardFocus(nullptr);
  EXPECT_FALSE(f->focused());
  EXPECT_EQ(take(),
            (Lines{"title:began", "title:editing >  cat", "title:editing cat>cat and a very long tail",
                   "title:editing cat and a ve>cat and a v", "title:submitted", "title:ended"}));
  EXPECT_EQ(dumpTree(*f)["text"], "cat and a v");

  // Setting the text from code sends no editing phase.
  f->setText("Lion\nKing");
  EXPECT_EQ(f->text(), "LionKing");  // one line
  e.setKeyboardFocus(nullptr);       // nothing had the focus: no phase
  EXPECT_TRUE(take().empty());
}

TEST_F(FieldFixture, SdlKeyboardInputGoesToTheFocusedFieldOnly) {
  auto a = field("a", 300, 100);
  auto b = field("b", 300, 300);
  typeSdl("x");  // no field has the focus yet
  e.touch().tap(300, 100);
  typeSdl("caf\xC3\xA9");
  keySdl(SDLK_BACKSPACE);  // a whole two-byte letter
  e.touch().tap(300, 300);
  typeSdl("ok");
  keySdl(SDLK_RETURN);
  EXPECT_EQ(a->text(), "caf");
  EXPECT_EQ(b->text(), "ok");
  // The early "x" left no trace, and the first field's "ended" comes before the second one's
  // "began".
  EXPECT_EQ(take(), (Lines{"a:began", "a:editing >caf\xC3\xA9", "a:editing caf\xC3\xA9>caf", "a:ended",
                           "b:began", "b:editing >ok", "b:submitted"}));
  keySdl(SDLK_BACKSPACE);
  keySdl(SDLK_BACKSPACE);
  keySdl(SDLK_BACKSPACE);  // already empty: nothing
  EXPECT_EQ(take(), (Lines{"b:editing ok>o", "b:editing o>"}));
}

TEST_F(FieldFixture, AHiddenFieldTakesNoTapAndOneWithoutItsBoxStillDoes) {
  auto f = field("f", 480, 300);
  f->isVisible = false;
  e.touch().tap(480, 300);
  f->isVisible = true;
  f->alpha = 0;
  e.touch().tap(480, 300);
  EXPECT_FALSE(f->focused());
  f->alpha = 1;
  f->setHasBackground(false);
  e.touch().tap(480, 300);
  EXPECT_TRUE(f->focused());
  // The field is 40 high at y 300, so y 200 lies well outside it.
  e.touch().tap(480, 200);  // beside it: the focus stays (the app's own listener may take it)
  EXPECT_TRUE(f->focused());

  // A field that removes itself from its own listener is left alone afterwards.
  f->addListener([&](const TextFieldEvent& ev) {
    if (ev.phase == TextFieldEvent::Submitted) ev.target->removeSelf();
  });
  std::weak_ptr<TextField> weak = f;
  f.reset();
  // The locked pointer keeps the field alive until pressReturn is done, although its listener
  // removes it midway. When that temporary goes, nothing else may own the field.
  weak.lock()->pressReturn();
  EXPECT_TRUE(weak.expired());
  // Typing now must not reach the destroyed field through a stale focus.
  typeSdl("late");
  take();
  e.setKeyboardFocus(nullptr);
  EXPECT_EQ(e.keyboardFocus(), nullptr);
}
