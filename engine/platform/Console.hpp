#pragma once
// Diagnostics are plain lines on the console (stderr). Worker threads write here too, so lines
// are written whole under one lock and never interleave.

#include <string>

namespace engine {

void consoleLine(const std::string& line);

}  // namespace engine
