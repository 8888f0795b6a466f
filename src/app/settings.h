#pragma once

#include <QString>

// What is fixed for a run: the build's defaults, then settings.ini, then the command line.
struct Settings {
    static Settings& Current();

    // Takes over the keys that the file has, which are named as the fields are.
    void ReadFile(const QString& path);

    QString serviceUrl;  // Empty for the bundled server.
    QString voiceIssuer;
    QString voiceDomain;
    QString voiceServerUrl;
    QString voiceTokenKey;
    QString supportAddress;
    QString storeAddress;
    QString stationList;  // A file; empty for the built-in list.

    bool windowed = false;  // Whatever screen mode is stored.
};
