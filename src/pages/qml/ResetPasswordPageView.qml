import Interlock
import QtQuick

ResetPasswordPage {
    id: page

    emailInput: email.input
    height: parent.height
    objectName: "resetPasswordPage"
    usernameInput: username.input
    visible: false
    width: parent.width

    FormFrame {
        action: qsTrId("Account/reset_password")
        introduction: qsTrId("Account/reset_password_introduction")
        title: action
        onBack: page.OnClick_Back()
        onSubmitted: page.OnClick_ResetPassword()

        Field {
            id: username

            label: qsTrId("Account/username")
            name: "username"
            onAccepted: page.OnClick_ResetPassword()
        }
        Field {
            id: email

            label: qsTrId("Account/email")
            name: "email"
            onAccepted: page.OnClick_ResetPassword()
        }
    }
}
