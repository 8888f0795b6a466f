// The rows of the host's panel in a workshop's lobby: recent puzzles that can become rooms, the rooms, and the
// members with the room that each is in.
#pragma once

#include "engine/widgets/picture.h"
#include "net/records.h"

// One of the host's recent puzzles, which the host may make a room of.
class BreakoutCandidateEntry : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    SCENE_WIDGET(Label, titleText)
    SCENE_WIDGET(Label, textLine1)
    SCENE_WIDGET(Label, textLine2)
    SCENE_WIDGET(Label, textLine3)
    SCENE_REF(Picture, thumbnailImage)
    VIEW_STATE(double, aspectRatio, 1)

    void Init(const InstancePtr& instance);
    void UpdateInfo(const InstancePtr& instance);
    void UpdateInfo(const InstancePtr& instance, const PuzzlePtr& puzzle);
    void DisplayThumbnail(const PuzzlePtr& puzzle);
    // How long ago the puzzle was started: within the hour, in hours, or its date after a day.
    static QString GetDateString(int serverTime);

    int instanceID = 0;
    int puzzleID = 0;
    InstancePtr instanceInfo;
    PuzzlePtr puzzleInfo;

public slots:
    void OnClick_AddButton();
};

// A room: who has been sent there, how many of them play now, and how far the puzzle is. The host selects rooms to
// deal the members over.
class BreakoutPuzzleEntry : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    SCENE_WIDGET(Label, titleText)
    SCENE_WIDGET(Label, textLine1)
    SCENE_WIDGET(Label, textLine2)
    SCENE_WIDGET(Label, textLine3)
    SCENE_WIDGET(Element, selectionOverlay)
    SCENE_REF(Picture, thumbnailImage)
    VIEW_STATE(double, aspectRatio, 1)

    void Init(const InstancePtr& instance, int roomNumber);
    // Reads the records again.
    void UpdateInfo();
    void UpdateInfo(const InstancePtr& instance, const PuzzlePtr& puzzle);
    void DisplayThumbnail(const PuzzlePtr& puzzle);
    void Select(bool notify);
    void Deselect(bool notify);

    int instanceID = 0;
    int puzzleID = 0;
    bool selected = false;
    int index = -1;  // The room number, from 1.
    InstancePtr instanceInfo;
    PuzzlePtr puzzleInfo;

public slots:
    void OnClick();
    void OnClick_JoinButton();
};

// A member other than the host, and the room that the host has sent them to.
class WorkshopMemberEntry : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    SCENE_WIDGET(Label, usernameText)
    SCENE_WIDGET(Dropdown, breakoutDropdown)

    void Init(int userID, bool inPuzzle);
    void UpdateBreakoutDropdown();
    // Without telling the host's choice handler.
    void UpdateBreakoutDropdownValue();
    void UpdateInfo(bool inPuzzle);
    // NO_ROOM for "None".
    int GetBreakoutInstanceID() const;

    int userID = 0;
    bool inPuzzle = false;

public slots:
    void OnChange_BreakoutPuzzle();
};
