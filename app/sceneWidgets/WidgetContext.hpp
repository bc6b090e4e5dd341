#pragma once
// What every widget is made with: the loop, the touches, the stage, the fonts, the layout, the
// app's utility and the device, and (where the app runs whole) its sounds and the platform's
// services. Start-up builds one from the services (`Services::widgets`) and the soft restart
// builds it again with them; a widget keeps it by reference, so it never outlives its services.
//
//   auto gate = ParentalGate::init(*s.widgets, {.callback = done});

namespace engine {
class Runtime;
class TouchInput;
class Group;
class Fonts;
class Platform;
class Engine;
}  // namespace engine

namespace app {

struct Services;
struct Device;
struct Geometry;
class SoundController;
class Utility;
class ParticleSpark;

struct WidgetContext {
  engine::Runtime& runtime;
  engine::TouchInput& touch;
  engine::Group& stage;  // where overlays (the gate, the popups, the star trail) put themselves
  engine::Fonts& fonts;
  Utility& utility;
  const Device& device;
  const Geometry& geometry;
  // Absent when widgets are made without the app (their own tests); a widget that needs them is
  // made from the services' context.
  SoundController* sounds = nullptr;
  engine::Platform* platform = nullptr;  // native services and settings
  // Files, pixel density and capture (paint layers, masks, saved pictures).
  engine::Engine* engine = nullptr;
  // The learning activities' sparks at a point (start-up fills it in once they exist).
  ParticleSpark* particleSpark = nullptr;

  // From services whose engine, device, utility and sound controller exist.
  static WidgetContext from(Services& services);
};

}  // namespace app
