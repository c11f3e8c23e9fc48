#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace glimmer {

class Picture;
struct Material;

// The book's pictures (several megabytes decoded) exist only while the book panel is shown: they
// are decoded when it is shown (or a little before, see DecodeAhead) and let go when it is hidden,
// so that neither the start of the game nor the rest of it carries them. Put it on the panel before the components that draw into
// the pages, so that the pictures are there when they are enabled.
class BookArt : public Component {
 public:
  using PicturePtr = std::shared_ptr<Picture>;

  // "Sprites/Book/" + name is handed to `assign` when shown, nullptr when hidden.
  void AddPicture(const std::string& name, std::function<void(PicturePtr)> assign);
  // The material shows "Sprites/Book/" + name while shown and nothing while hidden.
  void AddMaterial(std::shared_ptr<Material> material, const std::string& name);
  // A page the game draws into: `assign` gets the clean picture and a copy of its own (RGB) when
  // shown, and two nullptr when hidden.
  void AddDrawnPage(const std::string& name, std::function<void(PicturePtr clean, PicturePtr page)> assign);
  // A page picture that lives as long as the book (it carries the player's photo): filled with
  // the clean picture the first time the book is shown; later shows leave it as it is.
  void AddKeptPage(PicturePtr page, const std::string& name);

  bool Loaded() const { return loaded_; }
  // Starts decoding the pictures on the worker pool, for the next show to find them decoded; the
  // resource cache keeps them until then or until it next unloads what nobody holds.
  void DecodeAhead();
  void Load();
  void Release();

 protected:
  void OnEnable() override { Load(); }
  void OnDisable() override { Release(); }

 private:
  struct Binding {
    std::string path;
    std::function<void(PicturePtr)> assign;
  };
  struct DrawnPage {
    std::string path;
    std::function<void(PicturePtr, PicturePtr)> assign;
  };
  struct KeptPage {
    std::string path;
    PicturePtr page;
    bool filled = false;
  };

  std::vector<std::string> PathsToLoad() const;

  std::vector<Binding> pictures_;
  std::vector<DrawnPage> drawnPages_;
  std::vector<KeptPage> keptPages_;
  bool loaded_ = false;
};

}  // namespace glimmer
