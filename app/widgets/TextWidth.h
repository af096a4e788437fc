#pragma once
// A text's unwrapped width, measured again only when its text or style changed, for layouts
// that follow a caption every frame.
#include <string>

#include "engine/render/ui/Text.h"

namespace lw::app {

class TextWidth {
public:
    /// The preferred width of `t`, from the last measurement while nothing changed.
    float of(const Text& t) {
        if (t.text != _text || t.fontSize != _size || t.bold != _bold || _width < 0) {
            _text = t.text;
            _size = t.fontSize;
            _bold = t.bold;
            _width = t.preferredWidth();
        }
        return _width;
    }

private:
    std::string _text;
    int _size = 0;
    bool _bold = false;
    float _width = -1;
};

}  // namespace lw::app
