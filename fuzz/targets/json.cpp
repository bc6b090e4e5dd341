// The JSON reader that every stored file and table goes through.
#include "engine/files/Json.hpp"

#include "Fuzz.hpp"

PIMBOLO_FUZZ_TARGET(json) {
  auto j = engine::parseJson(fuzz::text(data, size));
  if (j) j->dump();
  return 0;
}
