import Interlock
import QtQuick

ChangePasswordPage {
    id: page

    curPasswordInput: current.input
    height: parent.height
    newPassword2Input: confirmation.input
    newPasswordInput: password.input
    objectName: "changePasswordPage"
    visible: false
    width: parent.width

    FormFrame {
        action: qsTrId("Account/change_password")
        introduction: qsTrId("Account/change_password_introduction")
        title: action
        onBack: page.OnClick_Back()
        onSubmitted: page.OnClick_ChangePassword()

        Field {
            id: current

            label: qsTrId("Account/current_password")
            name: "current"
            password: true
            onAccepted: page.OnClick_ChangePassword()
        }
        Field {
            id: password

            label: qsTrId("Account/new_password")
            name: "password"
            password: true
            onAccepted: page.OnClick_ChangePassword()
        }
        Field {
            id: confirmation

            label: qsTrId("Account/repeat_password")
            name: "confirmation"
            password: true
            onAccepted: page.OnClick_ChangePassword()
        }
    }
}
