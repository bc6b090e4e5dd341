#pragma once
// Diagnostics are plain lines on the console (stderr). Worker threads write here too, so lines
// are written whole under one lock and never interleave.

#include <string>

namespace engine {

void consoleLine(const std::string& line);
// Outside text shown in a line: control characters become '?', so it stays on one line.
std::string printable(std::string text);

}  // namespace engine
