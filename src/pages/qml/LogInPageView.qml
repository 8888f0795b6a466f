import Interlock
import QtQuick

LogInPage {
    id: page

    height: parent.height
    objectName: "logInPage"
    passwordInput: password.input
    passwordMessage: password.error
    usernameInput: username.input
    usernameMessage: username.error
    visible: false
    width: parent.width

    FormFrame {
        action: qsTrId("Account/log_in")
        introduction: qsTrId("Account/log_in_introduction")
        title: action
        onBack: page.OnClick_Back()
        onSubmitted: page.OnClick_LogIn()

        Field {
            id: username

            label: qsTrId("Account/username")
            name: "username"
            reportsErrors: true
            onAccepted: page.OnClick_LogIn()
        }
        Field {
            id: password

            label: qsTrId("Account/password")
            name: "password"
            reportsErrors: true
            password: true
            onAccepted: page.OnClick_LogIn()
        }
        LinkButton {
            objectName: "forgotPassword"
            text: qsTrId("Account/forgot_password")
            onClicked: page.OnClick_ForgotPassword()
        }
    }
}
