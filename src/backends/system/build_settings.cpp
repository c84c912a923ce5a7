#include "backends/system/build_settings.h"

namespace br {

std::string BuildSettings::productName() const { return BR_PRODUCT_NAME; }

}  // namespace br
