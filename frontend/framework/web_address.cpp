/*
 * Appends a tracking query to a web address; an empty code leaves it unchanged.
 */
#include "frontend/framework/web_address.h"

namespace korva::front {

QString AddTrackingTag(const QString& url, const QString& trackingCode) {
  if (trackingCode.isEmpty()) return url;
  return url + QStringLiteral("?utm_source=") + trackingCode;
}

}  // namespace korva::front
