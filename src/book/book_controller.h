#pragma once

#include <vector>

#include "platform/core/component.h"

namespace glimmer {

class Button;
class SceneObject;
class Volumina;

// Shows or hides the book with a set of buttons and changes its state; for scene bindings.
class BookController : public Component {
 public:
  Volumina* eBook = nullptr;
  SceneObject* bookHolder = nullptr;
  std::vector<Button*> buttons;

  void ShowBook();
  void HideBook();
  // 1 to 5: closed front, open front, open middle, open back, closed back; others are ignored.
  void SetState(int state);

 private:
  void Show(bool shown);
};

}  // namespace glimmer
