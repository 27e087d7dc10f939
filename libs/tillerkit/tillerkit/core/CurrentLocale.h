#pragma once

#include <string>

// The locale code that string tables answer in ("en", "ru", ...), "en" until
// set. It stands for the locale slot of the application settings, which set
// it at start-up from the stored or the device's language; string tables read
// it through currentLocale() and nothing else. Safe to read from the
// resource loading thread while the main thread sets it.
std::string currentLocale();
void setCurrentLocale(const std::string& code);
