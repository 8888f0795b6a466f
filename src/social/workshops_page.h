#pragma once

#include "app/navigation.h"
#include "net/records.h"
#include "ui/requestor.h"

struct ApiReply;

// One of the user's workshops, to be entered again.
class WorkshopEntry : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    SCENE_WIDGET(Label, titleText)
    SCENE_WIDGET(Label, infoText)

    void Init(const WorkshopRecord& record);

    int workshopID = 0;
    int creationTime = 0;

public slots:
    void OnClick_Enter();
};

// The workshops that the user has created or joined, newest first, and the ways into a new one.
class WorkshopsPage : public Widget, public RequestorListener {
    Q_OBJECT
    QML_ELEMENT

public:
    enum RequestorTasks { CREATE_WORKSHOP };

    static inline WorkshopsPage* instance = nullptr;

    SCENE_WIDGET(Element, workshopsPanel)
    SCENE_WIDGET(Element, hostWorkshopPanel)
    SCENE_WIDGET(RowList, workshopsContent)
    SCENE_WIDGET(InputField, codeInput)
    SCENE_REF(QQmlComponent, rowTemplate)

    WorkshopsPage() { instance = this; }

    void Populate();
    // At the top of the list.
    void AddEntry(const WorkshopRecord& record, RowList list);
    void ShowOnlyPopulatedLists();
    void UpdateWorkshopEntry(const WorkshopRecord& record);
    bool IsInWorkshopList(int workshopID) const;
    int GetNumWorkshops() const { return workshopsContent.Count(); }

    Task StartWorkshop();
    Task EnterWorkshop(int workshopID);
    Task JoinWorkshopByCode(QString code);

    void RequestorResponse(int task, int data, Requestor::RequestorButton result) override;

public slots:
    void OnClick_CreateWorkshop();
    void OnClick_JoinByCode();
    void OnClick_Back();

protected:
    void OnEnable() override;

private:
    // Takes in the workshop of a successful reply, lists it when asked to, and joins its group.
    void Enter(const ApiReply& reply, bool list);

    Navigation::Page prevPage = Navigation::Page::None;
};
