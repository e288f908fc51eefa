#pragma once
// The product's web addresses: their defaults and the tracking tag added to
// every address the program opens.

#include <QString>

#include "frontend/framework/app_lang.h"

namespace korva::front {

// Defaults of the settings that name the pages; all but the social-media page
// lie on the host that LocalizeURL puts the language part after.
inline const QString kDefaultProductURL =
    QStringLiteral("https://") + kProductWebHost + QStringLiteral("/fit-repair/");
inline const QString kDefaultSupportURL =
    QStringLiteral("https://") + kProductWebHost + QStringLiteral("/support/");
inline const QString kDefaultFacebookURL = QStringLiteral("https://social.korvafit.example/korva");
inline const QString kDefaultFeedbackURL =
    QStringLiteral("https://") + kProductWebHost + QStringLiteral("/contact/");
// The maker's home page behind the logo.
inline const QString kMakerHomeURL =
    QStringLiteral("https://") + kProductWebHost + QLatin1Char('/');

// url + "?utm_source=" + trackingCode; url itself when the code is empty. The
// "?" is added even when url already has a query.
QString AddTrackingTag(const QString& url, const QString& trackingCode);

}  // namespace korva::front
