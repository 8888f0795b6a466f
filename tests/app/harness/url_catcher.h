// Takes the addresses that the app would open in the desktop's browser or mail program, while it exists.
#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

class UrlCatcher : public QObject {
    Q_OBJECT

public:
    UrlCatcher() {
        for (const char* scheme : SCHEMES) QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    ~UrlCatcher() override {
        for (const char* scheme : SCHEMES) QDesktopServices::unsetUrlHandler(scheme);
    }

    QStringList opened;

public slots:
    void Open(const QUrl& url) { opened += url.toString(); }

private:
    static constexpr const char* SCHEMES[] = {"http", "https", "mailto"};
};
