// Words painted on a sign: the window draws `text` across the face of its object's mesh, baked once
// into the mesh's texture with the UI font, light on the mesh's colour. Only the window reads it;
// a headless run carries the string and nothing else.
#pragma once

#include <string>

#include "platform/describe.h"
#include "platform/scene.h"

namespace br::engine {

class SignText final : public Component {
public:
    BR_COMPONENT_TYPE("SignText")
    void describe(Describer& d) override {
        d.field("text", text, FieldRule::note("the words drawn across the face of the object's mesh"));
    }

    std::string text;
};

}  // namespace br::engine
