#pragma once

#include <string>

// The locale code that string tables answer in ("en", "ru", ...). It is the
// locale slot (SETTING_LOCALE) of the installed application settings, read
// at each call, so that a change of language changes every text at once;
// without installed settings it is a code of its own, "en" until set. Safe to
// call from the resource loading thread while the main thread sets it.
std::string currentLocale();
// Sets the settings' locale slot (or, without settings, the code of its own).
void setCurrentLocale(const std::string& code);
