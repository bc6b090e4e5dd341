#pragma once
// The frame that an engine's stage shows, drawn by a renderer of its own that keeps nothing from
// earlier frames: what the engine's renderer, with whatever it kept, must show too.

#include <SDL.h>

#include <string>

#include "engine/Engine.hpp"
#include "engine/render/Renderer.hpp"

namespace testsupport {

inline bool saveFreshFrame(engine::Engine& e, const std::string& png) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(e.renderer().sdl(), &w, &h);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sr = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
  bool ok = false;
  if (sr) {
    {
      engine::Renderer r(sr, e.files(), e.fonts());
      r.setViewport(e.renderer().viewport());
      r.beginFrame(e.background);
      e.stage().draw(r, engine::Affine{}, 1.0f);
      r.endFrame();
      ok = engine::saveRendererPng(sr, png);
    }
    SDL_DestroyRenderer(sr);
  }
  if (s) SDL_FreeSurface(s);
  return ok;
}

}  // namespace testsupport
