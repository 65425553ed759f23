// Where a scale factor comes from when no host gives one: the user's
// environment override and the desktop's X resources, read without the
// locale (a host may run in one whose decimal point is a comma).
#pragma once

namespace editor {

// Any thread. "2", "1.5", "192": a plain decimal number with an optional
// fraction, nothing before or after it but blanks; 0 for anything else.
double parseDecimal(const char* text, const char* end = nullptr);

// Any thread: VOCODER_SCALE as a factor (1 or 2; 1.5 and above round to 2),
// 0 when it is unset, empty or not a positive number.
double userScaleOverride();

// Any thread: the factor the X resources (the RESOURCE_MANAGER text, lines of
// "name:\tvalue") ask for through Xft.dpi, as dpi / 96; 0 if there is no such
// line or its value is no positive number. null reads as no resources.
double scaleFromXResources(const char* resources);

}  // namespace editor
