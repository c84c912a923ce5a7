// The UI toolkit model: labels, images, sliders and buttons. Panels are plain objects that are
// shown and hidden. Every element has a rectangle anchored in the reference resolution, so a
// front end can lay it out at any window size and map a click back to the element under it.
#pragma once

#include <string>

#include "platform/scene.h"
#include "platform/types.h"

namespace br {

// Reference resolution of every canvas, in pixels.
inline constexpr float kReferenceWidth = 1280;
inline constexpr float kReferenceHeight = 720;

class Text : public Component {
public:
    static constexpr const char* kTypeName = "Text";
    virtual const std::string& text() const = 0;
    virtual void setText(std::string text) = 0;
    virtual Color color() const = 0;
    virtual void setColor(Color color) = 0;
};

class Image : public Component {
public:
    static constexpr const char* kTypeName = "Image";
    virtual Color color() const = 0;
    virtual void setColor(Color color) = 0;
    float alpha() const { return color().a; }
    void setAlpha(float a) {
        Color c = color();
        c.a = a;
        setColor(c);
    }
};

class Slider : public Component {
public:
    static constexpr const char* kTypeName = "Slider";
    virtual float value() const = 0;
    virtual void setValue(float value) = 0;  // runs the slider's change bindings
    // The player let go of the slider: runs its "onEndDrag" bindings with the value.
    virtual void endDrag() = 0;
    // Whether a player may drag it (a progress bar is a slider that no one drags).
    virtual bool interactable() const = 0;
};

class Button : public Component {
public:
    static constexpr const char* kTypeName = "Button";
    virtual bool interactable() const = 0;
    // Runs the button's bindings as a click would; an inactive or disabled button ignores it.
    virtual void click() = 0;

    // A held button: pointerDown marks it pressed, then tells the PointerListener components of
    // its object (in component order), then runs its "onPointerDown" bindings; pointerUp does the
    // same for a release. A down on a button that is not shown or not interactable, a second down,
    // and an up on a button that is not pressed are ignored. A pressed button that is hidden lets
    // go quietly, with no release step.
    virtual bool pressed() const = 0;
    virtual void pointerDown() = 0;
    virtual void pointerUp() = 0;
};

// A component told when a pointer goes down on, or comes up from, the button of its object.
class PointerListener {
public:
    virtual ~PointerListener() = default;
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
};

}  // namespace br
