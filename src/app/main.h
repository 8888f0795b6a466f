// Main is the application's hub and the root of its scene. Its state is the structs that it inherits, each defined
// by the folder that owns it. Its methods are grouped by job, and each group names the file that defines it.
#pragma once

#include <map>

#include "app/account.h"
#include "app/custom_log_handler.h"
#include "app/languages.h"
#include "app/navigation.h"
#include "app/screen_layout.h"
#include "engine/widgets/widget.h"
#include "net/catalogue.h"
#include "net/image_cache.h"
#include "play/open_puzzle.h"
#include "social/open_workshop.h"
#include "social/people.h"
#include "ui/requestor.h"

class InstanceEntry;
class Json;

class Main : public Widget,
             public RequestorListener,
             public Account,
             public Catalogue,
             public ImageCache,
             public LanguageChoice,
             public Navigation,
             public OpenPuzzle,
             public OpenWorkshop,
             public People {
    Q_OBJECT
    QML_ELEMENT

public:
    enum RequestorTasks {
        INACTIVE_REQUEST = 0,
        EXIT = 1,
        RATING_ENJOYING = 2,
        RATING_FEEDBACK = 3,
        RATING_RATE = 4,
        FEEDBACK = 7,
        REMOVE_PLAYER = 8,
    };

    static constexpr int CLIENT_VERSION = 13;
    static constexpr int SECONDS_PER_DAY = 86400;
    static constexpr int ACTIVE_TARGET_FRAMERATE = 40;
    static constexpr int INACTIVE_TARGET_FRAMERATE = 10;

    static inline Main* instance = nullptr;

    Main();
    ~Main() override;

    // ---- The shell ----

    SCENE_WIDGET(Element, loadingPage)
    SCENE_WIDGET(Label, loadingText)
    SCENE_PART(Notification, notification, "ui/notification.h")
    SCENE_PART(ProgressOverlay, progressOverlay, "ui/progress_overlay.h")

    // app/main.cpp
    Task Launch();
    void RequestorResponse(int task, int data, Requestor::RequestorButton result) override;
    Task SavePreferencesAfterDelay();

    // app/navigation.cpp
    VIEW_STATE(bool, boardIsDrawn, false)
    VIEW_STATE(bool, puzzleControlsShown, false)
    void NavigateToPage(Page newPage, bool back);
    void NavigateHome(bool back);
    Q_INVOKABLE void NavigateBack();
    QQuickItem* GetPageObject(Page wanted) const;
    void DeactivateAllPages();

    // app/menu.cpp
    SCENE_PART(SideMenu, menu, "ui/side_menu.h")
    SCENE_WIDGET(Label, usernameText)
    SCENE_WIDGET(Label, emailText)
    SCENE_WIDGET(Element, menuCustomPuzzles)
    SCENE_WIDGET(Element, menuExit)
    void SetUpMenu();
    Q_INVOKABLE void OpenMenu();
    Q_INVOKABLE void OnMenu_Home() { OpenFromMenu(Page::Home); }
    Q_INVOKABLE void OnMenu_Library() { OpenFromMenu(Page::Library); }
    Q_INVOKABLE void OnMenu_MyPuzzles() { OpenFromMenu(Page::MyPuzzles); }
    Q_INVOKABLE void OnMenu_Join() { OpenFromMenu(Page::Join); }
    Q_INVOKABLE void OnMenu_Workshops() { OpenFromMenu(Page::Workshops); }
    Q_INVOKABLE void OnMenu_CustomPuzzles() { OpenFromMenu(Page::CustomPuzzles); }
    Q_INVOKABLE void OnMenu_OpenPuzzles() { OpenFromMenu(Page::OpenPuzzles); }
    Q_INVOKABLE void OnMenu_Stats() { OpenFromMenu(Page::Stats); }
    Q_INVOKABLE void OnMenu_Music() { OpenFromMenu(Page::Radio); }
    Q_INVOKABLE void OnMenu_Settings() { OpenFromMenu(Page::Settings); }
    Q_INVOKABLE void OnMenu_Help() { OpenFromMenu(Page::Help); }
    Q_INVOKABLE void OnMenu_Exit();
    Q_INVOKABLE void OnClick_Friends() { NavigateToPage(Page::Friends, false); }
    Q_INVOKABLE void OnClick_Music() { NavigateToPage(Page::Radio, false); }
    Q_INVOKABLE void OnClick_Info() { NavigateToPage(Page::Info, false); }
    Q_INVOKABLE void OnClick_Help() { NavigateToPage(Page::Help, false); }
    void Exit();

    // app/screen_layout.cpp
    SCENE_WIDGET(Element, cutoutCover)
    VIEW_STATE(double, scaleFactor, 1)
    VIEW_STATE(bool, topCutout, false)
    VIEW_STATE(QString, adminInfoText, "")
    void SetScale();
    void ResolutionChanged();
    void AddResolutionChangedListener(ResolutionChangedListener* listener);
    void AdjustForCutouts();
    void ApplyStoredScreenMode();
    void ToggleFullscreen();

    // ui/layout_helpers.cpp
    static void ClearList(RowList list);

    // ---- The service ----

    static constexpr double RETRY_DELAY = 10;
    static constexpr double REFRESH_CONNECTION_PERIOD = SECONDS_PER_DAY;
    static constexpr double INACTIVE_PERIOD_TO_PING = 30;

    static inline QString baseUrl;  // Ends with a slash.

    // net/bootstrap.cpp
    void Connect();
    void RefreshConnection();

    // net/link_loss.cpp
    void DisconnectEventReceived();

    // ---- Browsing ----

    SCENE_PART(LibraryPage, libraryPage, "pages/library_page.h")
    SCENE_PART(MyPuzzlesPage, myPuzzlesPage, "pages/my_puzzles_page.h")
    SCENE_PART(StartPage, startPage, "pages/start_page.h")

    // pages/browsing.cpp
    void PopulateUI();
    void OpenStartPage(int puzzleID);
    static InstanceEntry* FindInstanceInList(int instanceID, RowList list);
    static void RemoveInstanceFromList(int instanceID, RowList list);

    // ---- Playing ----

    // ---- Voice ----

    // ---- People ----

    SCENE_PART(PlayerList, playerList, "social/player_list.h")
    SCENE_PART(ChatPanel, chatPanel, "social/chat_panel.h")
    SCENE_PART(FriendsPage, friendsPage, "social/friends_page.h")
    SCENE_PART(JoinPage, joinPage, "social/join_page.h")
    SCENE_PART(OpenPuzzlesPage, openPuzzlesPage, "pages/open_puzzles_page.h")

    // social/chat_panel.cpp
    Q_INVOKABLE void OnClick_Chat();

    // social/friends_page.cpp
    static void AddFriend(int userID, const QString& username);
    bool IsPuzzleHost() const;
    bool MayRemovePlayers() const;
    void ConfirmRemovePlayer(int playerID, const QString& name);

    // social/invitations_sent.cpp
    // Tells the puzzle's members that it was accepted, declined or withdrawn.
    static void AnnounceInvitationEnded(int instanceID, int invitedID);
    void TargetInvitationSentEventReceived(const Json& event);
    void TargetInvitationCancelledEventReceived(const Json& event);

    // social/invitations_received.cpp
    InstancePtr GetInvitation(int instanceID) const;
    void InvitationSentEventReceived(const Json& event);
    void InvitationCancelledEventReceived(const Json& event);
    Task InvitationReceived(int instanceID, QString senderName);

    // ---- Workshops ----

    // ---- The user's own pages ----

    // ---- Music ----

    SCENE_PART(RadioPage, radioPage, "music/radio_page.h")

protected:
    void Update() override;
    void OnQuit() override;

private:
    // app/main.cpp
    void WatchScreenSize();
    void AdaptFrameRate();
    void HandleShortcuts();

    // app/navigation.cpp
    void ShowAndSlide(Page newPage, bool back);
    void ShowPage(Page shown);
    void Slide(Page sliding, TransitionType type, TransitionDir dir, bool deactivate);
    void CancelPageTasks(Page settled);
    Task BlankCameraAfterDelay();

    // app/menu.cpp
    void OpenFromMenu(Page chosen);

    // net/bootstrap.cpp
    Task Bootstrap();
    bool TakeInBootstrap(const Json& reply);
    void FinishBootstrap();

    TaskHandle bootstrap;

    std::unique_ptr<CustomLogHandler> customLogHandler;
    double prevUserActiveTime = 0;

    std::multimap<Page, TaskHandle> pageTasks;  // Slides and delayed hides.
    TaskHandle cameraBlanking;

    QSize laidOutScreenSize;
    std::vector<ResolutionChangedListener*> resolutionChangedListeners;
};
