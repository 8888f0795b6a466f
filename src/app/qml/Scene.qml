import Interlock
import QtQuick

// The whole app, from the board at the bottom to the dialog on top. Every file of the scene knows it as `main`.
Main {
    id: main

    readonly property color backdrop: Theme.page

    anchors.fill: parent

    // The shell
    cutoutCover: cutoutCover
    emailText: menu.emailText
    loadingPage: loadingPage
    loadingText: loadingPage.label
    menu: menu
    homeMenuCustomPuzzles: homePage.customPuzzlesEntry
    menuCustomPuzzles: menu.customPuzzlesEntry
    menuExit: menu.exitEntry
    notification: notification
    progressOverlay: progressOverlay
    usernameText: menu.usernameText

    // Browsing
    homePage: homePage
    customPuzzlesPage: customPuzzlesPage
    libraryPage: libraryPage
    myPuzzlesPage: myPuzzlesPage
    startPage: startPage

    // Playing
    chatButton: puzzleControls.chatButton
    comment_input: puzzleControls.commentInput
    debug_text: puzzleControls.debugText
    jigsaw: puzzleControls.board
    name_input: puzzleControls.nameInput
    reserveMarkerCanvas: puzzleControls.markerCanvas
    reserveMarkerTemplate: ReserveMarkerView {}
    selectionBox: puzzleControls.selectionBox
    timer_text: puzzleControls.timerText
    tutorial: tutorial
    worldView: worldView

    // People
    chatPanel: chatPanel
    friendsPage: friendsPage
    joinPage: joinPage
    openPuzzlesPage: openPuzzlesPage
    playerList: playerList

    // Workshops
    workshopPage: workshopPage
    workshopsPage: workshopsPage

    // The user's own pages
    changePasswordPage: changePasswordPage
    createAccountPage: createAccountPage
    helpPage: helpPage
    logInPage: logInPage
    resetPasswordPage: resetPasswordPage
    settingsPage: settingsPage
    statsPage: statsPage
    infoPage: infoPage

    // Music
    radioPage: radioPage

    Binding {
        property: "scale"
        target: Theme
        value: main.scaleFactor
    }

    WorldView {
        id: worldView

        visible: main.boardIsDrawn
    }
    Item {
        id: canvas

        height: main.height / scale
        scale: main.scaleFactor
        transformOrigin: Item.TopLeft
        width: main.width / scale

        // The board's controls
        PuzzleControlsView {
            id: puzzleControls

            chatPanel: chatPanel
        }
        PlayerListView {
            id: playerList

            visible: main.puzzleControlsShown
            width: parent.width - 2 * x
            x: Theme.touchTarget + 2 * Theme.spacing
            y: main.topCutout ? Theme.cutoutHeight : 0
            onHeightChanged: chatPanel.Layout()
        }
        TutorialView {
            id: tutorial

            chat: chatPanel
        }

        Item {
            id: pages

            anchors.fill: parent
            anchors.topMargin: main.topCutout ? Theme.cutoutHeight : 0

            LoadingPageView { id: loadingPage }

            // Browsing
            HomePageView { id: homePage }
            LibraryPageView { id: libraryPage }
            MyPuzzlesPageView { id: myPuzzlesPage }
            StartPageView { id: startPage }
            CustomPuzzlesPageView { id: customPuzzlesPage }

            // People
            FriendsPageView { id: friendsPage }
            JoinPageView { id: joinPage }
            OpenPuzzlesPageView { id: openPuzzlesPage }

            // Workshops
            WorkshopsPageView { id: workshopsPage }
            WorkshopPageView { id: workshopPage }

            // The user's own pages
            SettingsPageView { id: settingsPage }
            CreateAccountPageView { id: createAccountPage }
            LogInPageView { id: logInPage }
            ResetPasswordPageView { id: resetPasswordPage }
            ChangePasswordPageView { id: changePasswordPage }
            StatsPageView { id: statsPage }
            InfoPageView { id: infoPage }
            HelpPageView { id: helpPage }

            // Music
            RadioPageView { id: radioPage }
        }

        // Panels over the board and the pages
        ChatPanelView { id: chatPanel }

        Rectangle {
            id: cutoutCover

            color: Theme.card
            height: Theme.cutoutHeight
            objectName: "cutoutCover"
            visible: false
            width: parent.width
        }
        SideMenuView { id: menu }
        IntroView {}

        // Dialogs

        NotificationView {
            id: notification

            chat: chatPanel
            tip: tutorial
        }
        // Opened by a tap on a name tag, which a banner may lie over.
        CtxtMenuView {}
        FeedbackRequestView {}
        ProgressOverlayView { id: progressOverlay }
        RequestorView {}
    }
}
