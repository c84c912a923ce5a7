#include "notifications/notifications_classes.h"

#include "notifications/mobile_notification_manager.h"

namespace br {

// The manager keeps no process-wide values, so there is nothing to reset between runs.
void registerNotificationsClasses(ClassRegistrar& registrar) { registrar.add<MobileNotificationManager>(); }

}  // namespace br
