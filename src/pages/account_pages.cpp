/*
 * Runs the forms for logging in, creating a password, resetting it and changing it. Each page
 * empties its password fields when it is enabled, if it has them. A click checks the input in a
 * fixed order, stops at the first problem and otherwise starts a task on Main. The task waits for
 * the service's reply, explains a refusal or applies the result, and then leaves the form.
 */
#include "pages/account_pages.h"

#include "app/main.h"
#include "engine/core/log.h"
#include "net/api.h"
#include "net/network.h"
#include "pages/account_rules.h"
#include "pages/settings_page.h"

namespace {

using Page = Main::Page;

void Empty(std::initializer_list<InputField> inputs) {
    for (const InputField input : inputs) input.SetText({});
}

// Called on enabling and again at each click, so that a complaint about an earlier attempt doesn't
// stay beside a field that now passes.
void HideMessages(std::initializer_list<Label> messages) {
    for (const Label message : messages) message.Hide();
}

void Explain(const char* term) { Requestor::ShowMessage(Tr(term)); }

// A reply that comes after the user has gone elsewhere must not close that other page, or a puzzle.
void LeaveIfShown(Page form) {
    if (Main::instance->page == form) Main::instance->NavigateBack();
}

}  // namespace

void LogInPage::OnEnable() {
    SubPage::OnEnable();
    Empty({usernameInput, passwordInput});
    HideMessages({usernameMessage, passwordMessage});
}

// The name is checked before the password, and only one message is shown per click. The comparison
// with the current name is exact, so a name that differs in case alone still goes to the service.
void LogInPage::OnClick_LogIn() {
    HideMessages({usernameMessage, passwordMessage});
    const QString username = usernameInput.Text();
    if (username.isEmpty()) return usernameMessage.ShowText(Tr("Messages/enter_your_username"));
    if (username == Main::instance->username) return usernameMessage.ShowText(Tr("Messages/already_logged_in"));
    if (passwordInput.Text().isEmpty()) return passwordMessage.ShowText(Tr("Messages/enter_password"));
    Main::instance->StartTask(LogIn(username, passwordInput.Text()));
}

void LogInPage::OnClick_ForgotPassword() { Main::instance->NavigateToPage(Page::ResetPassword, false); }

// The texts are taken by value because the task outlives the click and the fields may be emptied
// while it waits.
Task LogInPage::LogIn(QString username, QString password) {
    Log("Logging in as ", username);
    const auto reply = co_await Api::Get("log_in", {{"username", username}, {"password", password}});
    // The two refusals that concern one field are shown beside it. Other failures go to
    // SucceededOrExplain, and the stored account id then stays as it was.
    const QString refusal = reply.Succeeded() ? QString() : reply.Code();
    if (refusal == "username_not_found") {
        usernameMessage.ShowText(Tr("Messages/this_username_not_found"));
    } else if (refusal == "incorrect_password") {
        passwordMessage.ShowText(Tr("Messages/password_incorrect"));
    } else if (reply.SucceededOrExplain({}, Fallback::ErrorCode)) {
        // The new id is stored before the old link is closed and Main connects again. In another
        // order a connection could be started while the former account's id was still in place.
        // The task then goes home from whichever page is open.
        Network::SetAccountID(reply["account_id"].Text());
        Network::instance->CloseSocket();
        Main::instance->Connect();
        Main::instance->NavigateHome(true);
    }
}

void CreateAccountPage::OnEnable() {
    SubPage::OnEnable();
    Empty({passwordInput, confirmPasswordInput});
    // The address already known to Main is offered for editing instead of an empty field.
    emailInput.SetText(Main::instance->email);
    HideMessages({passwordMessage, confirmPasswordMessage, emailMessage});
}

// The password's length is checked first, then its repetition, then the address, each with its own
// label. A password of 7 characters is thus reported as too short even if the repetition differs
// too.
void CreateAccountPage::OnClick_CreateAccount() {
    HideMessages({passwordMessage, confirmPasswordMessage, emailMessage});
    const QString password = passwordInput.Text();
    const QString email = emailInput.Text();
    if (!HasPasswordLength(password)) return passwordMessage.ShowText(Tr("Messages/password_required_length"));
    if (confirmPasswordInput.Text() != password)
        return confirmPasswordMessage.ShowText(Tr("Messages/password_doesnt_match"));
    if (email.isEmpty()) return emailMessage.ShowText(Tr("Messages/enter_email"));
    if (!IsValidEmail(email)) return emailMessage.ShowText(Tr("Messages/email_not_valid"));
    Main::instance->StartTask(CreatePassword(password, email));
}

Task CreateAccountPage::CreatePassword(QString password, QString email) {
    Log("Creating a password, with the address ", email);
    const auto reply = co_await Api::Get("create_password", {{"password", password}, {"email", email}});
    if (!reply.SucceededOrExplain({}, Fallback::ErrorCode)) co_return;

    Main& main = *Main::instance;
    // The reply carries an account id, which replaces the stored one.
    Network::SetAccountID(reply["account_id"].Text());
    // The address and the flag are set before the menu and the settings page are set up again, so
    // that both find the new values in Main.
    main.email = email;
    main.created_password = true;
    main.SetUpMenu();
    Explain("Messages/write_down_password");
    main.settingsPage->Initialize();
    LeaveIfShown(Page::CreateAccount);
}

void ResetPasswordPage::OnEnable() {
    SubPage::OnEnable();
    Empty({usernameInput, emailInput});
}

// Only empty fields are caught here. Whether the name exists and the address belongs to it is for
// the service to decide, and ResetPassword explains both refusals.
void ResetPasswordPage::OnClick_ResetPassword() {
    if (usernameInput.Text().isEmpty()) return Explain("Messages/enter_username");
    if (emailInput.Text().isEmpty()) return Explain("Messages/enter_email");
    Main::instance->StartTask(ResetPassword(usernameInput.Text(), emailInput.Text()));
}

Task ResetPasswordPage::ResetPassword(QString username, QString email) {
    const auto reply = co_await Api::Get("reset_password", {{"username", username}, {"email", email}});
    if (!reply.SucceededOrExplain({{"account_email_mismatch", "Messages/account_email_mismatch"},
                                   {"username_not_found", "Messages/username_not_found"}},
                                  Fallback::ErrorCode, {{"username", username}})) {
        co_return;
    }
    Explain("Messages/password_reset");
    LeaveIfShown(Page::ResetPassword);
}

void ChangePasswordPage::OnEnable() {
    SubPage::OnEnable();
    Empty({curPasswordInput, newPasswordInput, newPassword2Input});
}

// The current password need only be filled in, since the service is what compares it. The length
// rule applies to the new one alone, so an old password of another length can still be replaced.
void ChangePasswordPage::OnClick_ChangePassword() {
    const QString newPassword = newPasswordInput.Text();
    if (curPasswordInput.Text().isEmpty()) return Explain("Messages/enter_password");
    if (!HasPasswordLength(newPassword)) return Explain("Messages/password_required_length");
    if (newPassword2Input.Text() != newPassword) return Explain("Messages/password_doesnt_match");
    Main::instance->StartTask(ChangePassword(curPasswordInput.Text(), newPassword));
}

Task ChangePasswordPage::ChangePassword(QString currentPassword, QString newPassword) {
    const auto reply =
        co_await Api::Get("change_password", {{"cur_password", currentPassword}, {"new_password", newPassword}});
    // On a refusal the task ends here with the form still open, so the user can correct the entry
    // and try again.
    if (!reply.SucceededOrExplain({{"incorrect_password", "Messages/password_incorrect"}}, Fallback::ErrorCode))
        co_return;
    Explain("Messages/password_changed");
    LeaveIfShown(Page::ChangePassword);
}
