// The four forms that give an account a password and use it. Their requests go on when the page is left.
#pragma once

#include "ui/sub_page.h"

// Moves this device to an existing account. Complaints about a field appear in the label that
// belongs to it, and a success replaces the link to the game server.
class LogInPage : public SubPage {
    Q_OBJECT
    QML_ELEMENT

public:
    SCENE_WIDGET(InputField, usernameInput)
    SCENE_WIDGET(InputField, passwordInput)
    SCENE_WIDGET(Label, usernameMessage)
    SCENE_WIDGET(Label, passwordMessage)

public slots:
    void OnClick_LogIn();
    void OnClick_ForgotPassword();

protected:
    void OnEnable() override;

private:
    Task LogIn(QString username, QString password);
};

// Gives the current user a password and an address. The labels show what the form itself finds
// wrong; refusals by the service are explained through the reply.
class CreateAccountPage : public SubPage {
    Q_OBJECT
    QML_ELEMENT

public:
    SCENE_WIDGET(InputField, passwordInput)
    SCENE_WIDGET(InputField, confirmPasswordInput)
    SCENE_WIDGET(InputField, emailInput)
    SCENE_WIDGET(Label, passwordMessage)
    SCENE_WIDGET(Label, confirmPasswordMessage)
    SCENE_WIDGET(Label, emailMessage)

public slots:
    void OnClick_CreateAccount();

protected:
    void OnEnable() override;

private:
    Task CreatePassword(QString password, QString email);
};

// Asks the service to reset a password, for which both the name and the address are needed. It has
// no labels, so its complaints appear as messages.
class ResetPasswordPage : public SubPage {
    Q_OBJECT
    QML_ELEMENT

public:
    SCENE_WIDGET(InputField, usernameInput)
    SCENE_WIDGET(InputField, emailInput)

public slots:
    void OnClick_ResetPassword();

protected:
    void OnEnable() override;

private:
    Task ResetPassword(QString username, QString email);
};

// Replaces a password. The new one is typed twice, and the two must be equal before anything is
// sent.
class ChangePasswordPage : public SubPage {
    Q_OBJECT
    QML_ELEMENT

public:
    SCENE_WIDGET(InputField, curPasswordInput)
    SCENE_WIDGET(InputField, newPasswordInput)
    SCENE_WIDGET(InputField, newPassword2Input)

public slots:
    void OnClick_ChangePassword();

protected:
    void OnEnable() override;

private:
    Task ChangePassword(QString currentPassword, QString newPassword);
};
