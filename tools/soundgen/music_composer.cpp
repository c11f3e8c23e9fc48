/*
 * Turns melody and chord text into a finished stereo loop. Each tune function lists its sections
 * and tempo, the parsers turn a section into timed notes and one chord per bar, and Render plays
 * them through the instruments. Notes are added into a buffer whose length is fixed from the chord
 * count before the first note sounds. Reverb and levelling run last, on the full mix.
 */
#include "music_composer.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "instruments.h"
#include "reverb.h"

namespace glimmer::sound {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Adds a mono note into the stereo loop at `seconds`, placed by `pan` (-1 left .. 1 right).
void Place(StereoSignal& loop, const Signal& note, double seconds, double pan, double gain) {
  // Constant-power panning: the angle runs from 0 to a quarter turn, so the squares of the two
  // gains sum to gain squared. Centre gives about 0.707 per side, and pan 0.3 gives about 0.52
  // left and 0.85 right.
  const double angle = (pan + 1) * kPi / 4;
  const std::size_t offset = Samples(seconds);
  MixWrapped(loop.left, note, offset, static_cast<float>(std::cos(angle) * gain));
  MixWrapped(loop.right, note, offset, static_cast<float>(std::sin(angle) * gain));
}

// The MIDI note of pitch class `pc` in [low, low + 12).
int InRange(int pc, int low) {
  // The second +12 and %12 are needed because % keeps the sign of a negative difference. For C
  // above 55: (0 - 55) % 12 is -7, which becomes 5, so the note is 60. A pc above 11 folds down
  // the same way.
  int note = low + ((pc - low) % 12 + 12) % 12;
  return note;
}

}  // namespace

int MusicComposer::ParsePitch(std::string_view name) {
  static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.empty() || name[0] < 'A' || name[0] > 'G') {
    throw std::invalid_argument("bad pitch " + std::string(name));
  }
  // Semitones above C, since octaves change at C and not at A. An accidental may push this to -1
  // or 12, which lands correctly in the neighbouring octave.
  int pc = kSteps[name[0] - 'A'];
  std::size_t i = 1;
  if (i < name.size() && name[i] == '#') { ++pc; ++i; }
  else if (i < name.size() && name[i] == 'b') { --pc; ++i; }
  // std::stoi throws when no number follows the letter, so an octave is required.
  const int octave = std::stoi(std::string(name.substr(i)));
  // A4 gives 5 * 12 + 9 = 69, and Bb4 gives 60 + 10 = 70.
  return (octave + 1) * 12 + pc;
}

std::vector<MusicComposer::Note> MusicComposer::ParseMelody(std::string_view text, double startBeat) {
  std::vector<Note> notes;
  std::istringstream in{std::string(text)};
  std::string token;
  double beat = startBeat;
  while (in >> token) {
    // Bar lines are only for the reader: they are skipped and not checked against the beat count.
    if (token == "|") continue;
    const std::size_t colon = token.find(':');
    if (colon == std::string::npos) throw std::invalid_argument("bad note " + token);
    const double length = std::stod(token.substr(colon + 1));
    const std::string pitch = token.substr(0, colon);
    // A rest stays in the list, so its length still counts when Render adds up the section.
    notes.push_back({beat, length, pitch == "r" ? -1 : ParsePitch(pitch)});
    beat += length;
  }
  return notes;
}

std::vector<MusicComposer::Chord> MusicComposer::ParseChords(std::string_view text) {
  std::vector<Chord> chords;
  std::istringstream in{std::string(text)};
  std::string token;
  while (in >> token) {
    const bool minor = token.size() > 1 && token.back() == 'm';
    const std::string root = minor ? token.substr(0, token.size() - 1) : token;
    // ParsePitch needs an octave, so a dummy 0 is added and % 12 takes it off again: "Dm" becomes
    // "D0", 14, then root 2.
    chords.push_back({ParsePitch(root + "0") % 12, minor});
  }
  return chords;
}

StereoSignal MusicComposer::Render(const std::vector<Section>& sections, const Style& style) {
  const double beat = 60.0 / style.bpm;
  const int bpb = style.beatsPerBar;
  int totalBars = 0;
  for (const Section& s : sections) totalBars += static_cast<int>(ParseChords(s.chords).size());
  // The menu tune has 48 bars of 3 beats at 60 / 96 = 0.625 s, which makes 90 s.
  const double seconds = totalBars * bpb * beat;
  StereoSignal loop{Signal(Samples(seconds), 0.0f), Signal(Samples(seconds), 0.0f)};

  // Chords of all sections in one list, so a bar can look ahead across a section border.
  std::vector<Chord> allChords;
  for (const Section& s : sections) {
    for (const Chord& c : ParseChords(s.chords)) allChords.push_back(c);
  }
  // One counter feeds both the velocity variation and the noise-based instruments. It starts at a
  // fixed value, so a tune renders alike each time, but adding or removing a note shifts the seeds
  // of those after it.
  std::uint32_t seed = 1;
  auto humanise = [&](double v) {
    std::uint32_t state = seed++ * 2246822519u + 7u;
    // Noise in [-1, 1] maps to a factor from 0.9 to 1, so v is the loudest result: 0.55 varies
    // between 0.495 and 0.55.
    return v * (0.9 + 0.1 * (Instruments::Noise(state) + 1) / 2);
  };

  int bar = 0;
  for (const Section& section : sections) {
    const std::vector<Chord> chords = ParseChords(section.chords);
    const double sectionStart = bar * bpb;
    const std::vector<Note> melody = ParseMelody(section.melody, sectionStart);
    double melodyBeats = 0;
    for (const Note& n : melody) melodyBeats += n.length;
    // Bars are counted from chords, so a short melody would leave a gap and a long one would run
    // into the next section. Only the total is compared; the tolerance absorbs rounding of
    // fractional lengths.
    if (std::abs(melodyBeats - static_cast<double>(chords.size() * bpb)) > 1e-6) {
      throw std::logic_error("a section's melody does not fill its bars");
    }
    for (const Note& n : melody) {
      if (n.midi < 0) continue;
      const double f = Instruments::Frequency(n.midi);
      if (style.waltz) {
        Place(loop, Instruments::MusicBox(f, humanise(0.55)), n.beat * beat, -0.15, 1.0);
      } else {
        // Holding for 92% of the written length leaves a small gap, so repeated pitches are heard
        // as separate notes.
        Place(loop, Instruments::Flute(f, n.length * beat * 0.92, humanise(0.6), seed++), n.beat * beat, -0.1, 1.0);
      }
      if (section.sparkle) {
        Place(loop, Instruments::Bell(f * 2, humanise(0.16), 0.5), n.beat * beat, 0.35, 1.0);
      }
    }
    // b restarts with each section while bar runs on through the tune; bar sets the time and the
    // index into allChords.
    for (std::size_t b = 0; b < chords.size(); ++b, ++bar) {
      const Chord& chord = chords[b];
      // The modulo makes the first chord follow the last, so the final bar leads back into the
      // loop's start.
      const Chord& next = allChords[static_cast<std::size_t>(bar + 1) % allChords.size()];
      const double barStart = bar * bpb * beat;
      const int third = chord.root + (chord.minor ? 3 : 4);
      // Each tone is folded into 55..66 on its own, so chords appear as inversions in one narrow
      // register. F major becomes 65, 57, 60.
      const int tones[3] = {InRange(chord.root, 55), InRange(third, 55), InRange(chord.root + 7, 55)};
      const int bass = InRange(chord.root, 36);
      if (style.waltz) {
        // Oom-pah-pah: bass on one, the chord on two and three.
        Place(loop, Instruments::Pluck(Instruments::Frequency(bass), humanise(0.75), 1.6, seed++), barStart, 0.0, 1.0);
        for (int k = 1; k <= 2; ++k) {
          for (int t : tones) {
            Place(loop, Instruments::Kalimba(Instruments::Frequency(t), humanise(0.22)), barStart + k * beat, 0.3, 1.0);
          }
        }
        Place(loop, Instruments::Kick(0.45), barStart, 0.0, 1.0);
        for (int k = 0; k < 6; ++k) {
          // Six half-beat strokes, with the accents on beats two and three (k = 2 and 4).
          Place(loop, Instruments::Shaker(k % 2 ? 0.08 : (k == 0 ? 0.06 : 0.14), seed++), barStart + k * beat / 2, 0.45, 1.0);
        }
      } else {
        // A walking bass: root, fifth, octave, then a half step into the next root.
        const int nextBass = InRange(next.root, 36);
        // From C to Am, bass 36 and nextBass 45 give 36, 43, 48, 44. If the next root is lower or
        // the same, the last step comes from a half step above instead.
        const int walk[4] = {bass, bass + 7, bass + 12, nextBass + (nextBass > bass ? -1 : 1)};
        for (int k = 0; k < 4; ++k) {
          Place(loop, Instruments::Pluck(Instruments::Frequency(walk[k]), humanise(k == 0 ? 0.8 : 0.65), 1.0, seed++),
                barStart + k * beat, 0.0, 1.0);
        }
        for (int t : tones) {
          Place(loop, Instruments::ElectricPiano(Instruments::Frequency(t), beat * 1.3, humanise(0.2)), barStart, 0.3, 1.0);
          // The second chord enters halfway through beat two, after the first one's hold of 1.3
          // beats has ended.
          Place(loop, Instruments::ElectricPiano(Instruments::Frequency(t), beat * 0.8, humanise(0.15)), barStart + 1.5 * beat, 0.3, 1.0);
        }
        Place(loop, Instruments::Kick(0.55), barStart, 0.0, 1.0);
        Place(loop, Instruments::Kick(0.4), barStart + 2 * beat, 0.0, 1.0);
        Place(loop, Instruments::Brush(0.3, seed++), barStart + beat, -0.2, 1.0);
        Place(loop, Instruments::Brush(0.3, seed++), barStart + 3 * beat, -0.2, 1.0);
        for (int k = 0; k < 8; ++k) {
          Place(loop, Instruments::Shaker(k % 2 ? 0.13 : 0.08, seed++), barStart + k * beat / 2, 0.5, 1.0);
        }
      }
    }
  }

  // Echoes of the end belong at the start too: run the room over two periods, keep the second.
  StereoSignal twice{loop.left, loop.right};
  // Copies from loop and not from twice, because a vector must not insert a range of its own
  // elements.
  twice.left.insert(twice.left.end(), loop.left.begin(), loop.left.end());
  twice.right.insert(twice.right.end(), loop.right.begin(), loop.right.end());
  Reverb room(0.55, 0.35, 0.3);
  room.Process(twice);
  // Samples in one period. The reverb starts with empty delay lines, so only the second period
  // carries echoes from the one before it.
  const auto half = static_cast<std::ptrdiff_t>(loop.left.size());
  StereoSignal result{Signal(twice.left.begin() + half, twice.left.end()),
                      Signal(twice.right.begin() + half, twice.right.end())};
  // Summed notes can go beyond full scale, so the peak is brought to about 0.708 only after mixing
  // and reverb.
  NormalisePeak(result, -3.0);
  return result;
}

StereoSignal MusicComposer::MenuTune() {
  // A music-box waltz in F major.
  const Section a{"A4:1 C5:1 F5:1 | E5:2 D5:1 | F5:1 E5:1 D5:1 | D5:2 C5:1 | "
                  "A4:1 C5:1 F5:1 | G5:1.5 F5:0.5 E5:1 | G5:1 E5:1 C5:1 | F5:3",
                  "F C Dm Bb F Gm C F", false};
  const Section a2{"A4:1 C5:1 F5:1 | E5:2 D5:1 | F5:1 E5:1 D5:1 | D5:2 C5:1 | "
                   "C6:1 A5:1 F5:1 | Bb5:1 G5:1 E5:1 | G5:2 E5:1 | F5:2 r:1",
                   "F C Dm Bb F Gm C F", true};
  const Section b{"D5:1 F5:1 Bb5:1 | A5:2 F5:1 | G5:1 A5:1 Bb5:1 | C6:2 G5:1 | "
                  "F5:1 D5:1 F5:1 | A5:1 C6:1 A5:1 | G5:1 E5:1 C5:1 | F5:3",
                  "Bb F Gm C Bb F C F", false};
  const Section c{"D5:1 F5:1 A5:1 | E5:2 C5:1 | D5:1 F5:1 Bb5:1 | A5:3 | "
                  "G5:1 Bb5:1 D5:1 | F5:1 A5:1 F5:1 | G5:1 F5:1 D5:1 | E5:2 G5:1",
                  "Dm Am Bb F Gm Dm Gm C", false};
  return Render({a, a2, b, a2, c, a}, {96, 3, true});
}

StereoSignal MusicComposer::GameTune() {
  // An easy-going walk in C major for the puzzle screen.
  const Section a{"E5:0.5 G5:0.5 C6:1 B5:0.5 G5:0.5 E5:1 | A5:1.5 G5:0.5 E5:1 C5:1 | "
                  "F5:0.5 A5:0.5 C6:1 A5:1 F5:1 | G5:1.5 F5:0.5 D5:2 | "
                  "E5:0.5 G5:0.5 C6:1 B5:0.5 G5:0.5 E5:1 | A5:1 C6:1 B5:0.5 A5:0.5 G5:1 | "
                  "F5:1 A5:1 G5:1 D5:1 | C5:3 r:1",
                  "C Am F G C Am G C", false};
  const Section b{"A5:1 A5:0.5 C6:0.5 A5:1 F5:1 | G5:1.5 B5:0.5 D6:2 | "
                  "B5:1.5 A5:0.5 G5:1 E5:1 | C6:2 A5:2 | "
                  "F5:1 A5:1 C6:1.5 A5:0.5 | B5:1 G5:1 D5:1 G5:1 | "
                  "D6:1.5 C6:0.5 B5:1 G5:1 | C6:2 G5:1 E5:1",
                  "F G Em Am F G G C", false};
  // The copy points at the same melody and chord text; only the bells are added.
  Section a2 = a;
  a2.sparkle = true;
  Section b2 = b;
  // Differs from b only in the last bar, where a held C6 and a rest replace the run back down,
  // before the loop restarts.
  b2.melody = "A5:1 A5:0.5 C6:0.5 A5:1 F5:1 | G5:1.5 B5:0.5 D6:2 | "
              "B5:1.5 A5:0.5 G5:1 E5:1 | C6:2 A5:2 | "
              "F5:1 A5:1 C6:1.5 A5:0.5 | B5:1 G5:1 D5:1 G5:1 | "
              "D6:1.5 C6:0.5 B5:1 G5:1 | C6:3 r:1";
  return Render({a, b, a2, b2}, {100, 4, false});
}

}  // namespace glimmer::sound
