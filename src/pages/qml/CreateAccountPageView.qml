import Interlock
import QtQuick

CreateAccountPage {
    id: page

    confirmPasswordInput: confirmation.input
    confirmPasswordMessage: confirmation.error
    emailInput: email.input
    emailMessage: email.error
    height: parent.height
    objectName: "createAccountPage"
    passwordInput: password.input
    passwordMessage: password.error
    visible: false
    width: parent.width

    FormFrame {
        action: qsTrId("Account/create_password")
        introduction: qsTrId("Account/create_password_introduction")
        title: action
        onBack: page.OnClick_Back()
        onSubmitted: page.OnClick_CreateAccount()

        Field {
            id: password

            label: qsTrId("Account/new_password")
            name: "password"
            reportsErrors: true
            password: true
            onAccepted: page.OnClick_CreateAccount()
        }
        Field {
            id: confirmation

            label: qsTrId("Account/repeat_password")
            name: "confirmation"
            reportsErrors: true
            password: true
            onAccepted: page.OnClick_CreateAccount()
        }
        Field {
            id: email

            label: qsTrId("Account/email")
            name: "email"
            reportsErrors: true
            onAccepted: page.OnClick_CreateAccount()
        }
    }
}
