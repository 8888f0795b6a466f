/*
 * Declares the page's two lists of rows and the calls that keep them current. Populate builds both
 * afresh, the show more slots lengthen one of them, and the reports from play touch single rows.
 * Nothing here stores the instances themselves: they come from Main, and the rows are the only
 * record of what is shown.
 */
#pragma once

#include "net/records.h"
#include "ui/requestor.h"

// The user's own instances, in progress and completed, the most recently played first.
class MyPuzzlesPage : public Widget, public RequestorListener {
    Q_OBJECT
    QML_ELEMENT

public:
    // Tells RequestorResponse which question was answered.
    enum RequestorTasks { REMOVE_INSTANCE };

    static constexpr int INITIAL_LIST_SIZE = 4;
    static constexpr int LIST_INCREASE_AMOUNT = 8;

    static inline MyPuzzlesPage* instance = nullptr;

    SCENE_WIDGET(Element, inProgressPanel)
    SCENE_WIDGET(Element, completedPanel)
    SCENE_WIDGET(Element, showMoreInProgressPanel)
    SCENE_WIDGET(Element, showMoreCompletePanel)
    SCENE_WIDGET(RowList, inProgressContent)
    SCENE_WIDGET(RowList, completedContent)
    SCENE_REF(QQmlComponent, rowTemplate)

    MyPuzzlesPage() { instance = this; }

    void Populate();

    // What play reports, to keep the rows current.
    void RecordPuzzlePlayed(const InstancePtr& played);
    // Moves the row from the list in progress to the top of the completed one, or rewrites it if
    // it is already there.
    void RecordPuzzleFinished(const InstancePtr& finished);
    // Rewrites the row where it stands, and does nothing if there is none.
    void UpdateInProgressEntry(const InstancePtr& changed);
    void RemoveEntry(int instanceID);

    // Both counts cover the rows shown, which may be fewer than the user's instances.
    int GetNumPuzzlesInProgress() const { return inProgressContent.Count(); }
    int GetNumPuzzlesCompleted() const { return completedContent.Count(); }

    void OnClick_RemoveInstance(int instanceID);
    void RequestorResponse(int task, int data, Requestor::RequestorButton result) override;

public slots:
    void OnClick_ShowMoreInProgress() { ShowMore(false, LIST_INCREASE_AMOUNT); }
    void OnClick_ShowMoreComplete() { ShowMore(true, LIST_INCREASE_AMOUNT); }
    void OnClick_GoToLibrary();

protected:
    void OnEnable() override;

private:
    void ShowMore(bool completed, int numToAdd);
    // ShowMore leaves the index at its default to add rows in sorted order, while MoveToTopOf
    // passes 0.
    void AddEntry(const InstancePtr& added, RowList list, int index = -1);
    void MoveToTopOf(RowList list, const InstancePtr& moved);
    void ShowOnlyPopulatedLists();
    Task RemoveInstance(int instanceID);
};
