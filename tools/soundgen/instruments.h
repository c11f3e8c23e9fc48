#pragma once

#include <cstdint>

#include "signal.h"

namespace glimmer::sound {

// Note renderers: each returns one note (or hit) as a mono signal that starts at its attack and
// ends once it has died away. `length` is how long the note is held, in seconds.
class Instruments {
 public:
  static double Frequency(int midiNote);

  // A music-box tine: bright partials that fade fast, one slightly inharmonic.
  static Signal MusicBox(double frequency, double velocity);
  // Soft struck bar (kalimba / marimba) for chords.
  static Signal Kalimba(double frequency, double velocity);
  // A plucked string (Karplus-Strong), for bass and pizzicato.
  static Signal Pluck(double frequency, double velocity, double decaySeconds, std::uint32_t seed);
  // A breathy flute with delayed vibrato.
  static Signal Flute(double frequency, double length, double velocity, std::uint32_t seed);
  // A two-operator FM electric piano.
  static Signal ElectricPiano(double frequency, double length, double velocity);
  // A bell with inharmonic partials and a long ring.
  static Signal Bell(double frequency, double velocity, double ringSeconds);
  // A sawtooth brass voice through a closing low-pass (fanfares).
  static Signal Brass(double frequency, double length, double velocity);

  static Signal Kick(double velocity);
  static Signal Brush(double velocity, std::uint32_t seed);
  static Signal Shaker(double velocity, std::uint32_t seed);

  // White noise in [-1, 1], repeatable by seed.
  static float Noise(std::uint32_t& state);
};

}  // namespace glimmer::sound
