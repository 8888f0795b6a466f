#pragma once

#include "engine/widgets/picture.h"
#include "net/records.h"

// The row of a puzzle instance, in every list of them.
class InstanceEntry : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    enum class Type { Playing, Invitation, Open };

    SCENE_WIDGET(Label, button1)
    SCENE_WIDGET(Label, button2)
    SCENE_WIDGET(Element, removeButton)
    SCENE_WIDGET(Label, titleText)
    SCENE_WIDGET(Label, textLine1)
    SCENE_WIDGET(Label, textLine2)
    SCENE_WIDGET(Label, textLine3)
    SCENE_REF(Picture, thumbnailImage)
    VIEW_STATE(double, aspectRatio, 1)

    void Init(const InstancePtr& instance, Type listType);
    // Shows this record's values, without keeping the record.
    void UpdateInfo(const InstancePtr& instance);
    // How many are playing an open puzzle now.
    void SetPlayerCount(int count);

    int instanceID = 0;

public slots:
    void OnClick_Button1();
    void OnClick_Button2();
    void OnClick_Remove();

protected:
    void OnEnable() override;

private:
    // Gives the seconds after which the row must be rewritten, if ever.
    std::optional<int> UpdateInfo(const PuzzleInstanceInfo& instance, const PuzzleInfo& puzzle);
    void UpdateButtons(const PuzzleInstanceInfo& instance, const PuzzleInfo& puzzle);
    void UpdatePlayerCountLine();
    void DisplayThumbnail();
    Task UpdateContinuously();

    bool ShowsResult() const { return type == Type::Playing && isComplete; }

    Type type = Type::Playing;
    InstancePtr instanceInfo;
    PuzzlePtr puzzleInfo;
    int puzzleID = 0;
    bool isComplete = false;
    int playerCount = 0;
};
