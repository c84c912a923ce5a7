/*
 * Hands the ad component classes, and the manager's process-wide reset, to the registrar the
 * caller supplies.
 */
#include "ads/ads_classes.h"

#include "ads/bus_ads_manager.h"
#include "ads/custom_ad_panel.h"

namespace br {

void registerAdsClasses(ClassRegistrar& registrar) {
    registrar.add<BusAdsManager>();
    registrar.add<CustomAdPanel>();
    registrar.addProcessReset(&BusAdsManager::resetProcessValues);
}

}  // namespace br
