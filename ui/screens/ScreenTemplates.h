#pragma once
// Every screen template, registered as eng::Templates under "Dialogs/<Name>". A new screen adds its
// builder's line to the list in ScreenTemplates.cpp and nothing else.
void RegisterScreenTemplates();
