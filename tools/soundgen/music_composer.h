#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "signal.h"

namespace glimmer::sound {

// The two background tunes, written out as melody and chords per section and played by the
// instruments into a stereo loop. The loop is seamless: notes and echoes that run past the end
// sound again at the start, exactly as they would when the tune repeats.
class MusicComposer {
 public:
  static StereoSignal MenuTune();
  static StereoSignal GameTune();

  struct Note {
    double beat;    // start, in beats from the start of the tune
    double length;  // in beats
    int midi;       // -1 for a rest
  };
  struct Chord {
    int root;   // pitch class, C = 0
    bool minor;
  };

  // "A4:1 C5:0.5 r:0.5 Bb4:2 ..." (note name with octave, colon, beats; r is a rest).
  static std::vector<Note> ParseMelody(std::string_view text, double startBeat);
  // "F C Dm Bb" - one chord per bar.
  static std::vector<Chord> ParseChords(std::string_view text);
  static int ParsePitch(std::string_view name);

 private:
  struct Section {
    const char* melody;
    const char* chords;
    bool sparkle;  // doubles the melody an octave up on bells
  };
  struct Style {
    double bpm;
    int beatsPerBar;
    bool waltz;
  };
  static StereoSignal Render(const std::vector<Section>& sections, const Style& style);
};

}  // namespace glimmer::sound
