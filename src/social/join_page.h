#pragma once

#include "app/navigation.h"
#include "net/records.h"
#include "ui/requestor.h"

// The way into somebody else's puzzle: by its code, or by one of the invitations that the user has received.
class JoinPage : public Widget, public RequestorListener {
    Q_OBJECT
    QML_ELEMENT

public:
    enum RequestorTasks { REMOVE_INVITATION };

    static constexpr int INITIAL_LIST_SIZE = 4;
    static constexpr int LIST_INCREASE_AMOUNT = 8;

    static inline JoinPage* instance = nullptr;

    SCENE_WIDGET(InputField, codeInput)
    SCENE_WIDGET(Element, invitationsPanel)
    SCENE_WIDGET(Element, showMoreInvitationsPanel)
    SCENE_WIDGET(RowList, invitationsContent)
    SCENE_REF(QQmlComponent, rowTemplate)

    JoinPage() { instance = this; }

    // Says in the dialog why a typed code, already trimmed, cannot be tried now.
    static bool CanTryCodeOrExplain(const QString& code);

    void Populate();
    // Of the rows, which may be fewer than the invitations.
    int GetNumInvitations() const { return invitationsContent.Count(); }
    // Forgets the invitation to that instance, and says whether there was one.
    bool InvitationCancelled(int instanceID);

    void OnClick_JoinByInvitation(int instanceID);
    void OnClick_RemoveInvitation(int instanceID);
    void RequestorResponse(int task, int data, Requestor::RequestorButton result) override;

public slots:
    void OnClick_JoinByCode();
    void OnClick_ShowMoreInvitations() { ShowMore(LIST_INCREASE_AMOUNT); }
    void OnClick_Back();

protected:
    void OnEnable() override;

private:
    void ShowMore(int numToAdd);
    void AddEntry(const InstancePtr& invitation);
    void RemoveInvitation(int instanceID);
    void ShowOnlyPopulatedLists();
    Task DeclineInvitation(int instanceID);

    Navigation::Page prevPage = Navigation::Page::None;
};
