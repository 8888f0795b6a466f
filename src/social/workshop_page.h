#pragma once

#include "net/records.h"
#include "ui/requestor.h"

class BreakoutPuzzleEntry;
class Json;
class PlayerList;
class WorkshopMemberEntry;

// The lobby of the current workshop. Everyone sees its title, its members and the way into their breakout room; the
// host also has the panel from which the workshop is run. Whatever the host changes reaches every screen, the host's
// too, only when its group event comes back from the game server.
class WorkshopPage : public Widget, public RequestorListener {
    Q_OBJECT
    QML_ELEMENT

public:
    enum RequestorTasks { EXIT_WORKSHOP = 0 };

    static constexpr int MAX_TITLE_LENGTH = 200;  // In UTF-16 units.
    static constexpr int CANDIDATE_MAX_AGE = 7 * 86400;

    static inline WorkshopPage* instance = nullptr;

    SCENE_WIDGET(Label, titleText)
    SCENE_WIDGET(Element, adminPanel)
    SCENE_WIDGET(Label, joinCodeText)
    SCENE_WIDGET(Label, assignButtonText)
    SCENE_WIDGET(Label, openCloseButtonText)
    SCENE_WIDGET(InputField, titleInput)
    SCENE_WIDGET(InputField, messageInput)
    SCENE_WIDGET(RowList, breakoutCandidatesContent)
    SCENE_WIDGET(RowList, breakoutPuzzlesContent)
    SCENE_WIDGET(RowList, membersContent)
    SCENE_WIDGET(Element, breakoutCandidatesEmptyMessage)
    SCENE_WIDGET(Element, breakoutPuzzlesEmptyMessage)
    SCENE_WIDGET(Element, membersEmptyMessage)
    SCENE_WIDGET(Element, membersHeader)
    SCENE_WIDGET(Element, breakoutPuzzlesControls)
    SCENE_WIDGET(Element, membersControls)
    SCENE_WIDGET(Element, enterBreakoutButton)
    SCENE_PART(PlayerList, workshopPlayerList, "social/player_list.h")
    SCENE_REF(QQmlComponent, breakoutCandidateTemplate)
    SCENE_REF(QQmlComponent, breakoutPuzzleTemplate)
    SCENE_REF(QQmlComponent, memberTemplate)

    WorkshopPage() { instance = this; }

    // Fills the page for the workshop just joined. Coming back from a room shows it as it was left.
    void Init();

    // social/workshop_page.cpp: what the host changes, and what everyone hears of it
    // Ends with whether the service took the change; a refusal has been explained.
    TaskOf<bool> ModifyWorkshop(QString command, int intVal, QString stringVal);
    Task ChangeTitle(QString title);
    Task OpenOrCloseBreakouts(bool open);
    void UpdateOpenCloseButton();
    void UpdateEmptyMessages();
    void MessageEventReceived(const Json& event);
    void ChangeTitleEventReceived(const Json& event);
    void BreakoutsOpenOrCloseEventReceived(const Json& event);
    void RequestorResponse(int task, int data, Requestor::RequestorButton result) override;

    // social/breakout_rooms.cpp: the host's rooms and members
    void AddBreakoutCandidateEntry(const InstancePtr& instance);
    void AddBreakoutPuzzleEntry(const InstancePtr& instance, int roomNumber);
    void CompileBreakoutPuzzleList();
    void UpdateMembersList();
    void AddMemberEntry(int userID, bool inPuzzle);
    void UpdateBreakoutPuzzleEntries();
    BreakoutPuzzleEntry* GetBreakoutPuzzleEntry(int instanceID) const;
    WorkshopMemberEntry* GetWorkshopMemberEntry(int userID) const;
    int GetNumSelectedBreakoutPuzzles() const;
    void BreakoutPuzzleSelectionModified() { UpdateAssignButtonText(); }
    void UpdateAssignButtonText();
    void AddBreakoutPuzzle(int instanceID);
    // NO_ROOM takes the member out of every room.
    void SetBreakoutPuzzle(int userID, int instanceID, bool updateDropdown);
    Task AssignBreakoutPuzzles();
    void AdminJoinBreakout(int instanceID);

    // social/breakout_rooms.cpp: every member
    void UpdateEnterBreakoutButton();
    void SetBreakoutPuzzleEventReceived(const Json& event);
    void PuzzleProgressEventReceived(const Json& event);
    void ProgressHandler(float before, float after, int numPiecesPlaced);

    QStringList breakoutPuzzleList;  // No room, then a choice for each room.
    // The term of what the lobby tells a member, which follows the rooms.
    VIEW_STATE(QString, memberHint, "Workshop Page/lobby_hint")

public slots:
    void OnClick_Back();
    void OnEndEdit_Title();
    void OnClick_SendMessageButton();
    void OnClick_OpenCloseButton();
    void OnClick_SelectAllBreakoutPuzzles();
    void OnClick_SelectNoneBreakoutPuzzles();
    void OnClick_AssignButton();
    void OnClick_EnterBreakout();

private:
    void FillHostPanel();
    Task MakeRoom(int instanceID);
    Task AssignRoom(int userID, int instanceID, bool updateDropdown);
    // The host's event, or nothing: members cannot speak for the host.
    bool IsFromHost(const Json& event) const;
};
