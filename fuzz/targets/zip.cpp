// Zip archives, as the app's downloads are unpacked.
#include "engine/files/Zip.hpp"

#include "Fuzz.hpp"

PIMBOLO_FUZZ_TARGET(zip) {
  fuzz::World& w = fuzz::World::get();
  w.reset();
  w.writeDocument("in.zip", fuzz::text(data, size));
  engine::ZipExtractor::extractNow(w.documents() / "in.zip", w.documents() / "out");
  return 0;
}
