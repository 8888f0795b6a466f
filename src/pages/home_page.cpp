/*
 * Has Main refresh its connection each time the page is shown.
 */
#include "pages/home_page.h"

#include "app/main.h"

void HomePage::OnEnable() { Main::instance->RefreshConnection(); }
