#pragma once

#include "ui/sub_page.h"

// How to play, for the kind of device in hand, and a way to write to us.
class HelpPage : public SubPage {
    Q_OBJECT
    QML_ELEMENT

public:
    static inline HelpPage* instance = nullptr;

    // Parts of the page that only make sense with a mouse and keys, or only on a phone.
    SCENE_SETTING(QList<QQuickItem*>, desktopOnly, {})
    SCENE_SETTING(QList<QQuickItem*>, mobileOnly, {})
    VIEW_STATE(QString, supportAddress, "")

    HelpPage() { instance = this; }
    ~HelpPage() override;

    static QString ContactAddress();

public slots:
    void OnClick_ContactDeveloper();

protected:
    void OnStart() override;
};
