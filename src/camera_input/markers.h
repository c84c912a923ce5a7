// Components that mark an object and do nothing: scenes carry them where the original content
// placed them, and adding one changes nothing.
#pragma once

#include "platform/scene.h"

namespace br {

class PEDestoryTimed final : public Component {
public:
    BR_COMPONENT_TYPE("PEDestoryTimed")
};

class CommonOnScreenControl final : public Component {
public:
    BR_COMPONENT_TYPE("CommonOnScreenControl")
};

}  // namespace br
