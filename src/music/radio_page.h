/*
 * A sub-page that a static pointer exposes while it exists; enabling it asks the player to
 * initialize, which builds only once.
 */
#pragma once

#include "music/radio_player.h"
#include "ui/sub_page.h"

class RadioPage : public SubPage {
    Q_OBJECT
    QML_ELEMENT

public:
    static inline RadioPage* instance = nullptr;

    RadioPage() { instance = this; }
    ~RadioPage() override { instance = nullptr; }

    SCENE_REF(QZGUIRadioPlayer, radioPlayerGUI)

protected:
    void OnEnable() override {
        SubPage::OnEnable();
        radioPlayerGUI->Initialize();
    }
};
