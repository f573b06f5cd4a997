// The list of installed fixed-pitch Japanese faces the settings screen offers.
// Not built yet: the list stays empty.
#pragma once

void BuildFontList();
void FreeFontList();
