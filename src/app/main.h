// Main is the application's hub and the root of its scene. Its state is the structs that it inherits, each defined
// by the folder that owns it. Its methods are grouped by job, and each group names the file that defines it.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>

#include "app/account.h"
#include "app/custom_log_handler.h"
#include "app/languages.h"
#include "app/navigation.h"
#include "app/screen_layout.h"
#include "board/board_host.h"
#include "board/consistant_random.h"
#include "engine/widgets/widget.h"
#include "net/catalogue.h"
#include "net/image_cache.h"
#include "play/open_puzzle.h"
#include "play/voice_state.h"
#include "social/open_workshop.h"
#include "social/people.h"
#include "ui/requestor.h"

class InstanceEntry;
class Json;
struct DropResult;
struct NewPuzzleOptions;
// Can be declared without its values, because a scoped enum has the underlying type int unless
// told otherwise.
enum class SortType;

// Widget has to stay the first base, because moc expects the QObject side of a multiple
// inheritance there. The state structs are public bases, so their fields, such as navigationStack,
// are used as if they were Main's own, both here and by code that goes through `instance`.
class Main : public Widget,
             public BoardHost,
             public RequestorListener,
             public Account,
             public Catalogue,
             public ImageCache,
             public LanguageChoice,
             public Navigation,
             public OpenPuzzle,
             public OpenWorkshop,
             public People,
             public VoiceState {
    Q_OBJECT
    QML_ELEMENT

public:
    // Names the question that a requestor puts to the user. The value comes back as `task` in
    // RequestorResponse, which picks the reaction by it, so no two questions may share a number.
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
    // Also the unit of longer periods: the pause between rating requests is 7 * 86400 = 604800
    // seconds.
    static constexpr int SECONDS_PER_DAY = 86400;
    // In frames per second, set by Launch and again at the first input after an idle time.
    // AdaptFrameRate recognises its own settings by comparing with this and the idle rate, and
    // leaves other rates as they are.
    static constexpr int ACTIVE_TARGET_FRAMERATE = 40;
    // Used after 15 seconds without input, and only while no puzzle is open, because Update skips
    // the adaptation during play.
    static constexpr int INACTIVE_TARGET_FRAMERATE = 10;

    // Set by the constructor and cleared by the destructor, so it is null before and after Main's
    // life. Only one Main may exist at a time, since a second would take the pointer over.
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
    // `data` belongs to the question: for REMOVE_PLAYER it is the ID of the player to remove.
    void RequestorResponse(int task, int data, Requestor::RequestorButton result) override;
    Task SavePreferencesAfterDelay();

    // app/navigation.cpp
    VIEW_STATE(bool, boardIsDrawn, false)
    VIEW_STATE(bool, puzzleControlsShown, false)
    void NavigateToPage(Page newPage, bool back);
    // Leads to My Puzzles if at least one puzzle is in progress, and to the library otherwise.
    // Navigating to Page::None ends up here too.
    void NavigateHome(bool back);
    // On the puzzle page this leaves the puzzle through ExitPuzzle. Elsewhere it drops the current
    // page from the stack and slides back to the one beneath, or goes home when none is left.
    Q_INVOKABLE void NavigateBack();
    // Gives null for a page that its switch does not list. Puzzle is one of these, as its controls
    // follow puzzleControlsShown instead, so callers have to check the result.
    QQuickItem* GetPageObject(Page wanted) const;
    // Also stops the slides and delayed hides that are pending for the pages, so that none of them
    // acts on a page later.
    void DeactivateAllPages();

    // app/menu.cpp
    SCENE_PART(SideMenu, menu, "ui/side_menu.h")
    SCENE_WIDGET(Label, usernameText)
    SCENE_WIDGET(Label, emailText)
    SCENE_WIDGET(Element, menuCustomPuzzles)
    SCENE_WIDGET(Element, homeMenuCustomPuzzles)
    SCENE_WIDGET(Element, menuExit)
    void SetUpMenu();
    Q_INVOKABLE void OpenMenu();
    // The menu's entries go through OpenFromMenu, which closes the menu before it navigates.
    // Q_INVOKABLE lets QML call them by name, so a rename here has to be made in the QML as well.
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
    // These buttons navigate directly, without closing the side menu as the OnMenu entries do.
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
    // Reached in two ways: from the window's screen change callback, and from Update when the size
    // differs from the last one seen. It may therefore run more than once for one change, and must
    // bear that.
    void ResolutionChanged();
    void AddResolutionChangedListener(ResolutionChangedListener* listener);
    void AdjustForCutouts();
    void ApplyStoredScreenMode();
    void ToggleFullscreen();

    // ui/layout_helpers.cpp
    static void ClearList(RowList list);

    // ---- The service ----

    static constexpr double RETRY_DELAY = 10;
    // In seconds: one day, 86400.
    static constexpr double REFRESH_CONNECTION_PERIOD = SECONDS_PER_DAY;
    // Handed to the network's KeepAlive in every frame.
    static constexpr double INACTIVE_PERIOD_TO_PING = 30;

    // A path is therefore appended without a slash of its own.
    static inline QString baseUrl;  // Ends with a slash.

    // net/bootstrap.cpp
    void Connect();
    void RefreshConnection();

    // ---- Browsing ----

    SCENE_PART(HomePage, homePage, "pages/home_page.h")
    SCENE_PART(LibraryPage, libraryPage, "pages/library_page.h")
    SCENE_PART(MyPuzzlesPage, myPuzzlesPage, "pages/my_puzzles_page.h")
    SCENE_PART(StartPage, startPage, "pages/start_page.h")
    SCENE_PART(CustomPuzzlesPage, customPuzzlesPage, "pages/custom_puzzles_page.h")

    // pages/browsing.cpp
    void PopulateUI();
    void OpenStartPage(int puzzleID);
    static InstanceEntry* FindInstanceInList(int instanceID, RowList list);
    static void RemoveInstanceFromList(int instanceID, RowList list);

    // ---- Playing ----

    static constexpr double ATTEMPT_JOIN_MAX_WAIT = 20;

    SCENE_PART(VDKJigsaw, jigsaw, "play/vdk_jigsaw.h")
    SCENE_PART(Tutorial, tutorial, "pages/tutorial.h")
    VIEW_STATE(bool, developerButtonShown, false)
    bool IsPuzzleOpen() const { return puzzleInstance && PageIsInNavigationStack(Page::Puzzle); }

    // play/board_services.cpp
    SCENE_PART(WorldView, worldView, "engine/render/world_view.h")
    SCENE_WIDGET(Element, selectionBox)
    SCENE_WIDGET(RowList, reserveMarkerCanvas)
    SCENE_REF(QQmlComponent, reserveMarkerTemplate)
    VIEW_STATE(bool, selectModeOn, false)
    bool IsPuzzlePageShown() const override { return page == Page::Puzzle; }
    // The board asks for this and its neighbours through the BoardHost interface, so it can be
    // served without knowing Main.
    int LocalUserID() const override { return userID; }
    // Read from the list at each call, so it follows members who come and go, and is 0 while the
    // list is empty.
    int MemberCount() const override { return static_cast<int>(member_info_list.size()); }
    // The layout keeps the factor as a double, starting at 1; the board's interface takes a float.
    float UIScale() const override { return static_cast<float>(scaleFactor); }
    bool IsSelectModeOn() const override { return selectModeOn; }
    void SetSelectMode(bool on) override;
    Q_INVOKABLE void OnClick_Select();
    void ShowSelectionBox(Screen::Area area) override;
    void HideSelectionBox() override { selectionBox.Hide(); }
    void ShowNameTag(Piece* piece, const QString& name) override;
    void FadeNameTag(Piece* piece) override;
    // The stored colour of the mat, or the default one.
    static QColor GetMatColor();
    void SetMatColor(const QColor& color, bool store);

    // play/starting.cpp
    void StartPuzzle(const NewPuzzleOptions& options);
    void JoinPuzzleByCode(const QString& code);
    void JoinPuzzleByInvitation(int instanceID);
    void JoinPuzzleByWorkshop(int instanceID, int workshopID);
    void JoinOpenPuzzle(int instanceID);

    // play/join.cpp
    void JoinPuzzle(int instanceID, bool isNew);
    // The same for a task to wait for. Gives whether the puzzle was entered.
    TaskOf<bool> RunJoin(int instanceID, bool isNew);
    void RequestSaveStateEventReceived(const Json& event);
    void SaveStateCompleteEventReceived(const Json& event);

    // play/entering.cpp
    void PuzzleInit(const QImage& image, const QString& title, glm::ivec2 boardSize, int instanceID);

    // play/puzzle_box.cpp
    // Prints the box's faces, one a frame: the picture, the title, and the count and size of (columns, rows).
    Task SetupPuzzleBox(QImage image, QString title, glm::vec2 size);

    // play/asset_tools.cpp
    // Writes the outline atlas of every piece shape to the data directory.
    void GeneratePuzzlePieceAlpha();
    // Fits the low-detail shapes to the full ones, and logs the bounds of the full shapes.
    void ModifyJigsawLOD();

    // play/transmitting.cpp
    void ActivatePieceHandler(const Piece* piece, bool mainActivePiece);
    void DropActivePieceHandler(const Piece* piece, glm::vec3 dropVelocity, bool isPiece, const DropResult& result);
    void SortHandler(glm::vec3 markerPosition, SortType type, glm::vec3 color);
    void MoveGroupHandler(glm::vec3 offset, const std::vector<Piece*>& pieces);
    // To every other member, unless a user is named.
    void TransmitSelectedPieces(int recipientID);

    // play/remote_play.cpp
    void MoveEventReceived(const Json& event);
    void MoveGroupEventReceived(const Json& event);
    void SortEventReceived(const Json& event);
    void ReservePieceEventReceived(const Json& event);
    void UserSelectionStateEventReceived(const Json& event);

    // play/timer.cpp
    SCENE_WIDGET(Label, timer_text)
    SCENE_WIDGET(Label, debug_text)
    VIEW_STATE(bool, showFramerate, false)
    void PuzzleStarted();
    void DisplayElapsedTime();

    // play/saving.cpp
    QString StateFilePath(int instanceID) const;
    void SavePuzzleState(bool saveToServer);

    // play/leaving.cpp
    // Does nothing while no puzzle is open.
    void ExitPuzzle();

    // play/finishing.cpp
    SCENE_WIDGET(InputField, name_input)
    SCENE_WIDGET(InputField, comment_input)
    VIEW_STATE(bool, finishedPanelOpen, false)
    VIEW_STATE(bool, submitPanelOpen, false)
    VIEW_STATE(QString, finishedTime, "")
    VIEW_STATE(QString, return_button_text, "")
    void PuzzleFinished();
    void PuzzleFinishedEventReceived(const Json& event);
    Q_INVOKABLE void OnClick_Send();

    // play/members.cpp
    SCENE_WIDGET(Element, chatButton)
    void MembersEventReceived(const Json& message);
    void UserMuteStateEventReceived(const Json& event);
    void AddFriendEventReceived(const Json& event);
    Task RemovePlayer(int playerID);
    void TargetUserRemovedEventReceived(const Json& event);
    void UserRemovedEventReceived(const Json& event);

    // play/server_notices.cpp
    void ShowNotification(const QString& text, Page destination = Page::None);
    void AnnouncementEventReceived(const Json& message);
    void DisconnectEventReceived();
    void LoginOnAnotherDeviceEventReceived(const Json& message);

    // ---- Voice ----

    // play/voice_chat.cpp
    VIEW_STATE(bool, voiceMuted, false)
    VIEW_STATE(bool, puzzleMuteButtonShown, false)
    VIEW_STATE(bool, workshopMuteButtonShown, false)
    // Brings the voice channel and the chat and microphone buttons in line with where the user is, and with whom.
    void UpdateChatState();
    QString ShouldBeConnectedToVoiceChannel() const;
    Q_INVOKABLE void OnClick_Mute(bool notify);
    void ShareMuteState(int newcomerID) const;
    void SetUserLocalVoiceMuteState(int id, bool muted);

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
    // The name is taken by value because this is a coroutine: a reference could point to a string
    // that is gone once the task resumes after a wait.
    Task InvitationReceived(int instanceID, QString senderName);

    // ---- Workshops ----

    SCENE_PART(WorkshopsPage, workshopsPage, "social/workshops_page.h")
    SCENE_PART(WorkshopPage, workshopPage, "social/workshop_page.h")

    // social/workshop_joining.cpp
    // Makes the workshop of a service's reply the current one, and files the rooms that the user plays in.
    void TakeInWorkshop(const Json& json);
    WorkshopRecord* GetWorkshopRecord(int workshopID);
    // Enters the current workshop's group, and opens its lobby once the members are known.
    void JoinWorkshop();
    void ExitWorkshop();
    void GroupMembersEventReceived(const Json& message);

    // social/breakout_rooms.cpp
    static inline ConsistantRandom rng;
    // Shuffles in place, from the end to the front: each round swaps a drawn item into the last
    // open position, which is then final. It draws one number fewer than there are items from the
    // shared rng, so the result depends on that generator's state, and a further draw elsewhere
    // changes the orders that follow.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        // An empty list or one with a single item never enters the loop, and draws no number.
        for (int n = static_cast<int>(list.size()); n > 1;) {
            // Drawn before n is lowered, so that the item in the last open position can also stay
            // where it is. The index must lie from 0 to n - 1.
            const int k = rng.Next(n);
            --n;
            // With A, B, C and a draw of 0, n is 2 and the list becomes C, B, A. A draw of 1 in
            // the next round then leaves B in place, and the loop ends.
            std::swap(list[k], list[n]);
        }
    }

    // ---- The user's own pages ----

    SCENE_PART(SettingsPage, settingsPage, "pages/settings_page.h")
    SCENE_PART(LogInPage, logInPage, "pages/account_pages.h")
    SCENE_PART(CreateAccountPage, createAccountPage, "pages/account_pages.h")
    SCENE_PART(ResetPasswordPage, resetPasswordPage, "pages/account_pages.h")
    SCENE_PART(ChangePasswordPage, changePasswordPage, "pages/account_pages.h")
    SCENE_PART(StatsPage, statsPage, "pages/stats_page.h")
    SCENE_PART(InfoPage, infoPage, "pages/info_page.h")
    SCENE_PART(HelpPage, helpPage, "pages/help_page.h")

    // pages/tutorial.cpp
    void TutorialCompleted();
    void TermsAccepted();

    // pages/settings_page.cpp
    // Asks the service for the name, then shows it everywhere or explains the refusal.
    TaskOf<struct ApiReply> RequestUsername(QString name);
    static void SetUsername(int id, const QString& name);

    // pages/opinions.cpp
    static constexpr int DAYS_BETWEEN_RATING_REQUESTS = 7 * SECONDS_PER_DAY;  // In seconds.
    Task RequestFeedback();
    Task AttemptRequestRatingAfterDelay();
    void RequestRating();

    // ---- Music ----

    SCENE_PART(RadioPage, radioPage, "music/radio_page.h")

protected:
    // Runs the work of each frame, partly depending on whether a puzzle is open: then the
    // inactivity watch and the periodic save run, otherwise the frame rate is adapted.
    void Update() override;
    // Called with true when the app is paused, which saves on the device, and with false when it
    // resumes, which may leave the puzzle if that comes too late.
    void OnPause(bool paused) override;
    void OnQuit() override;

private:
    // app/main.cpp
    void WatchScreenSize();
    // Any touch, a held left mouse button or a turn of the wheel counts as activity; keys and mere
    // mouse movement do not.
    void AdaptFrameRate();
    void HandleShortcuts();

    // app/navigation.cpp
    void ShowAndSlide(Page newPage, bool back);
    // Hides the page before showing it, so that even one that is still visible goes through a
    // fresh opening.
    void ShowPage(Page shown);
    // With `deactivate` the page is hidden at the end of the slide and put back to x = 0; without
    // it, it stays visible at the slide's end position.
    void Slide(Page sliding, TransitionType type, TransitionDir dir, bool deactivate);
    // Stops everything pending for the page and puts it at x = 0, where a slide that was cut short
    // would not have left it.
    void CancelPageTasks(Page settled);
    // Its handle is kept in cameraBlanking, so that the next navigation can stop it before the
    // board disappears.
    Task BlankCameraAfterDelay();

    // play/voice_chat.cpp
    static void RequestMicrophonePermission();
    // A list with a single entry is no company. The workshop is tested first, so entries left in
    // the list do not count without one.
    bool WorkshopHasCompany() const { return workshop && workshop_member_info_list.size() > 1; }
    void ConnectToVoice(const QString& channel);
    void BeginVoiceLogin();
    void ConnectToVoiceChannel(QString channel);
    void LeaveVoiceChannel();
    void DisconnectFromVoice();
    void RunVoice();
    void UpdateVoiceStatus();
    void ShutDownVoice();
    void OnVoiceParticipantAdded(const class VoiceParticipant& participant);
    void OnVoiceParticipantValueUpdated(const VoiceParticipant& participant, const QString& property);

    // app/menu.cpp
    void OpenFromMenu(Page chosen);

    // pages/opinions.cpp
    void SeedRatingRequestTime();
    // After a puzzle has been left.
    void CountPuzzlePlayed();
    // Gets the answers to the three rating questions and to the feedback question, passed on by
    // RequestorResponse.
    void AnswerOpinionQuestion(int task, Requestor::RequestorButton result);

    // social/workshop_joining.cpp
    Task RunWorkshopJoin();

    // net/bootstrap.cpp
    void WatchOwnServer();
    Task Bootstrap();
    bool TakeInBootstrap(const Json& reply);
    void FinishBootstrap();

    // play/board_services.cpp
    void SetUpBoard();

    // play/join.cpp
    double BeginJoin(int instanceID);
    void EndJoin(double token, bool entered);
    TaskOf<bool> ShakeHands(InstancePtr joined, double token);
    Task RequestHandOver(int instanceID, double token);
    void SendJoinGame();
    // Called in every frame, whether or not a puzzle is open, so it has to find out by itself if
    // there is anything to do.
    void RejoinGameIfNeeded();
    void LeaveGame();

    // play/entering.cpp
    TaskOf<bool> PlayPuzzle(PuzzlePtr puzzle, InstancePtr played, bool isNew, double token);
    void BuildBoard(const QImage& image, const PuzzleInfo& puzzle, const PuzzleInstanceInfo& played);
    void PreparePlay();

    // play/transmitting.cpp
    bool IsPlayingWithOthers() const;

    // play/remote_play.cpp
    bool ConcernsOpenBoard(const Json& event) const;
    // `apply` is a member of Main that takes the event, such as ApplyMove or ApplySort, so one
    // decision between now and later can serve different kinds of board events.
    void ApplyOrQueue(const Json& event, void (Main::*apply)(const Json&));
    void ApplyMove(const Json& event);
    void ApplyGroupMove(const Json& event);
    void ApplySort(const Json& event);
    void ApplyReservation(const Json& event);
    void ApplySelection(const Json& event);
    void ProcessQueuedEvents();
    void DiscardQueuedBoardEvents();

    // play/timer.cpp
    void UpdateTimer();
    // Called in each frame while showFramerate is on.
    void DisplayFrameRate();

    // play/saving.cpp
    Task SavePuzzleStateToServer(InstancePtr saved, QString state);
    void ResetNextRemoteSaveTime();
    // Called in every frame of an open puzzle, so it must itself keep the time between two saves.
    void SavePeriodically();
    // Used on pause and on quitting. It is a plain function and not a task, since no further frame
    // may come in which a task could go on.
    void SaveOnDeviceNow();

    // play/leaving.cpp
    void RecordVisit();
    void NavigateOutOfPuzzle();
    // Called in every frame of an open puzzle. An answer to the inactivity question sets
    // puzzleActiveTime anew.
    void WatchForInactivity();
    // Called on resuming only, after OnPause has noted the time of the pause in paused_time.
    void LeaveIfResumedLate();

    // play/finishing.cpp
    Task ShowFinishedPanelAfterDelay();
    Task SendAndRedirect();

    // play/members.cpp
    InstancePtr CurrentInstance() const;  // The one that is open, or being joined.
    bool TakesPart(int playerID) const;
    bool IsFromFellowPlayer(const Json& event) const;
    void WelcomeNewcomer(int newcomerID);
    void AnnounceMemberChange(const std::vector<UserInfo>& previous);
    void ForgetPlayer(int playerID);

    TaskHandle bootstrap;

    // Null until Launch creates it. Its constructor takes over the log and its destructor gives it
    // back to the previous handler.
    std::unique_ptr<CustomLogHandler> customLogHandler;
    // Real clock time of the last input that AdaptFrameRate saw. Launch sets it first, and it
    // stands still while a puzzle is open.
    double prevUserActiveTime = 0;

    // A multimap, because one page can have a slide and a delayed hide at the same time. Handles
    // of finished tasks stay in it until CancelPageTasks takes them out.
    std::multimap<Page, TaskHandle> pageTasks;  // Slides and delayed hides.
    // The pending end of drawing the board, if a page other than Puzzle or Friends was opened.
    TaskHandle cameraBlanking;

    // Invalid at first, so the first Update lays the screen out.
    QSize laidOutScreenSize;
    // Plain pointers that are not owned here, so a listener has to live as long as it is listed.
    std::vector<ResolutionChangedListener*> resolutionChangedListeners;
};
