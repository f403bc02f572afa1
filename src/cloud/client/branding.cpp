/*
 * The mobile tab title is the fixed text "Mobile".
 */
#include "cloud/client/branding.h"

const QString Branding::MobileBrand = QStringLiteral("Mobile");
