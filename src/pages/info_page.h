#pragma once

#include "ui/sub_page.h"

// One member of the open puzzle, with the connections they made.
class PlayerConnectionsEntry : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    SCENE_WIDGET(Label, usernameText)
    SCENE_WIDGET(Label, connectionsText)

    void Init(int userID, int connections, int totalConnections);
    int GetNumConectionsMade() const { return numConnectionsMade; }

    int numConnectionsMade = 0;
};

// The open puzzle: its description and link, how far it has come, who started it, and what each member has done.
// It is rebuilt from the records and the board at each showing.
class InfoPage : public SubPage {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr const char* LINK_ID = "link";

    static inline InfoPage* instance = nullptr;

    SCENE_WIDGET(Label, statsText)
    SCENE_WIDGET(Label, titleText)
    SCENE_WIDGET(Label, descText)
    SCENE_WIDGET(Label, linkText)
    SCENE_WIDGET(Element, infoPanel)
    SCENE_WIDGET(RowList, connectionsContent)
    SCENE_WIDGET(ScrollView, scrollRect)
    SCENE_REF(QQmlComponent, playerConnectionsEntryTemplate)

    InfoPage() { instance = this; }

    void Init();
    // The row goes before the first one with no more connections than it.
    void AddEntry(int userID, int connections, int totalConnections);

    QString link_url;

public slots:
    // Given the link under the pointer, if any.
    void OnPointerDown(const QString& link);

protected:
    void OnEnable() override;
};
