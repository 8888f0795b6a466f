/*
 * Fills in the user's name and email, opens the side menu, and closes it again before a chosen
 * entry navigates or quits.
 */
#include "app/main.h"
#include "engine/core/log.h"
#include "ui/side_menu.h"

void Main::SetUpMenu() {
    usernameText.SetText(username);
    emailText.ShowText(email);
    menuExit.Show();
    menuCustomPuzzles.Show();
    homeMenuCustomPuzzles.Show();
}

void Main::OpenMenu() {
    Log("OpenMenu()");
    menu->Open();
}

void Main::OpenFromMenu(Page chosen) {
    menu->Close();
    NavigateToPage(chosen, false);
}

void Main::OnMenu_Exit() {
    menu->Close();
    Exit();
}
