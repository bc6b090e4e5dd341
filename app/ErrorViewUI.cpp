/*
 * Draws the crash screen and handles its touches. build lays out a blocker over the whole area, a
 * panel with the two buttons, and a scrolling column that holds the explanation and, hidden at
 * first, the error's message and trace. The buttons only call the callbacks in the parameters; the
 * view does not close itself. toggleDetails switches the details on and off, then lets
 * fitUnderline and placeContent measure again, as the link's width and the column's height change
 * with it.
 */
#include "app/ErrorViewUI.hpp"

#include <algorithm>

#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"
#include "engine/render/Fonts.hpp"
#include "engine/widgets/ImageButton.hpp"

namespace app {

using engine::Color;
using engine::TouchEvent;

namespace {

// Channels come in as 0 to 255 and leave as 0 to 1, so 100 becomes about 0.39; alpha is already 0
// to 1.
Color rgb255(float r, float g, float b, float a = 1) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

const Color kGrey = rgb255(100, 100, 100);

// A rounded rectangle with a label that acts when a touch that began on it ends on it.
class LabelButton : public engine::Group {
 public:
  LabelButton(engine::TouchInput& touch, engine::Fonts& fonts, const std::string& id, float w, float h,
              const std::string& label, std::function<void()> onRelease)
      : touch_(touch), onRelease_(std::move(onRelease)) {
    // Written with `this` because the parameter of the same name hides the member.
    this->id = id;
    auto fill = engine::make<engine::Rect>(this, w, h, 8);
    fill->setFillColor(rgb255(116, 192, 144));
    label_ = engine::make<engine::Text>(this, fonts, label, engine::Fonts::kSystemFontBold, 20);
    label_->color = {0, 0, 0, 1};
    fill->addTouchListener([this](const TouchEvent& e) { return onTouch(e); });
    fill_ = fill;
  }

 private:
  // tracking_ is true from a Began on the button to the end of that touch; moves and ends without
  // it are reported as not handled.
  bool onTouch(const TouchEvent& e) {
    switch (e.phase) {
      case TouchEvent::Began:
        // Focus keeps the touch coming here after it slides off, so the end can be seen and the
        // colour put back.
        touch_.setFocus(fill_.lock(), e.id);
        tracking_ = true;
        label_->color = {0.2f, 0.2f, 0.2f, 1};
        return true;
      case TouchEvent::Moved:
        return tracking_;
      case TouchEvent::Ended:
      case TouchEvent::Cancelled: {
        if (!tracking_) return false;
        // State, focus and colour are reset before the callback, so the button is at rest whatever
        // the callback does.
        tracking_ = false;
        touch_.setFocus(nullptr, e.id);
        label_->color = {0, 0, 0, 1};
        engine::Bounds b = contentBounds();
        // A cancelled touch, or one that ends outside, resets the button without acting.
        if (e.phase == TouchEvent::Ended && b.contains(e.x, e.y) && onRelease_) onRelease_();
        return true;
      }
    }
    return true;
  }
  engine::TouchInput& touch_;
  std::function<void()> onRelease_;
  std::shared_ptr<engine::Text> label_;
  std::weak_ptr<engine::Rect> fill_;
  bool tracking_ = false;
};

}  // namespace

// Each folder's pass works on the result of the one before. With "/app/res/", the text
// "/app/res/a: /app/res/b" becomes "a: b".
std::string ErrorViewUI::withoutFolders(std::string text, const std::vector<std::string>& folders) {
  // One pass per folder, copying what stays: erasing in place is quadratic in a long text.
  for (const std::string& folder : folders) {
    // An empty folder would match at the same place for ever and never advance.
    if (folder.empty()) continue;
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, from)) {
      out.append(text, from, at - from);
      from = at + folder.size();
    }
    // Copies what follows the last match, or the whole text when there was none.
    out.append(text, from, std::string::npos);
    text = std::move(out);
  }
  return text;
}

std::string ErrorViewUI::shownPart(std::string text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // text[cut] exists because the text is longer than the limit. For "abcé" (five bytes) and a
  // limit of 4, the cut lands on the second byte of "é" and steps back to 3, giving "abc" and the
  // ellipsis, whose bytes come on top of the limit.
  size_t cut = maxBytes;
  // Not inside a character.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  return text + "\u2026";
}

std::shared_ptr<ErrorViewUI> ErrorViewUI::init(engine::Engine& e, float width, float height, Params p) {
  auto view = std::make_shared<ErrorViewUI>(std::move(p));
  view->build(e, width, height);
  return view;
}

// The view's origin is its centre, so a panel's top edge is minus half its height.
void ErrorViewUI::build(engine::Engine& e, float W, float H) {
  id = "crash_screen";
  auto blocker = engine::make<engine::Rect>(this, W, H);
  blocker->setFillColor({0, 0, 0, 0.01f});
  // Returning true from both listeners stops touches and taps from reaching the screens below.
  blocker->addTouchListener([](const TouchEvent&) { return true; });
  blocker->addTapListener([](const engine::TapEvent&) { return true; });

  const float panelW = W - 80, panelH = H - 80;
  auto panel = engine::make<engine::Rect>(this, panelW, panelH, 22);
  panel->setFillColor(rgb255(178, 150, 140));

  const float innerW = panelW - 20, innerH = panelH - 60;
  auto inner = engine::make<engine::Rect>(this, innerW, innerH, 22);
  inner->setFillColor({1, 1, 1, 0.7f});
  inner->y = 20;
  // For a height of 640 the panel is 560 high with its top at -280, and the inner panel is 500
  // high with its top at -230. The button row is then centred at -255, and 10 units of panel
  // remain below the inner one.
  const float innerTop = inner->y - innerH / 2;

  // The buttons sit in the band between the panel's top and the inner panel's.
  const float buttonRow = -panelH / 2 + (innerTop + panelH / 2) / 2;
  engine::ImageButtonParams close;
  close.id = "close";
  close.width = close.height = 60;
  close.defaultFile = close.overFile = kCloseButton;
  close.onRelease = [this](const engine::ButtonEvent&) {
    if (p_.onClose) p_.onClose();
    return true;
  };
  auto closeButton = engine::newImageButton(e.touch(), close);
  closeButton->setPosition(panelW / 2 - 35, buttonRow);
  insert(closeButton);

  auto report =
      std::make_shared<LabelButton>(e.touch(), e.fonts(), "report", 200, 38, "Send Crash Report", [this] {
        if (p_.onReport) p_.onReport();
      });
  // 100 is half the button's width, which leaves a margin of 10 from the panel's left edge.
  report->setPosition(-panelW / 2 + 10 + 100, buttonRow);
  insert(report);

  const float viewW = innerW - 40;
  scroll_ = std::make_shared<engine::ScrollView>(e, viewW, innerH);
  scroll_->horizontalScroll = false;
  scroll_->setBackgroundColor({0.4f, 0.4f, 0.4f, 0.01f});
  scroll_->setAnchor(0.5f, 0);
  scroll_->setPosition(0, innerTop);
  insert(scroll_);

  // The content, centred on the view's width, from its top down.
  content_ = std::make_shared<engine::Group>();
  scroll_->insert(content_);
  // Inside the scroll view x runs from the left edge, so its middle is half the width, not 0.
  const float cx = viewW / 2;
  auto icon = engine::make<engine::Image>(content_.get(), kIcon, 60, 60);
  // Anchored at the top edge, like the texts that follow, so each item's y is the previous one's y
  // plus its height and a gap.
  icon->setAnchor(0.5f, 0);
  icon->setPosition(cx, 0);

  auto title =
      engine::make<engine::Text>(content_.get(), e.fonts(), kTitle, engine::Fonts::kSystemFontBold, 34);
  title->color = kGrey;
  title->setAnchor(0.5f, 0);
  title->setPosition(cx, icon->y + icon->height() + 12);

  auto explanation = engine::make<engine::Text>(content_.get(), e.fonts(), kExplanation,
                                                engine::Fonts::kSystemFont, 22, 800);
  explanation->align = engine::TextAlign::Center;
  explanation->color = kGrey;
  explanation->setAnchor(0.5f, 0);
  explanation->setPosition(cx, title->y + title->height() + 12);
  const float explanationBottom = explanation->y + explanation->height();

  // The link stands under the explanation's right-hand side.
  link_ = engine::make<engine::Text>(content_.get(), e.fonts(), kShowMore, engine::Fonts::kSystemFont, 20);
  link_->id = "show_more";
  link_->color = rgb255(56, 125, 230);
  linkY_ = explanationBottom + 14 + link_->height() / 2;
  link_->setPosition(cx + 276, linkY_);
  // Only a placeholder without end points: fitUnderline takes its colour and its place in the
  // group, so it must be inserted first.
  underline_ = std::make_shared<engine::Line>();
  underline_->strokeColor = link_->color;
  underline_->strokeWidth = 1;
  content_->insert(underline_);
  linkArea_ = engine::make<engine::Rect>(content_.get(), 0, 0);
  linkArea_->id = "show_more_area";
  // Not drawn but still touchable, which gives the thin link a larger area to press.
  linkArea_->isVisible = false;
  linkArea_->isHitTestable = true;
  linkArea_->addTouchListener([this](const TouchEvent& ev) {
    // Acts at the end of a touch only, so one press toggles once.
    if (ev.phase == TouchEvent::Ended) toggleDetails();
    return true;
  });
  fitUnderline();

  const float detailsTop = std::max(explanationBottom, linkY_ + link_->height() / 2) + 20;
  // Folders go before the shortening, so the byte limit is spent on text that is shown. p_ keeps
  // the full texts.
  message_ = engine::make<engine::Text>(
      content_.get(), e.fonts(),
      shownPart(withoutFolders(p_.errorTitle, p_.resourceFolders), kShownMessageBytes),
      engine::Fonts::kSystemFontBold, 18, 800);
  message_->id = "error_message";
  message_->color = kGrey;
  message_->setAnchor(0.5f, 0);
  message_->setPosition(cx, detailsTop);
  trace_ = engine::make<engine::Text>(
      content_.get(), e.fonts(),
      shownPart(withoutFolders(p_.errorExplanation, p_.resourceFolders), kShownTraceBytes),
      engine::Fonts::kSystemFont, 18, 800);
  trace_->id = "stack_trace";
  trace_->color = kGrey;
  trace_->setAnchor(0.5f, 0);
  trace_->setPosition(cx, message_->y + message_->height() + 10);
  message_->isVisible = trace_->isVisible = false;

  placeContent(kHiddenTop, false);
}

// Replaces the line with one that fits the link's current width, and sizes the touch area to reach
// 30 beyond the link on either side and 20 above and below.
void ErrorViewUI::fitUnderline() {
  const float w = link_->width(), h = link_->height();
  const float left = link_->x - w / 2, y = link_->y + h / 2;
  auto line = std::make_shared<engine::Line>(left, y, left + w, y);
  line->strokeColor = underline_->strokeColor;
  line->strokeWidth = 1;
  // Looked up before the removal so the new line takes the same place in the drawing order; a
  // negative result is raised to 0, as it would turn into a huge index.
  int at = content_->indexOf(underline_.get());
  underline_->removeSelf();
  underline_ = line;
  content_->insert(static_cast<size_t>(std::max(at, 0)), underline_);
  linkArea_->setSize(w + 60, h + 40);
  linkArea_->setPosition(link_->x, link_->y);
}

// The scroll height never falls below the view's own: with a view of 500, a top of 10 and content
// down to 900, it is 930.
void ErrorViewUI::placeContent(float top, bool scrolls) {
  content_->y = top;
  scroll_->setScrollHeight(std::max(scroll_->height(), top + content_->childrenBounds().yMax + 20));
  // Only y is given, so the view jumps back to its top and keeps its x.
  scroll_->setContentPosition(std::nullopt, 0);
  scroll_->verticalScroll = scrolls;
}

// The order matters: the new label is set before fitUnderline measures it, and the details are
// switched before placeContent measures the column.
void ErrorViewUI::toggleDetails() {
  shown_ = !shown_;
  message_->isVisible = trace_->isVisible = shown_;
  link_->setText(shown_ ? kShowLess : kShowMore);
  link_->id = shown_ ? "show_less" : "show_more";
  fitUnderline();
  placeContent(shown_ ? kShownTop : kHiddenTop, shown_);
}

}  // namespace app
