#pragma once

#include <string>

namespace glimmer {

class SceneObject;
class PanelMessages;
class TextLabel;

// A message panel's dialog box: its two text labels (right-to-left and the others, named
// NAME and NAME + "1"), the typing controller and its sound. Buttons are the caller's.
struct MessageBox {
  SceneObject* box = nullptr;
  TextLabel* rightToLeftText = nullptr;
  TextLabel* text = nullptr;
  PanelMessages* messages = nullptr;
};

MessageBox BuildMessageBox(SceneObject& panel, const std::string& labelName);

}  // namespace glimmer
