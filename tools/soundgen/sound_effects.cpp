/*
 * Synthesises a sound clip in code, chosen by its stem, from gliding sines, filtered noise and
 * instrument notes. Render asks Draw for the raw mix, then trims, fades and scales it, in that
 * order. Draw compares the stem with one name after another and layers short signals at start
 * times given in seconds. The background and typing clips are mixed into a buffer of fixed length
 * instead, where sounds running past the end wrap to the start. Noise seeds are constants or loop
 * counters, and nothing here is kept between calls.
 */
#include "sound_effects.h"

#include <cmath>
#include <stdexcept>

#include "biquad.h"
#include "instruments.h"
#include "reverb.h"

namespace glimmer::sound {

namespace {

constexpr double kTwoPi = 6.283185307179586;

double Midi(int note) { return Instruments::Frequency(note); }

// A sine whose pitch glides from f0 to f1 under an attack-decay envelope.
Signal Sweep(double seconds, double f0, double f1, double attack, double decayRate, double level) {
  // The pitch glides by equal ratios, not equal steps in hertz, so f0 must not be zero and f1 / f0
  // must be positive. From 380 to 900 Hz the halfway pitch is about 585 Hz, not 640.
  Signal out(Samples(seconds), 0.0f);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double u = t / seconds;
    const double f = f0 * std::pow(f1 / f0, u);
    // The phase is summed sample by sample because the frequency keeps changing; computing sin(2
    // pi f t) from the current f would give the wrong pitch during a glide.
    phase += kTwoPi * f / kSampleRate;
    // Attack and decay are multiplied, so the decay already runs during the attack. At t = 0 the
    // product is 0, which lets the sweep start from silence.
    const double env = std::min(1.0, t / attack) * std::exp(-t * decayRate);
    out[i] = static_cast<float>((std::sin(phase) + 0.15 * std::sin(2 * phase)) * env * level);
  }
  return out;
}

// Filtered noise with an envelope function of time.
template <typename Envelope>
Signal NoiseBurst(double seconds, Biquad filter, std::uint32_t seed, Envelope envelope) {
  // The filter is a by-value copy, so its running state belongs to this burst and the caller's
  // object stays as it was. The envelope receives seconds since the burst began, not the position
  // in the finished clip.
  Signal out(Samples(seconds), 0.0f);
  // The seed fixes the starting state, and unsigned arithmetic wraps, so large seeds are valid
  // too. Layers that should not share the same noise need different seeds.
  std::uint32_t state = seed * 1664525u + 1013904223u;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    out[i] = static_cast<float>(filter.Process(Instruments::Noise(state)) * envelope(t));
  }
  return out;
}

// A falling tone plus a shorter noise tick at its onset. The decay rate is 6 / seconds, so a click
// of whatever length has dropped to exp(-6), about 0.25 %, at its end. Click(900, 0.05, ...) falls
// from 900 to 720 Hz.
Signal Click(double frequency, double seconds, double level, std::uint32_t seed) {
  Signal tone = Sweep(seconds, frequency, frequency * 0.8, 0.0008, 6.0 / seconds, level);
  // The tick loses a factor of e every 2.5 ms, so it colours the onset and leaves the rest to the
  // tone.
  Signal tick = NoiseBurst(seconds * 0.5, Biquad(Biquad::Kind::kHighpass, 3000, 0.7), seed,
                           [&](double t) { return std::exp(-t * 400) * level * 0.6; });
  MixInto(tone, tick, 0);
  return tone;
}

// The start time is in seconds and is turned into a sample offset here; gain scales the note on
// top of the level it was made with.
void Add(Signal& target, const Signal& note, double at, double gain = 1.0) {
  MixInto(target, note, Samples(at), static_cast<float>(gain));
}

// A page swish: band-passed noise that rises and falls, fluttering as the sheet bends.
Signal PageSwish(double seconds, std::uint32_t seed) {
  // The squared sine is zero at the start and returns to zero at the end. The exponent 0.6 moves
  // its peak forward to about 31 % of the length, roughly 0.14 s into a 0.45 s swish.
  Biquad band(Biquad::Kind::kBandpass, 2500, 0.6);
  return NoiseBurst(seconds, band, seed, [&](double t) {
    const double u = t / seconds;
    const double shape = std::sin(3.14159265 * std::pow(u, 0.6));
    return shape * shape * (0.75 + 0.25 * std::sin(t * 90)) * 0.8;
  });
}

// The pitch drops to the given frequency from 1.6 times it, so 70 Hz starts at 112 Hz. Unlike in
// Click, the decay rate is fixed: a longer thump rings further down instead of being stretched.
Signal Thump(double seconds, double frequency, double level) {
  return Sweep(seconds, frequency * 1.6, frequency, 0.002, 9.0, level);
}

// Both channels start as the same dry signal and are averaged back to mono after the reverb. The
// result is 0.4 s longer than the input.
Signal WithRoom(Signal dry, double wet) {
  StereoSignal s{dry, dry};
  // The silence must be added before the reverb runs, to give its tail somewhere to sound. The
  // right channel then takes its size from the lengthened left one, which keeps the two equal for
  // the averaging loop.
  s.left.resize(s.left.size() + Samples(0.4), 0.0f);
  s.right.resize(s.left.size(), 0.0f);
  Reverb room(0.4, 0.4, wet);
  room.Process(s);
  for (std::size_t i = 0; i < s.left.size(); ++i) s.left[i] = (s.left[i] + s.right[i]) * 0.5f;
  return s.left;
}

// A seamless loop: events are mixed around a ring, so the end flows into the start.
Signal Loop(double seconds) { return Signal(Samples(seconds), 0.0f); }

}  // namespace

Signal SoundEffects::Render(std::string_view stem) {
  Signal clip = Draw(stem);
  // Loops already flow from end to start; they only get a few milliseconds of safety.
  const bool loop = stem == "typing" || stem == "sfx12_background_ui" || stem == "sfx13_background_game";
  // Trimming comes before the fades, so that the fade-out lands on the end that is kept. A loop is
  // left untrimmed because its length is its period, and a shorter buffer would shift the seam.
  if (!loop) TrimTail(clip, -60.0);
  FadeEdges(clip, loop ? 0.004 : 0.003, loop ? 0.004 : 0.02);
  // Scaling comes last because the fades can lower the loudest sample. The target of -3 dB is a
  // peak of about 0.708.
  NormalisePeak(clip, -3.0);
  return clip;
}

// Levels in the recipes below set the balance between the layers of one clip; they do not make one
// clip louder than another, as Render scales each result to the same peak.
Signal SoundEffects::Draw(std::string_view stem) {
  if (stem == "sfx00_achievement_unlocked") {
    Signal out;
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) Add(out, Instruments::Bell(Midi(notes[i]), 0.6, 0.5), i * 0.11);
    Add(out, Instruments::Bell(Midi(88), 0.45, 0.7), 0.44);
    return WithRoom(out, 0.3);
  }
  if (stem == "sfx01_back_button") return Sweep(0.18, 720, 420, 0.002, 22, 0.8);
  if (stem == "sfx02_correct_choice") {
    Signal out;
    Add(out, Instruments::Bell(Midi(79), 0.7, 0.35), 0.0);
    Add(out, Instruments::Bell(Midi(84), 0.7, 0.45), 0.09);
    Signal shimmer = NoiseBurst(0.5, Biquad(Biquad::Kind::kHighpass, 7000, 0.7), 3,
                                [](double t) { return 0.12 * std::exp(-t * 8); });
    Add(out, shimmer, 0.09);
    return WithRoom(out, 0.25);
  }
  if (stem == "sfx03_hint_button") {
    // The 0.35 in the envelope must match the burst length: the half sine then peaks at 0.175 s
    // and reaches zero just as the noise stops.
    Signal whoosh = NoiseBurst(0.35, Biquad(Biquad::Kind::kBandpass, 1800, 1.2), 4,
                               [](double t) { return std::sin(3.14159265 * t / 0.35) * 0.5; });
    Add(whoosh, Instruments::Bell(Midi(88), 0.5, 0.3), 0.22);
    return WithRoom(whoosh, 0.25);
  }
  if (stem == "sfx04_incorrect_choice") {
    // A soft, low double bonk: clearly "no", never harsh.
    Signal out;
    Add(out, Thump(0.22, Midi(52), 0.7), 0.0);
    Add(out, Thump(0.28, Midi(48), 0.7), 0.14);
    // One filter runs over the finished mix, in sample order, since it carries state from one
    // sample to the next. The second thump starts at 0.14 s, while the first still sounds until
    // 0.22 s.
    Biquad soften(Biquad::Kind::kLowpass, 1200, 0.7);
    for (float& s : out) s = soften.Process(s);
    return out;
  }
  if (stem == "sfx05_info_button") {
    Signal out = Click(900, 0.05, 0.6, 5);
    Add(out, Instruments::Kalimba(Midi(81), 0.7), 0.02);
    // This fixes the length at 0.3 s whatever the note's own length is; Render's fade-out then
    // softens the cut.
    out.resize(Samples(0.3));
    return out;
  }
  if (stem == "sfx06_button_selection") return Click(1100, 0.09, 0.8, 6);
  if (stem == "sfx07_level_completed") {
    Signal out;
    const int run[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i) Add(out, Instruments::MusicBox(Midi(run[i]), 0.7), i * 0.1);
    // The run starts its last note at 0.4 s; the chord and the shimmer enter together at 0.55 s.
    // The clip is cut to 2.6 s before the room adds its 0.4 s.
    for (int note : {72, 76, 79, 84}) Add(out, Instruments::Bell(Midi(note), 0.35, 0.7), 0.55);
    Signal shimmer = NoiseBurst(1.4, Biquad(Biquad::Kind::kHighpass, 8000, 0.7), 7,
                                [](double t) { return 0.1 * std::exp(-t * 3) * (0.6 + 0.4 * std::sin(t * 60)); });
    Add(out, shimmer, 0.55);
    out.resize(Samples(2.6));
    return WithRoom(out, 0.3);
  }
  if (stem == "sfx08_play_button") {
    Signal out = NoiseBurst(0.25, Biquad(Biquad::Kind::kBandpass, 1200, 1.0), 8,
                            [](double t) { return std::sin(3.14159265 * t / 0.25) * 0.35; });
    Add(out, Instruments::Kalimba(Midi(72), 0.7), 0.05);
    Add(out, Instruments::Kalimba(Midi(79), 0.8), 0.16);
    out.resize(Samples(0.6));
    return out;
  }
  if (stem == "sfx09_shop_button") {
    Signal out;
    Add(out, Instruments::Bell(Midi(95), 0.5, 0.15), 0.0);
    Add(out, Instruments::Bell(Midi(100), 0.5, 0.2), 0.07);
    Add(out, Instruments::Bell(Midi(96), 0.35, 0.2), 0.15);
    return WithRoom(out, 0.15);
  }
  if (stem == "sfx10_zoom_in") return Sweep(0.3, 380, 900, 0.03, 6, 0.7);
  if (stem == "sfx11_zoom_out") return Sweep(0.3, 900, 380, 0.03, 6, 0.7);
  if (stem == "sfx12_background_ui" || stem == "sfx13_background_game") {
    // A slow, breathing pad that loops around on itself.
    const bool ui = stem == "sfx12_background_ui";
    Signal out = Loop(8.0);
    // The interface pad uses 53, 57, 60, 65 and the game pad 48, 55, 60, 64; the third note is
    // shared.
    const int chord[] = {ui ? 53 : 48, ui ? 57 : 55, ui ? 60 : 60, ui ? 65 : 64};
    for (int note : chord) {
      for (int k = 0; k < 4; ++k) {
        Signal voice = Instruments::ElectricPiano(Midi(note), 1.6, 0.15);
        // Four strikes 2 s apart fill the 8 s ring evenly, so the gap across the seam is also 2 s.
        // The remainder staggers the notes of a chord: 53 % 7 = 4 delays that note by 0.2 s, 57 %
        // 7 = 1 by 0.05 s.
        MixWrapped(out, voice, Samples(k * 2.0 + 0.05 * (note % 7)), 1.0f);
      }
    }
    return out;
  }
  if (stem == "sfx14_book_open") {
    Signal out = Thump(0.4, 70, 0.6);
    Add(out, PageSwish(0.45, 14), 0.05, 0.7);
    Add(out, NoiseBurst(0.3, Biquad(Biquad::Kind::kLowpass, 600, 0.7), 15,
                        [](double t) { return std::exp(-t * 14) * 0.4; }), 0.0);
    out.resize(Samples(0.9));
    return out;
  }
  if (stem == "sfx15_book_close") {
    Signal out = PageSwish(0.2, 16);
    // The thump and the low noise share the start 0.16 s, when the 0.2 s swish is nearly over, so
    // they are heard as one impact.
    Add(out, Thump(0.35, 60, 0.8), 0.16);
    Add(out, NoiseBurst(0.2, Biquad(Biquad::Kind::kLowpass, 900, 0.7), 17,
                        [](double t) { return std::exp(-t * 25) * 0.5; }), 0.16);
    return out;
  }
  if (stem == "sfx16_book_turn") return PageSwish(0.45, 18);
  if (stem == "sfx17_book_flipping") {
    Signal out;
    double at = 0.0;
    for (int i = 0; i < 9; ++i) {
      Add(out, PageSwish(0.16, 30 + static_cast<std::uint32_t>(i)), at, 0.8 - i * 0.04);
      // The gaps shrink from 0.16 s by 8 ms a page, giving starts at 0, 0.16, 0.312 s and so on up
      // to 1.056 s. A swish lasts 0.16 s, so later pages overlap, while the gain falls from 0.8 to
      // 0.48.
      at += 0.16 - i * 0.008;
    }
    return out;
  }
  if (stem == "sfx18_camera_flash") {
    Signal out = Click(2400, 0.03, 0.9, 19);
    Add(out, Click(1800, 0.04, 0.8, 20), 0.06);
    Add(out, Sweep(0.7, 2200, 6500, 0.05, 3.5, 0.12), 0.08);
    return out;
  }
  if (stem == "sfx19_tv_noise") {
    // The factor (2.0 - t) / 0.3 depends on the burst lasting 2.0 s: it stays capped at 1 until
    // 1.7 s, is 0.5 at 1.85 s and reaches zero at the end.
    Signal out = NoiseBurst(2.0, Biquad(Biquad::Kind::kLowpass, 7000, 0.6), 21, [](double t) {
      return 0.45 * std::min(1.0, t / 0.08) * std::min(1.0, (2.0 - t) / 0.3);
    });
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      // A 50 Hz hum with a weaker 150 Hz overtone is added under the noise. It repeats the noise
      // envelope so that both fade together; change the two formulas as a pair.
      out[i] += static_cast<float>(0.08 * (std::sin(kTwoPi * 50 * t) + 0.5 * std::sin(kTwoPi * 150 * t)) *
                                   std::min(1.0, t / 0.08) * std::min(1.0, (2.0 - t) / 0.3));
    }
    return out;
  }
  if (stem == "typing") {
    // Typewriter keys at an uneven pace around a ring of two seconds.
    Signal out = Loop(2.0);
    std::uint32_t state = 99;
    double at = 0.0;
    int key = 0;
    // A key starts before 1.95 s and its click lasts 0.035 s, so the click fits in the ring. The
    // thump under it may run just past 2 s, which is why it is mixed with wrapping.
    while (at < 1.95) {
      Signal hit = Click(1400 + 500 * (Instruments::Noise(state) + 1), 0.035, 0.8, 40 + key);
      MixWrapped(out, hit, Samples(at), 1.0f);
      MixWrapped(out, Thump(0.05, 180, 0.35), Samples(at + 0.004), 1.0f);
      // A noise value of -1 gives a gap of 0.085 s, and 1 gives 0.135 s.
      at += 0.085 + 0.05 * (Instruments::Noise(state) + 1) / 2;
      ++key;
    }
    return out;
  }
  if (stem == "fireworks") {
    Signal out = Sweep(0.5, 900, 2600, 0.05, 1.0, 0.2);
    for (int burst = 0; burst < 2; ++burst) {
      // The bursts start at 0.5 s, when the rising whistle ends, and at 1.4 s, when the first
      // burst's noise has run its 0.9 s.
      const double at = 0.5 + burst * 0.9;
      Add(out, NoiseBurst(0.9, Biquad(Biquad::Kind::kLowpass, 1500, 0.7), 50 + burst,
                          [](double t) { return std::min(1.0, t / 0.004) * std::exp(-t * 7); }), at);
      Add(out, Thump(0.3, 55, 0.8), at);
      std::uint32_t state = 60 + static_cast<std::uint32_t>(burst);
      for (int c = 0; c < 40; ++c) {
        // For noise between -1 and 1 the crackles fall 0.15 to 0.85 s after their burst, so the
        // last can start at 2.25 s, inside the 2.5 s kept below.
        const double when = at + 0.15 + 0.7 * (Instruments::Noise(state) + 1) / 2;
        Add(out, Click(3000 + 2000 * (Instruments::Noise(state) + 1), 0.012, 0.25, 70 + c), when);
      }
    }
    out.resize(Samples(2.5));
    return WithRoom(out, 0.3);
  }
  if (stem == "award") {
    Signal out;
    const int fanfare[] = {67, 72, 76, 79};
    for (int i = 0; i < 3; ++i) Add(out, Instruments::Brass(Midi(fanfare[i]), 0.12, 0.7), i * 0.13);
    for (int note : {67, 72, 76, 79}) Add(out, Instruments::Brass(Midi(note), 0.9, 0.45), 0.42);
    Add(out, Instruments::Bell(Midi(91), 0.35, 0.6), 0.42);
    Add(out, NoiseBurst(1.2, Biquad(Biquad::Kind::kHighpass, 6000, 0.7), 80,
                        [](double t) { return 0.18 * std::exp(-t * 3); }), 0.42);
    return WithRoom(out, 0.3);
  }
  if (stem == "video_jingle") {
    // Five seconds of a bright music-box tune over a soft pulse, ending on a chord.
    Signal out;
    const int tune[] = {72, 76, 79, 84, 79, 76, 77, 81, 84, 81, 77, 74, 76, 79, 83, 86};
    // The tune's last note starts at 3.75 s and the pulse's last at 3.5 s, which leaves the
    // closing chord at 4.0 s on the next beat. The pulse alternates 48 on even steps and 55 on odd
    // ones.
    for (int i = 0; i < 16; ++i) Add(out, Instruments::MusicBox(Midi(tune[i]), 0.6), i * 0.25);
    for (int i = 0; i < 8; ++i) Add(out, Instruments::Kalimba(Midi(i % 2 ? 55 : 48), 0.45), i * 0.5);
    for (int note : {72, 76, 79, 84}) Add(out, Instruments::Bell(Midi(note), 0.4, 1.0), 4.0);
    out.resize(Samples(5.2));
    return WithRoom(out, 0.3);
  }
  if (stem == "clock_tick") {
    Signal out = Click(2600, 0.04, 0.8, 90);
    Add(out, Click(2000, 0.04, 0.7, 91), 0.5);
    out.resize(Samples(1.0));
    return out;
  }
  if (stem == "light_switch") {
    Signal out = Click(1800, 0.03, 0.9, 92);
    // The second, lower click starts at 18 ms, before the 30 ms first one has ended, so the two
    // merge into one snap.
    Add(out, Click(900, 0.05, 0.7, 93), 0.018);
    out.resize(Samples(0.15));
    return out;
  }
  // Reached when no comparison matched, so a stem added to the lists in the header needs a branch
  // above as well.
  throw std::invalid_argument("no sound is made for '" + std::string(stem) + "'");
}

}  // namespace glimmer::sound
