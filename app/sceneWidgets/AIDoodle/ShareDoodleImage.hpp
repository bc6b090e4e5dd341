#pragma once
// Shares an AI doodle picture (its path in the documents folder) with the app's store page link:
// the share sheet on an Apple device, the social share popup elsewhere, or an "Error" alert when
// neither can be shown.

#include <string>

namespace app {

struct WidgetContext;

inline constexpr const char* kDoodleShareText =
    "Hey! Did you checked this amazing AI Doodle feature in Pimbolo Vode Quillet. Create amazing AI images "
    "from "
    "sketches.\nDownload the Pimbolo Vode Quillet.";

// Needs the context's platform.
void shareDoodleImage(const WidgetContext& context, const std::string& imagePath);

}  // namespace app
