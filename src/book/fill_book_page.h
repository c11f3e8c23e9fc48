#pragma once

#include "platform/core/component.h"

namespace glimmer {

// Fills the book's pages: level windows, package selector, award pages.
class FillBookPage : public Component {
 public:
  // Award tier 0 to 10, read from "ACHI".
  static inline int ACHI = 0;

  // Shows the package selector with this package active.
  void SetSelector(int package) { selectedPackage_ = package; }
  int SelectedPackage() const { return selectedPackage_; }

 private:
  int selectedPackage_ = 0;
};

}  // namespace glimmer
