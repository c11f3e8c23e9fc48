#pragma once

#include <vector>

#include "signal.h"

namespace glimmer::sound {

// A small room: parallel feedback combs into series all-passes (the classic Schroeder layout),
// with slightly different delays per side for width. Used to put the instruments in one space.
class Reverb {
 public:
  Reverb(double roomSize, double damping, double wet);
  // Processes a stereo signal in place.
  void Process(StereoSignal& signal);

 private:
  struct Comb {
    std::vector<float> buffer;
    std::size_t index = 0;
    float store = 0;
  };
  struct AllPass {
    std::vector<float> buffer;
    std::size_t index = 0;
  };
  float Run(float input, std::vector<Comb>& combs, std::vector<AllPass>& allpasses);

  double feedback_;
  double damping_;
  double wet_;
  std::vector<Comb> combsLeft_, combsRight_;
  std::vector<AllPass> allpassLeft_, allpassRight_;
};

}  // namespace glimmer::sound
