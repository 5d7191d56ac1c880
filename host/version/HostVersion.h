#pragma once

#include <QString>

// The fields of the program's version block. On Windows they are also compiled into the
// executable's resource; everywhere the application reads them through hostVersionBlock().
struct HostVersionBlock {
    QString fileVersion;
    QString productVersion; // "1.0.11+111"
    QString companyName;
    QString fileDescription;
    QString internalName;
    QString productName;
    QString originalFilename;

    // The part of ProductVersion before "+": what requests carry as "appversion".
    QString appVersion() const { return productVersion.section(QLatin1Char('+'), 0, 0); }
    // The part after "+".
    QString buildNumber() const { return productVersion.section(QLatin1Char('+'), 1); }
};

const HostVersionBlock& hostVersionBlock();
