#pragma once

#include <limits>

#include "app/navigation.h"
#include "engine/widgets/widget.h"
#include "net/records.h"

// The instances that anyone may join. The service lists them, and the game server says how many play in each.
class OpenPuzzlesPage : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr double UPDATE_PERIOD = 30;

    static inline OpenPuzzlesPage* instance = nullptr;

    SCENE_WIDGET(RowList, openPuzzlesContent)
    SCENE_REF(QQmlComponent, rowTemplate)
    // The service has answered, and has nothing to list.
    VIEW_STATE(bool, noneAreOpen, false)

    OpenPuzzlesPage() { instance = this; }

    // Asks for the list again, unless it did so within UPDATE_PERIOD.
    void Initialize();
    void PlayerCountsEventReceived(const Json& message);
    void OnClick_JoinOpenPuzzle(int instanceID);

public slots:
    void OnClick_Back();

protected:
    void OnEnable() override;
    void Update() override { Initialize(); }

private:
    Task UpdateOpenPuzzleList();
    void Populate();
    void AddEntry(const InstancePtr& listed);

    Navigation::Page prevPage = Navigation::Page::None;
    double prevUpdateTime = -std::numeric_limits<double>::infinity();
    std::vector<InstancePtr> openPuzzlesList;
};
