#pragma once
// The UI blind: a black full-screen image of Util.layerSprite with a button on it, so it
// swallows touches while it fades in or out (the splash, the menu's start and language change).

namespace lw {
class GameObject;
class Image;
}  // namespace lw

namespace lw::app {

/// Creates "blind" under `parent` (scale 1, position 0) at `alpha`; returns its image.
Image* createUiBlind(GameObject* parent, float alpha);

}  // namespace lw::app
