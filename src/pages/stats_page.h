#pragma once

#include <array>

#include "engine/widgets/widget.h"
#include "wire/json.h"

// One row of a leaderboard. The user's own row stands out.
class RankEntry : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    SCENE_WIDGET(Label, usernameText)
    SCENE_WIDGET(Label, rankText)
    SCENE_WIDGET(Label, valueText)
    SCENE_WIDGET(Element, backgroundImage)

    // The position counts from 0.
    void Init(int position, const QString& username, int id, int value);

    int userID = 0;
};

// The user's own counters, and the service's four leaderboards from "ranks.json". The boards are fetched at the first
// showing, then at most once in UPDATE_RANKS_INTERVAL unless the own counters have moved, and keep their rows in
// between.
class StatsPage : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr int INITIAL_LIST_SIZE = 10;
    static constexpr int LIST_INCREASE_AMOUNT = 20;
    static constexpr double UPDATE_RANKS_INTERVAL = 120;

    static inline StatsPage* instance = nullptr;

    SCENE_WIDGET(Label, userStatsTitleText)
    SCENE_WIDGET(Label, userStatsText)
    SCENE_WIDGET(Label, connectionsMonthlyTitleText)
    SCENE_WIDGET(Label, connectionsAllTimeTitleText)
    SCENE_WIDGET(Label, completedMonthlyTitleText)
    SCENE_WIDGET(Label, completedAllTimeTitleText)
    SCENE_WIDGET(RowList, connectionsMonthlyContent)
    SCENE_WIDGET(RowList, connectionsAllTimeContent)
    SCENE_WIDGET(RowList, completedMonthlyContent)
    SCENE_WIDGET(RowList, completedAllTimeContent)
    SCENE_WIDGET(ScrollView, scrollRect)
    SCENE_REF(QQmlComponent, rankEntryTemplate)
    SCENE_WIDGET(Element, showMoreConnectionsMonthlyButton)
    SCENE_WIDGET(Element, showMoreConnectionsAllTimeButton)
    SCENE_WIDGET(Element, showMoreCompletedMonthlyButton)
    SCENE_WIDGET(Element, showMoreCompletedAllTimeButton)

    StatsPage() { instance = this; }

    void Populate();
    Task UpdateRanks();
    // Adds the next batch of the board's rows: the first INITIAL_LIST_SIZE, then LIST_INCREASE_AMOUNT more each time.
    void FillRanksList(const Json& document, const char* key, RowList container, Element showMore);
    void AddEntry(int position, const QString& username, int id, int value, RowList container);

    double prevUpdateRanksTime = -1000000;  // Real time.
    Json resultJSON;                        // Missing until a fetch has succeeded.

public slots:
    void OnClick_ShowMoreConnectionsMonthly();
    void OnClick_ShowMoreConnectionsAllTime();
    void OnClick_ShowMoreCompletedMonthly();
    void OnClick_ShowMoreCompletedAllTime();

protected:
    void OnEnable() override { Populate(); }

private:
    struct Board {
        const char* key;
        const char* counterTerm;
        const char* periodTerm;
        Label title;
        RowList content;
        Element showMore;
    };

    // In the order in which they are filled.
    std::array<Board, 4> Boards() const;
    void ShowMore(int board);

    TaskHandle ranksFetch;
    // The own counters as the last fetch found them. Once play has moved them, the boards are due again, or they
    // would disagree with the counters beside them.
    std::array<int, 4> countersAtFetch{};
};
