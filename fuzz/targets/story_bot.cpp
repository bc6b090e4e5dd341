// The story bot's readers of outside input: a story's "story_info.json" (read and converted by the
// library), the chat answer and the text-to-image answer that generation reads, and the page texts,
// titles and record paths that reach the SSML, the story ids and the file paths. The input's first
// byte picks the reader; the rest is its text.
#include "Fuzz.hpp"
#include "app/sceneWidgets/Stories/StoryBotController.hpp"
#include "engine/Engine.hpp"
#include "engine/platform/Platform.hpp"

PIMBOLO_FUZZ_TARGET(story_bot) {
  if (size == 0) return 0;
  fuzz::World& w = fuzz::World::get();
  const std::string body = fuzz::text(data + 1, size - 1);
  namespace sb = app::StoryBotController;
  switch (data[0] % 4) {
    case 0: {
      w.reset();
      w.writeDocument("stories/a_tale/story_info.json", body);
      app::StoryBotBinding b{w.engine().runtime(), w.platform().http(), w.platform().settings(),
                             w.platform().files(), w.platform().zip()};
      const auto record = sb::getStoryWithId(b, "a_tale");
      if (record.contains("story_paragraphs") && record["story_paragraphs"].is_array())
        for (const auto& page : record["story_paragraphs"])
          if (page.is_object() && page.contains("audio") && page["audio"].is_string())
            (void)sb::pathInStory("a_tale", page["audio"].get<std::string>());
      sb::updateStoryJsonFile(b, "a_tale");
      break;
    }
    case 1:
      if (auto pages = sb::pagesOf(body, {"badword"}))
        for (const auto& p : *pages) (void)sb::ssml(p.story);
      break;
    case 2:
      (void)sb::outputOf(body);
      break;
    default: {
      (void)sb::ssml(body);
      const std::string id = sb::storyIdFromTitle(body);
      if (sb::isStoryId(id)) (void)sb::pathInStory(id, "stories/" + id + "/" + body);
      break;
    }
  }
  return 0;
}
